#pragma once

// The engine's named global properties. This holds typed values by name; reading a name that was
// never set (or holds another type) logs the failure and gives the type's zero value.

#include <cstdint>
#include <map>
#include <variant>

#include "Log/Log.h"
#include "Memory/MemoryAllocatorConfig.h"

namespace ZELK {

class GlobalProperty
{
public:
    using Value = std::variant<bool, int32_t, float, String>;

    // Creates the table with its defaults (init); clientMode adds the game client's properties.
    explicit GlobalProperty(bool clientMode = true);
    ~GlobalProperty();
    GlobalProperty(const GlobalProperty&) = delete;
    GlobalProperty& operator=(const GlobalProperty&) = delete;

    // The instance the engine root created, or null.
    static GlobalProperty* getSingletonPtr();

    // Empties the table and stores the defaults.
    void init(bool clientMode = true);
    // A name that holds a value of another type keeps it.
    void setProperty(const String& name, Value value);
    size_t size() const { return values_.size(); }

    template <class T> T getProperty(const String& name) const
    {
        auto it = values_.find(name);
        if (it != values_.end())
            if (const T* v = std::get_if<T>(&it->second))
                return *v;
        ZELK_LOG_WARNING("get property %s failed!", name.c_str());
        return T{};
    }

private:
    std::map<String, Value> values_;
};

} // namespace ZELK
