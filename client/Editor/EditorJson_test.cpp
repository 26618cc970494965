// The kernel's JSON writer: the exact texts the editor reads, and the values JSON cannot hold.

#include "Editor/EditorJson.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class LuaJson : public ::testing::Test
{
protected:
    LuaJson() : L_(luaL_newstate(), lua_close)
    {
        luaL_openlibs(L_.get());
        luaL_requiref(L_.get(), "editor.json", luaopen_editor_json, 0);
        lua_pop(L_.get(), 1);
    }

    // Runs chunk (which sees the writer as W and the array marker as A) and returns the text
    // it returns, or "error: " and the message.
    std::string Run(const std::string& chunk)
    {
        lua_State* L = L_.get();
        const std::string code = "local W, A = require('editor.json'), {}\n"
                                 "local function array(t) return setmetatable(t or {}, A) end\n"
                                 "local function enc(v) return W.encode(v, A) end\n" +
                                 chunk;
        if (luaL_loadstring(L, code.c_str()) != LUA_OK || lua_pcall(L, 0, 1, 0) != LUA_OK) {
            std::string message = std::string("error: ") + lua_tostring(L, -1);
            lua_pop(L, 1);
            return message;
        }
        std::string text = lua_tostring(L, -1);
        lua_pop(L, 1);
        return text;
    }

    std::unique_ptr<lua_State, void (*)(lua_State*)> L_;
};

TEST_F(LuaJson, WritesTheTextsTheEditorReads)
{
    const std::pair<const char*, const char*> cases[] = {
        {"return enc({})", "{}"},
        {"return enc(array())", "[]"},
        {"return enc({1, 'a', true, false})", R"([1,"a",true,false])"},
        {"return enc({b = 1, a = {}, B = array(), ['é'] = 0})", R"({"B":[],"a":{},"b":1,"é":0})"},
        {"return enc({0.1, 1e300, 2^53, 2^53 - 1, -0.0, 3.0, -7})",
         "[0.10000000000000001,1.0000000000000001e+300,9007199254740992,9007199254740991,0,3,-7]"},
        {"return enc('a\"b\\\\c/d\\n\\t\\1')", R"("a\"b\\c/d\n\t\u0001")"},
        {"return enc({x = nil, y = false})", R"({"y":false})"},
        {"return enc(require('cjson').null)", "null"},
        {"return enc({{p = array({array()})}})", R"([{"p":[[]]}])"},
    };
    for (const auto& [chunk, text] : cases)
        EXPECT_EQ(Run(chunk), text) << chunk;
}

TEST_F(LuaJson, RefusesWhatJsonCannotHold)
{
    const char* chunks[] = {
        "return enc(0/0)",          "return enc(1/0)",
        "return enc(print)",        "return enc({[1] = 'a', b = 2, [3] = 'c'})",
        "return enc({[true] = 1})", "local t = {} for i = 1, 2000 do t = {t} end return enc(t)",
    };
    for (const char* chunk : chunks)
        EXPECT_EQ(Run(chunk).rfind("error: ", 0), 0u) << chunk;
    EXPECT_EQ(Run("local t = {} for i = 1, 1000 do t = {t} end return enc(t):sub(1, 3)"), "[[[");
}

} // namespace
