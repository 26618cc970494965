#pragma once

// An HTTP server on 127.0.0.1 for tests, on a port the system chooses, running on its own thread.
// GET /files/<name> serves what put() stored (404 otherwise); /stall answers nothing until the
// server stops; /truncated promises more bytes than it sends; every PUT is recorded, and a PUT
// under /files/ also stores the file and answers its MD5 text as the ETag. POST /gen stands in
// for the signed-URL service: it hands out /files/<object name> as both addresses.

#include "Util/MD5.h"

#include <httplib.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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
            const std::string path = req.matches[1];
            uploads_[path] = req.body;
            if (path.compare(0, 6, "files/") == 0)
                files_[path.substr(6)] = req.body;
            res.set_header(
                "ETag", "\"" + std::string(MD5(req.body.data(), req.body.size()).toString().c_str()) + "\"");
            res.status = 200;
        });
        // The file service takes raw bytes labelled "multipart/form-data", which this server's
        // parser would refuse for want of a boundary: it reads such bodies as plain bytes.
        server_.set_pre_routing_handler([](const httplib::Request& req, httplib::Response&) {
            auto& headers = const_cast<httplib::Request&>(req).headers;
            auto type = headers.find("Content-Type");
            if (type != headers.end() && type->second.find("multipart/form-data") != std::string::npos &&
                type->second.find("boundary=") == std::string::npos)
                type->second = "application/octet-stream";
            return httplib::Server::HandlerResponse::Unhandled;
        });
        server_.Post("/gen",
                     [this](const httplib::Request& req, httplib::Response& res) { answerGen(req, res); });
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

    // The signed-URL service answers every request with this status (200 by default).
    void setGenStatus(int status)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        genStatus_ = status;
    }
    // The scheme of the public addresses it hands out.
    void setAccessScheme(const std::string& scheme)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        accessScheme_ = scheme;
    }
    // Public addresses that stall instead of answering.
    void setStallingAccess(bool stall)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stallingAccess_ = stall;
    }
    // Stalled requests answer now, and later ones at once.
    void endStalls() { stopping_ = true; }
    struct GenRequest
    {
        std::string body;
        std::string authorization;
    };
    std::vector<GenRequest> genRequests()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return genRequests_;
    }

private:
    void answerGen(const httplib::Request& req, httplib::Response& res)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        genRequests_.push_back({req.body, req.get_header_value("Authorization")});
        rapidjson::Document in;
        in.Parse(req.body.c_str());
        if (genStatus_ != 200 || in.HasParseError() || !in.IsObject()) {
            res.status = genStatus_ != 200 ? genStatus_ : 400;
            return;
        }
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> out(buffer);
        auto addresses = [&](const rapidjson::Value& item) {
            const std::string name = item["object_name"].GetString();
            out.Key("url");
            out.String(url("/files/" + name).c_str());
            out.Key("access_url");
            std::string access = url(stallingAccess_ ? "/stall" : "/files/" + name);
            access.replace(0, 4, accessScheme_);
            out.String(access.c_str());
            out.Key("object_name");
            out.String(name.c_str());
        };
        if (in.HasMember("gen_sign_url_reqs")) {
            out.StartArray();
            for (const auto& item : in["gen_sign_url_reqs"].GetArray()) {
                out.StartObject();
                addresses(item);
                out.Key("passthrough_params");
                out.String(item["passthrough_params"].GetString());
                out.EndObject();
            }
            out.EndArray();
        } else {
            out.StartObject();
            addresses(in);
            out.EndObject();
        }
        res.set_content(buffer.GetString(), "application/json");
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::map<std::string, std::string> files_;
    std::map<std::string, std::string> uploads_;
    int gets_ = 0;
    int genStatus_ = 200;
    std::string accessScheme_ = "http";
    bool stallingAccess_ = false;
    std::vector<GenRequest> genRequests_;
};

} // namespace ZELK::testing
