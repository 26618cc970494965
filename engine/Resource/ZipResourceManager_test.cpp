#include "Resource/ZipResourceManager.h"

#include "LogCaptureSink.h"
#include "Resource/ZipSystemArchive.h"
#include "ResourceFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ZELK {
namespace {

using testing::ScopedLogRecorder;
using testing::TempDir;
using testing::writeZip;

int countLines(ScopedLogRecorder& log, const std::string& text)
{
    int count = 0;
    for (const auto& m : log.messages())
        count += m.message == text;
    return count;
}

TEST(ZipResourceManagerTest, AbsoluteNames)
{
    for (const char* name : {"./x.png", "/x.png", "\\x.png", "C:x.png"})
        EXPECT_TRUE(ZipResourceManager::isAbsoluteName(name)) << name;
    for (const char* name : {"x.png", "sub/x.png", "", "1:x"})
        EXPECT_FALSE(ZipResourceManager::isAbsoluteName(name)) << name;
}

// A game zip holding a logic zip named by its version file.
class GameZipTest : public ::testing::Test
{
protected:
    GameZipTest()
    {
        const std::string logic = dir / "logic-src.zip";
        writeZip(logic, {{"asset/a.png", "logic a"}, {"lua/main.lua", "print()"}});
        writeZip(dir / "game.zip", {{"asset/a.png", "game a"},
                                    {"asset/sub/b.png", "game b"},
                                    {"Logic/logic_version", "logic.zip"},
                                    {"Logic/logic.zip", testing::readFile(logic)}});
        absFolder = String((dir / "game/").c_str());
    }

    TempDir dir;
    String absFolder;
    ZipResourceManager zips;
};

TEST_F(GameZipTest, RegistersTheGameZipAndItsLogicZip)
{
    ScopedLogRecorder log;
    zips.addGameZip((dir / "game.zip").c_str(), GameZipArchiveName, absFolder);
    EXPECT_TRUE(log.contains("ZipResourceManager::addGameZip " + dir / "game.zip" + ", GameZipArchive, " +
                             absFolder.c_str()));

    ZipSystemArchive* game = zips.getArchiveByName(GameZipArchiveName);
    ZipSystemArchive* logic = zips.getArchiveByName(GameLogicArchiveName);
    ASSERT_NE(game, nullptr);
    ASSERT_NE(logic, nullptr);
    EXPECT_TRUE(std::filesystem::exists(dir / "game/temp.zip"));

    // Paths: the game zip's own entries overwrite the logic zip's.
    EXPECT_EQ(zips.getRelaPathByAbsPath(absFolder), "");
    EXPECT_EQ(zips.getArchByAbsPath(absFolder), game);
    EXPECT_EQ(zips.getArchByAbsPath(absFolder + "asset/a.png"), game);
    EXPECT_EQ(zips.getArchByAbsPath(absFolder + "lua/main.lua"), logic);
    EXPECT_EQ(zips.getRelaPathByAbsPath(absFolder + "asset/sub/b.png"), "asset/sub/b.png");
    EXPECT_EQ(zips.getRelaPathByAbsPath(absFolder + "nothing"), "");
    EXPECT_GT(zips.getEntryTimestampByAbsPath(absFolder + "asset/a.png"), 0);
    EXPECT_EQ(zips.readResource("asset/a.png"), "game a");
    EXPECT_EQ(zips.readResource(absFolder + "lua/main.lua"), "print()");

    // Bare names: the logic zip was attached first and keeps a.png.
    EXPECT_EQ(countLines(log, "duplicated gamezip res name a.png"), 1);
    EXPECT_EQ(zips.readResource("a.png"), "logic a");
    EXPECT_EQ(zips.readResource("b.png"), "game b");
    EXPECT_EQ(zips.getGameZipEntryName("foo/bar/b.png"), "asset/sub/b.png");
    EXPECT_EQ(zips.getGameZipEntryName("asset/sub/b.png"), "asset/sub/b.png");
    EXPECT_EQ(zips.getGameZipEntryName("foo/none.png"), "foo/none.png");

    EXPECT_TRUE(zips.isResourceExist("b.png"));
    EXPECT_TRUE(zips.isResourceExist("Logic/logic_version"));
    EXPECT_TRUE(zips.isResourceExist(absFolder + "asset/"));
    EXPECT_FALSE(zips.isResourceExist("./asset/a.png"));
    EXPECT_FALSE(zips.isResourceExist("none.png"));
    EXPECT_EQ(zips.readResource("none.png"), "");

    EXPECT_EQ(zips.getGameFilesInEntry(""), (StringVector{"Logic/", "asset/", "lua/"}));
    String text;
    EXPECT_TRUE(zips.readGameZipFile("lua/main.lua", text)); // falls back to the logic zip
    EXPECT_EQ(text, "print()");
    EXPECT_FALSE(zips.readMediaZipFile("lua/main.lua", text));
}

TEST_F(GameZipTest, WritesGoToTheZipRootOrTheMappedEntry)
{
    zips.addGameZip((dir / "game.zip").c_str(), GameZipArchiveName, absFolder);
    EXPECT_TRUE(zips.writeGameZipFile("b.png", "root b", 6));
    String text;
    EXPECT_TRUE(zips.readGameZipFile("b.png", text));
    EXPECT_EQ(text, "root b");
    EXPECT_EQ(zips.readResource("b.png"), "game b"); // the maps are not updated

    EXPECT_TRUE(zips.writeGameZipFile(absFolder + "asset/a.png", "new a", 5));
    EXPECT_TRUE(zips.readGameZipFile("asset/a.png", text));
    EXPECT_EQ(text, "new a");
    EXPECT_FALSE(zips.writeGameZipFile(absFolder + "unmapped.png", "x", 1));
    EXPECT_TRUE(zips.touchGameZipFile("asset/a.png"));
    EXPECT_FALSE(zips.touchGameZipFile("absent.png"));
}

TEST_F(GameZipTest, WithoutAVersionFileThereIsNoLogicZip)
{
    writeZip(dir / "plain.zip", {{"asset/a.png", "a"}});
    writeZip(dir / "dangling.zip", {{"Logic/logic_version", "missing.zip"}});
    ZipResourceManager other;
    other.addGameZip((dir / "plain.zip").c_str(), GameZipArchiveName, absFolder);
    other.addGameZip((dir / "dangling.zip").c_str(), "Second", absFolder);
    EXPECT_EQ(other.getArchiveByName(GameLogicArchiveName), nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir / "game/temp.zip"));
}

TEST(ZipResourceManagerTest, MediaNamesGoToTheLastArchiveAttached)
{
    TempDir dir;
    writeZip(dir / "m1.zip", {{"asset/a.png", "first"}, {"asset/deep/x.png", "x"}});
    writeZip(dir / "m2.zip", {{"asset/a.png", "second"}});
    ZipResourceManager zips;
    zips.addZipArchive((dir / "m1.zip").c_str(), MediaZipArchiveName, (dir / "").c_str());
    zips.addZipArchive((dir / "m2.zip").c_str(), "Other", (dir / "").c_str());
    EXPECT_EQ(zips.readResource("x.png"), ""); // media zips are not indexed by bare name on their own

    ScopedLogRecorder log;
    zips.attachFilesToArchive("asset", MediaZipArchiveName);
    zips.attachFilesToArchive("asset/", MediaZipArchiveName); // the same entries again
    zips.attachFilesToArchive("asset", "Other");
    zips.attachFilesToArchive("asset", "Unknown");
    EXPECT_EQ(zips.readResource("a.png"), "second");
    EXPECT_EQ(zips.readResource("x.png"), "x");
    EXPECT_EQ(countLines(log, "duplicated media res name a.png"), 2);

    String text;
    EXPECT_TRUE(zips.readMediaZipFile("asset/a.png", text));
    EXPECT_EQ(text, "first");
    EXPECT_FALSE(zips.readGameZipFile("asset/a.png", text));
    EXPECT_FALSE(zips.isResourceExist("nothing"));
}

} // namespace
} // namespace ZELK
