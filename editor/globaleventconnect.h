#pragma once

// The editor's reactions to events of the whole application rather than of one window: quitting
// with unsaved changes, the session's end, the kernel reporting the account online elsewhere, and
// two kernel requests the kernel asks for itself. Made once, early in start-up; every connection is
// made by the constructor.

#include <QObject>
#include <QString>

#include <functional>

class GlobalEventConnect : public QObject
{
    Q_OBJECT

public:
    static GlobalEventConnect& GetInst();

    // Shows an alert of the kind (AlertDialog's kinds) and returns the button pressed; replaced by
    // tests.
    static std::function<int(int kind, const QString& title, const QString& text, int buttons)> s_alert;

private:
    GlobalEventConnect();
};
