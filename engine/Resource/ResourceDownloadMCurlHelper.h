#pragma once

// HTTP transfers over libcurl's multi interface. A pool of reusable transfers (CURLWrapper, one
// easy handle each) is driven by one multi handle on the "CURLM_DOWNLOAD" worker thread, which
// polls the transfers' sockets itself. A caller takes an idle wrapper, sets up its request and
// submits it; the wrapper's completion callback runs on the service thread when the transfer
// ends, after which the wrapper returns to the pool.

#include "Memory/MemoryAllocatorConfig.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

typedef void CURL;
typedef void CURLM;
struct curl_slist;

namespace ZELK {

class CURLWrapper;

struct CURLCallbackData
{
    CURLWrapper* self = nullptr;
    void* user = nullptr;
};

// Called once per finished transfer with (callback data, 1, address of the CURLcode result).
using CURLDoneFn = void (*)(CURLCallbackData* data, int kind, const void* result);

class CURLWrapper
{
public:
    CURLWrapper();
    ~CURLWrapper();
    CURLWrapper(const CURLWrapper&) = delete;
    CURLWrapper& operator=(const CURLWrapper&) = delete;

    void setCallbacks(CURLDoneFn fn, void* user);
    // The address, with the connect time-out every transfer of the service uses.
    void setUrl(const String& url);
    // True when libcurl refused the headers.
    bool setHeaders(const std::vector<String>& lines);
    void setPostFields(const String& body);
    // Plain GET, submitted.
    bool setHttpGet();
    // Custom method (for example "PUT") keeping the body, submitted.
    bool setCustomRequest(const char* method);
    // Collects the response headers and hands the wrapper to the service thread.
    bool submit();

    const char* body() const { return m_body.data(); }
    uint32_t bodyLength() const { return m_bodyLength; }
    // The HTTP response code of the finished transfer (0 when none was received).
    long responseCode() const;

    static size_t onWrite(char* bytes, size_t size, size_t count, void* data);
    static size_t onHeader(char* bytes, size_t size, size_t count, void* text);
    static std::map<String, String> parseHeaders(const String& text);

    CURL* m_curl = nullptr;
    bool m_busy = false;
    // Received bytes followed by one zero byte; the buffer only grows and is reused.
    std::vector<char> m_body;
    uint32_t m_bodyLength = 0;
    bool m_written = false;
    String m_name;
    curl_slist* m_headers = nullptr;
    CURLCallbackData m_callbackData;
    CURLDoneFn m_onDone = nullptr;
    bool m_reserved = false;
    String m_headerText;
    std::map<String, String> m_headerMap;
    // Total time-out of a transfer, applied whenever the handle is started, so a stalled server
    // cannot hold a transfer slot for ever (a reset handle would otherwise wait without limit).
    long m_timeoutMs = 60000;
};

class ResourceDownloadMCurlHelper
{
public:
    ResourceDownloadMCurlHelper();
    virtual ~ResourceDownloadMCurlHelper();

    // Starts the service when needed; any thread. Never null.
    static CURLWrapper* getIdleWrapper();
    // Starts the service (helper and "CURLM_DOWNLOAD" thread) when it does not run yet.
    static void startService();
    // Stops the thread and destroys the helper.
    static void stopService();
    static ResourceDownloadMCurlHelper* instance();

    // Submits a GET of url named name, ending in done, with a total time-out.
    static void download(const String& name, const String& url, CURLDoneFn done, long timeoutMs);

    CURLWrapper* createWrapper();
    void enqueue(CURLWrapper* wrapper);
    // The service loop; true when it ends.
    bool run();

    // Most transfers run at once.
    static constexpr int s_maxTransfers = 100;
    // Transfers in the multi handle (service thread), and those waiting to be added.
    int activeTransfers() const;
    size_t pendingTransfers();
    size_t wrapperCount();

private:
    void addPending();
    void checkMultiInfo();
    void releaseHandle(CURL* easy);
    void pollSockets();
    static int onSocket(CURL* easy, int socket, int what, void* user, void* socketData);

    CURLM* m_multi = nullptr;
    std::mutex m_wrappersMutex;
    std::map<CURL*, CURLWrapper*> m_wrappers;
    std::mutex m_pendingMutex;
    std::deque<CURLWrapper*> m_pending;
    std::condition_variable m_pendingCond;
    std::atomic<bool> m_stop{false};
};

} // namespace ZELK
