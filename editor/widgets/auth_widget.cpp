#include "widgets/auth_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyleOptionButton>
#include <QTextDocument>

AuthWidget::AuthWidget(QWidget* parent) : QWidget(parent)
{
    login = new QPushButton(tr("Log In"), this);
    login->setObjectName("auth_login_button");

    user = new QPushButton(this);
    user->setObjectName("authWidget_username");
    auto* menu = new QMenu(this);
    auto* center = new QAction(tr("Creator Center"), this);
    center->setObjectName("titleBar_loginQMenu");
    connect(center, &QAction::triggered, this, &AuthWidget::GotoPersonalCenter);
    auto* logout = new QAction(tr("Log Out"), this);
    connect(logout, &QAction::triggered, this, &AuthWidget::LogOut);
    menu->addAction(center);
    menu->addAction(logout);
    user->setMenu(menu);
    user->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    label = new QLabel;
    label->setAttribute(Qt::WA_TransparentForMouseEvents);

    QStyleOptionButton option;
    option.initFrom(user);
    const int pushMargin = style()->pixelMetric(QStyle::PM_ButtonMargin, &option, user);
    buttonMargin = style()->pixelMetric(QStyle::PM_ButtonMargin) +
                   style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, user);
    auto* inner = new QHBoxLayout(user);
    inner->addWidget(label);
    inner->setContentsMargins(12, 0, pushMargin + buttonMargin, 0);

    auto* row = new QHBoxLayout(this);
    row->addSpacing(8);
    row->addWidget(login);
    row->addWidget(user);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    user->hide();

    connect(login, &QPushButton::clicked, this, &AuthWidget::GotoLogIn);
}

AuthWidget::~AuthWidget() = default;

void AuthWidget::SetLogged(bool isLogin)
{
    user->setVisible(isLogin);
    login->setVisible(!isLogin);
    if (!isLogin)
        setUserName("Guest");
}

void AuthWidget::setUserName(const QString& newName)
{
    if (newName.compare(name, Qt::CaseInsensitive) == 0)
        return;
    name = newName;
    const QString greeting = QString("<font color=#05B579>%1</font>").arg(tr("Hi!"));
    QTextDocument document;
    document.setHtml(greeting);
    const int greetingWidth = document.size().toSize().width();
    const int nameWidth = user->fontMetrics().horizontalAdvance(name);
    user->setMinimumWidth(nameWidth + greetingWidth + 2 * buttonMargin);
    label->setText(greeting + name.toHtmlEscaped());
}

void AuthWidget::resizeEvent(QResizeEvent* event)
{
    emit SizeChanged(width(), height());
    QWidget::resizeEvent(event);
}
