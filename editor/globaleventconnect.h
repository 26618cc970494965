#pragma once

// The editor's reactions to events of the whole application rather than one window: the account
// used on another device, logging in and out, the web service closing, web answers of the account
// and online-status services, the release panel, quitting, and two kernel requests the kernel asks
// for itself. Made once, early in the start, before the login.

#include <QObject>
#include <QString>

#include <functional>

class GlobalEventConnect : public QObject
{
    Q_OBJECT

public:
    static GlobalEventConnect& GetInst();

    // Its alerts: kind (AlertDialog::Kind), title, text and buttons (a mask of AlertDialog's); the
    // button pressed (replaced by tests).
    static std::function<int(int kind, const QString& title, const QString& text, int buttons)> s_alert;
    // Runs a program and waits for its end (replaced by tests).
    static std::function<void(const QString& program, const QStringList& args)> s_run;

private:
    GlobalEventConnect();

    void OnKickedByOther();
    void OnServerClosed();
    void OnRequestResult(const QString& url, int statusCode, const QString& response);
    void OnLoginBusiness();
    void OnQuit();
    void OnForcedToLogout();

    bool online_tip_shown_ = false;
    bool bulletin_started_ = false;
};
