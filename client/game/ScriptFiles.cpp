#include "game/ScriptFiles.h"

#include <filesystem>
#include <memory>

#include <lua.hpp>

#include "Log/Log.h"

namespace GameClient {

namespace {

namespace fs = std::filesystem;

using Folders = std::vector<std::string>;

// The confined functions: the table they live in, their name, which arguments are paths, and
// whether the first is only changed when its mode writes (io.open).
struct Confined
{
    const char* table;
    const char* name;
    int paths; // the first `paths` arguments are paths
    bool modeDecides;
};
const Confined kConfined[] = {
    {"io", "open", 1, true},    {"io", "output", 1, false}, {"os", "remove", 1, false},
    {"os", "rename", 2, false}, {"lfs", "mkdir", 1, false}, {"lfs", "rmdir", 1, false},
    {"lfs", "touch", 1, false}, {"lfs", "link", 2, false},
};

// Upvalues: 1 the original function, 2 the folders (light userdata), 3 the entry (light userdata).
int confinedCall(lua_State* L)
{
    const auto* folders = static_cast<const Folders*>(lua_touserdata(L, lua_upvalueindex(2)));
    const auto* entry = static_cast<const Confined*>(lua_touserdata(L, lua_upvalueindex(3)));
    bool changes = true;
    if (entry->modeDecides) {
        const char* mode = lua_isstring(L, 2) ? lua_tostring(L, 2) : "r";
        changes = std::string(mode).find_first_of("wa+") != std::string::npos;
    }
    for (int i = 1; changes && i <= entry->paths; ++i) {
        if (lua_type(L, i) != LUA_TSTRING)
            continue; // the original reports its own argument errors (io.output also takes files)
        const char* path = lua_tostring(L, i);
        if (!isInsideFolders(path, *folders)) {
            ZELK_LOG_WARNING("script file change refused outside the game's folders: %s", path);
            lua_pushnil(L);
            lua_pushfstring(L, "%s: outside the game's folders", path);
            return 2;
        }
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// The folder list lives as long as the state: a userdata whose finaliser deletes it.
int deleteFolders(lua_State* L)
{
    delete *static_cast<Folders**>(lua_touserdata(L, 1));
    return 0;
}

fs::path resolved(const std::string& path)
{
    std::error_code error;
    fs::path absolute = fs::absolute(fs::path(path), error);
    fs::path canonical = fs::weakly_canonical(absolute, error);
    return (error ? absolute : canonical).lexically_normal();
}

} // namespace

bool isInsideFolders(const std::string& path, const std::vector<std::string>& folders)
{
    if (path.empty())
        return false;
    const fs::path target = resolved(path);
    for (const std::string& folder : folders) {
        if (folder.empty())
            continue;
        const fs::path root = resolved(folder);
        auto mismatch = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
        // Every part of the folder matched (a trailing empty part of "dir/" counts as matched).
        if (mismatch.first == root.end() ||
            (std::next(mismatch.first) == root.end() && mismatch.first->empty()))
            return true;
    }
    return false;
}

void confineScriptFileChanges(lua_State* L, std::vector<std::string> folders)
{
    auto** holder = static_cast<Folders**>(lua_newuserdata(L, sizeof(Folders*)));
    *holder = new Folders(std::move(folders));
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, deleteFolders);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    // Kept in the registry so the list lives with the state.
    lua_setfield(L, LUA_REGISTRYINDEX, "GameClient.confinedFolders");

    for (const Confined& entry : kConfined) {
        lua_getglobal(L, "package");
        lua_getfield(L, -1, "loaded");
        lua_getfield(L, -1, entry.table);
        if (lua_istable(L, -1) && lua_getfield(L, -1, entry.name) == LUA_TFUNCTION) {
            lua_pushlightuserdata(L, *holder);
            lua_pushlightuserdata(L, const_cast<Confined*>(&entry));
            lua_pushcclosure(L, confinedCall, 3);
            lua_setfield(L, -2, entry.name);
        } else {
            lua_pop(L, 1);
        }
        lua_pop(L, 3);
    }
}

} // namespace GameClient
