#include "Editor/EditorJson.h"

#include <lua.hpp>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Deeper values than the editor's JSON reader accepts are refused rather than written.
constexpr int kMaxDepth = 1024;

class Writer
{
public:
    Writer(lua_State* L, int arrayMt) : L_(L), arrayMt_(arrayMt) {}

    // Writes the value at idx (an absolute index); raises a Lua error for what JSON cannot hold.
    void Value(int idx, int depth)
    {
        switch (lua_type(L_, idx)) {
        case LUA_TNIL:
            out_ += "null";
            break;
        case LUA_TBOOLEAN:
            out_ += lua_toboolean(L_, idx) ? "true" : "false";
            break;
        case LUA_TNUMBER:
            Number(idx);
            break;
        case LUA_TSTRING: {
            size_t len = 0;
            const char* s = lua_tolstring(L_, idx, &len);
            String(s, len);
            break;
        }
        case LUA_TTABLE:
            Table(idx, depth);
            break;
        case LUA_TLIGHTUSERDATA:
            // cjson's null is a light userdata holding NULL.
            if (!lua_touserdata(L_, idx)) {
                out_ += "null";
                break;
            }
            [[fallthrough]];
        default:
            luaL_error(L_, "cannot write a %s as JSON", luaL_typename(L_, idx));
        }
    }

    const std::string& Text() const { return out_; }

private:
    void Number(int idx)
    {
        char buf[32];
        if (lua_isinteger(L_, idx)) {
            const int n =
                std::snprintf(buf, sizeof buf, "%" PRId64, static_cast<int64_t>(lua_tointeger(L_, idx)));
            out_.append(buf, static_cast<size_t>(n));
            return;
        }
        const double d = lua_tonumber(L_, idx);
        if (!std::isfinite(d))
            luaL_error(L_, "cannot write a non-finite number as JSON");
        int n;
        if (d == std::floor(d) && std::fabs(d) < 9007199254740992.0)
            n = std::snprintf(buf, sizeof buf, "%" PRId64, static_cast<int64_t>(d));
        else
            n = std::snprintf(buf, sizeof buf, "%.17g", d);
        out_.append(buf, static_cast<size_t>(n));
    }

    void String(const char* s, size_t len)
    {
        static const char kHex[] = "0123456789abcdef";
        out_ += '"';
        size_t run = 0; // characters copied as they are, flushed before each escape
        for (size_t i = 0; i < len; ++i) {
            const unsigned char c = static_cast<unsigned char>(s[i]);
            if (c >= 0x20 && c != '"' && c != '\\')
                continue;
            out_.append(s + run, i - run);
            run = i + 1;
            switch (c) {
            case '"':
                out_ += "\\\"";
                break;
            case '\\':
                out_ += "\\\\";
                break;
            case '\n':
                out_ += "\\n";
                break;
            case '\r':
                out_ += "\\r";
                break;
            case '\t':
                out_ += "\\t";
                break;
            case '\b':
                out_ += "\\b";
                break;
            case '\f':
                out_ += "\\f";
                break;
            default:
                out_ += "\\u00";
                out_ += kHex[c >> 4];
                out_ += kHex[c & 15];
            }
        }
        out_.append(s + run, len - run);
        out_ += '"';
    }

    bool IsArray(int idx)
    {
        if (lua_getmetatable(L_, idx)) {
            const bool marked = lua_rawequal(L_, -1, arrayMt_);
            lua_pop(L_, 1);
            if (marked)
                return true;
        }
        if (lua_rawgeti(L_, idx, 1) == LUA_TNIL) {
            lua_pop(L_, 1);
            return false;
        }
        lua_pop(L_, 1);
        // A sequence: only the keys 1..n.
        const lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L_, idx));
        lua_pushnil(L_);
        while (lua_next(L_, idx)) {
            lua_pop(L_, 1);
            if (!lua_isinteger(L_, -1) || lua_tointeger(L_, -1) < 1 || lua_tointeger(L_, -1) > n) {
                lua_pop(L_, 1);
                return false;
            }
        }
        return true;
    }

    void Table(int idx, int depth)
    {
        if (depth >= kMaxDepth)
            luaL_error(L_, "cannot write JSON nested deeper than %d levels", kMaxDepth);
        luaL_checkstack(L_, 4, "writing JSON");
        if (IsArray(idx)) {
            out_ += '[';
            const lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L_, idx));
            for (lua_Integer i = 1; i <= n; ++i) {
                if (i > 1)
                    out_ += ',';
                lua_rawgeti(L_, idx, i);
                Value(lua_gettop(L_), depth + 1);
                lua_pop(L_, 1);
            }
            out_ += ']';
            return;
        }
        // The keys stay alive on the table while it is written, so their texts may be kept.
        std::vector<std::string_view> keys;
        lua_pushnil(L_);
        while (lua_next(L_, idx)) {
            lua_pop(L_, 1);
            if (lua_type(L_, -1) != LUA_TSTRING)
                luaL_error(L_, "cannot write a table with non-string keys as a JSON object");
            size_t len = 0;
            const char* k = lua_tolstring(L_, -1, &len);
            keys.emplace_back(k, len);
        }
        std::sort(keys.begin(), keys.end());
        out_ += '{';
        for (size_t i = 0; i < keys.size(); ++i) {
            if (i > 0)
                out_ += ',';
            String(keys[i].data(), keys[i].size());
            out_ += ':';
            lua_pushlstring(L_, keys[i].data(), keys[i].size());
            lua_rawget(L_, idx);
            Value(lua_gettop(L_), depth + 1);
            lua_pop(L_, 1);
        }
        out_ += '}';
    }

    lua_State* L_;
    int arrayMt_;
    std::string out_;
};

// encode(value, array_mt): the compact JSON text of value.
int Encode(lua_State* L)
{
    lua_settop(L, 2);
    Writer writer(L, 2);
    writer.Value(1, 0);
    lua_pushlstring(L, writer.Text().data(), writer.Text().size());
    return 1;
}

} // namespace

int luaopen_editor_json(lua_State* L)
{
    const luaL_Reg functions[] = {{"encode", Encode}, {nullptr, nullptr}};
    luaL_newlib(L, functions);
    return 1;
}
