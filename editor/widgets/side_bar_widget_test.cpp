#include "widgets/side_bar_widget.h"

#include <QAction>
#include <QLabel>
#include <QMovie>
#include <QSignalSpy>
#include <QStyleOptionToolBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

TEST(SideBarWidget, StartsLoadingAndSwitchesPages)
{
    SideBarWidget bar;
    EXPECT_EQ(bar.loadingState(), SideBarWidget::Loading);
    EXPECT_TRUE(bar.findChild<QMovie*>()->isValid()) << "the loading animation is compiled in";

    QSignalSpy current(&bar, &SideBarWidget::CurrentPageChanged);
    QSignalSpy added(&bar, &SideBarWidget::PageAdded);
    EXPECT_EQ(bar.addPage(new QLabel("templates"), "Templates"), 0);
    // The first page becomes current before its action exists.
    ASSERT_EQ(current.count(), 1);
    EXPECT_EQ(added.count(), 1);
    EXPECT_FALSE(bar.pageAction(0)->isChecked());
    EXPECT_EQ(bar.addPage(new QLabel("games"), QIcon(), "My Games"), 1);
    EXPECT_EQ(bar.pageAction(1)->toolTip(), "My Games");
    EXPECT_EQ(bar.pageAction(5), nullptr);

    bar.setLoadingState(SideBarWidget::Pages);
    bar.resize(400, 300);
    bar.show();
    current.clear();
    bar.setCurrentPage(1);
    EXPECT_EQ(current.count(), 2) << "once from the call, once from the page holder";
    EXPECT_TRUE(bar.pageAction(1)->isChecked());
    current.clear();
    auto* toolBar = bar.findChild<QToolBar*>("sidebar");
    QTest::mouseClick(toolBar->widgetForAction(bar.pageAction(1)), Qt::LeftButton);
    EXPECT_EQ(current.count(), 0) << "the current page selected again";
    QTest::mouseClick(toolBar->widgetForAction(bar.pageAction(0)), Qt::LeftButton);
    EXPECT_EQ(bar.currentPage(), 0);
    QStyleOptionToolBar option;
    option.initFrom(toolBar);
    const int frame = toolBar->style()->pixelMetric(QStyle::PM_ToolBarFrameWidth, &option, toolBar);
    EXPECT_EQ(toolBar->widgetForAction(bar.pageAction(0))->width(), 72 - frame)
        << "buttons fill the bar less its frame";

    QSignalSpy removed(&bar, &SideBarWidget::PageRemoved);
    bar.insertPage(0, new QLabel("first"), "First");
    EXPECT_EQ(bar.pageAction(0)->text(), "First");
    bar.removePage(0);
    bar.removePage(7);
    EXPECT_EQ(removed.count(), 2);
}

TEST(SideBarWidget, ALeftPressOnTheNoticeAsksForAReload)
{
    SideBarWidget bar;
    bar.setLoadingState(SideBarWidget::LoadFailed);
    bar.show();
    QSignalSpy reload(&bar, &SideBarWidget::ReloadRequest);
    QTest::mousePress(bar.failureNotice(), Qt::RightButton);
    EXPECT_EQ(reload.count(), 0);
    QTest::mousePress(bar.failureNotice(), Qt::LeftButton);
    EXPECT_EQ(reload.count(), 1);
    EXPECT_TRUE(static_cast<QLabel*>(bar.failureNotice())->text().contains("reload"));

    auto* corner = new QLabel("header");
    bar.setCornerWidget(corner);
    bar.setBottomWidget(new QLabel("news"));
    bar.setBottomBarWidget(new QLabel("actions"), Qt::AlignRight);
    QWidget* line = bar.addLineButton(2, "sidebar_widget_lineButton");
    EXPECT_EQ(line->height(), 2);
    EXPECT_EQ(bar.cornerWidget(), corner);
}

} // namespace
