// Script file changes confined to the game's folders; reading stays free.

#include "game/ScriptFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <lua.hpp>

#include "ResourceFixtures.h"
#include "Util/LuaModules.h"

namespace GameClient {
namespace {

namespace fs = std::filesystem;

TEST(ScriptFiles, FoldersContainWhatLiesBelowThem)
{
    ZELK::testing::TempDir dir;
    fs::create_directories(dir / "game/sub");
    fs::create_directories(dir / "outside");
    fs::create_directory_symlink(dir / "outside", dir / "game/link");
    const std::vector<std::string> folders = {dir / "game/"};
    EXPECT_TRUE(isInsideFolders(dir / "game", folders));
    EXPECT_TRUE(isInsideFolders(dir / "game/sub/new.txt", folders));
    EXPECT_TRUE(isInsideFolders(dir / "game/sub/../x", folders));
    EXPECT_FALSE(isInsideFolders(dir / "game/../outside/x", folders));
    EXPECT_FALSE(isInsideFolders(dir / "gamex/a", folders));
    EXPECT_FALSE(isInsideFolders(dir / "game/link/x", folders)) << "a link out of the folder leads outside";
    EXPECT_FALSE(isInsideFolders("", folders));
}

TEST(ScriptFiles, ChangesOutsideTheFoldersFailAsTheLibraryFails)
{
    ZELK::testing::TempDir dir;
    fs::create_directories(dir / "game");
    dir.write("outside/read.txt", "readable");
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    QUARRIN::requireModules(L, {"lfs"});
    confineScriptFileChanges(L, {dir / "game"});
    lua_pushstring(L, dir.path().c_str());
    lua_setglobal(L, "root");
    ASSERT_EQ(luaL_dostring(L, R"(
        local lfs = require "lfs"
        local results = {}
        local function try(name, ok, err) results[#results + 1] = name .. "=" .. tostring(ok and true or err:match("outside") and "refused" or err) end
        local f = io.open(root .. "/game/a.txt", "w"); f:write("x"); f:close()
        try("read", io.open(root .. "/outside/read.txt"):read("a") == "readable", "")
        try("write", io.open(root .. "/outside/w.txt", "w"))
        try("append", io.open(root .. "/outside/read.txt", "a+"))
        try("remove", os.remove(root .. "/outside/read.txt"))
        try("rename", os.rename(root .. "/game/a.txt", root .. "/outside/a.txt"))
        try("renamein", os.rename(root .. "/game/a.txt", root .. "/game/b.txt"))
        try("mkdir", lfs.mkdir(root .. "/outside/d"))
        try("mkdirin", lfs.mkdir(root .. "/game/d"))
        result = table.concat(results, " "))"),
              LUA_OK)
        << lua_tostring(L, -1);
    lua_getglobal(L, "result");
    EXPECT_STREQ(lua_tostring(L, -1), "read=true write=refused append=refused remove=refused rename=refused "
                                      "renamein=true mkdir=refused mkdirin=true");
    lua_close(L);
    EXPECT_TRUE(fs::exists(dir / "outside/read.txt"));
    EXPECT_TRUE(fs::exists(dir / "game/b.txt"));
    EXPECT_FALSE(fs::exists(dir / "outside/w.txt"));
}

} // namespace
} // namespace GameClient
