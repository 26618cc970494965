#pragma once

// The window type registry: window kinds by type name and numeric type id, and the property
// name-to-id table. Every built-in kind is registered on first use.

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "Util/GUIString.h"

namespace ZELK {

class GUIWindow;

class duplicate_gui_window_creator : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class GUIWindowFactory
{
public:
    using Creator = std::function<GUIWindow*(const char* type, const GUIString& name)>;
    struct TypeLess
    {
        bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
    };
    using CreatorTable = std::map<const char*, Creator, TypeLess>;

    static GUIWindowFactory& Instance();

    // `type` must outlive the factory (a string literal). Throws on a duplicate.
    void registerWindowType(const char* type, Creator creator);
    void registerTypeId(uint32_t id, const char* type);
    void registerProperty(const char* name, int32_t id);
    // Throws std::out_of_range for a type never registered.
    GUIWindow* create(const char* type, const GUIString& name) const;
    const CreatorTable& registry() const { return creators_; }
    // The registered type name equal to `type`, or null.
    const char* findType(const char* type) const;
    const char* typeOfId(uint32_t id) const;
    int32_t getPropertyEnum(const GUIString& name) const;

    template <class W> static Creator creatorOf()
    {
        return [](const char* type, const GUIString& name) -> GUIWindow* { return new W(type, name); };
    }

private:
    GUIWindowFactory();
    CreatorTable creators_;
    std::map<uint32_t, const char*> typeIds_;
    std::map<GUIString, int32_t> properties_;
};

} // namespace ZELK
