// Game archives extracted into the game's folder and checked against the game's checksum list.

#include "Prepare/MapManager.h"

#include <gtest/gtest.h>

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "ResourceFixtures.h"
#include "Util/MD5.h"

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
