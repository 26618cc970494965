#include "Util/PathUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <unistd.h>

namespace ZELK {
namespace {

TEST(PathUtil, StandardisePath)
{
    struct Case
    {
        const char* in;
        bool toLower;
        const char* out;
    } cases[] = {
        {"a\\b//c/", false, "a/b/c/"},
        {"\\\\server\\share", false, "//server/share"},
        {"http://host//a\\b", false, "http://host/a/b"},
        {"HTTP://host//a", false, "HTTP:/host/a"}, // the scheme is restored only in lower case
        {"Dir\\File.TXT", true, "dir/file.txt"},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        String path = c.in;
        PathUtil::StandardisePath(path, c.toLower);
        EXPECT_EQ(path, c.out) << c.in;
    }
}

TEST(PathUtil, SimplifyPath)
{
    struct Case
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"a/./b/../c", "a/c"},
        {"../../x", "../../x"},
        {"C:\\a\\..\\b/", "C:/b/"},
        {"/a/b/../../..", "/.."},
        {"", ""},
        {"/", "/"},
        {"./", ""},
        {"a/../", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PathUtil::SimplifyPath(c.in), c.out) << c.in;
}

TEST(PathUtil, NamesAndParts)
{
    EXPECT_EQ(PathUtil::GetFileExt("a.b/c", true), ".b/c");
    EXPECT_EQ(PathUtil::GetFileExt("noext", false), "");
    EXPECT_EQ(PathUtil::GetFileExt("x.png", false), "png");
    EXPECT_EQ(PathUtil::GetPureFilename("C:\\dir\\file.tar.gz", false), "file.tar");
    EXPECT_EQ(PathUtil::GetPureFilename("C:\\dir\\file.tar.gz", true), "file.tar.gz");
    EXPECT_EQ(PathUtil::GetLastName("file.txt"), "");
    EXPECT_EQ(PathUtil::GetLastName("dir\\file.txt"), "file.txt");
    EXPECT_EQ(PathUtil::GetLastName("dir/"), "");
    EXPECT_EQ(PathUtil::GetLastDirName("a/b/c/"), "c");
    EXPECT_EQ(PathUtil::GetLastDirName("a/b/c"), "");
    EXPECT_EQ(PathUtil::GetLastNameWithSlash("a/b/c/"), "c/");
    EXPECT_EQ(PathUtil::GetLastNameWithSlash("a/b.txt"), "b.txt");
    EXPECT_EQ(PathUtil::GetLastDirWithSlash("a\\b\\c\\"), "c/");
    EXPECT_EQ(PathUtil::GetLastDirWithSlash("c/"), "c/");
    EXPECT_EQ(PathUtil::GetFileDirPath("a\\b\\c.txt"), "a/b/");
    EXPECT_EQ(PathUtil::GetFileDirPath("c.txt"), "");
    EXPECT_EQ(PathUtil::GetParentPath("a/b/c/"), "a/b/");
    EXPECT_EQ(PathUtil::GetPathRoot("C:\\x\\y"), "C:/");
    EXPECT_EQ(PathUtil::GetPathRoot("/x"), "/");
    EXPECT_EQ(PathUtil::GetPathRoot("x/y"), "");
    EXPECT_EQ(PathUtil::GetRelativePath("Game/Media/A.png", "game\\media"), "A.png");
    EXPECT_EQ(PathUtil::GetRelativePath("other/A.png", "game/media/"), "");
    EXPECT_EQ(PathUtil::ReplaceExtension("a\\b.txt", ".json"), "a/b.json");
    EXPECT_EQ(PathUtil::ReplaceExtension("a/b", ".json"), "a/b.json");
    EXPECT_EQ(PathUtil::ResolvePrefixPath("@res", "x"), "@");
    EXPECT_EQ(PathUtil::ResolvePrefixPath("/tools", "x"), "plugin/tools");
    EXPECT_EQ(PathUtil::ResolvePrefixPath("map01", "dir\\tex.png"), "map01/tex.png");
    EXPECT_EQ(PathUtil::ResolvePrefixPath("media", "x"), "media");
    EXPECT_TRUE(std::regex_match(PathUtil::GetTimeString().c_str(), std::regex(R"(\d{4}(_\d\d){5})")));
}

TEST(PathUtil, KindsOfPath)
{
    struct Case
    {
        const char* path;
        bool root, absolute, relative;
    } cases[] = {
        {"/", true, true, false},         {"C:", true, false, true},    {"C:/", true, true, false},
        {"/usr/lib", false, true, false}, {"C:/a", false, true, false}, {"a/b", false, false, true},
        {"./a", false, false, true},      {"name", false, false, true}, {"", false, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PathUtil::IsRootPath(c.path), c.root) << c.path;
        EXPECT_EQ(PathUtil::IsAbsolutePath(c.path), c.absolute) << c.path;
        EXPECT_EQ(PathUtil::IsRelativePath(c.path), c.relative) << c.path;
    }
    EXPECT_TRUE(PathUtil::IsEndWithSlash("a\\"));
    EXPECT_EQ(PathUtil::GetAbsolutePath("x/../y"), PathUtil::SimplifyPath(PathUtil::GetCurrentDir() + "/y"));
    EXPECT_EQ(PathUtil::GetAbsolutePath("/a/./b"), "/a/b");
}

// A scratch folder, removed afterwards.
class PathUtilFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/pathutil_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = String(pattern) + "/";
    }
    void TearDown() override { PathUtil::DelPath(root_); }

    void write(const String& relative, const char* content)
    {
        ASSERT_TRUE(PathUtil::CreateDir(PathUtil::GetFileDirPath(root_ + relative)));
        FILE* f = std::fopen((root_ + relative).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(content, f);
        std::fclose(f);
    }

    StringVector sorted(StringVector v)
    {
        std::sort(v.begin(), v.end());
        return v;
    }

    String root_;
};

TEST_F(PathUtilFiles, CreateAndTestFolders)
{
    EXPECT_TRUE(PathUtil::CreateDir(root_ + "a\\b/c"));
    EXPECT_TRUE(PathUtil::IsDirExist(root_ + "a/b/c/"));
    EXPECT_FALSE(PathUtil::IsFileExist(root_ + "a/b/c"));
    EXPECT_FALSE(PathUtil::MakeDirIfNotExist(root_ + "d"));
    EXPECT_TRUE(PathUtil::MakeDirIfNotExist(root_ + "d/"));
    EXPECT_TRUE(PathUtil::IsDirExist(root_ + "d"));
    EXPECT_FALSE(PathUtil::CreateDir(String(5000, 'x')));

    // Names beginning with "." are taken as folders without a look.
    EXPECT_TRUE(PathUtil::IsDirExist(".hidden"));
    EXPECT_FALSE(PathUtil::IsFileExist(".hidden"));

    // A relative path starting with a hidden folder is still made.
    ASSERT_EQ(chdir(root_.c_str()), 0);
    EXPECT_TRUE(PathUtil::CreateDir(".cache/x"));
    EXPECT_TRUE(PathUtil::IsDirExist("./.cache/x"));
    ASSERT_EQ(chdir("/"), 0);
}

TEST_F(PathUtilFiles, FilesSizesCopiesAndRenames)
{
    write("src/one.txt", "hello");
    EXPECT_TRUE(PathUtil::IsFileExist(root_ + "src/one.txt"));
    EXPECT_EQ(PathUtil::GetFileSize(root_ + "src/one.txt"), 5u);
    EXPECT_EQ(PathUtil::GetFileSize(root_ + "src"), 0u);
    uint64_t size = 0;
    EXPECT_TRUE(PathUtil::StatPath(root_ + "src/one.txt", &size));
    EXPECT_EQ(size, 5u);

    EXPECT_TRUE(PathUtil::CopyFile(root_ + "src/one.txt", root_ + "deep/er/copy.txt"));
    EXPECT_EQ(PathUtil::GetFileSize(root_ + "deep/er/copy.txt"), 5u);
    EXPECT_FALSE(PathUtil::CopyFile(root_ + "src/missing", root_ + "x/y.txt"));

    // Copying a file onto itself must not truncate it.
    EXPECT_FALSE(PathUtil::CopyFile(root_ + "src/one.txt", root_ + "src//one.txt"));
    EXPECT_EQ(PathUtil::GetFileSize(root_ + "src/one.txt"), 5u);

    EXPECT_FALSE(PathUtil::Rename(root_ + "src/one.txt", root_ + "deep/er/copy.txt")); // target exists
    EXPECT_TRUE(PathUtil::Rename(root_ + "src/one.txt", root_ + "src/two.txt"));
    EXPECT_TRUE(PathUtil::DelFile(root_ + "src/two.txt"));
    EXPECT_FALSE(PathUtil::DelFile(root_ + "src/two.txt"));
}

TEST_F(PathUtilFiles, CopyDirCopiesTheTreeButNotEmptyFolders)
{
    write("src/a.txt", "a");
    write("src/sub/b.txt", "bb");
    write("src/.git/c", "c");
    ASSERT_TRUE(PathUtil::CreateDir(root_ + "src/empty"));

    EXPECT_TRUE(PathUtil::CopyPath(root_ + "src", root_ + "dst"));
    EXPECT_EQ(PathUtil::GetFileSize(root_ + "dst/a.txt"), 1u);
    EXPECT_EQ(PathUtil::GetFileSize(root_ + "dst/sub/b.txt"), 2u);
    EXPECT_FALSE(PathUtil::IsDirExist(root_ + "dst/empty/"));
    EXPECT_FALSE(PathUtil::IsFileExist(root_ + "dst/.git/c"));
    EXPECT_FALSE(PathUtil::CopyPath(root_ + "nothing", root_ + "dst2"));
}

TEST_F(PathUtilFiles, Listing)
{
    write("a.txt", "a");
    write("empty.txt", "");
    write(".git/config", "x");
    write("sub/b.txt", "b");
    write("sub/deeper/c.txt", "c");
    const String folder = root_.substr(0, root_.size() - 1);

    StringVector all;
    PathUtil::EnumFilesInDir(all, root_, false, true, true, true, false);
    EXPECT_EQ(sorted(all), (StringVector{folder + "/a.txt", folder + "/empty.txt", folder + "/sub/b.txt",
                                         folder + "/sub/deeper/c.txt"}));

    StringVector names;
    PathUtil::EnumFilesInDir(names, root_, false, true, false, false, false);
    EXPECT_EQ(sorted(names), (StringVector{"a.txt", "b.txt", "c.txt"})); // bare names, no empty file

    StringVector flat;
    PathUtil::EnumFilesInDir(flat, root_, true, false, true, true, true);
    EXPECT_EQ(sorted(flat),
              (StringVector{folder + "/.git/", folder + "/a.txt", folder + "/empty.txt", folder + "/sub/"}));

    StringVector dirs;
    PathUtil::EnumDirsInDir(dirs, root_, true);
    EXPECT_EQ(dirs, (StringVector{folder + "/sub", folder + "/sub/deeper"}));
    StringVector top;
    PathUtil::EnumDirsInDir(top, root_ + "sub", false);
    EXPECT_EQ(top, (StringVector{folder + "/sub/deeper"}));
}

TEST_F(PathUtilFiles, DeletingKeepsDotEntriesAndNeverFollowsLinks)
{
    write("keep/.hidden", "h");
    write("keep/visible.txt", "v");
    EXPECT_TRUE(PathUtil::ClearDir(root_ + "keep/"));
    EXPECT_TRUE(PathUtil::IsFileExist(root_ + "keep/.hidden"));
    EXPECT_FALSE(PathUtil::IsFileExist(root_ + "keep/visible.txt"));

    write("outside/precious.txt", "p");
    write("tree/file.txt", "f");
    ASSERT_EQ(symlink((root_ + "outside").c_str(), (root_ + "tree/link").c_str()), 0);
    ASSERT_EQ(symlink((root_ + "tree").c_str(), (root_ + "tree/loop").c_str()), 0);

    StringVector listed;
    PathUtil::EnumFilesInDir(listed, root_ + "tree", true, true, true, true, false); // ends despite the loop
    EXPECT_EQ(listed.size(), 3u);

    EXPECT_TRUE(PathUtil::DelPath(root_ + "tree/"));
    EXPECT_FALSE(PathUtil::IsDirExist(root_ + "tree/"));
    EXPECT_TRUE(PathUtil::IsFileExist(root_ + "outside/precious.txt"));
    EXPECT_FALSE(PathUtil::DelPath(root_ + "tree"));
}

} // namespace
} // namespace ZELK
