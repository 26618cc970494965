#pragma once

// The process-wide list of script registration functions. Each binding unit defines a static
// AutoRunner whose constructor appends its function; when the game client has created its Lua
// state it calls doRegister once, which runs them all on that state in list order.

#include <functional>

struct lua_State;

namespace LUA_REGISTER {

class AutoRunner
{
public:
    using Function = std::function<void(lua_State*)>;

    explicit AutoRunner(Function fn);

    // Each function runs in a protected call: one that fails is logged and the others still run.
    // The list is kept, so a second call registers everything again.
    static void doRegister(lua_State* L);
};

} // namespace LUA_REGISTER
