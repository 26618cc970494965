#include "UI/GUIWindowManager.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "Log/Log.h"
#include "UI/GUIPropertyText.h"
#include "UI/GUIRenderManager.h"
#include "UI/GUISystem.h"
#include "UI/GUIWindow.h"
#include "UI/GUIWindowFactory.h"

namespace ZELK {

namespace {

// Property defaults: a property equal to its default is not written to layout files.
struct DefaultGroup
{
    const char* value;
    std::initializer_list<const char*> names;
};

const DefaultGroup kDefaults[] = {
    {"Layout", {"Type"}},
    {"CullBack", {"Material"}},
    {"{{0,0},{0,0},{0,0},{0,0}}", {"Area"}},
    {"Top", {"VerticalAlignment", "TextVertAlignment"}},
    {"Left", {"HorizontalAlignment", "TextHorzAlignment"}},
    {"HT16", {"Font", "MinFont"}},
    {"50", {"Level"}},
    {"None", {"StretchType", "MirroredWrappingType"}},
    {"0 0 0 0", {"StretchOffset", "BackgroundColor"}},
    {"0 0 0 1", {"TextShadowColor", "TextBorderColor"}},
    {"1 1", {"EffectScale"}},
    {"0 0 0", {"EffectOffset"}},
    {"0 0", {"TextRenderOffset"}},
    {"10", {"MaxTextLength"}},
    {"30", {"ListItemHeight"}},
    {"-1", {"AnimateID"}},
    {"",
     {"MaskTexture",
      "Text",
      "EffectFileName",
      "OutputLuaEvent",
      "ImageName",
      "HexgonTopImage",
      "HexgonSideImage",
      "HexgonOverlayerImage",
      "NormalImage",
      "PushedImage",
      "EditBackImage",
      "ProgressBackImage",
      "ProgressImage",
      "ProgressHeaderImage",
      "ListItemNormalImage",
      "ListItemSelectImage",
      "LayoutBackImage",
      "BubbleItemBackImage",
      "InputBoxBackImage",
      "ActorName",
      "SkillName"}},
    {"false", {"AutoShrinkFont",  "AutoSize",        "AlwaysOnTop",         "MiddleLayoutChild",
               "ClipChild",       "MultiClick",      "EnableTextColorRect", "OutputLuaVariable",
               "EnableLongTouch", "TextWordWrap",    "TextBreakWord",       "TextSelfAdaptHigh",
               "TextShadow",      "TextBorder",      "AllShowOneLine",      "PushBrightnessEnable",
               "Password",        "ProgressVetical", "ListBlinkSelect",     "PageInnerSlid"}},
    {"true",
     {"Enabled", "Touchable", "Visible", "AllowScroll", "PageTurning", "LoopTurning", "HoriScrollEnable",
      "VertScrollEnable", "Play"}},
    {"0",
     {"MaxWidth", "MinWidth", "MaxHeight", "MinHeight", "Rotate", "RotateY", "RotateX", "WndOpenSound",
      "WndCloseSound", "EffectRotate", "TextLineExtraSpace", "SoundName", "TextOffset", "RadioGroup",
      "BetweenDistance", "ActorRotationX", "ActorRotationY", "ActorRotationZ"}},
    {"1 1 1 1",
     {"DrawColor", "TextColorLeftTop", "TextColorRightTop", "TextColorLeftBottom", "TextColorRightBottom",
      "HexgonTopColor", "HexgonSideColor", "HexgonOverlayerColor", "TextColor", "BtnTextColor"}},
    {"1", {"Alpha", "TextScale", "Progress", "ActorScale"}},
};

const char* member(const rapidjson::Value& v, const char* key)
{
    if (!v.IsObject())
        return "";
    auto it = v.FindMember(key);
    return it != v.MemberEnd() && it->value.IsString() ? it->value.GetString() : "";
}

void importWindow(GUIWindowManager& manager, GUIWindow* window, const rapidjson::Value& d,
                  const GUIString* prefix)
{
    if (!d.IsObject())
        return;
    auto props = d.FindMember("Property");
    if (props != d.MemberEnd() && props->value.IsArray())
        for (const auto& p : props->value.GetArray())
            window->SetProperty(member(p, "Name"), member(p, "Value"));
    auto kids = d.FindMember("Window");
    if (kids == d.MemberEnd() || !kids->value.IsArray())
        return;
    for (const auto& k : kids->value.GetArray()) {
        GUIString name = member(k, "Name");
        if (prefix)
            name = *prefix + "_" + name;
        GUIWindow* child = manager.CreateGUIWindow(member(k, "Type"), name);
        if (!child)
            continue;
        window->AddChildWindow(child);
        importWindow(manager, child, k, prefix);
    }
}

void exportWindow(const GUIWindowManager& manager, const GUIWindow* w, rapidjson::Value& obj,
                  rapidjson::Document::AllocatorType& alloc)
{
    using rapidjson::Value;
    obj.SetObject();
    obj.AddMember("Type", Value(w->GetType(), alloc), alloc);
    obj.AddMember("Name", Value(w->GetName().c_str(), alloc), alloc);
    Value props(rapidjson::kArrayType);
    std::vector<GUIString> names;
    w->GetPropertyList(names);
    const auto& defaults = manager.propertyDefaults();
    for (const GUIString& n : names) {
        if (n == "WindowType" || n == "WindowName")
            continue;
        GUIString v;
        if (!w->GetProperty(n, v))
            continue;
        auto def = defaults.find(n);
        if (def != defaults.end() && def->second == v)
            continue;
        Value p(rapidjson::kObjectType);
        p.AddMember("Name", Value(n.c_str(), alloc), alloc);
        p.AddMember("Value", Value(v.c_str(), alloc), alloc);
        props.PushBack(p, alloc);
    }
    obj.AddMember("Property", props, alloc);
    if (w->GetChildCount()) {
        Value kids(rapidjson::kArrayType);
        for (const GUIWindow* c : w->children()) {
            Value k;
            exportWindow(manager, c, k, alloc);
            kids.PushBack(k, alloc);
        }
        obj.AddMember("Window", kids, alloc);
    }
}

bool readFile(const std::string& file, std::string& text)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

} // namespace

GUIWindowManager::GUIWindowManager()
{
    for (const auto& g : kDefaults)
        for (const char* n : g.names)
            defaults_[n] = g.value;
}

GUIWindowManager::~GUIWindowManager()
{
    DestroyAllGUIWindows();
    CleanDeadPool();
}

GUIWindow* GUIWindowManager::CreateGUIWindow(const char* type, const GUIString& name)
{
    GUIWindowFactory& factory = GUIWindowFactory::Instance();
    GUIWindow* w = nullptr;
    if (const char* registered = factory.findType(type)) {
        try {
            w = factory.create(registered, name);
        } catch (const std::exception&) {
            w = nullptr;
        }
    }
    if (!w)
        w = factory.create("DefaultWindow", name);
    if (!w->hasHandle()) {
        // The handle table is full: the creation fails rather than the process.
        delete w;
        return nullptr;
    }
    live_.insert(w);
    return w;
}

GUIWindow* GUIWindowManager::CreateGUIWindowByTypeId(uint32_t id, const GUIString& name)
{
    const char* type = GUIWindowFactory::Instance().typeOfId(id);
    return CreateGUIWindow(type ? type : "DefaultWindow", name);
}

void GUIWindowManager::DestroyGUIWindow(GUIWindow* window)
{
    if (!window || !live_.count(window))
        return;
    window->OnDestroy();
    if (GUISystem* system = GUISystem::Instance())
        system->NotifyWindowDestroy(window);
    live_.erase(window);
    deadPool_.push_back(window);
}

void GUIWindowManager::DestroyAllGUIWindows()
{
    while (!live_.empty())
        DestroyGUIWindow(*live_.begin());
}

void GUIWindowManager::CleanDeadPool()
{
    auto pool = std::move(deadPool_);
    deadPool_.clear();
    for (auto it = pool.rbegin(); it != pool.rend(); ++it)
        delete *it;
}

GUIWindow* GUIWindowManager::CloneWindow(const GUIString& prefix, const GUIWindow* source)
{
    GUIWindow* w = CreateGUIWindow(source->GetType(), prefix + source->GetName());
    if (w)
        w->Clone(prefix, source);
    return w;
}

GUIWindow* GUIWindowManager::LoadWindowFromFile(const std::string& file)
{
    if (file.size() >= 5 && file.compare(file.size() - 5, 5, ".json") == 0)
        return LoadWindowFromJSON(file);
    return nullptr;
}

GUIWindow* GUIWindowManager::LoadWindowFromJSON(const std::string& file)
{
    std::string text;
    if (!readFile(file, text)) {
        ZELK_LOG_ERROR("GUIWindowManager::LoadWindowFromJSON: %s not exist!", file.c_str());
        return nullptr;
    }
    return LoadWindowFromText(text, file, nullptr);
}

GUIWindow* GUIWindowManager::CreateWindowFromTemplate(const GUIString& prefix, const std::string& file)
{
    std::string text;
    if (!readFile(file, text)) {
        ZELK_LOG_ERROR("dialog file not found [%s].", file.c_str());
        return nullptr;
    }
    return LoadWindowFromText(text, file, &prefix);
}

GUIWindow* GUIWindowManager::LoadWindowFromText(const std::string& text, const std::string& source,
                                                const GUIString* prefix)
{
    size_t start = 0;
    if (text.size() > 2 && text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        start = 3;
    rapidjson::Document doc;
    doc.Parse(text.c_str() + start, text.size() - start);
    if (doc.HasParseError() || !doc.IsObject() || doc.MemberCount() == 0 ||
        !doc.MemberBegin()->value.IsObject() || doc.MemberBegin()->value.MemberCount() == 0) {
        ZELK_LOG_ERROR("[%s] parse error", source.c_str());
        return nullptr;
    }
    const rapidjson::Value& d = doc.MemberBegin()->value.MemberBegin()->value;
    GUIString name = member(d, "Name");
    if (prefix)
        name = *prefix + "_" + name;
    GUIWindow* root = CreateGUIWindow(member(d, "Type"), name);
    if (!root)
        return nullptr;
    root->SetThisWindowDialog();
    importWindow(*this, root, d, prefix);
    return root;
}

std::string GUIWindowManager::ExportJSON(const GUIWindow* root) const
{
    rapidjson::Document doc(rapidjson::kObjectType);
    auto& alloc = doc.GetAllocator();
    rapidjson::Value window;
    exportWindow(*this, root, window, alloc);
    rapidjson::Value dialog(rapidjson::kObjectType);
    dialog.AddMember("Window", window, alloc);
    doc.AddMember("Dialog", dialog, alloc);
    rapidjson::StringBuffer out;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(out);
    writer.SetIndent(' ', 4);
    doc.Accept(writer);
    return std::string(out.GetString(), out.GetSize());
}

bool GUIWindowManager::WriteJSON(const GUIWindow* root, const std::string& file) const
{
    const std::string text = ExportJSON(root);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(text.data(), std::streamsize(text.size())) || !out.flush()) {
        ZELK_LOG_ERROR("GUIWindowManager::WriteJSON: cannot write %s", file.c_str());
        return false;
    }
    return true;
}

bool GUIWindowManager::WriteJSONConfined(const GUIWindow* root, const std::string& writeRoot,
                                         const std::string& relative) const
{
    std::string rel = relative;
    for (char& c : rel)
        if (c == '\\')
            c = '/';
    bool parentStep = false;
    size_t pos = 0;
    while (pos <= rel.size()) {
        const size_t next = rel.find('/', pos);
        const std::string part = rel.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
        if (part == "..")
            parentStep = true;
        if (next == std::string::npos)
            break;
        pos = next + 1;
    }
    if (writeRoot.empty() || rel.empty() || rel[0] == '/' || parentStep) {
        ZELK_LOG_ERROR("GUIWindowManager::WriteJSON: %s is outside the project", relative.c_str());
        return false;
    }
    return WriteJSON(root, writeRoot + "/" + rel);
}

} // namespace ZELK
