// Game archives extracted into the game's folder and checked against the game's checksum list.

#include "Prepare/MapManager.h"

#include <gtest/gtest.h>

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "LocalHttpServer.h"
#include "Resource/HttpPromise.h"
#include "ResourceFixtures.h"
#include "Util/MD5.h"

#include <chrono>
#include <functional>
#include <iterator>
#include <thread>

namespace GameClient {
namespace {

namespace fs = std::filesystem;

// An archive of file entries only: no entry of its own for any folder.
std::string makeZip(const ZELK::testing::TempDir& dir,
                    const std::vector<std::pair<std::string, std::string>>& files)
{
    const std::string path = dir / "game.zip";
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (const auto& [name, data] : files) {
        zip_source_t* source = zip_source_buffer(z, data.data(), data.size(), 0);
        zip_file_add(z, name.c_str(), source, ZIP_FL_OVERWRITE);
    }
    zip_close(z);
    return path;
}

std::string md5(const std::string& text)
{
    return ZELK::MD5(text.data(), text.size()).toString().c_str();
}

TEST(MapManagerUnzip, NestedFilesGetTheirFoldersAndNamesStayInside)
{
    ZELK::testing::TempDir dir;
    const std::string zip = makeZip(dir, {{"lua/client/main.lua", "print(1)"},
                                          {"a/b/c/deep.txt", "deep"},
                                          {"../escape.txt", "x"},
                                          {"/abs.txt", "x"},
                                          {"ok/../fine.txt", "fine"}});
    const std::string game = dir / "games/g1";
    ASSERT_TRUE(MapManager::unzipGameFile(zip, game));
    EXPECT_TRUE(fs::is_regular_file(game + "/lua/client/main.lua"));
    EXPECT_TRUE(fs::is_regular_file(game + "/a/b/c/deep.txt"));
    EXPECT_TRUE(fs::is_regular_file(game + "/fine.txt"));
    EXPECT_FALSE(fs::exists(dir / "games/escape.txt"));
    EXPECT_FALSE(fs::exists("/abs.txt"));

    fs::create_directories(dir / "other");
    EXPECT_FALSE(MapManager::unzipGameFile(dir / "missing.zip", dir / "other"));
    EXPECT_FALSE(fs::exists(dir / "other")) << "the target goes with an archive that cannot be opened";
}

TEST(MapManagerChecksums, EveryListedFileMustMatchAndUnlistedOnesGo)
{
    ZELK::testing::TempDir dir;
    dir.write("g/a.txt", "alpha");
    dir.write("g/sub/b.txt", "beta");
    dir.write("g/extra.txt", "unlisted");
    dir.write("g/.hidden/keep.txt", "kept");
    dir.write("g/checksums.md5", md5("alpha") + "  a.txt\r\n" + md5("beta") + " *sub/b.txt\nnot a line\n");
    EXPECT_TRUE(MapManager::checkMd5(dir / "g", false));
    EXPECT_TRUE(fs::exists(dir / "g/extra.txt"));
    EXPECT_TRUE(MapManager::checkMd5(dir / "g", true));
    EXPECT_FALSE(fs::exists(dir / "g/extra.txt"));
    EXPECT_FALSE(fs::exists(dir / "g/checksums.md5")) << "the list goes unless it names itself";
    EXPECT_TRUE(fs::exists(dir / "g/.hidden/keep.txt"));
    EXPECT_TRUE(fs::exists(dir / "g/sub/b.txt"));

    dir.write("g/checksums.md5", md5("alpha") + "  a.txt\n" + md5("other") + "  sub/b.txt\n");
    EXPECT_FALSE(MapManager::checkMd5(dir / "g", false));
    dir.write("g/checksums.md5", md5("x") + "  ../outside.txt\n");
    EXPECT_FALSE(MapManager::checkMd5(dir / "g", false));
    fs::remove(dir / "g/checksums.md5");
    EXPECT_FALSE(MapManager::checkMd5(dir / "g", false));
}

} // namespace
} // namespace GameClient

namespace GameClient {
namespace {

// A game served by the local server: a zip with its checksum list, fetched into temporary folders,
// the outcome delivered by the main loop's promise pass.
class MapDownload : public ::testing::Test
{
protected:
    void SetUp() override
    {
        maps_ = MapManager::create();
        maps_->mapId = "g1";
        maps_->mapRootPath = dir_ / "maps";
        maps_->tempRootPath = dir_ / "tmp";
        maps_->downloadUrl = server_.url("/files/g1-v7.zip");
        maps_->digestUrl = "https://digests.invalid/g1";
        maps_->version = 7;
        maps_->fetchDigest = [this](const std::string&) { return digest_; };
    }
    void TearDown() override { MapManager::destroy(); }

    // The archive bytes, also offered by the server; the digest the fetcher answers matches them.
    std::string serveGame(const std::vector<std::pair<std::string, std::string>>& files)
    {
        ZELK::testing::TempDir build;
        std::ifstream in(makeZip(build, files), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        server_.put("g1-v7.zip", bytes);
        std::ofstream(build / "copy", std::ios::binary) << bytes;
        digest_ = MapManager::sha256File(build / "copy");
        return bytes;
    }
    // Runs the download to its end.
    bool run()
    {
        int finished = -1;
        maps_->downloadGame([](double, float) {}, [&](bool ok) { finished = ok; });
        for (int i = 0; i < 1000 && finished < 0; ++i) {
            ZELK::HttpPromise::tickAll();
            if (finished < 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_GE(finished, 0) << "the download never finished";
        return finished == 1;
    }
    std::string readFile(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::vector<std::pair<std::string, std::string>> validGame()
    {
        const std::string list = md5("print(1)") + "  main.lua\n" + md5("x") + " *data/a.txt\n";
        return {{"main.lua", "print(1)"}, {"data/a.txt", "x"}, {"checksums.md5", list}, {"extra.txt", "?"}};
    }

    ZELK::testing::TempDir dir_;
    ZELK::testing::LocalHttpServer server_;
    MapManager* maps_ = nullptr;
    std::string digest_;
};

TEST_F(MapDownload, AGameWhoseDigestMatchesIsExtractedCheckedAndCleaned)
{
    serveGame(validGame());
    EXPECT_TRUE(run());
    const fs::path game = dir_ / "maps/g1";
    EXPECT_EQ(readFile(game / "data/a.txt"), "x");
    EXPECT_FALSE(fs::exists(game / "extra.txt"));
    EXPECT_FALSE(fs::exists(game / "checksums.md5")); // the list does not name itself
    EXPECT_TRUE(fs::exists(dir_ / "tmp/g1/g1.zip"));
    EXPECT_EQ(readFile(dir_ / "tmp/g1/version"), "7\n");

    // Held and valid now: finished at once, without a request.
    const int gets = server_.gets();
    bool ok = false;
    maps_->downloadGame([](double, float) {}, [&](bool result) { ok = result; });
    EXPECT_TRUE(ok);
    EXPECT_EQ(server_.gets(), gets);
}

TEST_F(MapDownload, APartialDownloadIsResumedFromItsSize)
{
    const std::string bytes = serveGame(validGame());
    fs::create_directories(dir_ / "tmp/g1");
    std::ofstream(dir_ / "tmp/g1/g1-v7.zip", std::ios::binary) << bytes.substr(0, 100);
    // Only the partial bytes followed by the rest give the archive whose digest matches.
    EXPECT_TRUE(run());
    EXPECT_EQ(readFile(dir_ / "tmp/g1/g1.zip"), bytes);
}

TEST_F(MapDownload, FailuresEndThePromiseWithTheirMessage)
{
    struct Case
    {
        const char* name;
        std::function<void()> prepare;
        std::string message;
    };
    const Case cases[] = {
        {"404", [&] { maps_->downloadUrl = server_.url("/files/none.zip"); },
         "Failed to download the map g1. HTTP status code: 404"},
        {"digest",
         [&] {
             serveGame(validGame());
             digest_ = std::string(64, '0');
         },
         "the downloaded map g1 does not match its digest"},
        {"digest over http",
         [&] {
             serveGame(validGame());
             maps_->fetchDigest = MapManager::fetchDigestOverHttps;
             maps_->digestUrl = server_.url("/files/digest");
             server_.put("digest", digest_);
         },
         "the downloaded map g1 does not match its digest"},
        {"no list",
         [&] {
             serveGame({{"main.lua", "print(1)"}});
         },
         "failed to check map md5: " + (dir_ / "tmp/g1/g1.zip")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_ / "tmp");
        fs::remove_all(dir_ / "maps");
        maps_->downloadUrl = server_.url("/files/g1-v7.zip");
        maps_->digestUrl = "https://digests.invalid/g1";
        maps_->fetchDigest = [this](const std::string&) { return digest_; };
        c.prepare();
        std::string message;
        int finished = -1;
        ZELK::HttpPromise promise = ZELK::HttpPromise::create();
        promise.onError([&](const ZELK::String& text) {
            message = text.c_str();
            finished = 0;
        });
        promise.onSuccess([&] { finished = 1; });
        maps_->downloadGameImpl(promise);
        ZELK::HttpPromise::tickAll();
        EXPECT_EQ(finished, 0);
        EXPECT_EQ(message, c.message);
        EXPECT_FALSE(fs::exists(dir_ / "tmp/g1/g1.zip"));
    }
    EXPECT_EQ(readFile(dir_ / "tmp/g1/version"), "-1\n");
}

} // namespace
} // namespace GameClient
