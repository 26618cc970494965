#include "login_mix_dialog.h"

#include "app/usage_report.h"
#include "login/global_value.h"
#include "signal_hub.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

LoginMixDialog::LoginMixDialog(bool, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Log in"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("No account service is available. You can go on without signing in;\n"
                                    "publishing and the asset store need an account."),
                                 this));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("Continue without signing in"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("Quit"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool LogInWithDialog()
{
    LoginMixDialog login(false);
    // The least dialog lets the user go on without an account: that is no login to announce.
    if (login.exec() != QDialog::Accepted || !IsLoggedIn())
        return false;
    const QString name = GetLoginNickName();
    emit Signal::GetInst()->loggingStatus(true, name);
    ConfigureMonitorLibrary(name);
    return true;
}
