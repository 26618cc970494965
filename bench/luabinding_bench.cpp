// layer: mw_engine
// A bound method with two float arguments and a float result, called from Lua: through the
// generated call thunk, and through hand-written lua_CFunctions for the same call (one that trusts
// its first argument, the floor, and one that checks it with luaL_checkudata, as a careful hand
// binding would). The loops call a local function value, so the method lookup is outside the
// measured call; "Lookup" variants add the object's method lookup (o:scaled(...)) for reference.
// Compare items_per_second of the thunk with the hand-written ones.

#include "LuaRegister/Template/ClassTable.h"

#include <benchmark/benchmark.h>

namespace {

struct Target
{
    float k = 2.0f;
    float scaled(float a, float b) const { return k * a + b; }
};

int handUnchecked(lua_State* L)
{
    auto* self = *static_cast<Target**>(lua_touserdata(L, 1));
    const float a = static_cast<float>(lua_tonumberx(L, 2, nullptr));
    const float b = static_cast<float>(lua_tonumberx(L, 3, nullptr));
    lua_pushnumber(L, self->scaled(a, b));
    return 1;
}

int handChecked(lua_State* L)
{
    auto* self = *static_cast<Target**>(luaL_checkudata(L, 1, "HandTarget"));
    const float a = static_cast<float>(lua_tonumberx(L, 2, nullptr));
    const float b = static_cast<float>(lua_tonumberx(L, 3, nullptr));
    lua_pushnumber(L, self->scaled(a, b));
    return 1;
}

constexpr int CallsPerRun = 10000;

// A Lua state with the bound class "Target", a bound object `bound`, a hand-made userdata `hand`
// (metatable "HandTarget" whose __index holds both hand-written functions) and the loops.
struct Fixture
{
    lua_State* L = luaL_newstate();
    Target target;

    Fixture()
    {
        luaL_openlibs(L);
        LUA_REGISTER::createClassTable<Target>("Target", L).addMethod("scaled", &Target::scaled);
        LUA_REGISTER::pushPointer(L, &target);
        lua_setglobal(L, "bound");

        *static_cast<Target**>(lua_newuserdata(L, sizeof(Target*))) = &target;
        luaL_newmetatable(L, "HandTarget");
        lua_newtable(L);
        lua_pushcfunction(L, &handUnchecked);
        lua_setfield(L, -2, "unchecked");
        lua_pushcfunction(L, &handChecked);
        lua_setfield(L, -2, "checked");
        lua_setfield(L, -2, "__index");
        lua_setmetatable(L, -2);
        lua_setglobal(L, "hand");

        luaL_dostring(L, R"(
            function callLocal(o, f, n) local r for i = 1, n do r = f(o, 1.5, 2.5) end return r end
            function lookupBound(o, n) local r for i = 1, n do r = o:scaled(1.5, 2.5) end return r end
            function lookupHand(o, n) local r for i = 1, n do r = o:checked(1.5, 2.5) end return r end
        )");
    }
    ~Fixture() { lua_close(L); }

    void run(benchmark::State& state, const char* code)
    {
        luaL_loadstring(L, code);
        const int chunk = luaL_ref(L, LUA_REGISTRYINDEX);
        for (auto _ : state) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, chunk);
            lua_pushinteger(L, CallsPerRun);
            if (lua_pcall(L, 1, 1, 0) != LUA_OK)
                state.SkipWithError(lua_tostring(L, -1));
            benchmark::DoNotOptimize(lua_tonumber(L, -1));
            lua_settop(L, 0);
        }
        state.SetItemsProcessed(state.iterations() * CallsPerRun);
    }
};

void BM_Call(benchmark::State& state, const char* code)
{
    Fixture f;
    f.run(state, code);
}
BENCHMARK_CAPTURE(BM_Call, Thunk, "return callLocal(bound, Target.scaled, ...)");
BENCHMARK_CAPTURE(BM_Call, HandWrittenUnchecked, "return callLocal(hand, hand.unchecked, ...)");
BENCHMARK_CAPTURE(BM_Call, HandWrittenChecked, "return callLocal(hand, hand.checked, ...)");
BENCHMARK_CAPTURE(BM_Call, ThunkWithLookup, "return lookupBound(bound, ...)");
BENCHMARK_CAPTURE(BM_Call, HandWrittenWithLookup, "return lookupHand(hand, ...)");

} // namespace
