#include "Util/LuaModules.h"

#include <dlfcn.h>

#include <string>

#include "Log/Log.h"
#include "Util/LuaMisc.h"
#include "Util/LuaSeri.h"

namespace QUARRIN {

namespace {

// Where Debian installs the C modules of Lua 5.3.
const char* const kSystemModuleFolder = "/usr/lib/x86_64-linux-gnu/lua/5.3/";

// The opener of an installed module: "a.b" lives in "a/b.so", or in the all-in-one library "a.so",
// as luaopen_a_b. The library stays loaded for the life of the process, as Lua's C searchers keep
// theirs.
lua_CFunction installedOpener(const std::string& name)
{
    std::string file = name;
    std::string symbol = "luaopen_" + name;
    for (char& c : file)
        if (c == '.')
            c = '/';
    for (char& c : symbol)
        if (c == '.')
            c = '_';
    for (const std::string& candidate : {file, name.substr(0, name.find('.'))}) {
        if (void* library =
                ::dlopen((kSystemModuleFolder + candidate + ".so").c_str(), RTLD_NOW | RTLD_GLOBAL))
            if (void* opener = ::dlsym(library, symbol.c_str()))
                return reinterpret_cast<lua_CFunction>(opener);
    }
    return nullptr;
}

struct OwnModule
{
    const char* name;
    lua_CFunction opener;
};
const OwnModule kOwnModules[] = {
    {"seri", luaopen_seri},
    {"misc", luaopen_misc},
    {"memoryfile", luaopen_memoryfile},
};

} // namespace

void requireModule(lua_State* L, const char* name, lua_CFunction opener)
{
    luaL_requiref(L, name, opener, 0);
    lua_pop(L, 1);
}

void requireModules(lua_State* L, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        lua_CFunction opener = nullptr;
        for (const OwnModule& own : kOwnModules)
            if (std::string(own.name) == name)
                opener = own.opener;
        if (!opener)
            opener = installedOpener(name);
        if (!opener) {
            ZELK_LOG_ERROR("Lua module [%s] is not installed", name);
            continue;
        }
        requireModule(L, name, opener);
    }
}

} // namespace QUARRIN
