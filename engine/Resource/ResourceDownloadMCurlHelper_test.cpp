#include "Resource/ResourceDownloadMCurlHelper.h"

#include "LocalHttpServer.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <thread>

namespace ZELK {
namespace {

// What the service thread reported, collected for the main thread.
struct Finished
{
    struct Transfer
    {
        CURLcode result;
        long code;
        std::string body;
        std::map<String, String> headers;
    };
    std::mutex mutex;
    std::condition_variable cond;
    std::map<std::string, Transfer> byName;
    int calls = 0;

    static void done(CURLCallbackData* data, int, const void* result)
    {
        auto* self = static_cast<Finished*>(data->user);
        CURLWrapper& w = *data->self;
        std::lock_guard<std::mutex> lock(self->mutex);
        ++self->calls;
        self->byName[w.m_name.c_str()] = {*static_cast<const CURLcode*>(result), w.responseCode(),
                                          std::string(w.body() ? w.body() : "", w.bodyLength()),
                                          w.m_headerMap};
        self->cond.notify_all();
    }
    bool waitFor(int count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return cond.wait_for(lock, std::chrono::seconds(20), [&] { return calls >= count; });
    }
};

class TransferTest : public ::testing::Test
{
protected:
    ~TransferTest() override { ResourceDownloadMCurlHelper::stopService(); }

    CURLWrapper* get(const std::string& name, const std::string& path, long timeoutMs = 60000)
    {
        CURLWrapper* w = ResourceDownloadMCurlHelper::getIdleWrapper();
        curl_easy_setopt(w->m_curl, CURLOPT_URL, server.url(path).c_str());
        w->setCallbacks(&Finished::done, &finished);
        w->m_name = name.c_str();
        w->m_timeoutMs = timeoutMs;
        w->setHttpGet();
        return w;
    }

    testing::LocalHttpServer server;
    Finished finished;
};

TEST_F(TransferTest, ManyTransfersAtOnceAllFinishOnceWithTheirBodies)
{
    constexpr int count = 150; // more than run at once: the rest wait and are added as slots free
    for (int i = 0; i < count; ++i)
        server.put("f" + std::to_string(i), "body of " + std::to_string(i));
    for (int i = 0; i < count; ++i)
        get("f" + std::to_string(i), "/files/f" + std::to_string(i));
    ASSERT_TRUE(finished.waitFor(count));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(finished.calls, count);
    for (int i = 0; i < count; ++i) {
        const Finished::Transfer& t = finished.byName["f" + std::to_string(i)];
        EXPECT_EQ(t.result, CURLE_OK);
        EXPECT_EQ(t.code, 200);
        EXPECT_EQ(t.body, "body of " + std::to_string(i));
        EXPECT_EQ(t.headers.at("Content-Type"), "application/octet-stream");
    }
    EXPECT_LE(ResourceDownloadMCurlHelper::instance()->wrapperCount(), size_t(count));
}

TEST_F(TransferTest, FailuresReachTheCompletionCallback)
{
    get("missing", "/files/none");
    get("truncated", "/truncated");
    get("stalled", "/stall", 300); // the time-out frees the slot although the server never answers
    ASSERT_TRUE(finished.waitFor(3));
    EXPECT_EQ(finished.byName["missing"].code, 404);
    EXPECT_NE(finished.byName["truncated"].result, CURLE_OK);
    EXPECT_EQ(finished.byName["stalled"].result, CURLE_OPERATION_TIMEDOUT);
}

TEST_F(TransferTest, ReusedWrapperStartsEmptyAndKeepsItsTimeOut)
{
    server.put("a", std::string(5000, 'a'));
    CURLWrapper* first = get("a", "/files/a");
    ASSERT_TRUE(finished.waitFor(1));
    for (int i = 0; i < 200 && first->m_busy; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    CURLWrapper* again = ResourceDownloadMCurlHelper::getIdleWrapper();
    ASSERT_EQ(again, first);
    EXPECT_EQ(again->bodyLength(), 0u);
    EXPECT_TRUE(again->m_name.empty());
    EXPECT_TRUE(again->m_headerMap.empty());
    EXPECT_EQ(again->m_timeoutMs, 60000);
    // Reserved wrappers are not handed out twice.
    EXPECT_NE(ResourceDownloadMCurlHelper::getIdleWrapper(), again);
}

TEST(TransferHeadersTest, ParsesTheLastHeaderSet)
{
    const auto headers = CURLWrapper::parseHeaders(
        "HTTP/1.1 302 Found\r\nLocation: /b\r\n\r\nHTTP/1.1 200 OK\r\nKey:  value \r\n"
        "Empty:\r\nKey2:\tx:y\t\r\nno colon\r\n");
    EXPECT_EQ(headers.count("Location"), 0u);
    EXPECT_EQ(headers.at("Key"), "value");
    EXPECT_EQ(headers.at("Empty"), "");
    EXPECT_EQ(headers.at("Key2"), "x:y");
    EXPECT_EQ(headers.size(), 3u);
}

} // namespace
} // namespace ZELK
