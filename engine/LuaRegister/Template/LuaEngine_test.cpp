// The engine's Lua environment: module search on disk before the package, script positions in
// tracebacks, print levels, protected global calls, close hooks and the current-state cell.

#include "LuaRegister/Template/LuaEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LogCaptureSink.h"
#include "ResourceFixtures.h"

namespace LUA_REGISTER {
namespace {

std::string runText(LuaEngine& engine, const std::string& chunk)
{
    lua_State* L = engine.getLuaState();
    if (luaL_dostring(L, chunk.c_str()) != LUA_OK)
        return std::string("error: ") + lua_tostring(L, -1);
    std::string text = lua_tostring(L, -1) ? lua_tostring(L, -1) : "<not text>";
    lua_settop(L, 0);
    return text;
}

TEST(LuaEngine, SearchPathsAreAddedOnce)
{
    LuaEngine engine;
    engine.addSearchPath("./");
    engine.addSearchPath("./lua");
    engine.addSearchPath("./lua/client");
    engine.addSearchPath("./lua");
    EXPECT_EQ(runText(engine, "return package.path"), "?.lua;.//?.lua;./lua/?.lua;./lua/client/?.lua");
}

TEST(LuaEngine, ModulesAreFoundOnDiskSkippingEmptyFilesAndMarks)
{
    ZELK::testing::TempDir dir;
    dir.write("first/a/b.lua", "");
    dir.write("second/a/b.lua", "\xEF\xBB\xBFreturn 'second'");
    dir.write("second/only_mark.lua", "\xEF\xBB\xBF");
    LuaEngine engine;
    engine.addSearchPath(dir / "first");
    engine.addSearchPath(dir / "second");
    EXPECT_EQ(runText(engine, "return require 'a.b'"), "second");
    EXPECT_EQ(runText(engine, "return tostring(require 'only_mark')"), "true");
    const std::string missing = runText(engine, "return require 'no.such'");
    EXPECT_NE(missing.find("no/such"), std::string::npos) << missing;
    EXPECT_EQ(runText(engine, "return searchpathEx('a.b', package.path)"), dir / "second/a/b.lua");
    EXPECT_EQ(runText(engine, "return select(2, loadLua('a.b', package.path))"), "return 'second'");
    EXPECT_EQ(
        runText(engine, "return tostring(loadLua('x', '?.lua', 'a.b', '" + dir / "second/?.lua" + "'))"),
        dir / "second/a/b.lua");
}

TEST(LuaEngine, TracebacksRewriteScriptPositions)
{
    LuaEngine engine;
    const std::string text = runText(engine, R"(
        return traceback_only([[./lua/client/main.lua:12: x lua/foo.lua:5: ./src/foo.lua:5: .\lua/w.lua:3:]]))");
    EXPECT_NE(text.find("../res/lua/client/main.lua(12): x"), std::string::npos) << text;
    EXPECT_NE(text.find(" lua/foo.lua:5: ./src/foo.lua:5:"), std::string::npos) << text;
    EXPECT_NE(text.find("../res/lua/w.lua(3):"), std::string::npos) << text;
}

TEST(LuaEngine, PrintChoosesTheLevelFromItsMarkers)
{
    ZELK::testing::ScopedLogRecorder log;
    LuaEngine engine;
    runText(engine, R"(print("x", nil, 3)
        print("a [Error] b")
        print("[Warning] and [Debug]"))");
    std::vector<std::pair<ZELK::LogLevel, std::string>> lines;
    for (const auto& m : log.messages())
        if (m.message.rfind("[Lua] ", 0) == 0)
            lines.emplace_back(m.level, m.message);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].second, "[Lua] x\tnil\t3");
    EXPECT_EQ(lines[0].first, ZELK::LogLevel::Info);
    EXPECT_EQ(lines[1].first, ZELK::LogLevel::Error);
    EXPECT_EQ(lines[2].first, ZELK::LogLevel::Debug);
}

TEST(LuaEngine, GlobalCallsReportFailuresAndKeepTheStack)
{
    LuaEngine engine;
    runText(
        engine,
        "function add(a, b, c, d) total = a + b + (c and 1 or 0) + #d end; function bad() error('x') end");
    lua_State* L = engine.getLuaState();
    EXPECT_TRUE(engine.callFunction("add", 2, 3.5, true, std::string("abc")));
    EXPECT_EQ(runText(engine, "return tostring(total)"), "9.5");
    EXPECT_FALSE(engine.callFunction("bad"));
    EXPECT_FALSE(engine.callFunction("missing"));
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST(LuaEngine, ClosingRunsEveryHookAndLeavesANewerStateCurrent)
{
    auto older = std::make_unique<LuaEngine>();
    std::vector<int> ran;
    older->addCloseHook([&](lua_State*) { ran.push_back(1); });
    older->addCloseHook([](lua_State*) { throw std::runtime_error("hook fault"); });
    older->addCloseHook(nullptr);
    older->addCloseHook([&](lua_State* L) { ran.push_back(lua_gettop(L) >= 0 ? 4 : 0); });
    EXPECT_EQ(LuaEngine::fromState(older->getLuaState()), older.get());

    auto newer = std::make_unique<LuaEngine>();
    EXPECT_EQ(getCurrentLuaState(), newer->getLuaState());
    older.reset();
    EXPECT_EQ(ran, (std::vector<int>{1, 4}));
    EXPECT_EQ(getCurrentLuaState(), newer->getLuaState())
        << "the older engine must not clear the newer state";
    newer.reset();
    EXPECT_EQ(getCurrentLuaState(), nullptr);
}

} // namespace
} // namespace LUA_REGISTER
