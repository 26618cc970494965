#include "Resource/ResourceMD5Maker.h"

#include "LocalHttpServer.h"
#include "Platform/libzippp.h"
#include "Resource/ResourceDownloadMCurlHelper.h"
#include "ResourceFixtures.h"
#include "Util/ChecksumUtil.h"
#include "Util/MD5.h"
#include "Util/StringUtil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <set>
#include <thread>

namespace ZELK {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeZip;

std::string md5Of(const std::string& text)
{
    return MD5(text.data(), text.size()).toString().c_str();
}

std::set<std::string> entriesOf(const std::string& zipPath)
{
    libzippp::ZipArchive zip(zipPath);
    std::set<std::string> names;
    if (zip.open(libzippp::ZipArchive::ReadOnly))
        for (const auto& entry : zip.getEntries())
            if (entry.isFile())
                names.insert(entry.getName());
    return names;
}

// Unpacks an archive into a fresh folder and checks its own checksum list there.
bool archiveVerifies(const std::string& zipPath, const TempDir& into)
{
    libzippp::ZipArchive zip(zipPath);
    if (!zip.open(libzippp::ZipArchive::ReadOnly))
        return false;
    for (const auto& entry : zip.getEntries()) {
        std::string content;
        if (entry.isFile() && zip.readEntry(entry, content))
            into.write(entry.getName(), content);
    }
    return ChecksumUtil::verify(String((into / "checksums.md5").c_str()));
}

class GamePackTest : public ::testing::Test
{
protected:
    ~GamePackTest() override
    {
        ResourceMD5Maker::clearLastZip();
        ResourceMD5Maker::setGenUrlsUrl(false, String());
    }
    std::string game(const std::string& relative = std::string()) const
    {
        return dir / ("games/g/" + relative);
    }
    // Writes files below the game folder.
    void writeGame(const std::vector<std::pair<std::string, std::string>>& files) const
    {
        for (const auto& [name, content] : files)
            dir.write("games/g/" + name, content);
    }

    TempDir dir;
};

TEST_F(GamePackTest, PackingAGameFolderGivesAnArchiveWhoseChecksumListVerifies)
{
    writeGame({{"main.lua", "print('hi')"},
               {"sub/a.png", "png bytes"},
               {"sub/.git/kept", "only top-level folders are skipped"},
               {"Tools/x.txt", "Tools is not tools"},
               {"tools/secret.txt", "skipped"},
               {".git/HEAD", "skipped"},
               {"old.ZIP", "skipped by extension"},
               {"empty.txt", ""}});
    const std::string out = dir / "out";

    EXPECT_EQ(ResourceMD5Maker::packGameFolder(String((dir / "games").c_str()), "g", 7, String(out.c_str())),
              ResourceMD5Maker::PACK_OK);
    const std::string zipPath = out + "/g.zip";
    EXPECT_EQ(ResourceMD5Maker::getLastZipPath(), String(zipPath.c_str()));
    EXPECT_EQ(ResourceMD5Maker::getProgress(), 100.0f);
    EXPECT_FALSE(ResourceMD5Maker::isPacking());
    EXPECT_FALSE(ResourceMD5Maker::hasFailed());
    EXPECT_EQ(ResourceMD5Maker::getPackedFileCount(), 4u);
    EXPECT_EQ(entriesOf(zipPath), (std::set<std::string>{"main.lua", "sub/a.png", "sub/.git/kept",
                                                         "Tools/x.txt", "checksums.md5"}));
    EXPECT_EQ(ResourceMD5Maker::getLastZipMD5(), String(md5Of(readFile(zipPath)).c_str()));
    TempDir unpacked;
    EXPECT_TRUE(archiveVerifies(zipPath, unpacked));
}

TEST_F(GamePackTest, ThePlainPipelineRefusesItsOwnRootAndEmptyGames)
{
    dir.write("games/g/only.zip", "z");
    dir.write("games/g/list.md5", "m");
    const String games = String((dir / "games").c_str());
    EXPECT_EQ(ResourceMD5Maker::packGameFolder(games, "g", 0, String(game().c_str())),
              ResourceMD5Maker::PACK_OUTPUT_IS_ROOT);
    EXPECT_EQ(ResourceMD5Maker::packGameFolder(games, "g", 0, String((dir / "games/g").c_str())),
              ResourceMD5Maker::PACK_OUTPUT_IS_ROOT);
    EXPECT_EQ(ResourceMD5Maker::packGameFolder(games, "g", 0, String((dir / "out").c_str())),
              ResourceMD5Maker::PACK_NOTHING);
    EXPECT_FALSE(std::filesystem::exists(dir / "games/g/g.zip"));
    EXPECT_FALSE(std::filesystem::exists(dir / "out/g.zip"));
    EXPECT_TRUE(ResourceMD5Maker::getLastZipPath().empty());
}

TEST_F(GamePackTest, AChecksumListThatCannotBeWrittenFailsTheJobBelowOneHundred)
{
    dir.write("games/g/main.lua", "x");
    std::filesystem::create_directories(game("checksums.md5"));
    EXPECT_EQ(ResourceMD5Maker::packGameFolder(String((dir / "games").c_str()), "g", 0,
                                               String((dir / "out").c_str())),
              ResourceMD5Maker::PACK_ARCHIVE_FAILED);
    EXPECT_TRUE(ResourceMD5Maker::hasFailed());
    EXPECT_LT(ResourceMD5Maker::getProgress(), 100.0f);
    EXPECT_TRUE(ResourceMD5Maker::getLastZipPath().empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "out/g.zip"));
}

TEST_F(GamePackTest, AHostileLogicArchiveUnpacksNothingOutsideTheGameAndTheLogicFolderStays)
{
    dir.write("games/g/main.lua", "x");
    dir.write("games/g/Logic/logic_version", " logic_3.zip\r\n");
    writeZip(game("Logic/logic_3.zip"), {{"../escaped.txt", "a"},
                                         {"/tmp/absolute.txt", "b"},
                                         {"lua/../../climb.txt", "c"},
                                         {"C:/drive.txt", "d"},
                                         {"lua/logic.lua", "logic"}});
    const std::string out = dir / "out";
    EXPECT_EQ(ResourceMD5Maker::packGameFolder(String((dir / "games").c_str()), "g", 0, String(out.c_str())),
              ResourceMD5Maker::PACK_OK);
    EXPECT_EQ(readFile(game("lua/logic.lua")), "logic");
    EXPECT_FALSE(std::filesystem::exists(dir / "games/escaped.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir / "games/climb.txt"));
    EXPECT_FALSE(std::filesystem::exists(game("tmp/absolute.txt")));
    EXPECT_FALSE(std::filesystem::exists(game("C:/drive.txt")));
    EXPECT_TRUE(std::filesystem::exists(game("Logic/logic_version")));
    EXPECT_TRUE(std::filesystem::exists(game("Logic/logic_3.zip")));
    EXPECT_TRUE(entriesOf(out + "/g.zip").count("lua/logic.lua"));
}

TEST_F(GamePackTest, ALogicVersionNamingAPathIsRefused)
{
    dir.write("games/g/main.lua", "x");
    writeZip(dir / "games/logic.zip", {{"lua/outside.lua", "no"}});
    dir.write("games/g/Logic/logic_version", "../../logic.zip");
    EXPECT_EQ(ResourceMD5Maker::packGameFolder(String((dir / "games").c_str()), "g", 0,
                                               String((dir / "out").c_str())),
              ResourceMD5Maker::PACK_OK);
    EXPECT_FALSE(std::filesystem::exists(game("lua/outside.lua")));
}

// The publishing pipeline against a local signed-URL and file service.
class GamePublishTest : public GamePackTest
{
protected:
    GamePublishTest() { ResourceDownloadMCurlHelper::startService(); }
    ~GamePublishTest() override { ResourceDownloadMCurlHelper::stopService(); }

    ResourceMD5Maker::UploadJob job(const std::string& prefix = "12345")
    {
        ResourceMD5Maker::UploadJob j;
        j.gameName = "g";
        j.folder = (dir / "games").c_str();
        j.outputFolder = (dir / "out").c_str();
        j.objectPrefix = prefix.c_str();
        j.authorization = "Bearer token";
        j.serviceUrl = server.url("").c_str();
        j.genUrlsPath = "/gen";
        return j;
    }
    std::string zipPath() const { return dir / "out/g.zip"; }

    testing::LocalHttpServer server;
};

TEST_F(GamePublishTest, ArtResourcesAreUploadedOnceAndListedWhileTheRestIsPacked)
{
    writeGame({{"main.lua", "print()"},
               {"Media/a.png", "picture"},
               {"Media/copy.PNG", "picture"},
               {"Media/b.mesh", "mesh"},
               {"Media/ui/kept.png", "packed"},
               {"terrain/lod0/a.bin", "t"},
               {"tools/non_dynamic_folders.cfg", "#Media\nMedia/ui\n"}});
    // Already on the service: the existence check finds it and nothing is sent.
    server.put("12345/" + md5Of("mesh"), "mesh");

    ResourceMD5Maker::runUploadJob(job());
    ASSERT_FALSE(ResourceMD5Maker::hasFailed());
    EXPECT_EQ(ResourceMD5Maker::getProgress(), 100.0f);
    EXPECT_EQ(ResourceMD5Maker::getLastZipPath(), String(zipPath().c_str()));

    const std::string picture = "12345/" + md5Of("picture");
    const std::string mesh = "12345/" + md5Of("mesh");
    EXPECT_EQ(server.uploads(), (std::map<std::string, std::string>{{"files/" + picture, "picture"}}));
    EXPECT_EQ(readFile(game("game_res_config.txt")), "Media/a.png=" + picture + "\r\nMedia/b.mesh=" + mesh +
                                                         "\r\nMedia/copy.PNG=" + picture + "\r\n");
    EXPECT_EQ(readFile(game("tools/game_res_config_v.txt")), readFile(game("game_res_config.txt")));
    EXPECT_EQ(readFile(game("terrain/terrain_files.json")), R"({"lod0":["a.bin"]})");
    EXPECT_EQ(entriesOf(zipPath()),
              (std::set<std::string>{"main.lua", "Media/ui/kept.png", "terrain/lod0/a.bin",
                                     "terrain/terrain_files.json", "game_res_config.txt", "checksums.md5"}));
    TempDir unpacked;
    EXPECT_TRUE(archiveVerifies(zipPath(), unpacked));

    const auto requests = server.genRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].authorization, "Bearer token");

    // A second publication finds every art file unchanged in the tools copy and uploads nothing.
    ResourceMD5Maker::runUploadJob(job());
    EXPECT_EQ(ResourceMD5Maker::getProgress(), 100.0f);
    EXPECT_EQ(server.genRequests().size(), 1u);
    EXPECT_EQ(server.uploads().size(), 1u);
}

TEST_F(GamePublishTest, RequestBodiesAreWrittenAsJsonWhateverThePrefixHolds)
{
    dir.write("games/g/a.png", "picture");
    const std::string prefix = R"(a"b\c)";
    ResourceMD5Maker::runUploadJob(job(prefix));
    ASSERT_FALSE(ResourceMD5Maker::hasFailed());
    const auto requests = server.genRequests();
    ASSERT_EQ(requests.size(), 1u);
    rapidjson::Document doc;
    doc.Parse(requests[0].body.c_str());
    ASSERT_FALSE(doc.HasParseError());
    const auto& item = doc["gen_sign_url_reqs"][0];
    EXPECT_EQ(std::string(item["object_name"].GetString()), prefix + "/" + md5Of("picture"));
    EXPECT_EQ(std::string(item["passthrough_params"].GetString()), md5Of("picture") + ".0");
    EXPECT_EQ(item["business"].GetInt(), 3);
}

TEST_F(GamePublishTest, UploadsThatStayFailedEndTheJobWithoutPublishing)
{
    dir.write("games/g/main.lua", "print()");
    dir.write("games/g/a.png", "picture");
    server.setGenStatus(500);
    ResourceMD5Maker::runUploadJob(job());
    EXPECT_TRUE(ResourceMD5Maker::hasFailed());
    EXPECT_FALSE(ResourceMD5Maker::isPacking());
    EXPECT_LT(ResourceMD5Maker::getProgress(), 100.0f);
    EXPECT_TRUE(ResourceMD5Maker::getLastZipPath().empty());
    EXPECT_FALSE(std::filesystem::exists(zipPath()));
    EXPECT_FALSE(std::filesystem::exists(game("game_res_config.txt")));
    // The batch and the one-by-one retry both asked.
    EXPECT_EQ(server.genRequests().size(), 2u);
}

TEST_F(GamePublishTest, AStopEndsTheWaitForTransfersAndTheNextJobRunsUndisturbed)
{
    writeGame({{"main.lua", "print()"}, {"a.png", "picture"}});
    server.setStallingAccess(true);
    std::thread worker([this] { ResourceMD5Maker::runUploadJob(job()); });
    for (int i = 0; i < 2000 && ResourceMD5Maker::getProgress() < 40.0f; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const float reached = ResourceMD5Maker::getProgress();
    const bool packing = ResourceMD5Maker::isPacking();
    ResourceMD5Maker::cancelJob();
    EXPECT_FALSE(ResourceMD5Maker::isPacking());
    worker.join(); // long before the stalled check ends
    EXPECT_EQ(reached, 40.0f) << "waiting for the stalled existence check";
    EXPECT_TRUE(packing);
    EXPECT_LT(ResourceMD5Maker::getProgress(), 100.0f);
    EXPECT_TRUE(ResourceMD5Maker::getLastZipPath().empty());
    EXPECT_FALSE(std::filesystem::exists(game("game_res_config.txt")));

    // The stalled check of the stopped job is still running and ends during the next job, which
    // counts only its own transfers.
    server.setStallingAccess(false);
    std::thread answer([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        server.endStalls();
    });
    ResourceMD5Maker::runUploadJob(job());
    answer.join();
    EXPECT_FALSE(ResourceMD5Maker::hasFailed());
    EXPECT_EQ(ResourceMD5Maker::getProgress(), 100.0f);
    ResourceDownloadMCurlHelper* service = ResourceDownloadMCurlHelper::instance();
    for (int i = 0; i < 2000 && (service->activeTransfers() > 0 || service->pendingTransfers() > 0); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(service->activeTransfers(), 0);
}

TEST_F(GamePublishTest, TheSingleUploadKeepsAnHttpsAccessAddressAndAnswersItsCodes)
{
    dir.write("games/g/a.png", "picture");
    const String path = String(game("a.png").c_str());
    const String md5 = String(md5Of("picture").c_str());
    server.put(md5Of("picture"), "picture"); // present, but only over plain http
    server.setAccessScheme("https");
    const String body = R"({"business":3,"file_type":1,"object_name":")" + md5 + R"(","need_rename":0})";

    // Uploads are switched by the last job (here jobs over a missing game, which end at once).
    ResourceMD5Maker::UploadJob off = job("");
    off.gameName = "none";
    off.uploadEnabled = false;
    ResourceMD5Maker::runUploadJob(off);
    EXPECT_EQ(ResourceMD5Maker::uploadArtFileSync(path, body, md5), 8);
    ResourceMD5Maker::UploadJob on = job("");
    on.gameName = "none";
    ResourceMD5Maker::runUploadJob(on);
    const size_t before = server.genRequests().size();
    // The check went to the https address (which this plain server cannot answer), not to a
    // downgraded http one that would have found the object: the file is uploaded.
    EXPECT_EQ(ResourceMD5Maker::uploadArtFileSync(path, body, md5), 0);
    EXPECT_EQ(server.genRequests().size(), before + 1);
    EXPECT_EQ(ResourceMD5Maker::uploadArtFileSync(String((dir / "missing.png").c_str()), body, md5), 3);
    server.setGenStatus(503);
    EXPECT_EQ(ResourceMD5Maker::uploadArtFileSync(path, body, md5), 4);
}

TEST(ResourceMD5MakerTest, SmallRules)
{
    ResourceMD5Maker::setProgress(100, 85);
    EXPECT_FLOAT_EQ(ResourceMD5Maker::getProgress(), 85.0f);
    ResourceMD5Maker::setProgress(42, 100);
    EXPECT_FLOAT_EQ(ResourceMD5Maker::getProgress(), 42.0f);
    ResourceMD5Maker::clearLastZip();

    EXPECT_EQ(ResourceMD5Maker::getToolsResConfigPath(0), ResourceMD5Maker::getToolsResConfigPath(1));
    EXPECT_EQ(ResourceMD5Maker::getToolsResConfigPath(7), ResourceMD5Maker::getToolsResConfigPath(1));
    EXPECT_NE(ResourceMD5Maker::getToolsResConfigPath(2), ResourceMD5Maker::getToolsResConfigPath(1));
    EXPECT_TRUE(
        StringUtil::EndWith(ResourceMD5Maker::getToolsResConfigPath(2), "tools/game_res_config_m.txt"));

    EXPECT_EQ(ResourceMD5Maker::getObjectName("abc"), "abc");

    const std::string query = ResourceMD5Maker::makeSignedQuery("").c_str();
    EXPECT_TRUE(
        std::regex_match(query, std::regex(R"(\?timestamp=\d+&nonce=[1-9]\d*&signature=[0-9a-f]{40})")))
        << query;

    EXPECT_FALSE(ResourceMD5Maker::isPacking());
    ResourceMD5Maker::cancelJob(); // idle: nothing to stop, and the next job runs
    EXPECT_FALSE(ResourceMD5Maker::isPacking());
}

} // namespace
} // namespace ZELK
