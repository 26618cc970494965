#include <gmock/gmock.h>
#include <stdexcept>
#include <string>
#include <vector>

#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include "LogCaptureSink.h"
#include "LuaRegister/Template/Util/AutoRunner.h"
#include "LuaRegister/Template/Util/ClassName.h"
#include "LuaRegister/Template/Util/LuaDebug.h"
#include "Render/GlobalProperty.h"

namespace LUA_REGISTER {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct LuaState
{
    LuaState() : L(luaL_newstate()) { luaL_openlibs(L); }
    ~LuaState() { lua_close(L); }
    void run(const char* code) { ASSERT_EQ(luaL_dostring(L, code), LUA_OK) << lua_tostring(L, -1); }
    std::string global(const char* name)
    {
        lua_getglobal(L, name);
        std::string text = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        return text;
    }
    lua_State* L;
};

std::vector<std::string> texts(ZELK::testing::ScopedLogRecorder& recorder)
{
    std::vector<std::string> out;
    for (const auto& m : recorder.messages())
        out.push_back(m.message);
    return out;
}

std::vector<std::string> g_order;
AutoRunner g_first([](lua_State* L) { g_order.push_back("first"); });
AutoRunner g_failing([](lua_State* L) { throw std::runtime_error("no such class"); });
AutoRunner g_second([](lua_State* L) {
    g_order.push_back("second");
    lua_pushinteger(L, 42);
    lua_setglobal(L, "registered");
});

TEST(AutoRunner, RunsEveryRegistrationInOrderAndSurvivesAFailingOne)
{
    ZELK::testing::ScopedLogRecorder recorder;
    LuaState lua;
    g_order.clear();
    AutoRunner::doRegister(lua.L);
    EXPECT_THAT(g_order, ElementsAre("first", "second"));
    EXPECT_EQ(lua.global("registered"), "42");
    EXPECT_EQ(lua_gettop(lua.L), 0);
    auto messages = recorder.messages();
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[0].message, "AutoRunner::doRegister");
    EXPECT_EQ(messages[0].function, "LUA_REGISTER::AutoRunner::doRegister");
    EXPECT_THAT(messages[1].message, HasSubstr("no such class"));
}

struct ClassNameProbe
{
};

TEST(ClassName, DerivedFromTheTypeNameUnlessSetFirst)
{
    static const char fooName[] = "ns::inner::Foo";
    static const char barType[] = "ns::Bar";
    static const char sameCharacters[] = "ns::Bar";
    EXPECT_STREQ(getClassName(fooName), "Foo");
    setClassName(fooName, "Late");
    EXPECT_STREQ(getClassName(fooName), "Foo");

    setClassName(barType, "CEGUIEventSet");
    setClassName(barType, "Second");
    EXPECT_STREQ(getClassName(barType), "CEGUIEventSet");
    // Another text with the same characters is another type.
    EXPECT_STREQ(getClassName(sameCharacters), "Bar");

    // Type names from typeid are demangled first.
    EXPECT_STREQ(getClassName(typeid(ClassNameProbe).name()), "ClassNameProbe");
    EXPECT_STREQ(getClassName(typeid(int).name()), "int");
}

TEST(LuaDebug, EnumArgumentsListsTheStack)
{
    ZELK::testing::ScopedLogRecorder recorder;
    LuaState lua;
    lua_pushnumber(lua.L, 1);
    lua_pushstring(lua.L, "a");
    lua_pushnil(lua.L);
    lua_newtable(lua.L);
    LuaDebug::enumArguments(lua.L);
    auto lines = texts(recorder);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "---------- Arguments(4) ----------");
    EXPECT_EQ(lines[1], "\t1) 1.000000");
    EXPECT_EQ(lines[2], "\t2) \"a\"");
    EXPECT_EQ(lines[3], "\t3) nil");
    EXPECT_THAT(lines[4], ::testing::MatchesRegex("\t4\\) table\\(0x[0-9a-f]+\\)"));
    EXPECT_EQ(lines[5], "-------------------------");
    EXPECT_EQ(lua_gettop(lua.L), 4);
}

TEST(LuaDebug, OnErrorCallsTheScriptHandlerOnlyWhenItIsAFunction)
{
    ZELK::testing::ScopedLogRecorder recorder;
    LuaState lua;
    lua.run("on_error = 5");
    LuaDebug::onError(lua.L, "xpcall", "boom");
    EXPECT_EQ(lua_gettop(lua.L), 0);

    lua.run("function on_error(name, text) seen = name .. ':' .. text end");
    LuaDebug::onError(lua.L, "xpcall", "boom");
    EXPECT_EQ(lua.global("seen"), "xpcall:boom");

    lua.run("function on_error() error('handler broke') end");
    LuaDebug::onError(lua.L, "xpcall", "boom");
    EXPECT_EQ(lua_gettop(lua.L), 0);
    EXPECT_TRUE(recorder.contains("on_error error: [string"));
    EXPECT_TRUE(recorder.contains("handler broke"));
}

TEST(LuaDebug, PerrorLogsAScriptLineAndCallsBothHandlers)
{
    ZELK::GlobalProperty properties; // logs its own start-up line before the recorder listens
    ZELK::testing::ScopedLogRecorder recorder;
    LuaState lua;
    LuaDebug::setNeedReport(false);
    lua.run("function on_error(name, text) handled = name end\n"
            "function showErrorMessage(text) shown = text end");
    LuaDebug::perror(lua.L, "bad argument %d", 2);
    LuaDebug::setNeedReport(true);

    EXPECT_EQ(lua.global("handled"), "perror");
    EXPECT_EQ(lua.global("shown"), "SCRIPT_EXCEPTION----------------\nbad argument 2");
    auto messages = recorder.messages();
    ASSERT_GE(messages.size(), 1u);
    EXPECT_EQ(messages[0].level.value, 800);
    EXPECT_EQ(messages[0].message, "[Lua] SCRIPT_EXCEPTION----------------\nbad argument 2");
    EXPECT_EQ(messages[0].filePath, "(unknown)");
    EXPECT_EQ(messages[0].line, -1);
    // The table holds "ScriptExceptionAssert" from its defaults, so reading it logs nothing.
    EXPECT_FALSE(recorder.contains("get property ScriptExceptionAssert failed!"));
}

int logFromScript(lua_State* L)
{
    LuaDebug::logLuaMessage(L, ZELK::LogLevel::Warning, "from script");
    return 0;
}

TEST(LuaDebug, LuaMessagesCarryTheScriptSourceAndLine)
{
    ZELK::testing::ScopedLogRecorder recorder;
    LuaState lua;
    lua_register(lua.L, "note", &logFromScript);
    const char code[] = "local x = 1\nfunction caller() note() end\ncaller()";
    ASSERT_EQ(luaL_loadbuffer(lua.L, code, sizeof code - 1, "@game/main.lua"), LUA_OK);
    ASSERT_EQ(lua_pcall(lua.L, 0, 0, 0), LUA_OK);
    auto messages = recorder.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, "[Lua] from script");
    EXPECT_EQ(messages[0].filePath, "game/main.lua");
    EXPECT_EQ(messages[0].line, 2);
    EXPECT_EQ(messages[0].function, "caller");
}

} // namespace
} // namespace LUA_REGISTER
