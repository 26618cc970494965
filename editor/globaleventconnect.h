#pragma once

// The editor's reactions to events of the whole application rather than of one window: quitting
// with unsaved changes, the session's end, the kernel reporting the account online elsewhere, and
// two kernel requests the kernel asks for itself. Made once, early in start-up; every connection is
// made by the constructor.

#include <QObject>

class GlobalEventConnect : public QObject
{
    Q_OBJECT

public:
    static GlobalEventConnect& GetInst();

private:
    GlobalEventConnect();
};
