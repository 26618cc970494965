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
