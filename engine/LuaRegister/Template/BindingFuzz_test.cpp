// Bound methods called from Lua with random argument kinds: every call either returns or raises a
// Lua error (a string); nothing crashes and nothing leaks under the sanitizers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LuaRegister/Template/ClassTable.h"
#include "LuaRegister/Template/Int64.h"

namespace {

using namespace LUA_REGISTER;

enum class Mode : int8_t
{
    A = 1,
};

struct Item
{
    virtual ~Item() = default;
    int32_t id = 1;
    int32_t getId() const { return id; }
};

struct Counted
{
    int refs = 0;
    void addRef() { ++refs; }
    void release()
    {
        if (--refs == 0)
            delete this;
    }
};

struct Sink : Item
{
    float f = 0;
    uint8_t small = 0;
    bool flag = false;
    Mode mode = Mode::A;
    ZELK::String text;
    ZELK::Vector3 v;
    ZELK::Color c;
    ZELK::StringVector list;
    Item* other = nullptr;

    float numbers(float a, double b, int32_t c, uint64_t d, int8_t e) { return a + float(b) + c + d + e; }
    bool flags(bool a, Mode m) { return a && m == Mode::A; }
    ZELK::String strings(const ZELK::String& a, std::string b) { return a + ZELK::String(b.c_str()); }
    ZELK::Vector3 shapes(ZELK::Vector3 a, const ZELK::Quaternion& q, ZELK::Vector2 b, ZELK::Vector4 d)
    {
        return a;
    }
    ZELK::Color colors(ZELK::Color c, const std::vector<std::vector<ZELK::Color>>& all) { return c; }
    size_t lists(const std::vector<int32_t>& a, const ZELK::StringVector& b) { return a.size() + b.size(); }
    int32_t objects(Item* a, const Item& b, Item c) { return a->id + b.id + c.id; }
    bool counted(ZELK::Ref<Counted> r, std::shared_ptr<Item> s) { return r && s; }
    bool table(LUA_REGISTER::TableVisitor t) { return t.getTable(1) != nullptr; }
    Item* self() { return this; }
    ZELK::Box box() const { return ZELK::Box(ZELK::Vector3(0, 0, 0), ZELK::Vector3(1, 1, 1)); }
};

ZELK::Ref<Counted> makeCounted()
{
    return ZELK::Ref<Counted>(new Counted);
}

std::shared_ptr<Item> makeShared()
{
    return std::make_shared<Sink>();
}

Sink g_sink;
Sink* theSink()
{
    return &g_sink;
}

void registerFuzzClasses(lua_State* L)
{
    createClassTable<Item>("Item", L)
        .addConstructor<>()
        .addMethod("getId", &Item::getId)
        .addField("id", &Item::id);
    createClassTable<Counted>("Counted", L);
    createClassTable<Sink>("Sink", L)
        .inherit<Item>("Item")
        .addConstructor<>()
        .addFunction("the", &theSink)
        .addFunction("makeCounted", &makeCounted)
        .addFunction("shared", &makeShared)
        .addMethod("numbers", &Sink::numbers)
        .addMethod("flags", &Sink::flags)
        .addMethod("strings", &Sink::strings)
        .addMethod("shapes", &Sink::shapes)
        .addMethod("colors", &Sink::colors)
        .addMethod("lists", &Sink::lists)
        .addMethod("objects", &Sink::objects)
        .addMethod("counted", &Sink::counted)
        .addMethod("table", &Sink::table)
        .addMethod("self", &Sink::self)
        .addMethod("box", &Sink::box)
        .addField("f", &Sink::f)
        .addField("small", &Sink::small)
        .addField("flag", &Sink::flag)
        .addField("mode", &Sink::mode)
        .addField("text", &Sink::text)
        .addField("v", &Sink::v)
        .addField("c", &Sink::c)
        .addField("list", &Sink::list)
        .addField("other", &Sink::other);
}

const char kFuzz[] = R"(
local calls, seed = ...
math.randomseed(seed)
local s64 = setmetatable({}, {})
local dead = Sink.new(); Sink.__gc(dead)
local pool = {
    function() return nil end, function() return true end, function() return false end,
    function() return math.random(-2^53, 2^53) end, function() return math.random() * 1e40 end,
    function() return 0/0 end, function() return math.huge end, function() return -math.huge end,
    function() return math.mininteger end, function() return math.maxinteger end,
    function() return "" end, function() return "12" end, function() return "a\0b" end,
    function() return string.rep("x", math.random(0, 300)) end,
    function() return {} end, function() return {x = 1, y = "q", z = {}} end,
    function() return {1, 2, {3}, "x"} end, function() return {{{1, 2}, {}}, 5} end,
    function() return setmetatable({}, {__len = function() return 2^40 end}) end,
    function() return setmetatable({}, {__index = function() error("index trap") end}) end,
    function() return print end, function() return io.stdout end, function() return coroutine.create(print) end,
    function() return Sink.the() end, function() return Sink.new() end, function() return Item.new() end,
    function() return Sink.shared() end, function() return Sink.makeCounted() end, function() return dead end,
    function() return Sink end, function() return Item end,
}
local methods = {"numbers", "flags", "strings", "shapes", "colors", "lists", "objects", "counted", "table",
                 "self", "box", "getId", "new", "the"}
local fields = {"f", "small", "flag", "mode", "text", "v", "c", "list", "other", "id", "missing"}
local function any() return pool[math.random(#pool)]() end
local ok, failed = 0, 0
for i = 1, calls do
    local n = math.random(0, 6)
    local args = {}
    for k = 1, n do args[k] = any() end
    local kind = math.random(3)
    local good, err
    if kind == 1 then
        good, err = pcall(Sink[methods[math.random(#methods)]] or Item.getId, table.unpack(args, 1, n))
    elseif kind == 2 then
        local o, key, value = any(), fields[math.random(#fields)], any()
        good, err = pcall(function() o[key] = value end)
    else
        local o, key = any(), fields[math.random(#fields)]
        good, err = pcall(function() return o[key] end)
    end
    if good then ok = ok + 1 else
        failed = failed + 1
        assert(type(err) == "string", "a non-string error: " .. tostring(err))
    end
    if i % 500 == 0 then collectgarbage() end
end
return ok, failed
)";

TEST(BindingFuzz, RandomArgumentKindsGiveResultsOrLuaErrors)
{
    for (int seed : {12345, 777, 4242}) {
        lua_State* L = luaL_newstate();
        luaL_openlibs(L);
        registerInt64Metatables(L);
        registerFuzzClasses(L);
        ASSERT_EQ(luaL_loadstring(L, kFuzz), LUA_OK);
        lua_pushinteger(L, 20000);
        lua_pushinteger(L, seed);
        ASSERT_EQ(lua_pcall(L, 2, 2, 0), LUA_OK) << lua_tostring(L, -1);
        const lua_Integer ok = lua_tointeger(L, -2);
        const lua_Integer failed = lua_tointeger(L, -1);
        EXPECT_EQ(ok + failed, 20000);
        EXPECT_GT(ok, 1000);     // the run reaches native code
        EXPECT_GT(failed, 1000); // and the checks
        std::printf("fuzz seed %d: %lld calls returned, %lld raised Lua errors\n", seed,
                    static_cast<long long>(ok), static_cast<long long>(failed));
        lua_close(L);
    }
}

} // namespace
