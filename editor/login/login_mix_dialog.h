#pragma once

// The login gate at start. No account service is reachable from this build, so the least it
// offers is to go on without signing in, or to quit.

#include <QDialog>

class LoginMixDialog : public QDialog
{
    Q_OBJECT

public:
    LoginMixDialog(bool autoLoginAllowed, QWidget* parent = nullptr);
};

// Runs the login dialog for a user who asked to log in (not the start's gate); once it is accepted,
// the hub announces the signed-in nick name and the monitoring library learns it. False when the
// dialog was left or nobody signed in.
bool LogInWithDialog();
