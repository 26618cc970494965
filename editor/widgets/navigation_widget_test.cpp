#include "widgets/navigation_widget.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

TEST(NavigationWidget, FirstPageBecomesCurrentAndButtonsSwitchPages)
{
    NavigationWidget widget;
    QSignalSpy changed(&widget, &NavigationWidget::CurrentIndexChanged);
    auto* first = new NavigationPage;
    auto* second = new NavigationPage;
    EXPECT_EQ(widget.addPage(QIcon(), "Blocks", first), 0);
    EXPECT_EQ(widget.addPage("Items", second), 1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.takeFirst().at(0).toInt(), 0);
    EXPECT_TRUE(widget.buttonAt(0)->isChecked());
    EXPECT_EQ(widget.buttonAt(1)->toolTip(), "Items");
    EXPECT_TRUE(widget.buttonAt(1)->property("isNavigationButton").toBool());
    EXPECT_EQ(widget.buttonAt(1)->width(), 60);
    widget.show();

    QTest::mouseClick(widget.buttonAt(1), Qt::LeftButton);
    EXPECT_EQ(widget.currentPage(), second);
    EXPECT_EQ(widget.currentIndex(), 1);
    // The current page's button clicked again announces the same index again.
    QTest::mouseClick(widget.buttonAt(1), Qt::LeftButton);
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(1).at(0).toInt(), 1);

    widget.setCurrentIndex(7); // no button: nothing
    EXPECT_EQ(changed.count(), 2);
    widget.setCurrentIndex(0);
    EXPECT_EQ(widget.pageAt(0), first);
    EXPECT_TRUE(widget.buttonAt(0)->isChecked());
}

TEST(NavigationWidget, ToolBarShowsTheCurrentPagesToolWidgetsOnly)
{
    NavigationWidget widget;
    auto* bare = new NavigationPage;
    auto* tooled = new NavigationPage;
    auto* tool = new QLabel("tool");
    tooled->setToolWidgets({tool});
    widget.addPage("bare", bare);
    widget.addPage("tooled", tooled);
    widget.show();
    ASSERT_TRUE(widget.toolBar());
    EXPECT_FALSE(widget.toolBar()->isVisible());
    widget.setCurrentIndex(1);
    EXPECT_TRUE(widget.toolBar()->isVisible());
    EXPECT_TRUE(tool->isVisible());
    widget.setCurrentIndex(0);
    widget.setCurrentIndex(1); // shown again without a second action
    EXPECT_EQ(widget.toolBar()->actions().size(), 1);
    // Replacing the tool widgets deletes the old ones; the tool bar forgets them.
    tooled->setToolWidgets({new QLabel("other")});
    widget.setCurrentIndex(1);
    EXPECT_EQ(widget.toolBar()->actions().size(), 1);
}

TEST(NavigationWidget, InsertAndRemoveKeepTheFollowingPagesBound)
{
    NavigationWidget widget;
    auto* a = new NavigationPage;
    auto* b = new NavigationPage;
    auto* c = new NavigationPage;
    widget.addPage("a", a);
    widget.addPage("c", c);
    EXPECT_EQ(widget.insertPage(1, "b", b), 1);
    EXPECT_EQ(widget.pageAt(2), c);
    EXPECT_EQ(widget.removePage(b), 1);
    EXPECT_EQ(widget.pageAt(1), c);
    EXPECT_EQ(widget.removePage(b), 0);
    delete b;
}

TEST(NavigationPage, KeepsItsOverlayCentredAndItsContentInOneLayout)
{
    NavigationPage page;
    auto* content = new QLabel("content");
    page.setContentWidget(content);
    EXPECT_EQ(page.contentWidget(), content);
    auto* other = new QLabel("other", &page);
    page.setContentWidget(other);
    EXPECT_EQ(page.contentWidget(), other);
    auto* overlay = new QLabel("overlay");
    page.setOverlayWidget(nullptr);
    page.setOverlayWidget(overlay);
    EXPECT_EQ(overlay->parentWidget(), &page);
    page.resize(200, 100);
    page.show();
    QTest::qWaitForWindowExposed(&page);
    EXPECT_LE((overlay->geometry().center() - page.rect().center()).manhattanLength(), 1);
}

} // namespace
