#include "UI/GUIWindowFactory.h"

#include <cstring>

#include "UI/GUIWidgets.h"
#include "UI/GUIWindow.h"
#include "UI/GUIWindowProperty.h"

namespace ZELK {

GUIWindowFactory& GUIWindowFactory::Instance()
{
    static GUIWindowFactory* factory = new GUIWindowFactory(); // lives to process end
    return *factory;
}

GUIWindowFactory::GUIWindowFactory()
{
    for (size_t i = 0; i < kWindowKindCount; ++i) {
        const WindowKind& kind = kWindowKinds[i];
        registerWindowType(kind.type, kind.creator);
        registerTypeId(kind.id, kind.type);
    }
    for (const auto& p : GUIWindowPropertyEnum::kPropertyNames)
        registerProperty(p.name, p.id);
}

void GUIWindowFactory::registerWindowType(const char* type, Creator creator)
{
    if (creators_.count(type))
        throw duplicate_gui_window_creator(std::string("duplicate creators are registered for ") + type);
    creators_.emplace(type, std::move(creator));
}

void GUIWindowFactory::registerTypeId(uint32_t id, const char* type)
{
    if (typeIds_.count(id))
        throw duplicate_gui_window_creator("duplicate creators are registered for " + std::to_string(id));
    typeIds_.emplace(id, type);
}

void GUIWindowFactory::registerProperty(const char* name, int32_t id)
{
    if (properties_.count(name))
        throw duplicate_gui_window_creator(std::string("duplicate property are registered for ") + name);
    properties_.emplace(name, id);
}

GUIWindow* GUIWindowFactory::create(const char* type, const GUIString& name) const
{
    auto it = creators_.find(type);
    if (it == creators_.end())
        throw std::out_of_range("invalid map<K, T> key");
    return it->second(it->first, name);
}

const char* GUIWindowFactory::findType(const char* type) const
{
    auto it = creators_.find(type);
    return it == creators_.end() ? nullptr : it->first;
}

const char* GUIWindowFactory::typeOfId(uint32_t id) const
{
    auto it = typeIds_.find(id);
    return it == typeIds_.end() ? nullptr : it->second;
}

int32_t GUIWindowFactory::getPropertyEnum(const GUIString& name) const
{
    auto it = properties_.find(name);
    return it == properties_.end() ? -1 : it->second;
}

} // namespace ZELK
