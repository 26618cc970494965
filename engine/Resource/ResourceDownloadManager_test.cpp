#include "Resource/ResourceDownloadManager.h"

#include "GLES2Render/GLES2Texture.h"
#include "LocalHttpServer.h"
#include "LogCaptureSink.h"
#include "Object/Root.h"
#include "Resource/ArchiveManager.h"
#include "Resource/FileResourceManager.h"
#include "Resource/FileSystemArchive.h"
#include "Resource/Resource.h"
#include "Resource/ResourceDownload.h"
#include "Resource/ResourceGroupManager.h"
#include "Resource/ZipResourceManager.h"
#include "ResourceFixtures.h"
#include "Util/MD5.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace ZELK {
namespace {

using testing::TempDir;

struct Requester : ResourceDownload
{
    std::vector<bool> results;
    void onDownloaded(bool ok) override { results.push_back(ok); }
};

int64_t s_fakeNow = 1000000;
int64_t fakeClock()
{
    return s_fakeNow;
}

std::string md5Of(const std::string& text)
{
    return MD5(text.data(), text.size()).toString().c_str();
}

// A file server, a resource list naming its files by MD5 and a download manager fetching from it.
class DownloadTest : public ::testing::TestWithParam<bool>
{
protected:
    DownloadTest()
    {
        root.setRootPath((dir / "root").c_str());
        root.setGamePath((dir / "game").c_str());
        root.setResCachePath((dir / "cache").c_str());
        ArchiveManager::create()->addArchiveFactory(&folders);
        ResourceGroupManager::create(String((dir / "root").c_str()));
        ZipResourceManager::create();
        files = FileResourceManager::create("g1");
        manager = ResourceDownloadManager::create(String(server.url("/files/").c_str()));
        if (GetParam())
            manager->startCurlmService();
    }
    ~DownloadTest() override
    {
        ResourceDownloadManager::destroy();
        ResourceDownloadManager::setClockForTest(nullptr);
        FileResourceManager::destroy();
        ZipResourceManager::destroy();
        ResourceGroupManager::destroy();
        ArchiveManager::destroy();
    }

    // Serves the content under its MD5 text and lists it as name; returns the MD5 text.
    std::string serve(const std::string& name, const std::string& content, bool listOnly = false)
    {
        const std::string md5 = md5Of(content);
        if (!listOnly)
            server.put(md5, content);
        listing += name + "=" + md5 + "\n";
        files->loadResourcesMD5(String(listing.c_str()), true);
        return md5;
    }
    // Runs the world tick until the condition holds (bounded).
    template <class Pred> bool tickUntil(Pred pred)
    {
        for (int i = 0; i < 2000; ++i) {
            manager->update();
            if (pred())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    std::string cached(const std::string& md5)
    {
        std::ifstream in(dir / ("cache/" + md5), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return in ? text.str() : "<none>";
    }
    bool leftTemporaries()
    {
        for (auto& entry : std::filesystem::directory_iterator(dir / "cache"))
            if (entry.path().string().find("_temp") != std::string::npos)
                return true;
        return false;
    }

    testing::LocalHttpServer server;
    TempDir dir;
    Root root;
    FileSystemArchiveFactory folders;
    FileResourceManager* files = nullptr;
    ResourceDownloadManager* manager = nullptr;
    std::string listing;
};

TEST_P(DownloadTest, ManyListedFilesDownloadAndEveryRequesterHearsOnce)
{
    constexpr int count = 120;
    std::vector<Requester> requesters(count);
    std::vector<std::string> md5s;
    for (int i = 0; i < count; ++i)
        md5s.push_back(serve("ui/f" + std::to_string(i) + ".png", "content " + std::to_string(i)));
    for (int i = 0; i < count; ++i) {
        const String name = ("ui/f" + std::to_string(i) + ".png").c_str();
        ASSERT_TRUE(manager->tryDownloadResource(name, &requesters[i]));
        EXPECT_TRUE(manager->isDownloading(name));
        EXPECT_FALSE(files->isFileExist(name)); // still downloading
    }
    ASSERT_TRUE(tickUntil([&] { return manager->loadingCount() == 0; }));
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(requesters[i].results, std::vector<bool>{true}) << i;
        EXPECT_EQ(cached(md5s[i]), "content " + std::to_string(i));
        EXPECT_TRUE(files->isFileExist(("ui/f" + std::to_string(i) + ".png").c_str()));
    }
    EXPECT_FALSE(leftTemporaries());
}

TEST_P(DownloadTest, FailuresReachRequestersAndWriteNothing)
{
    testing::ScopedLogRecorder log;
    const std::string absent = serve("absent.png", "never served", true);
    const std::string wrong = serve("wrong.png", "the listed bytes", true);
    server.put(wrong, "other bytes"); // its MD5 is not the name's
    Requester a, b;
    ASSERT_TRUE(manager->tryDownloadResource("absent.png", &a));
    ASSERT_TRUE(manager->tryDownloadResource("wrong.png", &b));
    ASSERT_TRUE(tickUntil([&] { return manager->loadingCount() == 0; }));
    EXPECT_EQ(a.results, std::vector<bool>{false});
    EXPECT_EQ(b.results, std::vector<bool>{false});
    EXPECT_EQ(a.getDownloadCount(), 1);
    EXPECT_EQ(cached(absent), "<none>");
    EXPECT_EQ(cached(wrong), "<none>");
    EXPECT_FALSE(leftTemporaries());
}

TEST_P(DownloadTest, SecondRequestsJoinTheWaitingSet)
{
    serve("x.png", "xx");
    Requester a, b;
    ASSERT_TRUE(manager->tryDownloadResource("x.png", &a));
    EXPECT_TRUE(manager->tryDownloadResource("x.png", &a));     // same requester: joins nothing new
    EXPECT_TRUE(manager->tryDownloadResource("sub/x.png", &b)); // listed by its pure file name
    EXPECT_FALSE(manager->tryDownloadResource("unlisted.png", &b));
    ASSERT_TRUE(tickUntil([&] { return manager->loadingCount() == 0; }));
    EXPECT_EQ(a.results, std::vector<bool>{true});
    EXPECT_EQ(b.results, std::vector<bool>{true});
    EXPECT_EQ(server.gets(), 1);
}

TEST_P(DownloadTest, DestroyedRequesterIsNotNotified)
{
    serve("y.png", "yy");
    Requester kept;
    {
        Requester gone;
        ASSERT_TRUE(gone.download("y.png"));
        ASSERT_TRUE(kept.download("y.png"));
    }
    ASSERT_TRUE(tickUntil([&] { return manager->loadingCount() == 0; }));
    EXPECT_EQ(kept.results, std::vector<bool>{true});
}

// A texture made of several files waits for each of them; one destroyed while waiting is
// forgotten for every file, not only for its own name.
TEST_P(DownloadTest, TexturesWaitForTheDownloadsOfTheirOtherFiles)
{
    serve("face0.png", "f0");
    serve("face1.png", "f1");
    Requester starter;
    ASSERT_TRUE(manager->tryDownloadResource("face0.png", &starter));
    ASSERT_TRUE(manager->tryDownloadResource("face1.png", nullptr));
    GLES2Texture cube("sky", Resource::RK_ARCHIVE);
    cube.waitForDownloads({"face0.png", "face1.png", "not_loading.png"});
    {
        GLES2Texture gone("gone", Resource::RK_ARCHIVE);
        gone.waitForDownloads({"face0.png", "face1.png"});
    }
    ASSERT_TRUE(tickUntil([&] { return manager->loadingCount() == 0; }));
    EXPECT_EQ(cube.getLoadState(), uint32_t(Resource::LOADSTATE_DOWNLOADED));
    EXPECT_EQ(starter.results, std::vector<bool>{true});
}

INSTANTIATE_TEST_SUITE_P(Transports, DownloadTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Multi" : "Single"; });

using DownloadRulesTest = DownloadTest;

TEST_P(DownloadRulesTest, RestartsWaitAMinuteAndStaleDownloadsStartAgain)
{
    ResourceDownloadManager::setClockForTest(&fakeClock);
    const std::string md5 = serve("late.png", "late", true); // 404 until served
    EXPECT_TRUE(manager->downloadResource(md5.c_str(), nullptr));
    EXPECT_FALSE(manager->downloadResource(md5.c_str(), nullptr)); // within 60 s
    s_fakeNow += 61;
    EXPECT_TRUE(manager->downloadResource(md5.c_str(), nullptr));
    // A result for the name ends it; a name that is no longer awaited is only logged.
    manager->onDownloadResourceStatus(true, md5.c_str());
    EXPECT_EQ(manager->loadingCount(), 0u);

    Requester r;
    r.addDownloadCount();
    r.addDownloadCount();
    r.addDownloadCount();
    EXPECT_FALSE(manager->tryDownloadResource("late.png", &r)); // three failures are enough
}

TEST_P(DownloadRulesTest, RequestQueueStartsOneDownloadAndDropsPresentFiles)
{
    const std::string present = serve("present.png", "here");
    dir.write("cache/" + present, "here");
    serve("a.png", "aa");
    serve("b.png", "bb");
    for (const char* name : {"present.png", "unlisted.png", "a.png", "b.png"})
        manager->requestQueue().push_back(name);
    manager->processRequestQueue();
    EXPECT_EQ(manager->loadingCount(), 1u);
    ASSERT_EQ(manager->requestQueue().size(), 1u);
    EXPECT_EQ(manager->requestQueue().front(), "b.png");
}

INSTANTIATE_TEST_SUITE_P(Transports, DownloadRulesTest, ::testing::Values(true));

// A resource asks for its missing file, waits in the downloading state and is told when it came.
struct DownloadedResource : Resource
{
    DownloadedResource() : Resource("r.png", RK_ARCHIVE) {}
    bool prepareImpl() override { return false; }
    void unprepareImpl() override {}
    bool loadImpl() override { return false; }
    void unloadImpl() override {}
    uint64_t calculateSize() const override { return 0; }
};

TEST_P(DownloadRulesTest, ResourceDownloadsMoveItsLoadState)
{
    serve("r.png", "resource bytes");
    DownloadedResource resource;
    ASSERT_TRUE(resource.download("r.png"));
    EXPECT_EQ(resource.getLoadState(), Resource::LOADSTATE_DOWNLOADING);
    ASSERT_TRUE(tickUntil([&] { return resource.getLoadState() != Resource::LOADSTATE_DOWNLOADING; }));
    EXPECT_EQ(resource.getLoadState(), Resource::LOADSTATE_DOWNLOADED);
    EXPECT_TRUE(files->isFileExist("r.png"));

    DownloadedResource unlisted;
    EXPECT_FALSE(unlisted.download("unlisted.png"));
    EXPECT_EQ(unlisted.getLoadState(), Resource::LOADSTATE_UNLOADED);
}

} // namespace
} // namespace ZELK
