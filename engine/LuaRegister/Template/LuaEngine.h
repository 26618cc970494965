#pragma once

// One Lua 5.3 state with the engine's script environment: a module searcher that looks on disk
// before the game's packed resources, print and error reports routed into the engine log, a
// traceback whose script positions are rewritten into a clickable form, and the registered script
// bindings. The state is closed with the engine, after its close hooks ran.

#include <functional>
#include <string>
#include <vector>

#include <lua.hpp>

namespace LUA_REGISTER {

// The engine-wide current Lua state: the newest engine's state, or null.
lua_State* getCurrentLuaState();

class LuaEngine
{
public:
    using CloseHook = std::function<void(lua_State*)>;

    LuaEngine();
    ~LuaEngine();
    LuaEngine(const LuaEngine&) = delete;
    LuaEngine& operator=(const LuaEngine&) = delete;

    lua_State* getLuaState() const { return L_; }

    // The engine of a bare state (its registry key "luaEngine"), or null.
    static LuaEngine* fromState(lua_State* L);

    // Run in list order, with the state, before the state closes.
    void addCloseHook(CloseHook hook) { closeHooks_.push_back(std::move(hook)); }

    // Appends "<folder>/?.lua" to package.path unless that text is already in it.
    void addSearchPath(const std::string& folder);
    // Loads and runs one script file by its exact name; a failure goes to the script error report.
    bool runFile(const std::string& path);

    // Calls a global function in protected mode under the registered traceback handler; a failure
    // goes to the script error report and gives false.
    template <class... Args> bool callFunction(const char* name, const Args&... args)
    {
        const int top = beginCall(name);
        (push(args), ...);
        return endCall(name, top, static_cast<int>(sizeof...(Args)));
    }

    // Where a file named by a template list is found: on disk (a non-empty file) or among the
    // game's packed resources.
    enum class FoundIn
    {
        nowhere,
        disk,
        packed
    };
    // Dots of the name become "/", then each ';'-separated template with '?' replaced is tried on
    // disk, then each again in the packed resources.
    static FoundIn findFile(const std::string& name, const std::string& pathList, std::string& found);
    // The name itself, on disk first.
    static FoundIn testFile(const std::string& name);
    // The file's text without a UTF-8 byte-order mark.
    static std::string readFound(const std::string& name, FoundIn where);

private:
    int beginCall(const char* name);
    bool endCall(const char* name, int top, int nargs);
    void push(bool v) { lua_pushboolean(L_, v); }
    void push(int v) { lua_pushinteger(L_, v); }
    void push(long long v) { lua_pushinteger(L_, static_cast<lua_Integer>(v)); }
    void push(double v) { lua_pushnumber(L_, v); }
    void push(float v) { lua_pushnumber(L_, v); }
    void push(const char* v) { lua_pushstring(L_, v); }
    void push(const std::string& v) { lua_pushlstring(L_, v.data(), v.size()); }

    // First: table handles find the main state through the registry's "luaEngine" pointer.
    lua_State* L_ = nullptr;
    std::vector<CloseHook> closeHooks_;
};

} // namespace LUA_REGISTER
