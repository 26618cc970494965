#include "Resource/FileResourceManager.h"

#include "LogCaptureSink.h"
#include "Object/Exception.h"
#include "Object/Root.h"
#include "Resource/ArchiveManager.h"
#include "Resource/DataStream.h"
#include "Resource/FileSystemArchive.h"
#include "Resource/ResourceGroupManager.h"
#include "Resource/ZipResourceManager.h"
#include "ResourceFixtures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <memory>

namespace ZELK {
namespace {

using testing::ScopedLogRecorder;
using testing::TempDir;

const char* const Md5A = "0123456789abcdef0123456789abcdef";

// An engine root over <tmp>/root, <tmp>/game and <tmp>/cache, with every manager the lookups use.
class ResourceManagerTest : public ::testing::Test
{
protected:
    ResourceManagerTest()
    {
        root.setRootPath((dir / "root").c_str());
        root.setGamePath((dir / "game").c_str());
        root.setResCachePath((dir / "cache").c_str());
        std::filesystem::create_directories(dir / "cache");
        ArchiveManager::create()->addArchiveFactory(&folders);
        ResourceGroupManager::create(String((dir / "root").c_str()));
        ZipResourceManager::create();
        files = FileResourceManager::create("g1");
    }
    ~ResourceManagerTest() override
    {
        FileResourceManager::destroy();
        ZipResourceManager::destroy();
        ResourceGroupManager::destroy();
        ArchiveManager::destroy();
    }

    String open(const String& name)
    {
        std::unique_ptr<DataStream> stream(files->openResource(name));
        return stream ? stream->getAsString() : String("<null>");
    }
    String cached(const char* md5) const { return String((dir / "cache/").c_str()) + md5; }

    TempDir dir;
    Root root;
    FileSystemArchiveFactory folders;
    FileResourceManager* files = nullptr;
};

TEST_F(ResourceManagerTest, ListLinesAndTheirVariations)
{
    ScopedLogRecorder log;
    files->loadResourcesMD5("a = b\r\nc==d\ne=f=g\n=h\ni\r\n\r\nj=k\rl=m\nsub\\n=o\n", true);
    for (auto [name, md5] :
         {std::pair<const char*, const char*>{"a", "b"}, {"c", "d"}, {"j", "k"}, {"l", "m"}, {"sub/n", "o"}})
        EXPECT_EQ(files->getResourceMD5(name), md5) << name;
    EXPECT_EQ(files->getResourceMD5("e"), "e");
    int invalid = 0;
    for (const auto& m : log.messages())
        invalid += m.message.rfind("Invalid format in file , ", 0) == 0;
    EXPECT_EQ(invalid, 3); // "e=f=g", "=h", "i"

    files->loadResourcesMD5("a=second\n", true);
    EXPECT_EQ(files->getResourceMD5("a"), "second");
}

TEST_F(ResourceManagerTest, GameListAddsFolderRelativeAndPureNameKeys)
{
    files->loadResourcesMD5("resource/imageset/ui/x.png=M1\nother/ui/x.png=M2\nassets/y.png=M3\n", true);
    String name = "ui/x.png";
    EXPECT_TRUE(files->isResourceInMD5List(name, true));
    EXPECT_EQ(files->getResourceMD5("ui/x.png"), "M1");
    EXPECT_EQ(files->getResourceMD5("x.png"), "M1"); // the first listed keeps the pure name
    EXPECT_EQ(files->getResourceMD5("y.png"), "y.png");
    name = "far/away/y.png";
    EXPECT_FALSE(files->isResourceInMD5List(name, true));
}

TEST_F(ResourceManagerTest, MediaListMembership)
{
    files->loadResourcesMD5("Media/x.txt=MX\n", false);
    String name = "Media/x.txt";
    EXPECT_TRUE(files->isResourceInMD5List(name, false));
    EXPECT_FALSE(files->isResourceInMD5List(name, true));
    name = "x.txt";
    EXPECT_TRUE(files->isResourceInMD5List(name, false));
    name = "other/x.txt";
    EXPECT_TRUE(files->isResourceInMD5List(name, false));
    EXPECT_EQ(name, "x.txt");

    EXPECT_EQ(files->getMD5ResourcePath("unlisted.png"), "unlisted.png");
    files->loadResourcesMD5("Media/y.txt=objects/" + String(Md5A) + "\n", false);
    EXPECT_EQ(files->getMD5ResourcePath("Media/y.txt"), cached(Md5A));
}

TEST_F(ResourceManagerTest, SearchOrderGameGroupsZipMediaCache)
{
    dir.write("game/both.txt", "game");
    dir.write("root/both.txt", "media");
    dir.write("root/media-only.txt", "media");
    dir.write("game/custom/grouped.txt", "grouped");
    dir.write("cache/" + std::string(Md5A), "cached");
    testing::writeZip(dir / "game.zip", {{"asset/sub/zipped.txt", "zipped"}});
    ResourceGroupManager::Instance()->addResourceLocation("", (dir / "game/custom").c_str(), "FileSystem",
                                                          "Custom");
    ZipResourceManager::Instance()->addGameZip((dir / "game.zip").c_str(), GameZipArchiveName,
                                               (dir / "game/").c_str());
    files->loadResourcesMD5(String("listed.txt=") + Md5A + "\n", false);

    EXPECT_EQ(open("both.txt"), "game");
    EXPECT_EQ(open("media-only.txt"), "media");
    EXPECT_EQ(open("grouped.txt"), "grouped");
    EXPECT_EQ(open("zipped.txt"), "zipped");
    EXPECT_EQ(open("listed.txt"), "cached");
    EXPECT_EQ(open("nowhere.txt"), "<null>");
    EXPECT_EQ(open(""), "<null>");

    std::unique_ptr<DataStream> zipped(files->openResource("zipped.txt"));
    EXPECT_EQ(zipped->getName(), "asset/sub/zipped.txt");
    std::unique_ptr<DataStream> fromGame(files->openResource("both.txt"));
    EXPECT_EQ(fromGame->getName(), String((dir / "game/both.txt").c_str()));
}

TEST_F(ResourceManagerTest, ExtensionAndPureNameRetry)
{
    dir.write("game/c.png", "png");
    String ext;
    std::unique_ptr<DataStream> found(files->openResource("a/b/c.png", ext));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->getAsString(), "png");
    EXPECT_EQ(ext, ".png");
    std::unique_ptr<DataStream>(files->openResource("a/b/C.TGA", ext));
    EXPECT_EQ(ext, ".tga");
    std::unique_ptr<DataStream>(files->openResource("a/b/c.jpg", ext));
    EXPECT_EQ(ext, "");

    files->setSearchPureName(false);
    EXPECT_EQ(open("a/b/c.png"), "<null>");
}

TEST_F(ResourceManagerTest, AFifoNamedLikeAResourceIsNotOpened)
{
    std::filesystem::create_directories(dir / "game");
    std::filesystem::create_directories(dir / "root/grouped");
    ASSERT_EQ(::mkfifo((dir / "game/pipe.txt").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((dir / "root/grouped/piped.txt").c_str(), 0600), 0);
    ResourceGroupManager::Instance()->addResourceLocation("", (dir / "root/grouped").c_str(), "FileSystem",
                                                          "Custom");
    // Without a writer either open would wait for ever.
    EXPECT_EQ(open("pipe.txt"), "<null>");
    String text;
    EXPECT_FALSE(FileResourceManager::ReadFileAsText((dir / "game/pipe.txt").c_str(), text));
    Archive* folder =
        ArchiveManager::Instance()->load((dir / "root/grouped").c_str(), "", "FileSystem", true);
    EXPECT_THROW(std::unique_ptr<DataStream>(folder->open("piped.txt", "")), Exception);
}

TEST_F(ResourceManagerTest, DirectPathsAreReadWhereTheyLie)
{
    const std::string outside = dir.write("elsewhere/x.txt", "direct");
    dir.write("game" + outside, "joined"); // what joining to the game folder would reach
    EXPECT_EQ(open(outside.c_str()), "direct");
    EXPECT_EQ(files->getGameFullPath(outside.c_str()), String(outside.c_str()));
    EXPECT_EQ(files->getMediaFullPath("C:x"), "C:x");
    EXPECT_EQ(files->getGameFullPath("x"), String((dir / "game/x").c_str()));
}

TEST_F(ResourceManagerTest, NamesResolveToTheFileOnDiskWhateverTheirCase)
{
    dir.write("game/Data/Level.TXT", "level");
    EXPECT_EQ(open("data/level.txt"), "level");
    EXPECT_EQ(open("DATA\\LEVEL.txt"), "level");
    EXPECT_EQ(files->findLocalResourcePath("data/level.txt"), String((dir / "game/Data/Level.TXT").c_str()));
}

TEST_F(ResourceManagerTest, ExistenceTreatsEmptyFilesAsAbsent)
{
    dir.write("game/empty.txt", "");
    dir.write("game/full.txt", "x");
    dir.write("game/packed.bin.dat", "x");
    EXPECT_FALSE(files->isResourceExist("empty.txt", true));
    EXPECT_EQ(files->findLocalResourcePath("empty.txt"), String((dir / "game/empty.txt").c_str()));
    EXPECT_TRUE(files->isResourceExist("full.txt", false));
    EXPECT_TRUE(files->isResourceExist("packed.bin", false));
    EXPECT_FALSE(files->isResourceExist("", true));

    files->loadResourcesMD5(String("dl.txt=") + Md5A + "\n", true);
    EXPECT_FALSE(files->isResourceExist("dl.txt", true));
    EXPECT_FALSE(files->isFileExist("dl.txt"));
    dir.write("cache/" + std::string(Md5A), "downloaded");
    EXPECT_TRUE(files->isResourceExist("dl.txt", true));
    EXPECT_TRUE(files->isFileExist("dl.txt"));
}

TEST_F(ResourceManagerTest, TextReadsAndWrites)
{
    dir.write("game/text.txt", "game text");
    dir.write("root/Media/text.txt", "media text");
    EXPECT_EQ(files->OpenResourceAsStrInGame("text.txt"), "game text");
    EXPECT_EQ(files->OpenResourceAsStrInMedia("Media/text.txt"), "media text");
    EXPECT_EQ(files->OpenResourceAsStrInGame("absent.txt"), "");

    String text = "unchanged";
    EXPECT_FALSE(FileResourceManager::ReadFileAsText((dir / "game").c_str(), text)); // a folder is no file
    EXPECT_EQ(text, "unchanged");

    std::unique_ptr<StringStream> stream(files->openResourceAsStringStream("text.txt"));
    EXPECT_EQ(stream->str(), "game text");
    std::unique_ptr<StringStream> none(files->openResourceAsStringStream("absent.txt"));
    EXPECT_TRUE(none->str().empty());

    const String path = (dir / "game/out.bin").c_str();
    EXPECT_TRUE(FileResourceManager::WriteBytesToFile(path, "\0\1", 2));
    EXPECT_EQ(testing::readFile(path.c_str()), std::string("\0\1", 2));
    EXPECT_TRUE(FileResourceManager::WriteBytesToFile(path, nullptr, 0));
    EXPECT_EQ(testing::readFile(path.c_str()), "");
    EXPECT_FALSE(FileResourceManager::WriteBytesToFile((dir / "no/such/folder/x").c_str(), "x", 1));
}

TEST_F(ResourceManagerTest, LoadsTheWellKnownLists)
{
    dir.write("root/Media/Media_res_config.txt", "Media/a.png=MA\n");
    dir.write("game/res_config.txt", "g/b.png=MB\n"); // no g1_res_config.txt: the fallback
    dir.write("game/game_res_config.txt", "g/c.png=MC\n");
    dir.write("root/Media/Decorate_res_config.txt", "Media/d.png=MD\n");
    files->loadAllResourcesMD5();
    for (auto [name, md5] : {std::pair<const char*, const char*>{"a.png", "MA"},
                             {"g/b.png", "MB"},
                             {"g/c.png", "MC"},
                             {"d.png", "MD"}})
        EXPECT_EQ(files->getResourceMD5(name), md5) << name;
}

TEST_F(ResourceManagerTest, RelativePathsAndGroupLocation)
{
    const String game = (dir / "game").c_str();
    const String media = (dir / "root").c_str();
    EXPECT_EQ(files->getResourceRelativePath(game + "/a/b.png", true), "a/b.png");
    EXPECT_EQ(files->getResourceRelativePath(media + "/m.png", false), "m.png");
    EXPECT_EQ(files->getResourceRelativePath(media + "/m.png", true), media + "/m.png");

    dir.write("game/custom/loc.png", "l");
    ResourceGroupManager::Instance()->addResourceLocation("", (dir / "game/custom").c_str(), "FileSystem",
                                                          "Custom");
    EXPECT_EQ(files->GetResourceLocalFullPath("loc.png"), String((dir / "game/custom/loc.png").c_str()));
}

void setAccessTime(const std::string& path, time_t when)
{
    struct utimbuf times
    {
        when, when
    };
    ASSERT_EQ(utime(path.c_str(), &times), 0);
}

TEST(ResourceCacheTest, ExpiredFilesAndTerrainFoldersAreDeleted)
{
    TempDir dir;
    const time_t now = time(nullptr);
    setAccessTime(dir.write("old", "o"), now - 1296001);
    setAccessTime(dir.write("recent", "r"), now - 14 * 86400);
    dir.write("terrain/stale/chunk", "c");
    dir.write("terrain/fresh/chunk", "c");
    setAccessTime(dir / "terrain/stale", now - 43201);
    setAccessTime(dir / "terrain/fresh", now - 3600);

    FileResourceManager::clearExpiredCache(dir.path().c_str(), now);
    EXPECT_FALSE(std::filesystem::exists(dir / "old"));
    EXPECT_TRUE(std::filesystem::exists(dir / "recent"));
    EXPECT_FALSE(std::filesystem::exists(dir / "terrain/stale"));
    EXPECT_TRUE(std::filesystem::exists(dir / "terrain/fresh"));
}

} // namespace
} // namespace ZELK
