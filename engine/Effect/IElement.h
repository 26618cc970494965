#pragma once

// Every editable part of an effect is an element: a property editor lists its properties by name,
// learns each value's kind and reads or writes the value as text without knowing the class.
// Classes declare their properties as a table of field bindings; the chain walks the tables from
// the base class down, so a base's answer always stands.

#include <cstdint>
#include <functional>

#include "Memory/AllocPolicy.h"
#include "Memory/MemoryAllocatorConfig.h"

namespace ZELK {

class IElement;

// Property type codes shared by every element.
enum PropertyType : uint32_t
{
    PT_BOOL = 0,
    PT_INT = 5,
    PT_UINT = 6,
    PT_FLOAT = 9,
    PT_FLOAT_SLIDER = 10,
    PT_POINT = 13,
    PT_DIRECTION = 14,
    PT_RECT = 15,
    PT_COLOR = 19,
    PT_RENDER_GROUP = 24,
    PT_BLEND_MODE = 31,
    PT_INTERPOLATION = 32,
    PT_DISPLACEMENT_FILTER = 33,
    PT_TEXTURE = 35,
    PT_MODEL = 57,
    PT_SKINNED_MESH = 58,
    PT_SKELETON = 59,
    PT_ANIMATION = 60,
    PT_BONE = 61,
    PT_EFFECT_TEMPLATE = 62,
    PT_FORCE_SPACE = 67,
};

struct PropertyDef
{
    const char* name;
    uint32_t type;
    std::function<String(const IElement&)> get;
    std::function<void(IElement&, const String&)> set;
    // Answered by the queries but left out of the list.
    bool listed = true;
};
using PropertyTable = std::vector<PropertyDef>;

class IElement : public AllocatedObject<CategorisedAllocPolicy>
{
public:
    virtual ~IElement() = default;

    // Appends the names; never clears the vector.
    virtual void getPropertyList(StringVector& names);
    virtual bool getPropertyType(const String& name, uint32_t& type);
    virtual bool getPropertyValue(const String& name, String& value);
    // True when the name belongs to the element; unparsable text gives the code's default.
    virtual bool setPropertyValue(const String& name, const String& value);

protected:
    // The class's own table after its base's.
    virtual void appendPropertyTables(std::vector<const PropertyTable*>& tables) const { (void)tables; }

private:
    const PropertyDef* findProperty(const String& name) const;
};

// Text forms of property values.
namespace PropertyText {
String fromBool(bool value);
String fromInt(int32_t value);
String fromUInt(uint32_t value);
String fromFloat(float value);
// Blank-separated numbers.
String fromFloats(const float* values, int count);
// Numbers separated by commas or blanks; false unless exactly `count` numbers.
bool toFloats(const String& text, float* values, int count);
} // namespace PropertyText

// Bindings of a field of class C, cast from the element.
namespace Property {
template <class C> const C& self(const IElement& e)
{
    return static_cast<const C&>(e);
}
template <class C> C& self(IElement& e)
{
    return static_cast<C&>(e);
}

PropertyDef makeBool(const char* name, uint32_t type, std::function<bool&(IElement&)> field);
PropertyDef makeInt(const char* name, uint32_t type, std::function<int32_t&(IElement&)> field);
PropertyDef makeUInt(const char* name, uint32_t type, std::function<uint32_t&(IElement&)> field);
PropertyDef makeFloat(const char* name, uint32_t type, std::function<float&(IElement&)> field);
// `count` floats from the field's first one; a text without exactly that many numbers gives
// `fallback` (or zeros).
PropertyDef makeFloats(const char* name, uint32_t type, int count, std::function<float*(IElement&)> field,
                       const float* fallback = nullptr);
PropertyDef makeString(const char* name, uint32_t type, std::function<String&(IElement&)> field);
} // namespace Property

// Field binders: ZELK_FIELD(Class, mField) gives the accessor lambda the makers take.
#define ZELK_FIELD(Class, member)                                                                            \
    [](::ZELK::IElement & e) -> auto&                                                                        \
    {                                                                                                        \
        return static_cast<Class&>(e).member;                                                                \
    }
#define ZELK_FLOATS(Class, member)                                                                           \
    [](::ZELK::IElement& e) -> float* { return reinterpret_cast<float*>(&static_cast<Class&>(e).member); }

} // namespace ZELK
