// The Lua modules the game's scripts require: ours ("seri", "memoryfile") and the system's.

#include "Util/LuaModules.h"

#include <gtest/gtest.h>

#include <string>

namespace QUARRIN {
namespace {

class LuaModules : public ::testing::Test
{
protected:
    void SetUp() override
    {
        L = luaL_newstate();
        luaL_openlibs(L);
        requireModules(L, {"seri", "misc", "memoryfile", "lfs", "cjson", "socket.core", "mime.core"});
    }
    void TearDown() override { lua_close(L); }
    std::string run(const char* chunk)
    {
        if (luaL_dostring(L, chunk) != LUA_OK)
            return std::string("error: ") + lua_tostring(L, -1);
        std::string text = lua_tostring(L, -1) ? lua_tostring(L, -1) : "<not text>";
        lua_settop(L, 0);
        return text;
    }
    lua_State* L = nullptr;
};

TEST_F(LuaModules, MiscDescribesTheMachine)
{
    EXPECT_EQ(run(R"(local info = package.loaded["misc"].sys_info()
                     return type(info.sys) .. type(info.ip) .. type(info.name) ..
                            tostring(info.name ~= ""))"),
              "stringstringstringtrue");
}

TEST_F(LuaModules, AreLoadedWithoutGlobals)
{
    EXPECT_EQ(run(R"(return tostring(seri == nil and memoryfile == nil) .. " " ..
                        type(package.loaded["lfs"]) .. type(package.loaded["cjson"]) ..
                        type(package.loaded["socket.core"]) .. type(package.loaded["mime.core"]))"),
              "true tabletabletabletable");
}

TEST_F(LuaModules, SeriPacksValuesAndTablesBack)
{
    EXPECT_EQ(run(R"(
        local seri = require "seri"
        local a, b, c, d, e = seri.unpack(seri.pack(nil, true, 7, 2.5, { x = "s\0t", [1] = { false } }))
        return table.concat({ tostring(a), tostring(b), math.type(c) .. c, tostring(d), e.x:len(),
                              tostring(e[1][1]) }, ","))"),
              "nil,true,integer7,2.5,3,false");
    EXPECT_NE(run("local s = require 'seri'; return s.pack(print)").find("Unsupport type"),
              std::string::npos);
    EXPECT_NE(run("local s = require 'seri'; local t = {}; t.t = t; return s.pack(t)").find("too deep"),
              std::string::npos);
    for (const char* bad : {"'\\6'", "'\\5\\9\\0\\0\\0\\0\\0\\0\\0'", "'\\7'", "'\\3\\1'"})
        EXPECT_NE(run((std::string("return (require 'seri').unpack(") + bad + ")").c_str()).find("Invalid"),
                  std::string::npos)
            << bad;
}

TEST_F(LuaModules, MemoryFilesReadWhatWasWritten)
{
    EXPECT_EQ(run(R"(
        local f = (require "memoryfile").open("head\n")
        f:seek("end")
        f:write("one\n", "two")
        f:seek("set", 0)
        local l1, l2, rest = f:read("l", "L", "a")
        f:seek("set", 0)
        local n = (require "memoryfile").open("12.5x"):read("n")
        local at_end = f:read(5) and f:read("a") .. tostring(f:read("l"))
        return table.concat({ l1, l2, rest, tostring(n), f:size(), tostring(f), at_end }, "|"))"),
              "head|one\n|two|12.5|12|head\none\ntwo|one\ntwonil");
    EXPECT_NE(run("local f = (require 'memoryfile').open(); f:close(); return f:read()").find("closed"),
              std::string::npos);
}

} // namespace
} // namespace QUARRIN
