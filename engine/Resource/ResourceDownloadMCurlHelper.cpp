#include "Resource/ResourceDownloadMCurlHelper.h"

#include "Log/Log.h"
#include "Util/WorkerThread.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <thread>

namespace ZELK {

namespace {
ResourceDownloadMCurlHelper* s_curlHelper = nullptr;
SafeWorkerThread* s_curlmThread = nullptr;
std::mutex s_wrapperLock;

// The sockets libcurl asked to watch; service thread only.
constexpr int kPollCapacity = 2 * ResourceDownloadMCurlHelper::s_maxTransfers;
pollfd s_pollFds[kPollCapacity];
int s_pollFdCount = 0;
int s_runningHandles = -1;
std::atomic<int> s_activeTransfers{0};

constexpr short kReadEvents = POLLIN | POLLPRI;
constexpr short kErrorEvents = POLLERR | POLLHUP | POLLNVAL;

void curlGlobalInit()
{
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// CURLWrapper

CURLWrapper::CURLWrapper() : m_curl(curl_easy_init()) {}

CURLWrapper::~CURLWrapper()
{
    curl_easy_cleanup(m_curl);
    curl_slist_free_all(m_headers);
}

void CURLWrapper::setCallbacks(CURLDoneFn fn, void* user)
{
    m_callbackData = {this, user};
    curl_easy_setopt(m_curl, CURLOPT_READFUNCTION, nullptr);
    curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 1L);
    curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &CURLWrapper::onWrite);
    curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, &m_callbackData);
    m_onDone = fn;
}

void CURLWrapper::setUrl(const String& url)
{
    curl_easy_setopt(m_curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT_MS, 10000L);
}

bool CURLWrapper::setHeaders(const std::vector<String>& lines)
{
    for (const String& line : lines)
        m_headers = curl_slist_append(m_headers, line.c_str());
    return curl_easy_setopt(m_curl, CURLOPT_HTTPHEADER, m_headers) != CURLE_OK;
}

void CURLWrapper::setPostFields(const String& body)
{
    curl_easy_setopt(m_curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(m_curl, CURLOPT_COPYPOSTFIELDS, body.c_str());
}

bool CURLWrapper::setHttpGet()
{
    curl_easy_setopt(m_curl, CURLOPT_HTTPGET, 1L);
    return submit();
}

bool CURLWrapper::setCustomRequest(const char* method)
{
    curl_easy_setopt(m_curl, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(m_curl, CURLOPT_CUSTOMREQUEST, method);
    return submit();
}

bool CURLWrapper::submit()
{
    m_headerText.clear();
    curl_easy_setopt(m_curl, CURLOPT_HEADERFUNCTION, &CURLWrapper::onHeader);
    curl_easy_setopt(m_curl, CURLOPT_HEADERDATA, &m_headerText);
    m_busy = true;
    s_curlHelper->enqueue(this);
    return true;
}

long CURLWrapper::responseCode() const
{
    long code = 0;
    curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &code);
    return code;
}

size_t CURLWrapper::onWrite(char* bytes, size_t size, size_t count, void* data)
{
    auto* callbackData = static_cast<CURLCallbackData*>(data);
    if (!callbackData || !callbackData->self)
        return 0;
    CURLWrapper& w = *callbackData->self;
    const size_t n = size * count;
    // Bodies are limited to 32-bit lengths: a larger one aborts the transfer.
    if (uint64_t(w.m_bodyLength) + n >= UINT32_MAX)
        return 0;
    if (w.m_bodyLength + n + 1 > w.m_body.size())
        w.m_body.resize(w.m_bodyLength + n + 1);
    std::memcpy(w.m_body.data() + w.m_bodyLength, bytes, n);
    w.m_bodyLength += static_cast<uint32_t>(n);
    w.m_body[w.m_bodyLength] = 0;
    return n;
}

size_t CURLWrapper::onHeader(char* bytes, size_t size, size_t count, void* text)
{
    static_cast<String*>(text)->append(bytes, size * count);
    return size * count;
}

std::map<String, String> CURLWrapper::parseHeaders(const String& text)
{
    std::map<String, String> headers;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == String::npos)
            end = text.size();
        const String line = text.substr(start, end - start);
        start = end + 1;
        if (line.compare(0, 5, "HTTP/") == 0) {
            headers.clear(); // a new status line (after a redirect) starts a new header set
            continue;
        }
        const size_t colon = line.find(':');
        if (colon == String::npos)
            continue;
        const size_t first = line.find_first_not_of(" \t", colon + 1);
        const size_t last = line.find_last_not_of(" \t\r\n");
        headers[line.substr(0, colon)] = (first == String::npos || last == String::npos || last < first)
                                             ? String()
                                             : line.substr(first, last - first + 1);
    }
    return headers;
}

// ---------------------------------------------------------------------------------------------
// Service

ResourceDownloadMCurlHelper::ResourceDownloadMCurlHelper()
{
    curlGlobalInit();
}

ResourceDownloadMCurlHelper::~ResourceDownloadMCurlHelper()
{
    for (auto& [easy, wrapper] : m_wrappers) {
        if (m_multi)
            curl_multi_remove_handle(m_multi, easy);
        delete wrapper;
    }
    m_wrappers.clear();
    if (m_multi)
        curl_multi_cleanup(m_multi);
}

ResourceDownloadMCurlHelper* ResourceDownloadMCurlHelper::instance()
{
    return s_curlHelper;
}

void ResourceDownloadMCurlHelper::startService()
{
    if (!s_curlHelper)
        s_curlHelper = new ResourceDownloadMCurlHelper();
    if (!s_curlmThread) {
        s_curlmThread = new SafeWorkerThread("CURLM_DOWNLOAD");
        s_curlmThread->start();
        ResourceDownloadMCurlHelper* helper = s_curlHelper;
        s_curlmThread->post([helper] { helper->run(); });
    }
}

void ResourceDownloadMCurlHelper::stopService()
{
    if (s_curlHelper)
        s_curlHelper->m_stop = true;
    if (s_curlmThread) {
        delete s_curlmThread; // stops and joins
        s_curlmThread = nullptr;
    }
    delete s_curlHelper;
    s_curlHelper = nullptr;
}

CURLWrapper* ResourceDownloadMCurlHelper::getIdleWrapper()
{
    std::lock_guard<std::mutex> lock(s_wrapperLock);
    startService();
    {
        std::lock_guard<std::mutex> wrappers(s_curlHelper->m_wrappersMutex);
        for (auto& [easy, wrapper] : s_curlHelper->m_wrappers) {
            if (!wrapper->m_busy && !wrapper->m_reserved) {
                wrapper->m_reserved = true;
                return wrapper;
            }
        }
    }
    CURLWrapper* wrapper = s_curlHelper->createWrapper();
    wrapper->m_reserved = true;
    return wrapper;
}

CURLWrapper* ResourceDownloadMCurlHelper::createWrapper()
{
    auto* wrapper = new CURLWrapper();
    std::lock_guard<std::mutex> lock(m_wrappersMutex);
    m_wrappers[wrapper->m_curl] = wrapper;
    return wrapper;
}

void ResourceDownloadMCurlHelper::download(const String& name, const String& url, CURLDoneFn done,
                                           long timeoutMs)
{
    CURLWrapper* wrapper = getIdleWrapper();
    wrapper->setUrl(url);
    wrapper->m_timeoutMs = timeoutMs;
    wrapper->setCallbacks(done, nullptr);
    wrapper->m_busy = true;
    wrapper->m_name = name;
    s_curlHelper->enqueue(wrapper);
}

void ResourceDownloadMCurlHelper::enqueue(CURLWrapper* wrapper)
{
    {
        std::lock_guard<std::mutex> lock(m_pendingMutex);
        m_pending.push_back(wrapper);
    }
    m_pendingCond.notify_one();
}

int ResourceDownloadMCurlHelper::activeTransfers() const
{
    return s_activeTransfers;
}

size_t ResourceDownloadMCurlHelper::pendingTransfers()
{
    std::lock_guard<std::mutex> lock(m_pendingMutex);
    return m_pending.size();
}

size_t ResourceDownloadMCurlHelper::wrapperCount()
{
    std::lock_guard<std::mutex> lock(m_wrappersMutex);
    return m_wrappers.size();
}

bool ResourceDownloadMCurlHelper::run()
{
    if (m_multi)
        curl_multi_cleanup(m_multi);
    m_multi = curl_multi_init();
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &ResourceDownloadMCurlHelper::onSocket);
    s_pollFdCount = 0;
    while (!m_stop) {
        {
            std::unique_lock<std::mutex> lock(m_pendingMutex);
            // With transfers running the loop keeps polling; it only sleeps when idle.
            if (m_pending.empty() && s_activeTransfers == 0)
                m_pendingCond.wait_for(lock, std::chrono::milliseconds(100));
        }
        addPending();
        checkMultiInfo();
        pollSockets();
    }
    checkMultiInfo();
    s_pollFdCount = 0;
    return true;
}

void ResourceDownloadMCurlHelper::addPending()
{
    while (s_activeTransfers < s_maxTransfers) {
        CURLWrapper* wrapper = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_pendingMutex);
            if (m_pending.empty())
                return;
            wrapper = m_pending.front();
            m_pending.pop_front();
        }
        curl_easy_setopt(wrapper->m_curl, CURLOPT_PIPEWAIT, 1L);
        curl_easy_setopt(wrapper->m_curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(wrapper->m_curl, CURLOPT_TIMEOUT_MS, wrapper->m_timeoutMs);
        curl_multi_add_handle(m_multi, wrapper->m_curl);
        ++s_activeTransfers;
    }
}

void ResourceDownloadMCurlHelper::pollSockets()
{
    const int ready = s_pollFdCount > 0 ? poll(s_pollFds, static_cast<nfds_t>(s_pollFdCount), 1) : 0;
    if (ready <= 0) {
        if (s_pollFdCount == 0 && s_activeTransfers > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        curl_multi_socket_action(m_multi, CURL_SOCKET_TIMEOUT, 0, &s_runningHandles);
        return;
    }
    // From the last entry: a socket action may remove the entry it acts on, moving the last one.
    for (int i = s_pollFdCount - 1; i >= 0; --i) {
        if (i >= s_pollFdCount)
            continue;
        const pollfd entry = s_pollFds[i];
        if (!entry.revents)
            continue;
        int bits = 0;
        if (entry.revents & kErrorEvents) {
            std::printf("sock error:%xd fd:%d event:%d\n", entry.revents, entry.fd, entry.events);
            bits |= CURL_CSELECT_ERR;
        }
        if (entry.revents & kReadEvents)
            bits |= CURL_CSELECT_IN;
        if (entry.revents & POLLOUT)
            bits |= CURL_CSELECT_OUT;
        s_pollFds[i].revents = 0;
        curl_multi_socket_action(m_multi, entry.fd, bits, &s_runningHandles);
    }
}

int ResourceDownloadMCurlHelper::onSocket(CURL*, int socket, int what, void*, void*)
{
    int index = -1;
    for (int i = 0; i < s_pollFdCount; ++i) {
        if (s_pollFds[i].fd == socket) {
            index = i;
            break;
        }
    }
    if (what == CURL_POLL_REMOVE) {
        if (index < 0)
            return 0;
        --s_pollFdCount;
        if (index != s_pollFdCount) {
            s_pollFds[index] = s_pollFds[s_pollFdCount];
            s_pollFds[index].revents = 0;
        }
        s_pollFds[s_pollFdCount] = pollfd{};
        return 0;
    }
    if (index < 0) {
        // A full socket table fails this transfer; the others go on.
        if (s_pollFdCount >= kPollCapacity) {
            ZELK_LOG_ERROR("poll_cb index: %d/%d", s_pollFdCount,
                           ResourceDownloadMCurlHelper::s_maxTransfers);
            return -1;
        }
        index = s_pollFdCount++;
        s_pollFds[index] = pollfd{};
        s_pollFds[index].fd = socket;
    }
    switch (what) {
    case CURL_POLL_IN:
        s_pollFds[index].events = kReadEvents;
        break;
    case CURL_POLL_OUT:
        s_pollFds[index].events = POLLOUT;
        break;
    case CURL_POLL_INOUT:
        s_pollFds[index].events = kReadEvents | POLLOUT;
        break;
    default:
        s_pollFds[index].events = 0;
        break;
    }
    return 0;
}

void ResourceDownloadMCurlHelper::checkMultiInfo()
{
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m_multi, &left)) {
        if (msg->msg != CURLMSG_DONE)
            continue;
        CURL* easy = msg->easy_handle;
        const CURLcode result = msg->data.result;
        CURLWrapper* wrapper = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_wrappersMutex);
            auto it = m_wrappers.find(easy);
            if (it != m_wrappers.end())
                wrapper = it->second;
        }
        if (wrapper) {
            if (!wrapper->m_headerText.empty())
                wrapper->m_headerMap = CURLWrapper::parseHeaders(wrapper->m_headerText);
            if (wrapper->m_onDone)
                wrapper->m_onDone(&wrapper->m_callbackData, 1, &result);
        }
        releaseHandle(easy);
    }
}

void ResourceDownloadMCurlHelper::releaseHandle(CURL* easy)
{
    curl_multi_remove_handle(m_multi, easy);
    --s_activeTransfers;
    CURLWrapper* wrapper = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_wrappersMutex);
        auto it = m_wrappers.find(easy);
        if (it == m_wrappers.end())
            return;
        wrapper = it->second;
    }
    wrapper->m_name.clear();
    std::fill(wrapper->m_body.begin(), wrapper->m_body.end(), 0);
    wrapper->m_bodyLength = 0;
    wrapper->m_written = false;
    curl_slist_free_all(wrapper->m_headers);
    wrapper->m_headers = nullptr;
    wrapper->m_onDone = nullptr;
    wrapper->m_headerMap.clear();
    wrapper->m_headerText.clear();
    wrapper->m_timeoutMs = 60000;
    curl_easy_reset(easy);
    // Last: once idle the wrapper may be taken by another thread.
    std::lock_guard<std::mutex> lock(s_wrapperLock);
    wrapper->m_reserved = false;
    wrapper->m_busy = false;
}

} // namespace ZELK
