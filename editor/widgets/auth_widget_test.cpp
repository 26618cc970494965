#include "widgets/auth_widget.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(AuthWidget, SwitchesBetweenLoginAndUserButtons)
{
    AuthWidget widget;
    widget.show();
    QSignalSpy login(&widget, &AuthWidget::GotoLogIn);
    EXPECT_TRUE(widget.loginButton()->isVisible());
    EXPECT_FALSE(widget.userButton()->isVisible());
    QTest::mouseClick(widget.loginButton(), Qt::LeftButton);
    EXPECT_EQ(login.count(), 1);

    widget.SetLogged(false);
    widget.SetLogged(true);
    EXPECT_EQ(widget.userName(), "Guest");
    EXPECT_TRUE(widget.userButton()->isVisible());
    EXPECT_TRUE(widget.nameLabel()->text().endsWith("Guest"));

    QSignalSpy center(&widget, &AuthWidget::GotoPersonalCenter);
    QSignalSpy logout(&widget, &AuthWidget::LogOut);
    const QList<QAction*> actions = widget.userButton()->menu()->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->objectName(), "titleBar_loginQMenu");
    actions[0]->trigger();
    actions[1]->trigger();
    EXPECT_EQ(center.count(), 1);
    EXPECT_EQ(logout.count(), 1);
}

TEST(AuthWidget, NamesAreWholePlainTextAndCaseChangesAreIgnored)
{
    AuthWidget widget;
    widget.setUserName("Builder");
    const QString shown = widget.nameLabel()->text();
    widget.setUserName("BUILDER");
    EXPECT_EQ(widget.userName(), "Builder");
    EXPECT_EQ(widget.nameLabel()->text(), shown);

    const int narrow = widget.userButton()->minimumWidth();
    widget.setUserName("<b>A very long nick name from the server</b>");
    EXPECT_GT(widget.userButton()->minimumWidth(), narrow) << "long names widen the button";
    EXPECT_TRUE(widget.nameLabel()->text().contains("&lt;b&gt;")) << "markup in a name shows as text";

    QSignalSpy size(&widget, &AuthWidget::SizeChanged);
    widget.resize(220, 30);
    widget.show();
    ASSERT_GE(size.count(), 1);
    EXPECT_EQ(size.last().at(0).toInt(), widget.width());
}

} // namespace
