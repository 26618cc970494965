#pragma once

// Creates and destroys every GUI window, defers deletion of destroyed windows to the next frame,
// clones windows, and reads and writes layout files (JSON: {"Dialog": {"Window": window}}, each
// window {"Type", "Name", "Property": [{"Name", "Value"}], "Window": [children]}).

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Util/GUIString.h"
#include "Util/Singleton.h"

namespace ZELK {

class GUIWindow;

class GUIWindowManager : public Singleton<GUIWindowManager>
{
public:
    GUIWindowManager();
    ~GUIWindowManager() override;

    // A window of the registered kind, or a plain "DefaultWindow" for an unknown kind; null only
    // when no handle is left for it.
    GUIWindow* CreateGUIWindow(const char* type, const GUIString& name);
    GUIWindow* CreateGUIWindowByTypeId(uint32_t id, const GUIString& name);
    void DestroyGUIWindow(GUIWindow* window);
    void DestroyAllGUIWindows();
    void CleanDeadPool();
    GUIWindow* CloneWindow(const GUIString& prefix, const GUIWindow* source);
    bool isLive(const GUIWindow* w) const { return live_.count(const_cast<GUIWindow*>(w)) != 0; }
    size_t liveCount() const { return live_.size(); }

    GUIWindow* LoadWindowFromFile(const std::string& file);
    GUIWindow* LoadWindowFromJSON(const std::string& file);
    // Child names become prefix + "_" + name at every depth.
    GUIWindow* CreateWindowFromTemplate(const GUIString& prefix, const std::string& file);
    // Reads a layout from text; `source` names it in messages.
    GUIWindow* LoadWindowFromText(const std::string& text, const std::string& source,
                                  const GUIString* prefix);
    // The layout text of a window tree (4-space indentation).
    std::string ExportJSON(const GUIWindow* root) const;
    // Writes the layout file; false (logged) when it cannot be written.
    bool WriteJSON(const GUIWindow* root, const std::string& file) const;
    // WriteJSON for game scripts: only relative paths inside `writeRoot`.
    bool WriteJSONConfined(const GUIWindow* root, const std::string& writeRoot,
                           const std::string& relative) const;

    const std::map<GUIString, GUIString>& propertyDefaults() const { return defaults_; }

private:
    std::map<GUIString, GUIString> defaults_;
    std::set<GUIWindow*> live_;
    std::vector<GUIWindow*> deadPool_;
};

} // namespace ZELK
