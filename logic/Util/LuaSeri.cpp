#include "Util/LuaSeri.h"

#include <cstdint>
#include <cstring>
#include <string>

#include <lua.hpp>

namespace QUARRIN {

namespace {

// ---- seri -------------------------------------------------------------------------------------

enum SeriTag : uint8_t
{
    TAG_NIL = 0,
    TAG_FALSE = 1,
    TAG_TRUE = 2,
    TAG_INTEGER = 3,
    TAG_NUMBER = 4,
    TAG_STRING = 5,
    TAG_TABLE = 6, // followed by key/value pairs
    TAG_TABLE_END = 7,
};

constexpr int kMaxDepth = 32;

template <class T> void putRaw(std::string& out, T value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void packValue(lua_State* L, int index, std::string& out, int depth)
{
    index = lua_absindex(L, index);
    switch (lua_type(L, index)) {
    case LUA_TNIL:
        out += static_cast<char>(TAG_NIL);
        break;
    case LUA_TBOOLEAN:
        out += static_cast<char>(lua_toboolean(L, index) ? TAG_TRUE : TAG_FALSE);
        break;
    case LUA_TNUMBER:
        if (lua_isinteger(L, index)) {
            out += static_cast<char>(TAG_INTEGER);
            putRaw<int64_t>(out, lua_tointeger(L, index));
        } else {
            out += static_cast<char>(TAG_NUMBER);
            putRaw<double>(out, lua_tonumber(L, index));
        }
        break;
    case LUA_TSTRING: {
        size_t length = 0;
        const char* text = lua_tolstring(L, index, &length);
        out += static_cast<char>(TAG_STRING);
        putRaw<uint64_t>(out, length);
        out.append(text, length);
        break;
    }
    case LUA_TTABLE:
        if (depth >= kMaxDepth)
            luaL_error(L, "serialize can't pack too deep table");
        luaL_checkstack(L, 3, nullptr);
        out += static_cast<char>(TAG_TABLE);
        lua_pushnil(L);
        while (lua_next(L, index)) {
            packValue(L, -2, out, depth + 1);
            packValue(L, -1, out, depth + 1);
            lua_pop(L, 1);
        }
        out += static_cast<char>(TAG_TABLE_END);
        break;
    default:
        luaL_error(L, "Unsupport type %s to serialize", luaL_typename(L, index));
    }
}

struct Reader
{
    lua_State* L;
    const char* at;
    const char* end;

    template <class T> T raw()
    {
        if (static_cast<size_t>(end - at) < sizeof(T))
            luaL_error(L, "Invalid serialize stream");
        T value;
        std::memcpy(&value, at, sizeof value);
        at += sizeof value;
        return value;
    }

    // Pushes one value; false at a table's end mark.
    bool push(int depth)
    {
        if (depth > kMaxDepth + 1)
            luaL_error(L, "Invalid serialize stream");
        luaL_checkstack(L, 3, nullptr);
        switch (raw<uint8_t>()) {
        case TAG_NIL:
            lua_pushnil(L);
            return true;
        case TAG_FALSE:
            lua_pushboolean(L, 0);
            return true;
        case TAG_TRUE:
            lua_pushboolean(L, 1);
            return true;
        case TAG_INTEGER:
            lua_pushinteger(L, raw<int64_t>());
            return true;
        case TAG_NUMBER:
            lua_pushnumber(L, raw<double>());
            return true;
        case TAG_STRING: {
            const uint64_t length = raw<uint64_t>();
            if (length > static_cast<uint64_t>(end - at))
                luaL_error(L, "Invalid serialize stream");
            lua_pushlstring(L, at, static_cast<size_t>(length));
            at += length;
            return true;
        }
        case TAG_TABLE:
            lua_newtable(L);
            while (push(depth + 1)) {
                if (lua_isnil(L, -1) || !push(depth + 1))
                    luaL_error(L, "Invalid serialize stream");
                lua_rawset(L, -3);
            }
            return true;
        case TAG_TABLE_END:
            if (depth == 0)
                luaL_error(L, "Invalid serialize stream");
            return false;
        default:
            return luaL_error(L, "Invalid serialize stream");
        }
    }
};

int seriPack(lua_State* L)
{
    std::string out;
    const int n = lua_gettop(L);
    for (int i = 1; i <= n; ++i)
        packValue(L, i, out, 0);
    lua_pushlstring(L, out.data(), out.size());
    return 1;
}

int seriUnpack(lua_State* L)
{
    size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length);
    Reader reader{L, text, text + length};
    lua_settop(L, 1);
    int count = 0;
    while (reader.at < reader.end) {
        reader.push(0);
        ++count;
    }
    return count;
}

// ---- memoryfile -------------------------------------------------------------------------------

const char* const kMemoryFile = "memoryfile";

struct MemoryFile
{
    std::string* data; // null once closed
    size_t position;
};

MemoryFile& openFile(lua_State* L)
{
    auto* file = static_cast<MemoryFile*>(luaL_checkudata(L, 1, kMemoryFile));
    if (!file->data)
        luaL_error(L, "attempt to use a closed memory file");
    return *file;
}

int fileWrite(lua_State* L)
{
    MemoryFile& file = openFile(L);
    const int n = lua_gettop(L);
    for (int i = 2; i <= n; ++i) {
        size_t length = 0;
        const char* text = luaL_checklstring(L, i, &length);
        if (file.position > file.data->size())
            file.data->resize(file.position, '\0');
        file.data->replace(file.position, std::min(length, file.data->size() - file.position), text, length);
        file.position += length;
    }
    lua_settop(L, 1);
    return 1;
}

// Pushes the result of one read format; false at the end of the file.
bool readOne(lua_State* L, MemoryFile& file, int format)
{
    const std::string& data = *file.data;
    const size_t left = file.position < data.size() ? data.size() - file.position : 0;
    if (lua_type(L, format) == LUA_TNUMBER) {
        const auto count = static_cast<size_t>(luaL_checkinteger(L, format));
        if (left == 0 && count > 0)
            return false;
        const size_t take = std::min(count, left);
        lua_pushlstring(L, data.data() + file.position, take);
        file.position += take;
        return true;
    }
    std::string spec = luaL_optstring(L, format, "l");
    if (!spec.empty() && spec[0] == '*')
        spec.erase(0, 1);
    switch (spec.empty() ? 'l' : spec[0]) {
    case 'a':
        lua_pushlstring(L, data.data() + file.position, left);
        file.position += left;
        return true;
    case 'l':
    case 'L': {
        if (left == 0)
            return false;
        size_t newline = data.find('\n', file.position);
        const size_t stop = newline == std::string::npos ? data.size() : newline;
        const size_t keep = spec[0] == 'L' && newline != std::string::npos ? stop + 1 : stop;
        lua_pushlstring(L, data.data() + file.position, keep - file.position);
        file.position = newline == std::string::npos ? data.size() : newline + 1;
        return true;
    }
    case 'n': {
        const std::string rest = data.substr(file.position, std::min<size_t>(left, 200));
        size_t used = 0;
        try {
            const double value = std::stod(rest, &used);
            file.position += used;
            lua_pushnumber(L, value);
            return true;
        } catch (...) {
            lua_pushnil(L);
            return true;
        }
    }
    default:
        return luaL_argerror(L, format, "invalid format");
    }
}

int fileRead(lua_State* L)
{
    MemoryFile& file = openFile(L);
    const int n = std::max(lua_gettop(L), 2);
    int pushed = 0;
    for (int i = 2; i <= n; ++i) {
        if (!readOne(L, file, i)) {
            lua_pushnil(L);
            return pushed + 1;
        }
        ++pushed;
    }
    return pushed;
}

int fileSeek(lua_State* L)
{
    MemoryFile& file = openFile(L);
    static const char* const whences[] = {"set", "cur", "end", nullptr};
    const int whence = luaL_checkoption(L, 2, "cur", whences);
    const lua_Integer offset = luaL_optinteger(L, 3, 0);
    const lua_Integer base = whence == 0   ? 0
                             : whence == 1 ? static_cast<lua_Integer>(file.position)
                                           : static_cast<lua_Integer>(file.data->size());
    if (base + offset < 0) {
        lua_pushnil(L);
        lua_pushstring(L, "invalid seek position");
        return 2;
    }
    file.position = static_cast<size_t>(base + offset);
    lua_pushinteger(L, static_cast<lua_Integer>(file.position));
    return 1;
}

int fileSize(lua_State* L)
{
    lua_pushinteger(L, static_cast<lua_Integer>(openFile(L).data->size()));
    return 1;
}

int fileClose(lua_State* L)
{
    auto* file = static_cast<MemoryFile*>(luaL_checkudata(L, 1, kMemoryFile));
    delete file->data;
    file->data = nullptr;
    lua_pushboolean(L, 1);
    return 1;
}

int fileToString(lua_State* L)
{
    auto* file = static_cast<MemoryFile*>(luaL_checkudata(L, 1, kMemoryFile));
    if (file->data)
        lua_pushlstring(L, file->data->data(), file->data->size());
    else
        lua_pushstring(L, "");
    return 1;
}

int memoryOpen(lua_State* L)
{
    size_t length = 0;
    const char* text = luaL_optlstring(L, 1, "", &length);
    auto* file = static_cast<MemoryFile*>(lua_newuserdata(L, sizeof(MemoryFile)));
    file->data = new std::string(text, length);
    file->position = 0;
    luaL_setmetatable(L, kMemoryFile);
    return 1;
}

} // namespace

int luaopen_seri(lua_State* L)
{
    const luaL_Reg functions[] = {{"pack", seriPack}, {"unpack", seriUnpack}, {nullptr, nullptr}};
    luaL_newlib(L, functions);
    return 1;
}

int luaopen_memoryfile(lua_State* L)
{
    const luaL_Reg methods[] = {{"write", fileWrite}, {"read", fileRead},   {"seek", fileSeek},
                                {"size", fileSize},   {"close", fileClose}, {nullptr, nullptr}};
    if (luaL_newmetatable(L, kMemoryFile)) {
        luaL_newlib(L, methods);
        lua_setfield(L, -2, "__index");
        lua_pushcfunction(L, fileClose);
        lua_setfield(L, -2, "__gc");
        lua_pushcfunction(L, fileToString);
        lua_setfield(L, -2, "__tostring");
    }
    lua_pop(L, 1);
    const luaL_Reg functions[] = {{"open", memoryOpen}, {nullptr, nullptr}};
    luaL_newlib(L, functions);
    return 1;
}

} // namespace QUARRIN
