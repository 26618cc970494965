#include "Resource/FileSystemArchive.h"

#include "LogCaptureSink.h"
#include "Object/Exception.h"
#include "Resource/ArchiveManager.h"
#include "Resource/DataStream.h"
#include "ResourceFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace ZELK {
namespace {

using testing::ScopedLogRecorder;
using testing::TempDir;

const String AbcMd5 = "900150983cd24fb0d6963f7d28e17f72"; // MD5 of "abc"

String readAll(DataStream* stream)
{
    std::unique_ptr<DataStream> owned(stream);
    return owned ? owned->getAsString() : String("<null>");
}

StringVector sorted(StringVector names)
{
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FileSystemArchiveTest, ConcatenatePath)
{
    struct Case
    {
        const char* base;
        const char* name;
        const char* joined;
    } cases[] = {
        {"media", "a.png", "media/a.png"},
        {"media/", "a.png", "media/a.png"},
        {"media\\", "a.png", "media\\a.png"},
        {"media", "C:a.png", "C:a.png"},
        {"media", "/a.png", "/a.png"},
        {"media", "\\a.png", "\\a.png"},
        {"", "a.png", "a.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileSystemArchive::concatenatePath(c.base, c.name), c.joined) << c.base << " + " << c.name;
}

// A factory of the folder type that counts what it makes and destroys.
class CountingFactory : public FileSystemArchiveFactory
{
public:
    Archive* createInstance(const String& name, const String& rootPath, bool skip) override
    {
        ++created;
        return FileSystemArchiveFactory::createInstance(name, rootPath, skip);
    }
    void destroyInstance(Archive* archive) override
    {
        ++destroyed;
        FileSystemArchiveFactory::destroyInstance(archive);
    }
    int created = 0;
    int destroyed = 0;
};

TEST(ArchiveManagerTest, FirstFactoryOfATypeStaysAndArchivesAreSharedByName)
{
    TempDir dir;
    dir.write("media/a.png", "A");
    CountingFactory first;
    CountingFactory second;
    RelativePathFileSystemArchiveFactory byPath;
    {
        ScopedLogRecorder log;
        ArchiveManager manager;
        manager.addArchiveFactory(&first);
        manager.addArchiveFactory(&second);
        manager.addArchiveFactory(&byPath);
        int registered = 0;
        for (const auto& m : log.messages())
            registered += m.message == "ArchiveFactory for archive type FileSystem registered.";
        EXPECT_EQ(registered, 2);

        Archive* media = manager.load("media", dir.path().c_str(), "FileSystem", false);
        EXPECT_EQ(media->getType(), "FileSystem");
        EXPECT_EQ(manager.load("media", "", "FileSystemIndexByPath", true), media);
        EXPECT_EQ(first.created, 1);
        EXPECT_EQ(second.created, 0);

        try {
            manager.load("other", "", "Nope", false);
            FAIL() << "an unknown archive type must raise";
        } catch (const Exception& e) {
            EXPECT_EQ(e.getMessage(), "Error: Cannot find an archive factory  to deal with archive of type "
                                      "Nope in ArchiveManager::load");
        }
    }
    EXPECT_EQ(first.destroyed, 1);
}

class FolderArchiveTest : public ::testing::Test
{
protected:
    FolderArchiveTest() : archive("media", "FileSystem", dir.path().c_str(), false, false) {}

    TempDir dir;
    FileSystemArchive archive;
};

TEST_F(FolderArchiveTest, OpenFallsBackToTheDatName)
{
    dir.write("media/only.png.dat", "packed");
    DataStream* stream = archive.open("only.png", "");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->getName(), "only.png");
    EXPECT_EQ(stream->size(), 6u);
    EXPECT_EQ(readAll(stream), "packed");
}

TEST_F(FolderArchiveTest, OpenResolvesOtherLetterCaseAndBackslashes)
{
    dir.write("media/Sub/File.TXT", "found");
    EXPECT_EQ(readAll(archive.open("sub\\file.txt", "")), "found");
    EXPECT_TRUE(archive.exists("SUB/FILE.txt"));
}

TEST_F(FolderArchiveTest, MissingFileIsLoggedThenRaisesWithoutChecksum)
{
    ScopedLogRecorder log;
    try {
        archive.open("missing.png", "");
        FAIL() << "opening a missing file without a checksum must raise";
    } catch (const Exception& e) {
        EXPECT_EQ(e.getMessage(), "Error: Cannot open file: missing.png in FileSystemArchive::open");
    }
    EXPECT_TRUE(log.contains("FileSystemArchive error  code"));
    EXPECT_TRUE(log.contains("missing.png.dat"));

    EXPECT_EQ(archive.open("missing.png", AbcMd5), nullptr);
    EXPECT_TRUE(log.contains("FileSystemArchive::open can't open file:"));
}

TEST_F(FolderArchiveTest, ChecksumIsCheckedOnlyForThirtyTwoDigits)
{
    dir.write("media/abc.txt", "abc");
    ScopedLogRecorder log;

    EXPECT_EQ(readAll(archive.open("abc.txt", AbcMd5)), "abc");
    String upper = AbcMd5;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    EXPECT_EQ(readAll(archive.open("abc.txt", upper)), "abc");
    EXPECT_EQ(readAll(archive.open("abc.txt", AbcMd5.substr(0, 31))), "abc"); // no check at all

    EXPECT_EQ(archive.open("abc.txt", "00000000000000000000000000000000"), nullptr);
    EXPECT_TRUE(log.contains("MD5 dont match to file:"));
    EXPECT_TRUE(log.contains(AbcMd5.c_str()));

    String bad = AbcMd5;
    bad[6] = 'z'; // byte 3 is not hexadecimal
    EXPECT_EQ(archive.open("abc.txt", bad), nullptr);
    EXPECT_TRUE(log.contains("can't scanf byte:"));
    EXPECT_TRUE(log.contains(", 3, "));

    FileSystemArchive unchecked("media", "FileSystem", dir.path().c_str(), false, true);
    EXPECT_EQ(readAll(unchecked.open("abc.txt", "00000000000000000000000000000000")), "abc");
}

TEST_F(FolderArchiveTest, MatchedDigestIsNotComputedAgain)
{
    dir.write("media/abc.txt", "abc");
    EXPECT_EQ(readAll(archive.open("abc.txt", AbcMd5)), "abc");
    dir.write("media/abc.txt", "xyz"); // the cached digest still answers for the path
    EXPECT_EQ(readAll(archive.open("abc.txt", AbcMd5)), "xyz");
    archive.unload();
    EXPECT_EQ(archive.open("abc.txt", AbcMd5), nullptr);
}

TEST_F(FolderArchiveTest, AbsoluteNamesMustLieInsideTheArchive)
{
    TempDir other;
    const std::string outside = other.write("x.png", "x");
    FileSystemArchive absolute(dir.path().c_str(), "FileSystem", "", false, false);
    dir.write("in.png", "i");
    EXPECT_FALSE(absolute.exists(outside.c_str()));
    EXPECT_TRUE(absolute.exists((dir / "in.png").c_str()));
    EXPECT_TRUE(absolute.exists("in.png"));
    EXPECT_FALSE(absolute.exists("absent.png"));
}

TEST_F(FolderArchiveTest, ListingsOfBothFolderTypes)
{
    dir.write("media/a.png", "a");
    dir.write("media/empty.txt", "");
    dir.write("media/.hidden", "h");
    dir.write("media/sub/b.png", "b");

    EXPECT_EQ(sorted(archive.list(true, false)), (StringVector{"a.png", "empty.txt"}));
    StringVector withDirs = archive.list(false, true);
    EXPECT_NE(std::find(withDirs.begin(), withDirs.end(), String(dir.path().c_str()) + "/media/sub/"),
              withDirs.end());

    FileSystemArchive byPath("media", "FileSystemIndexByPath", dir.path().c_str(), true, false);
    EXPECT_EQ(sorted(byPath.list(true, false)), (StringVector{"a.png", "empty.txt", "sub/b.png"}));

    FileSystemArchive fullPaths((dir / "media").c_str(), "FileSystemIndexByPath", "", true, false);
    EXPECT_EQ(sorted(fullPaths.list(true, false)).back(), String((dir / "media/sub/b.png").c_str()));

    std::unique_ptr<FileInfoList> infos(archive.listFileInfo());
    EXPECT_TRUE(infos->empty());
}

TEST_F(FolderArchiveTest, FindMatchesWildcardsRelativeToTheArchive)
{
    dir.write("media/a.png", "a");
    dir.write("media/b.jpg", "b");
    dir.write("media/sub/c.png", "c");
    dir.write("media/sub/deeper/d.png", "d");

    EXPECT_EQ(sorted(archive.find("*.png", true, false)), (StringVector{"a.png"}));
    EXPECT_EQ(sorted(archive.find("sub/*", true, false)), (StringVector{"sub/c.png"}));
    EXPECT_EQ(sorted(archive.find("sub/*", true, true)), (StringVector{"sub/deeper"}));
    EXPECT_EQ(sorted(archive.find("?.jpg", true, false)), (StringVector{"b.jpg"}));
}

} // namespace
} // namespace ZELK
