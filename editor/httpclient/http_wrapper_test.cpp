// The web request layer against a server of our own on 127.0.0.1: what goes out (methods, queries,
// headers), retries of failed answers, and which signals announce the final answer.

#include "Tool/online_checker.h"
#include "httpclient/http_utils.h"
#include "httpclient/http_wrapper.h"
#include "ini_manager.h"
#include "login/global_value.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <httplib.h>

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <thread>

namespace {

// Records every request; /fail answers 404, /closed answers {"code":23}, anything else echoes.
class Server
{
public:
    Server()
    {
        auto handler = [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard<std::mutex> hold(lock_);
                seen_.push_back(req.method + " " + req.target);
                if (req.has_header("X-Test"))
                    header_ = req.get_header_value("X-Test");
            }
            if (req.path == "/fail") {
                res.status = 404;
                res.set_content("missing", "text/plain");
            } else if (req.path == "/closed") {
                res.set_content(R"({"code":23})", "application/json");
            } else {
                res.set_content("echo " + req.target, "text/plain");
            }
        };
        server_.Get(".*", handler);
        server_.Put(".*", handler);
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Server()
    {
        server_.stop();
        thread_.join();
    }

    QString Url(const char* path) const { return QString("http://127.0.0.1:%1%2").arg(port_).arg(path); }
    std::vector<std::string> Seen()
    {
        std::lock_guard<std::mutex> hold(lock_);
        return seen_;
    }
    std::string Header()
    {
        std::lock_guard<std::mutex> hold(lock_);
        return header_;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex lock_;
    std::vector<std::string> seen_;
    std::string header_;
};

bool WaitFor(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 15000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

class HttpWrapperTest : public ::testing::Test
{
protected:
    void TearDown() override { HttpWrapper::DeleteInstance(); }
    Server server;
};

TEST_F(HttpWrapperTest, AGetMergesTheUrlsQueryWithTheCallersAndIsAnsweredUnderTheUrlWithoutIt)
{
    QSignalSpy results(HttpWrapper::Instance(), &HttpWrapper::signalRequestResult);
    HttpWrapper::SendRequestWithQuery("GET", server.Url("/echo?a=1&b=2&broken&c=x=y"), {{"b", "3"}},
                                      QString(), {{"X-Test", "first"}, {"X-Test", "second"}});
    ASSERT_TRUE(WaitFor([&] { return results.size() == 1; }));
    EXPECT_EQ(std::vector<std::string>{"GET /echo?a=1&b=3"}, server.Seen());
    EXPECT_EQ("second", server.Header()); // a later header of the same name wins
    EXPECT_EQ(server.Url("/echo"), results[0][0].toString());
    EXPECT_EQ(200, results[0][1].toInt());
    EXPECT_EQ("echo /echo?a=1&b=3", results[0][2].toString());
}

TEST_F(HttpWrapperTest, AFailingRequestIsTriedThreeTimesThenAnsweredOnce)
{
    QSignalSpy results(HttpWrapper::Instance(), &HttpWrapper::signalRequestResult);
    HttpWrapper::SendRequest("GET", server.Url("/fail"), QString(), {});
    ASSERT_TRUE(WaitFor([&] { return results.size() == 1; }));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    EXPECT_EQ(1, results.size());
    EXPECT_EQ(3u, server.Seen().size());
    EXPECT_EQ(404, results[0][1].toInt());
}

TEST_F(HttpWrapperTest, AClosedServerIsAnnouncedBeforeTheAnswer)
{
    HttpWrapper* http = HttpWrapper::Instance();
    QStringList order;
    QObject::connect(http, &HttpWrapper::signalServerClosed, [&] { order << "closed"; });
    QObject::connect(http, &HttpWrapper::signalRequestResult,
                     [&](QString, int, QString) { order << "result"; });
    HttpWrapper::SendRequest("GET", server.Url("/closed"), QString(), {});
    ASSERT_TRUE(WaitFor([&] { return order.size() == 2; }));
    EXPECT_EQ(QStringList({"closed", "result"}), order);
}

TEST_F(HttpWrapperTest, TheStartReportIsAPutWhoseQueryHoldsItsFourItemsAndWhoseAnswerIsOnlyLogged)
{
    IniManager ini;
    QTemporaryDir dir;
    ini.Load(dir.filePath("mapwright.ini"));
    ini.SetValue("mapwright", "editorApi", server.Url(""));
    QSignalSpy results(HttpWrapper::Instance(), &HttpWrapper::signalRequestResult);
    http_utils::report_start_editor();
    ASSERT_TRUE(WaitFor([&] { return !server.Seen().empty(); }));
    const std::string put = server.Seen()[0];
    EXPECT_EQ(0u, put.find("PUT /event-api/v1/event?device_no=")) << put;
    EXPECT_NE(std::string::npos, put.find("&event_name=start_editor&timestamp=")) << put;
    EXPECT_NE(std::string::npos, put.find("&version=1.0.0")) << put;
    EXPECT_NE('&', put.back());
    QCoreApplication::processEvents(QEventLoop::AllEvents, 300);
    EXPECT_EQ(0, results.size());
}

TEST_F(HttpWrapperTest, TheOnlineCheckerIsKickedOnlyByTheNumericCodeOfItsOwnAnswer)
{
    OnlineChecker checker;
    QSignalSpy kicked(&checker, &OnlineChecker::signalKickedByOther);
    HttpWrapper* http = HttpWrapper::Instance();
    const struct
    {
        const char* url;
        const char* response;
        int kicks;
    } cases[] = {
        {"http://h/editor-api/v1/user/online_status_check", R"({"code":"400100"})", 0},
        {"http://h/editor-api/v1/user/other", R"({"code":400100})", 0},
        {"http://h/editor-api/v1/user/online_status_check", "not json", 0},
        {"http://h/EDITOR-API/v1/user/ONLINE_STATUS_CHECK", R"({"code":400100})", 1},
        {"http://h/editor-api/v1/user/online_status_check", R"({"code":400100})", 2},
    };
    for (const auto& c : cases) {
        emit http->signalRequestResult(c.url, 200, c.response);
        EXPECT_EQ(c.kicks, kicked.size()) << c.url << " " << c.response;
    }
    EXPECT_TRUE(checker.IsKicked());
}

TEST(HttpUtils, CommonHeadersCarryTheLoginOnlyWhenThereIsOne)
{
    auto names = [](const HttpPairs& headers) {
        QStringList list;
        for (const auto& pair : headers)
            list << pair.first;
        return list;
    };
    SetGlobalValue(kLoginResponseKey, QJsonObject());
    EXPECT_EQ(QStringList({"Content-Type", "Response-Type", "X-Platform", "X-Engine-Ver", "X-Editor-Ver",
                           "CloudFront-Viewer-Country", "Accept-Language"}),
              names(http_utils::make_common_headers()));

    SetGlobalValue(kLoginResponseKey, QJsonObject{{"access_token", "tok"}, {"uid", 42.0}});
    const HttpPairs headers = http_utils::make_common_headers();
    EXPECT_EQ(qMakePair(QString("Authorization"), QString(" tok")), headers[1]);
    EXPECT_EQ(qMakePair(QString("userId"), QString("42")), headers[2]);
    SetGlobalValue(kLoginResponseKey, QJsonObject());
}

} // namespace
