#pragma once

// The one way the game host's handlers show a modal alert (AlertDialog's kinds and buttons, no
// parent, no default button), returning the button pressed. Tests replace it, so a headless run
// never blocks on a dialog.

#include <QString>

#include <functional>

extern std::function<int(int kind, const QString& title, const QString& text, int buttons)> g_modal_alert;
