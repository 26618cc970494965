#include "widgets/dialogs/frameless_dialog.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

QAction* MenuAction(FramelessDialog& dialog, const QString& text)
{
    for (QAction* action : dialog.systemMenu()->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

TEST(FramelessDialog, SizesItselfAroundTitleBarAndLayout)
{
    FramelessDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel("content");
    label->setMinimumSize(300, 120);
    layout->addWidget(label);
    const QSize minimum = dialog.minimumSizeHint();
    EXPECT_GE(minimum.width(), 300);
    EXPECT_GE(minimum.height(), 120 + 32);
    EXPECT_EQ(dialog.sizeHint().expandedTo(minimum), dialog.sizeHint()) << "never below the minimum hint";
    const QMargins margins = dialog.contentsMargins();
    EXPECT_GT(margins.top(), margins.left()) << "the title bar sits above the content";
    EXPECT_EQ(margins.left(), margins.right());
}

TEST(FramelessDialog, SystemMenuFollowsTheFlags)
{
    FramelessDialog plain;
    EXPECT_TRUE(MenuAction(plain, "Close")->isVisible());
    EXPECT_FALSE(MenuAction(plain, "Ma&ximize")->isVisible());
    EXPECT_TRUE(MenuAction(plain, "&Move")->isVisible());
    FramelessDialog sized(nullptr, Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    sized.setParent(nullptr, sized.windowFlags()); // a parent change refreshes the menu
    EXPECT_TRUE(MenuAction(sized, "Ma&ximize")->isVisible());
    EXPECT_TRUE(MenuAction(sized, "Mi&nimize")->isVisible());

    QMenu* menu = plain.systemMenu();
    QTest::ignoreMessage(QtWarningMsg, "FramelessDialog::setSystemMenu: system menu is already set");
    plain.setSystemMenu(menu);
    EXPECT_EQ(plain.systemMenu(), menu);
}

TEST(FramelessDialog, DraggingTheLeftEdgeStopsAtTheMinimumSize)
{
    FramelessDialog dialog;
    dialog.setMinimumSize(200, 150);
    dialog.setGeometry(100, 100, 400, 300);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::qWait(250); // the regions follow the size once the resize timer has fired
    const QPoint edge(1, 150);
    QTest::mouseMove(&dialog, edge);
    EXPECT_EQ(dialog.cursor().shape(), Qt::SizeHorCursor);
    const int right = dialog.geometry().right();
    QTest::mousePress(&dialog, Qt::LeftButton, {}, edge);
    QMouseEvent drag(QEvent::MouseMove, QPointF(edge + QPoint(500, 0)),
                     QPointF(dialog.mapToGlobal(edge) + QPoint(500, 0)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&dialog, &drag);
    EXPECT_EQ(dialog.width(), 200);
    EXPECT_EQ(dialog.geometry().right(), right) << "the right edge stays put";
    QTest::mouseRelease(&dialog, Qt::LeftButton, {}, edge);
}

TEST(FramelessDialog, MenuMoveEndsOnTheNextPressAndReleasesTheMouse)
{
    FramelessDialog dialog;
    dialog.setGeometry(100, 100, 400, 300);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    MenuAction(dialog, "&Move")->trigger();
    EXPECT_EQ(QWidget::mouseGrabber(), &dialog);
    QTest::mousePress(&dialog, Qt::LeftButton, {}, QPoint(200, 20));
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

    MenuAction(dialog, "&Size")->trigger();
    EXPECT_EQ(QWidget::mouseGrabber(), &dialog);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_TRUE(dialog.isVisible()) << "Escape ended the size operation, not the dialog";
}

TEST(FramelessDialog, IgnoresOtherButtons)
{
    FramelessDialog dialog;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    press.accept();
    QApplication::sendEvent(&dialog, &press);
    EXPECT_FALSE(press.isAccepted());
}

} // namespace
