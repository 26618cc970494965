#include "modal_alert.h"

#include "widgets/dialogs/alert_dialog.h"

std::function<int(int kind, const QString& title, const QString& text, int buttons)> g_modal_alert =
    [](int kind, const QString& title, const QString& text, int buttons) {
        return AlertDialog::Show(kind, nullptr, title, text, buttons, {}, 0);
    };
