#include "widgets/components/collapsible_splitter.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Dragging a handle by hand, as the user does.
struct Splitter : CollapsibleSplitter
{
    using CollapsibleSplitter::CollapsibleSplitter;
    using QSplitter::moveSplitter;
};

class CollapsibleSplitterTest : public ::testing::Test
{
protected:
    CollapsibleSplitterTest()
    {
        window.resize(820, 300);
        splitter->setGeometry(0, 0, 800 + splitter->handleWidth(), 300);
        splitter->addWidget(tree);
        splitter->addWidget(view);
        splitter->addWidget(view); // already there
        window.show();
        splitter->setSizes({200, 600});
    }

    CollapseButton* button() const
    {
        const auto buttons = window.findChildren<CollapseButton*>();
        return buttons.size() == 1 ? buttons.front() : nullptr;
    }

    QWidget window;
    Splitter* splitter = new Splitter(0, Qt::Horizontal, &window);
    QLabel* tree = new QLabel("tree");
    QLabel* view = new QLabel("view");
};

TEST_F(CollapsibleSplitterTest, ButtonCollapsesAndRestoresThePane)
{
    ASSERT_NE(button(), nullptr) << "only the second pane gets a button";
    EXPECT_EQ(splitter->sizes(), QList<int>({200, 600}));

    QTest::mouseClick(button(), Qt::LeftButton);
    EXPECT_TRUE(button()->isCollapsed());
    EXPECT_EQ(splitter->sizes().at(0), 0);
    EXPECT_EQ(splitter->restoreSize(0), 200);

    QTest::mouseClick(button(), Qt::LeftButton);
    EXPECT_FALSE(button()->isCollapsed());
    EXPECT_EQ(splitter->sizes(), QList<int>({200, 600}));
    EXPECT_EQ(button()->pos(), splitter->pos() + QPoint(200 + splitter->handleWidth(), (300 - 24) / 2 + 2))
        << "just right of the handle, centred on the first pane";
}

TEST_F(CollapsibleSplitterTest, DraggingKeepsTheButtonInStep)
{
    splitter->moveSplitter(0, 1);
    EXPECT_EQ(splitter->sizes().at(0), 0);
    EXPECT_TRUE(button()->isCollapsed());

    splitter->moveSplitter(300, 1);
    EXPECT_FALSE(button()->isCollapsed());
    splitter->moveSplitter(250, 1);
    EXPECT_EQ(splitter->restoreSize(0), 250) << "a drag of an open pane is remembered";

    splitter->setButtonsVisible(false);
    EXPECT_FALSE(button()->isVisible());
    auto* third = new QLabel("third");
    splitter->addWidget(third);
    const auto buttons = window.findChildren<CollapseButton*>();
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_TRUE(buttons.at(0)->isHidden() && buttons.at(1)->isHidden()) << "new buttons start hidden";
}

} // namespace
