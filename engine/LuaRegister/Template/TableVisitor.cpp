#include "LuaRegister/Template/TableVisitor.h"

#include <lua.hpp>

namespace LUA_REGISTER {

namespace {

// The engine's script host stores itself under "luaEngine"; its first field is the main state.
// Without a host (tools, tests) the state's own main thread is the main state.
lua_State* mainState(lua_State* L)
{
    lua_State* main = nullptr;
    if (lua_getfield(L, LUA_REGISTRYINDEX, "luaEngine") == LUA_TLIGHTUSERDATA)
        main = *static_cast<lua_State**>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    if (!main) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_MAINTHREAD);
        main = lua_tothread(L, -1);
        lua_pop(L, 1);
    }
    return main;
}

} // namespace

// The value to pin is on top of L's stack; it moves to the main state when that is another thread.
void TableVisitor::pin(lua_State* L)
{
    L_ = mainState(L);
    if (L_ != L)
        lua_xmove(L, L_, 1);
    ref_ = luaL_ref(L_, LUA_REGISTRYINDEX);
    token_ = std::make_shared<int>(0);
}

TableVisitor::TableVisitor(lua_State* L, int idx, bool remove)
{
    idx = lua_absindex(L, idx);
    lua_pushvalue(L, idx);
    pin(L);
    if (remove)
        lua_remove(L, idx);
}

TableVisitor::TableVisitor(lua_State* L, const char* name, bool create)
{
    if (create) {
        lua_newtable(L);
        if (name) {
            lua_pushstring(L, name);
            lua_setfield(L, -2, "__name");
        }
    } else {
        lua_getglobal(L, name);
    }
    pin(L);
}

void TableVisitor::release()
{
    if (token_ && token_.use_count() == 1)
        luaL_unref(L_, LUA_REGISTRYINDEX, ref_);
    token_.reset();
}

TableVisitor& TableVisitor::operator=(const TableVisitor& other)
{
    if (token_ == other.token_)
        return *this;
    release();
    token_ = other.token_;
    L_ = other.L_;
    ref_ = other.ref_;
    return *this;
}

std::shared_ptr<TableVisitor> TableVisitor::makeShared(const TableVisitor& visitor)
{
    return std::make_shared<TableVisitor>(visitor);
}

bool TableVisitor::operator==(const TableVisitor& other) const
{
    if (L_ != other.L_)
        return false;
    if (ref_ == other.ref_)
        return true;
    push(L_);
    other.push(L_);
    const bool equal = lua_rawequal(L_, -1, -2);
    lua_pop(L_, 2);
    return equal;
}

void TableVisitor::push(lua_State* L) const
{
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
}

std::shared_ptr<TableVisitor> TableVisitor::wrapTop() const
{
    std::shared_ptr<TableVisitor> result;
    if (lua_istable(L_, -1))
        result = makeShared(TableVisitor(L_, -1, true));
    else
        lua_pop(L_, 1);
    lua_pop(L_, 1); // the pinned table
    return result;
}

std::shared_ptr<TableVisitor> TableVisitor::getTable(int index) const
{
    push(L_);
    lua_geti(L_, -1, index);
    return wrapTop();
}

std::shared_ptr<TableVisitor> TableVisitor::getTable(const char* name) const
{
    push(L_);
    lua_getfield(L_, -1, name);
    return wrapTop();
}

} // namespace LUA_REGISTER
