#include "Effect/IElement.h"

#include <cstdlib>
#include <cstring>

#include "Util/StringUtil.h"

namespace ZELK {

const PropertyDef* IElement::findProperty(const String& name) const
{
    std::vector<const PropertyTable*> tables;
    appendPropertyTables(tables);
    for (const PropertyTable* table : tables)
        for (const PropertyDef& def : *table)
            if (name == def.name)
                return &def;
    return nullptr;
}

void IElement::getPropertyList(StringVector& names)
{
    std::vector<const PropertyTable*> tables;
    appendPropertyTables(tables);
    for (const PropertyTable* table : tables)
        for (const PropertyDef& def : *table)
            if (def.listed)
                names.push_back(def.name);
}

bool IElement::getPropertyType(const String& name, uint32_t& type)
{
    const PropertyDef* def = findProperty(name);
    if (!def)
        return false;
    type = def->type;
    return true;
}

bool IElement::getPropertyValue(const String& name, String& value)
{
    const PropertyDef* def = findProperty(name);
    if (!def)
        return false;
    value = def->get(*this);
    return true;
}

bool IElement::setPropertyValue(const String& name, const String& value)
{
    const PropertyDef* def = findProperty(name);
    if (!def)
        return false;
    def->set(*this, value);
    return true;
}

namespace PropertyText {

String fromBool(bool value)
{
    return value ? "true" : "false";
}
String fromInt(int32_t value)
{
    return StringUtil::ToString(value);
}
String fromUInt(uint32_t value)
{
    return StringUtil::ToString(value);
}
String fromFloat(float value)
{
    return StringUtil::ToString(value);
}

String fromFloats(const float* values, int count)
{
    String text;
    for (int i = 0; i < count; ++i) {
        if (i)
            text += ' ';
        text += StringUtil::ToString(values[i]);
    }
    return text;
}

bool toFloats(const String& text, float* values, int count)
{
    StringVector parts = StringUtil::Split(text, ", \t\n");
    if (static_cast<int>(parts.size()) != count)
        return false;
    for (int i = 0; i < count; ++i) {
        const char* begin = parts[i].c_str();
        char* end = nullptr;
        values[i] = std::strtof(begin, &end);
        if (end == begin || *end != '\0')
            return false;
    }
    return true;
}

} // namespace PropertyText

namespace Property {

PropertyDef makeBool(const char* name, uint32_t type, std::function<bool&(IElement&)> field)
{
    return {name, type,
            [field](const IElement& e) { return PropertyText::fromBool(field(const_cast<IElement&>(e))); },
            [field](IElement& e, const String& text) { field(e) = StringUtil::ParseBool(text, false); }};
}

PropertyDef makeInt(const char* name, uint32_t type, std::function<int32_t&(IElement&)> field)
{
    return {name, type,
            [field](const IElement& e) { return PropertyText::fromInt(field(const_cast<IElement&>(e))); },
            [field](IElement& e, const String& text) { field(e) = StringUtil::ParseInt(text, 0); }};
}

PropertyDef makeUInt(const char* name, uint32_t type, std::function<uint32_t&(IElement&)> field)
{
    return {name, type,
            [field](const IElement& e) { return PropertyText::fromUInt(field(const_cast<IElement&>(e))); },
            [field](IElement& e, const String& text) { field(e) = StringUtil::ParseUnsignedInt(text, 0); }};
}

PropertyDef makeFloat(const char* name, uint32_t type, std::function<float&(IElement&)> field)
{
    return {name, type,
            [field](const IElement& e) { return PropertyText::fromFloat(field(const_cast<IElement&>(e))); },
            [field](IElement& e, const String& text) { field(e) = StringUtil::ParseFloat(text, 0.0f); }};
}

PropertyDef makeFloats(const char* name, uint32_t type, int count, std::function<float*(IElement&)> field,
                       const float* fallback)
{
    return {name, type,
            [field, count](const IElement& e) {
                return PropertyText::fromFloats(field(const_cast<IElement&>(e)), count);
            },
            [field, count, fallback](IElement& e, const String& text) {
                float values[4] = {0, 0, 0, 0};
                if (!PropertyText::toFloats(text, values, count) && fallback)
                    std::memcpy(values, fallback, sizeof(float) * count);
                std::memcpy(field(e), values, sizeof(float) * count);
            }};
}

PropertyDef makeString(const char* name, uint32_t type, std::function<String&(IElement&)> field)
{
    return {name, type, [field](const IElement& e) { return field(const_cast<IElement&>(e)); },
            [field](IElement& e, const String& text) { field(e) = text; }};
}

} // namespace Property

} // namespace ZELK
