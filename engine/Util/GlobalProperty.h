#pragma once

// The engine's named global properties: typed values by name, tuned without recompiling. Reading
// a name that was never set logs the failure and gives the type's zero value; reading a name that
// holds another type throws ZELK::bad_any_cast.

#include <cstdint>
#include <unordered_map>

#include "Log/Log.h"
#include "Memory/MemoryAllocatorConfig.h"
#include "Util/Any.h"

namespace ZELK {

class GlobalProperty
{
public:
    // Creates the table with its defaults (init); clientMode adds the game client's properties.
    explicit GlobalProperty(bool clientMode = true);
    ~GlobalProperty();
    GlobalProperty(const GlobalProperty&) = delete;
    GlobalProperty& operator=(const GlobalProperty&) = delete;

    // The instance the engine created, or null.
    static GlobalProperty* getSingletonPtr();

    // Empties the table and stores the defaults.
    void init(bool clientMode = true);
    size_t size() const { return values_.size(); }

    // Stores a value under a name, unless the name holds a value of another type.
    template <class T> void setProperty(const std::string& name, T value)
    {
        auto it = values_.find(name);
        if (it != values_.end()) {
            if (it->second.type() != typeid(T))
                return;
            values_.erase(it);
        }
        values_.emplace(name, Any(std::move(value)));
    }

    template <class T> T getProperty(const std::string& name) const
    {
        auto it = values_.find(name);
        if (it == values_.end()) {
            ZELK_LOG_WARNING("get property %s failed!", name.c_str());
            return T{};
        }
        return it->second.cast<T>();
    }

private:
    std::unordered_map<std::string, Any> values_;
};

} // namespace ZELK
