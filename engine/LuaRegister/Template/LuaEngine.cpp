#include "LuaRegister/Template/LuaEngine.h"

#include <cstring>
#include <exception>

#include "Debug/SwitchableProfiler.h"
#include "Log/Log.h"
#include "LuaRegister/Template/Util/AutoRunner.h"
#include "LuaRegister/Template/Util/LuaDebug.h"
#include "Object/Root.h"
#include "Resource/FileResourceManager.h"
#include "Resource/ZipResourceManager.h"
#include "Util/PathUtil.h"

namespace LUA_REGISTER {

namespace {

lua_State* g_currentState = nullptr;

constexpr lua_Integer kTostringKey = -1;
constexpr lua_Integer kTracebackKey = -2;
const char* const kEngineKey = "luaEngine";

std::string dropByteOrderMark(std::string text)
{
    if (text.size() >= 3 && std::memcmp(text.data(), "\xEF\xBB\xBF", 3) == 0)
        text.erase(0, 3);
    return text;
}

std::string replaceAll(std::string text, char from, const std::string& to)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == from)
            out += to;
        else
            out += c;
    }
    return out;
}

bool onDisk(const std::string& path)
{
    uint64_t size = 0;
    return ZELK::PathUtil::StatPath(ZELK::String(path.c_str()), &size) &&
           ZELK::PathUtil::IsFileExist(ZELK::String(path.c_str())) && size != 0;
}

// The name of a candidate inside the packed resources: without the game path in front.
std::string packedName(const std::string& path)
{
    ZELK::Root* root = ZELK::Root::getSingletonPtr();
    if (!root)
        return path;
    const std::string gamePath = replaceAll(root->getGamePath().c_str(), '\\', "/");
    if (!gamePath.empty() && path.compare(0, gamePath.size(), gamePath) == 0)
        return path.substr(gamePath.size());
    const std::string rootPath = root->getRootPath().c_str();
    if (!rootPath.empty() && path.compare(0, rootPath.size(), rootPath) == 0)
        return path.substr(rootPath.size());
    return path;
}

bool inPackage(const std::string& path)
{
    ZELK::ZipResourceManager* zips = ZELK::ZipResourceManager::Instance();
    return zips && zips->isResourceExist(ZELK::String(packedName(path).c_str()));
}

std::vector<std::string> templates(const std::string& pathList)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= pathList.size()) {
        size_t end = pathList.find(';', start);
        if (end == std::string::npos)
            end = pathList.size();
        if (end > start)
            out.push_back(pathList.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// traceback_only(...): debug.traceback with script positions rewritten.
int tracebackOnly(lua_State* L)
{
    const int args = lua_gettop(L);
    lua_getglobal(L, "debug");
    lua_getfield(L, -1, "traceback");
    lua_remove(L, -2);
    lua_insert(L, 1);
    lua_call(L, args, 1);
    if (lua_type(L, -1) == LUA_TSTRING) {
        lua_getglobal(L, "string");
        lua_getfield(L, -1, "gsub");
        lua_remove(L, -2);
        lua_insert(L, -2);
        lua_pushstring(L, "%.[/\\](lua/[^'\t ]+%.lua):([0-9]+):");
        lua_pushstring(L, "../res/%1(%2):");
        lua_call(L, 3, 1);
    }
    return 1;
}

int traceback(lua_State* L)
{
    tracebackOnly(L);
    const char* text = lua_tostring(L, -1);
    LuaDebug::onError(L, "xpcall", text ? text : "");
    return 1;
}

int print(lua_State* L)
{
    std::string text;
    const int n = lua_gettop(L);
    for (int i = 1; i <= n; ++i) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, kTostringKey);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        const char* piece = lua_tostring(L, -1);
        if (i > 1)
            text += '\t';
        text += piece ? piece : luaL_typename(L, i);
        lua_pop(L, 1);
    }
    ZELK::LogLevel level = ZELK::LogLevel::Info;
    if (text.find("[Debug]") != std::string::npos)
        level = ZELK::LogLevel::Debug;
    else if (text.find("[Warning]") != std::string::npos)
        level = ZELK::LogLevel::Warning;
    else if (text.find("[Error]") != std::string::npos)
        level = ZELK::LogLevel::Error;
    else if (text.find("[Fatal]") != std::string::npos)
        level = ZELK::LogLevel::Fatal;
    if (ZELK::Log::isEnabled(level))
        LuaDebug::logLuaMessage(L, level, text.c_str());
    return 0;
}

int perror(lua_State* L)
{
    std::string text;
    const int n = lua_gettop(L);
    for (int i = 1; i <= n; ++i) {
        const char* piece = lua_isstring(L, i) ? lua_tostring(L, i) : luaL_typename(L, i);
        if (i > 1)
            text += '\t';
        text += piece;
    }
    LuaDebug::perror(L, "%s", text.c_str());
    return 0;
}

// The searcher at package.searchers[2]; its upvalue is the package table.
int customLuaLoader(lua_State* L)
{
    const char* name = luaL_checkstring(L, 1);
    lua_getfield(L, lua_upvalueindex(1), "path");
    const char* path = lua_tostring(L, -1);
    if (!path)
        return luaL_error(L, "'package.%s' must be a string", "path");
    std::string found;
    const LuaEngine::FoundIn where = LuaEngine::findFile(name, path, found);
    if (where == LuaEngine::FoundIn::nowhere) {
        const std::string slashed = replaceAll(name, '.', "/");
        lua_pushlstring(L, slashed.data(), slashed.size());
        return 1;
    }
    const std::string content = LuaEngine::readFound(found, where);
    if (content.empty()) {
        ZELK_LOG_ERROR("Lua load [%s] content is empty! LuaEngine CustomLuaLoader", name);
        return 0;
    }
    const std::string chunkName = "@" + found;
    if (luaL_loadbufferx(L, content.data(), content.size(), chunkName.c_str(), nullptr) != LUA_OK)
        return luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", name, chunkName.c_str(),
                          lua_tostring(L, -1));
    lua_pushlstring(L, found.data(), found.size());
    return 2;
}

// loadLua and searchpathEx share their argument rules and search.
LuaEngine::FoundIn searchArguments(lua_State* L, const char* function, const char* notText,
                                   const char* notFound, std::string& found)
{
    if (!lua_isstring(L, 1)) {
        ZELK_LOG_ERROR("%s", notText);
        (void)function;
        return LuaEngine::FoundIn::nowhere;
    }
    auto optional = [L](int i) { return lua_isstring(L, i) ? lua_tostring(L, i) : nullptr; };
    const char* name = lua_tostring(L, 1);
    const char* pathList = optional(2);
    const char* altName = optional(3);
    const char* altPath = optional(4);
    LuaEngine::FoundIn where;
    if (pathList) {
        where = LuaEngine::findFile(name, pathList, found);
    } else {
        where = LuaEngine::testFile(name);
        found = name;
    }
    if (where != LuaEngine::FoundIn::nowhere || !altName || !altPath)
        return where;
    where = LuaEngine::findFile(altName, altPath, found);
    if (where == LuaEngine::FoundIn::nowhere)
        ZELK_LOG_ERROR(notFound, altPath, altName);
    return where;
}

int loadLua(lua_State* L)
{
    std::string found;
    const LuaEngine::FoundIn where = searchArguments(
        L, "LUA_REGISTER::LuaEngine::l_loadLua", "loadLua lua_isstring(L, 1) is false! LuaEngine l_loadLua",
        "loadLua can not loadlua [%s/%s]! ", found);
    if (where == LuaEngine::FoundIn::nowhere)
        return 0;
    const std::string content = LuaEngine::readFound(found, where);
    lua_pushlstring(L, found.data(), found.size());
    lua_pushlstring(L, content.data(), content.size());
    return 2;
}

int searchpathEx(lua_State* L)
{
    std::string found;
    const LuaEngine::FoundIn where =
        searchArguments(L, "LUA_REGISTER::LuaEngine::l_searchpathEx",
                        "searchpathEx lua_isstring(L, 1) is false! LuaEngine l_loadFileEx",
                        "searchpathEx can not find [%s/%s]! ", found);
    if (where == LuaEngine::FoundIn::nowhere)
        return 0;
    lua_pushlstring(L, found.data(), found.size());
    return 1;
}

void setGlobalFunction(lua_State* L, const char* name, lua_CFunction fn)
{
    lua_pushcfunction(L, fn);
    lua_setglobal(L, name);
}

} // namespace

lua_State* getCurrentLuaState()
{
    return g_currentState;
}

LuaEngine::LuaEngine()
{
    L_ = luaL_newstate();
    g_currentState = L_;
    luaL_openlibs(L_);

    // package.searchers: preload, ours, then the standard ones.
    lua_getglobal(L_, "package");
    lua_getfield(L_, -1, "searchers");
    const lua_Integer count = static_cast<lua_Integer>(luaL_len(L_, -1));
    for (lua_Integer i = count; i >= 2; --i) {
        lua_rawgeti(L_, -1, i);
        lua_rawseti(L_, -2, i + 1);
    }
    lua_pushvalue(L_, -2);
    lua_pushcclosure(L_, customLuaLoader, 1);
    lua_rawseti(L_, -2, 2);
    lua_pop(L_, 1);

    lua_gc(L_, LUA_GCSETSTEPMUL, 800);

    lua_getglobal(L_, "tostring");
    lua_rawseti(L_, LUA_REGISTRYINDEX, kTostringKey);
    setGlobalFunction(L_, "traceback_only", tracebackOnly);
    lua_pushcfunction(L_, traceback);
    lua_pushvalue(L_, -1);
    lua_setglobal(L_, "traceback");
    lua_rawseti(L_, LUA_REGISTRYINDEX, kTracebackKey);

    lua_getglobal(L_, "print");
    lua_setglobal(L_, "g_print");
    setGlobalFunction(L_, "print", print);
    setGlobalFunction(L_, "perror", perror);
    setGlobalFunction(L_, "loadLua", loadLua);
    setGlobalFunction(L_, "searchpathEx", searchpathEx);

    lua_pushlightuserdata(L_, this);
    lua_setfield(L_, LUA_REGISTRYINDEX, kEngineKey);
    lua_pushboolean(L_, 1);
    lua_setglobal(L_, "_WINDOWS");
    lua_pushstring(L_, "?.lua");
    lua_setfield(L_, -2, "path");
    lua_settop(L_, 0);
    AutoRunner::doRegister(L_);
}

LuaEngine::~LuaEngine()
{
    if (L_) {
        for (CloseHook& hook : closeHooks_) {
            try {
                if (!hook)
                    throw std::bad_function_call();
                hook(L_);
            } catch (...) {
                ZELK_LOG_ERROR("Error occurred while closing lua state");
            }
        }
        closeHooks_.clear();
        // A newer engine's state stays current.
        if (g_currentState == L_)
            g_currentState = nullptr;
        lua_close(L_);
        L_ = nullptr;
    }
}

LuaEngine* LuaEngine::fromState(lua_State* L)
{
    lua_getfield(L, LUA_REGISTRYINDEX, kEngineKey);
    auto* engine = static_cast<LuaEngine*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return engine;
}

void LuaEngine::addSearchPath(const std::string& folder)
{
    lua_getglobal(L_, "package");
    lua_getfield(L_, -1, "path");
    const char* current = lua_tostring(L_, -1);
    const std::string path = current ? current : "";
    const std::string entry = folder + "/?.lua";
    if (path.find(entry) == std::string::npos) {
        const std::string joined = path + ";" + entry;
        lua_pushlstring(L_, joined.data(), joined.size());
        lua_setfield(L_, -3, "path");
    }
    lua_pop(L_, 2);
}

LuaEngine::FoundIn LuaEngine::findFile(const std::string& name, const std::string& pathList,
                                       std::string& found)
{
    const std::string converted = replaceAll(name, '.', "/");
    const std::vector<std::string> list = templates(pathList);
    for (const std::string& t : list) {
        const std::string candidate = replaceAll(t, '?', converted);
        if (onDisk(candidate)) {
            found = candidate;
            return FoundIn::disk;
        }
    }
    for (const std::string& t : list) {
        const std::string candidate = replaceAll(t, '?', converted);
        if (inPackage(candidate)) {
            found = candidate;
            return FoundIn::packed;
        }
    }
    return FoundIn::nowhere;
}

LuaEngine::FoundIn LuaEngine::testFile(const std::string& name)
{
    if (onDisk(name))
        return FoundIn::disk;
    return inPackage(name) ? FoundIn::packed : FoundIn::nowhere;
}

std::string LuaEngine::readFound(const std::string& name, FoundIn where)
{
    ZELK::String text;
    if (where == FoundIn::disk) {
        ZELK::FileResourceManager::ReadFileAsText(ZELK::String(name.c_str()), text);
    } else if (where == FoundIn::packed) {
        ZELK::ZipResourceManager* zips = ZELK::ZipResourceManager::Instance();
        const ZELK::String entry(packedName(name).c_str());
        if (zips && !zips->readGameZipFile(entry, text))
            zips->readMediaZipFile(entry, text);
    }
    return dropByteOrderMark(std::string(text.data(), text.size()));
}

bool LuaEngine::runFile(const std::string& path)
{
    const int top = lua_gettop(L_);
    lua_rawgeti(L_, LUA_REGISTRYINDEX, kTracebackKey);
    const FoundIn where = testFile(path);
    if (where == FoundIn::nowhere) {
        lua_settop(L_, top);
        return false;
    }
    const std::string content = readFound(path, where);
    const std::string chunkName = "@" + path;
    bool ok = luaL_loadbufferx(L_, content.data(), content.size(), chunkName.c_str(), nullptr) == LUA_OK &&
              lua_pcall(L_, 0, 0, top + 1) == LUA_OK;
    if (!ok)
        LuaDebug::perror(L_, "%s", lua_tostring(L_, -1) ? lua_tostring(L_, -1) : "(error object)");
    lua_settop(L_, top);
    return ok;
}

int LuaEngine::beginCall(const char* name)
{
    const int top = lua_gettop(L_);
    lua_rawgeti(L_, LUA_REGISTRYINDEX, kTracebackKey);
    lua_getglobal(L_, name);
    return top;
}

bool LuaEngine::endCall(const char* name, int top, int nargs)
{
    ZELK::SwitchableProfiler profile(__FILE__, __LINE__, ZELK::SwitchableProfiler::event, name);
    const bool ok = lua_pcall(L_, nargs, 0, top + 1) == LUA_OK;
    if (!ok)
        LuaDebug::perror(L_, "%s", lua_tostring(L_, -1) ? lua_tostring(L_, -1) : "(error object)");
    lua_settop(L_, top);
    return ok;
}

} // namespace LUA_REGISTER
