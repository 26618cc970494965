// layer: mw_engine
// 1,000 small downloads from a local server: through the resource download manager (pooled
// transfers, MD5 check, atomic file write, main-thread delivery) and through a bare libcurl multi
// loop that only receives the bodies, 100 at a time in both.

#include "LocalHttpServer.h"
#include "Resource/ResourceDownloadManager.h"
#include "Util/MD5.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

constexpr int kFiles = 1000;

struct Fixture
{
    Fixture()
    {
        for (int i = 0; i < kFiles; ++i) {
            const std::string body = "small file " + std::to_string(i) + std::string(200, 'x');
            const std::string md5 = ZELK::MD5(body.data(), body.size()).toString().c_str();
            server.put(md5, body);
            names.push_back(md5);
        }
        cache = std::filesystem::temp_directory_path() / "mw_download_bench";
        std::filesystem::create_directories(cache);
    }
    ~Fixture() { std::filesystem::remove_all(cache); }

    ZELK::testing::LocalHttpServer server;
    std::vector<std::string> names;
    std::filesystem::path cache;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_DownloadManager(benchmark::State& state)
{
    Fixture& f = fixture();
    auto* manager = ZELK::ResourceDownloadManager::create(ZELK::String(f.server.url("/files/").c_str()),
                                                          ZELK::String(f.cache.c_str()));
    manager->startCurlmService();
    for (auto _ : state) {
        for (const std::string& name : f.names)
            manager->downloadResource(name.c_str(), nullptr);
        while (manager->loadingCount() > 0) {
            manager->update();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
    ZELK::ResourceDownloadManager::destroy();
}
BENCHMARK(BM_DownloadManager)->Unit(benchmark::kMillisecond)->UseRealTime();

size_t discard(char*, size_t size, size_t count, void*)
{
    return size * count;
}

void BM_BareCurlMulti(benchmark::State& state)
{
    Fixture& f = fixture();
    curl_global_init(CURL_GLOBAL_DEFAULT);
    for (auto _ : state) {
        CURLM* multi = curl_multi_init();
        size_t next = 0;
        int running = 0, added = 0;
        auto add = [&] {
            while (next < f.names.size() && added < 100) {
                CURL* easy = curl_easy_init();
                curl_easy_setopt(easy, CURLOPT_URL, f.server.url("/files/" + f.names[next++]).c_str());
                curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &discard);
                curl_multi_add_handle(multi, easy);
                ++added;
            }
        };
        add();
        do {
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE)
                    continue;
                curl_multi_remove_handle(multi, msg->easy_handle);
                curl_easy_cleanup(msg->easy_handle);
                --added;
            }
            add();
            curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        } while (added > 0);
        curl_multi_cleanup(multi);
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_BareCurlMulti)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
