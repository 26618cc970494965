#pragma once

// An HTTP server on 127.0.0.1 for tests, on a port the system chooses, running on its own thread.
// GET /files/<name> serves what put() stored (404 otherwise); /stall answers nothing until the
// server stops; /truncated promises more bytes than it sends; every PUT is recorded.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace ZELK::testing {

class LocalHttpServer
{
public:
    LocalHttpServer()
    {
        server_.Get(R"(/files/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex_);
            ++gets_;
            auto it = files_.find(req.matches[1]);
            if (it == files_.end()) {
                res.status = 404;
                res.set_content("not here", "text/plain");
                return;
            }
            res.set_content(it->second, "application/octet-stream");
        });
        server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            for (int i = 0; i < 200 && !stopping_; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
            res.set_content("late", "text/plain");
        });
        server_.Get("/truncated", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(1000, "application/octet-stream",
                                     [](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset > 0)
                                             return false; // drops the connection mid-body
                                         sink.write("0123456789", 10);
                                         return true;
                                     });
        });
        server_.Put(R"(/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex_);
            uploads_[req.matches[1]] = req.body;
            res.status = 200;
        });
        // One request per connection: an idle kept-alive connection would hold a server thread.
        server_.set_keep_alive_max_count(1);
        server_.new_task_queue = [] { return new httplib::ThreadPool(16); };
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalHttpServer()
    {
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    std::string url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    void put(const std::string& name, const std::string& content)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        files_[name] = content;
    }
    int gets()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return gets_;
    }
    std::map<std::string, std::string> uploads()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return uploads_;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::map<std::string, std::string> files_;
    std::map<std::string, std::string> uploads_;
    int gets_ = 0;
};

} // namespace ZELK::testing
