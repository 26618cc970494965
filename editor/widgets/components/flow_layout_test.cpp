#include "widgets/components/flow_layout.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A button with a fixed size hint, so the arithmetic of the lines is exact.
class Box : public QWidget
{
public:
    explicit Box(QSize size) : hint(size) {}
    QSize sizeHint() const override { return hint; }
    QSize minimumSizeHint() const override { return hint; }

private:
    QSize hint;
};

TEST(FlowLayout, WrapsItemsOntoLines)
{
    QWidget panel;
    auto* flow = new FlowLayout(&panel, 0, 0, 4);
    for (int i = 0; i < 3; ++i)
        flow->addWidget(new Box(QSize(50, 20)));
    flow->setGeometry(QRect(0, 0, 100, 100));
    // The second item ends exactly on the right edge and stays; the third wraps.
    EXPECT_EQ(flow->itemAt(1)->geometry(), QRect(50, 0, 50, 20));
    EXPECT_EQ(flow->itemAt(2)->geometry(), QRect(0, 24, 50, 20));
    EXPECT_EQ(flow->heightForWidth(100), 44);
    EXPECT_EQ(flow->minimumSize(), QSize(50, 20 + 2 * 3 * 4));

    flow->insertWidget(0, new Box(QSize(300, 10))); // a line's first item never wraps
    flow->setGeometry(QRect(0, 0, 100, 100));
    EXPECT_EQ(flow->itemAt(0)->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(flow->itemAt(1)->geometry().topLeft(), QPoint(0, 14));
}

TEST(FlowLayout, RefusesNullAndParentWidgets)
{
    QWidget panel;
    auto* flow = new FlowLayout(&panel, 2, 3, 4);
    flow->insertWidget(-1, new QPushButton("a"));
    auto* last = new QPushButton("b");
    flow->insertWidget(-1, last);
    EXPECT_EQ(flow->itemAt(1)->widget(), last);
    EXPECT_EQ(flow->itemAt(1)->alignment(), Qt::AlignCenter);
    QTest::ignoreMessage(QtWarningMsg, "FlowLayout: Cannot add a null widget to QLayout/");
    flow->insertWidget(0, nullptr);
    QTest::ignoreMessage(QtWarningMsg,
                         "FlowLayout: Cannot add parent widget QWidget/ to its child layout QLayout/");
    flow->insertWidget(0, &panel);
    EXPECT_EQ(flow->count(), 2);
    EXPECT_EQ(flow->itemAt(2), nullptr);
    EXPECT_EQ(flow->takeAt(-1), nullptr);

    // The items must be shown to have a size; the layout itself stays without parent.
    QWidget holder;
    auto* first = new QPushButton("c", &holder);
    auto* second = new QPushButton("d", &holder);
    holder.show();
    FlowLayout orphan(0, -1, -1);
    EXPECT_EQ(orphan.horizontalSpacing(), -1);
    orphan.addWidget(first);
    const int spaceY =
        first->style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, Qt::Vertical);
    EXPECT_EQ(orphan.heightForWidth(0), first->sizeHint().height()) << "one item: no spacing below";
    orphan.addWidget(second);
    EXPECT_EQ(orphan.heightForWidth(0), first->sizeHint().height() + spaceY + second->sizeHint().height());
}

} // namespace
