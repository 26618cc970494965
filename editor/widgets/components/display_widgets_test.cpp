#include "widgets/components/display_widgets.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(ElidedLabel, ReportsElisionOnceAndTextEveryTime)
{
    QWidget page; // as a child, the label keeps the size it is given
    ElidedLabel label("first line words that wrap onto a second line and then onto a third line of text",
                      &page);
    QSignalSpy elided(&label, &ElidedLabel::elisionChanged);
    QSignalSpy text(&label, &ElidedLabel::textChanged);
    label.setGeometry(0, 0, 120, 2 * label.fontMetrics().lineSpacing());
    page.resize(2100, 300);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    label.repaint();
    label.repaint();
    ASSERT_EQ(elided.count(), 1);
    EXPECT_TRUE(label.isElided());
    label.setGeometry(0, 0, 2000, 200);
    label.repaint();
    EXPECT_FALSE(label.isElided());
    EXPECT_EQ(elided.count(), 2);
    label.setText(label.text());
    EXPECT_EQ(text.count(), 1) << "the same text is reported again";
}

TEST(Overlay, FollowsItsParentAndTints)
{
    QWidget target;
    auto* overlay = new Overlay(&target);
    target.installEventFilter(overlay);
    target.resize(120, 80);
    target.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&target));
    EXPECT_EQ(overlay->size(), target.size());
    overlay->setState(-1);
    const QImage image = overlay->grab().toImage();
    const QColor centre = image.pixelColor(60, 40);
    EXPECT_GT(centre.red(), centre.green()) << "a refused drag tints red";
}

TEST(MenuItemAndComboBox, PaintWithoutAnOwner)
{
    QMenu menu;
    MenuItem item(QIcon(":/message/sign-ask"), "Help", &menu);
    item.setIconSize(QSize(32, 32));
    EXPECT_EQ(item.iconSize(), QSize(32, 32));
    EXPECT_GT(item.minimumSizeHint().width(), 32);
    item.resize(item.minimumSizeHint());
    EXPECT_FALSE(item.grab().isNull());

    ComboBox box;
    box.addItem(QIcon(":/action/menu/menu-checked"), "checked");
    box.setCurrentIndex(-1);
    EXPECT_FALSE(box.grab().isNull());
    box.setCurrentIndex(0);
    EXPECT_FALSE(box.grab().isNull());
}

} // namespace
