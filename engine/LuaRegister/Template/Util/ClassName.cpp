#include "LuaRegister/Template/Util/ClassName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <map>
#include <mutex>
#include <string>

namespace LUA_REGISTER {

namespace {

struct Registry
{
    std::mutex mutex;
    std::map<const char*, std::string> names;
};

Registry& registry()
{
    static Registry* r = new Registry;
    return *r;
}

// Type names from typeid are mangled here; readable texts pass through unchanged.
std::string readableTypeName(const char* typeName)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeName, nullptr, nullptr, &status);
    std::string text = status == 0 && demangled ? demangled : typeName;
    std::free(demangled);
    return text;
}

} // namespace

void setClassName(const char* typeName, const char* scriptName)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.names.emplace(typeName, scriptName ? scriptName : "");
}

const char* getClassName(const char* typeName)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.names.find(typeName);
    if (it == r.names.end()) {
        const std::string text = readableTypeName(typeName ? typeName : "");
        const size_t colon = text.find_last_of(':');
        it = r.names.emplace(typeName, colon == std::string::npos ? text : text.substr(colon + 1)).first;
    }
    return it->second.c_str();
}

} // namespace LUA_REGISTER
