#pragma once

// The key sequences of the editor's tool-bar commands, kept once: the command hub binds them as
// shortcuts and writes them into the tool tips.

#include <QString>

#include <array>

namespace component_manager_keys {

struct Shortcut
{
    const char* textKey;    // the action's text key, translated in the hub's context
    const char* toolTipKey; // the word its tool tip starts with
    const char* keys;       // the key sequence
    bool bound;             // installed as the action's shortcut
    bool inToolTip;         // shown in the tool tip
};

inline constexpr std::array<Shortcut, 15> kShortcuts{{
    {"save", "save", "Ctrl+S", false, true},
    {"undo", "undo", "Ctrl+Z", false, true},
    {"redo", "redo", "Ctrl+Y", false, true},
    {"select", "select", "1", true, true},
    {"Translate", "Translate", "2", true, true},
    {"Rotate", "Rotate", "3", true, true},
    {"Scale", "Scale", "4", true, true},
    {"Union", "union", "Ctrl+U", true, true},
    {"Intersect", "intersect", "Ctrl+Shift+I", true, true},
    {"Subtract", "reverse", "Ctrl+Shift+S", true, true},
    {"Separate", "split", "Ctrl+Shift+U", true, true},
    {"Group", "group", "Ctrl+G", true, true},
    {"Ungroup", "unGroup", "Ctrl+Shift+G", true, true},
    {"setting", "setting", "Ctrl+2", true, true},
    {"Run", "Run", "F5", true, false},
}};

// The entry of an action's text key, or null.
const Shortcut* Find(const QString& textKey);

// The translated tool-tip word directly followed by the key sequence in parentheses.
QString ToolTip(const Shortcut& shortcut);

} // namespace component_manager_keys
