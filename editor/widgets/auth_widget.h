#pragma once

// The login state in a corner of the tab row and the project guide: a "Log In" button while nobody
// is logged in, else a button greeting the user by nick name that opens the account menu. It only
// asks its owner to act and shows what the owner reports back.

#include <QWidget>

class QLabel;
class QPushButton;

class AuthWidget : public QWidget
{
    Q_OBJECT

public:
    explicit AuthWidget(QWidget* parent = nullptr);
    ~AuthWidget() override;

    // The name comes from the account service: it is shown as plain text, whole.
    void setUserName(const QString& name);
    QString userName() const { return name; }

    QPushButton* loginButton() const { return login; }
    QPushButton* userButton() const { return user; }
    QLabel* nameLabel() const { return label; }

public slots:
    void SetLogged(bool isLogin);

signals:
    void GotoPersonalCenter();
    void GotoLogIn();
    void LogOut();
    void SwitchAccount();
    void SizeChanged(int w, int h);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* label;
    QPushButton* login;
    QPushButton* user;
    int buttonMargin = 0;
    QString name;
};
