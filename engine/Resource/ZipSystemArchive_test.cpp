#include "Resource/ZipSystemArchive.h"

#include "LogCaptureSink.h"
#include "ResourceFixtures.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZELK {
namespace {

using testing::TempDir;
using testing::writeZip;

std::unique_ptr<ZipSystemArchive> openZip(const std::string& path)
{
    return std::make_unique<ZipSystemArchive>("Test", path.c_str(), "ZipPak");
}

TEST(ZipSystemArchiveTest, IndexesFilesAndTheFoldersThatHoldThem)
{
    TempDir dir;
    ASSERT_TRUE(
        writeZip(dir / "t.zip", {{"a/sub/b.png", "B"}, {"c.txt", "C"}, {"x/B.png", "1"}, {"x/a.png", "2"}}));
    auto zip = openZip(dir / "t.zip");

    EXPECT_EQ(zip->getFileSet(false), (Set<String>{"a/sub/b.png", "c.txt", "x/B.png", "x/a.png"}));
    EXPECT_EQ(zip->getFileSet(true),
              (Set<String>{"a/", "a/sub/", "a/sub/b.png", "c.txt", "x/", "x/B.png", "x/a.png"}));
    EXPECT_EQ(zip->getFileList(""), (StringVector{"a/", "c.txt", "x/"}));
    EXPECT_EQ(zip->getFileList("a/"), (StringVector{"sub/"}));
    EXPECT_EQ(zip->getFileList("a/sub/"), (StringVector{"b.png"}));
    EXPECT_EQ(zip->getFileList("x/"), (StringVector{"B.png", "a.png"}));
    EXPECT_TRUE(zip->getFileList("a").empty());
}

TEST(ZipSystemArchiveTest, FolderEntriesAloneIndexNothing)
{
    TempDir dir;
    ASSERT_TRUE(writeZip(dir / "t.zip", {{"a/", ""}}));
    auto zip = openZip(dir / "t.zip");
    EXPECT_TRUE(zip->getFileSet(true).empty());
    EXPECT_TRUE(zip->getFileList("").empty());
    EXPECT_FALSE(zip->isFile("a/"));
    EXPECT_TRUE(zip->hasEntry("a/"));
}

TEST(ZipSystemArchiveTest, ReadsEntriesWhole)
{
    TempDir dir;
    ASSERT_TRUE(writeZip(dir / "t.zip", {{"d/e.bin", std::string("\0\1\2", 3)}, {"empty", ""}}));
    auto zip = openZip(dir / "t.zip");
    String out = "unchanged";
    EXPECT_FALSE(zip->readAsBinary("D/e.bin", out)); // names are case-sensitive
    EXPECT_EQ(out, "unchanged");
    EXPECT_TRUE(zip->readAsBinary("d/e.bin", out));
    EXPECT_EQ(out, String("\0\1\2", 3));
    EXPECT_TRUE(zip->readAsBinary("empty", out));
    EXPECT_EQ(out, "");

    uint64_t size = 0;
    uint8_t* buffer = zip->readAsBuffer("d/e.bin", size);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(buffer[2], 2);
    ZelkFree(buffer);
    EXPECT_EQ(zip->readAsBuffer("absent", size), nullptr);

    EXPECT_GT(zip->getEntryTime("d/e.bin"), 0);
    EXPECT_EQ(zip->getEntryTime("absent"), 0);
}

TEST(ZipSystemArchiveTest, AnEntryWhoseBytesNoLongerMatchItsChecksumReadsNothing)
{
    TempDir dir;
    const std::string payload = "Q7x!pZ3@kL9#mW2$"; // does not deflate, so it is stored as is
    ASSERT_TRUE(writeZip(dir / "t.zip", {{"data.bin", payload}}));
    std::string bytes = testing::readFile(dir / "t.zip");
    const size_t at = bytes.find(payload);
    ASSERT_NE(at, std::string::npos);
    bytes[at + 3] ^= 0x20;
    dir.write("t.zip", bytes);
    auto zip = openZip(dir / "t.zip");
    String out = "unchanged";
    EXPECT_FALSE(zip->readAsBinary("data.bin", out));
    EXPECT_EQ(out, "unchanged");
}

TEST(ZipSystemArchiveTest, AddedFileIsReadableButNotIndexed)
{
    TempDir dir;
    ASSERT_TRUE(writeZip(dir / "t.zip", {{"x/old.txt", "old"}}));
    {
        auto zip = openZip(dir / "t.zip");
        EXPECT_FALSE(zip->addFileData("x/", "d", 1));
        EXPECT_TRUE(zip->addFileData("x/new.txt", "new", 3));
        String out;
        EXPECT_TRUE(zip->readAsBinary("x/new.txt", out));
        EXPECT_EQ(out, "new");
        EXPECT_EQ(zip->getFileList("x/"), (StringVector{"old.txt"}));
        EXPECT_TRUE(zip->touchEntry("x/old.txt"));
        EXPECT_FALSE(zip->touchEntry("x/none.txt"));
    }
    auto reopened = openZip(dir / "t.zip");
    EXPECT_EQ(reopened->getFileList("x/"), (StringVector{"new.txt", "old.txt"}));
}

TEST(ZipSystemArchiveTest, MissingZipOpensEmptyAndBrokenZipReadsNothing)
{
    TempDir dir;
    auto missing = openZip(dir / "new.zip");
    EXPECT_TRUE(missing->getFileSet(true).empty());
    EXPECT_TRUE(missing->addFileData("first.txt", "1", 1));
    String out;
    EXPECT_TRUE(openZip(dir / "new.zip")->readAsBinary("first.txt", out));

    dir.write("broken.zip", "PK\3\4 this is not a zip");
    auto broken = openZip(dir / "broken.zip");
    EXPECT_TRUE(broken->getFileSet(true).empty());
    EXPECT_FALSE(broken->readAsBinary("first.txt", out));
    EXPECT_FALSE(broken->isFile("first.txt"));
    EXPECT_FALSE(broken->addFileData("a", "b", 1));
    EXPECT_EQ(broken->getEntryTime("a"), 0);
}

} // namespace
} // namespace ZELK
