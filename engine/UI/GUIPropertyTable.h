#pragma once

// Window properties as data: each window kind lists its own properties once, as rows of id, type
// code, setter and getter, and the property operations of the kind are derived from that table
// (its own rows after its base's, as every kind extends its base).

#include <cstdint>
#include <vector>

#include "UI/GUIWindow.h"
#include "UI/GUIWindowFactory.h"
#include "UI/GUIWindowProperty.h"
#include "Util/GUIString.h"

namespace ZELK {

template <class W> struct GUIPropertyRow
{
    int32_t id;
    int32_t type;
    void (*set)(W&, const GUIString&);
    GUIString (*get)(const W&);
};

// The registered name of a property id ("" for none).
const char* guiPropertyName(int32_t id);

template <class W>
const GUIPropertyRow<W>* findPropertyRow(const std::vector<GUIPropertyRow<W>>& rows, int32_t id)
{
    for (const auto& r : rows)
        if (r.id == id)
            return &r;
    return nullptr;
}

// A window kind `Self` deriving from `Base`, its properties taken from Self::propertyRows().
template <class Self, class Base> class GUIPropertyKind : public Base
{
public:
    using Base::Base;

    bool SetPropertyById(int32_t id, const GUIString& value) override
    {
        if (const auto* row = findPropertyRow(Self::propertyRows(), id)) {
            row->set(static_cast<Self&>(*this), value);
            return true;
        }
        return Base::SetPropertyById(id, value);
    }
    bool GetProperty(const GUIString& name, GUIString& value) const override
    {
        if (Base::GetProperty(name, value))
            return true;
        const auto* row =
            findPropertyRow(Self::propertyRows(), GUIWindowFactory::Instance().getPropertyEnum(name));
        if (!row)
            return false;
        value = row->get(static_cast<const Self&>(*this));
        return true;
    }
    void GetPropertyList(std::vector<GUIString>& list) const override
    {
        Base::GetPropertyList(list);
        for (const auto& r : Self::propertyRows())
            GUIWindow::AddUniqueName(list, guiPropertyName(r.id));
    }
    bool GetPropertyType(const GUIString& name, int32_t& code) const override
    {
        if (Base::GetPropertyType(name, code))
            return true;
        const auto* row =
            findPropertyRow(Self::propertyRows(), GUIWindowFactory::Instance().getPropertyEnum(name));
        if (row)
            code = row->type;
        return row != nullptr;
    }
};

} // namespace ZELK
