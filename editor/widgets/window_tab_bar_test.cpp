#include "widgets/window_tab_bar.h"

#include "editor_tab_mgr.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

QTabBar* BarOf(WindowTabBar& tabs)
{
    return tabs.findChild<QTabBar*>("windowMain_TabBar");
}

// Presses the close icon of a tab and lets the 30 ms steps and repaints run until the press is
// handled.
void ClickClose(WindowTabBar& tabs, int index)
{
    QTabBar* bar = BarOf(tabs);
    QEvent enter(QEvent::Enter); // the pointer arrives: the bar starts its 30 ms steps
    QApplication::sendEvent(bar, &enter);
    const QRect tab = bar->tabRect(index);
    const int h = tab.height();
    const QPoint close(tab.x() + tab.width() - h + 19 * h / 36, 7 * h / 18 + (h - 7 * h / 18) / 2);
    QTest::mousePress(bar, Qt::LeftButton, {}, close);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, close);
    for (int i = 0; i < 6; ++i) {
        QTest::qWait(35);
        bar->repaint();
    }
    QApplication::processEvents();
}

TEST(WindowTabBar, TabZeroIsPermanentAndInsertsSignalTheirIndex)
{
    WindowTabBar tabs;
    QSignalSpy inserted(&tabs, &WindowTabBar::tabInserted);
    EXPECT_EQ(tabs.count(), 1);
    EXPECT_EQ(tabs.addTab("Actor"), 1);
    EXPECT_EQ(inserted.count(), 0) << "addTab emits nothing";
    EXPECT_EQ(tabs.insertTab(0, "Scene again"), 0);
    EXPECT_EQ(inserted.count(), 0) << "an insert at 0 emits nothing";
    EXPECT_EQ(tabs.insertTab(2, "Effect"), 2);
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(0).toInt(), 2);
    tabs.removeTab(0);
    tabs.removeTab(-1);
    EXPECT_EQ(tabs.count(), 4);
    tabs.removeTab(1);
    EXPECT_EQ(tabs.count(), 3);

    EXPECT_FALSE(tabs.drawerButton()->isVisibleTo(&tabs));
    tabs.setDrawerMenu(nullptr);
    EXPECT_FALSE(tabs.drawerButton()->isVisibleTo(&tabs));
    QMenu menu;
    tabs.setDrawerMenu(&menu);
    EXPECT_EQ(tabs.drawerMenu(), &menu);
    EXPECT_TRUE(tabs.drawerButton()->isVisibleTo(&tabs));

    QWidget first;
    QWidget second;
    tabs.setCentralWidget(&first);
    tabs.setCentralWidget(&second);
    EXPECT_EQ(tabs.centralWidget(), &second);
}

TEST(WindowTabBar, ClosesTabsInOrderTellingTheTabManagerFirst)
{
    WindowTabBar tabs;
    tabs.resize(1200, 40);
    std::vector<QString> events;
    EditorTabMgr* manager = EditorTabMgr::Instance();
    for (const char* name : {"scene", "a", "b", "c"})
        manager->AddDocument(name, [&events, name] { events.push_back(QString("manager closed ") + name); });
    for (const char* name : {"a", "b", "c"})
        tabs.addTab(name);
    QObject::connect(&tabs, &WindowTabBar::tabCloseRequested,
                     [&](int index) { events.push_back(QString("bar closed %1").arg(index)); });
    tabs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));

    ClickClose(tabs, 2);
    EXPECT_EQ(tabs.count(), 3);
    EXPECT_EQ(tabs.tabText(2), "c");
    ClickClose(tabs, 1);
    EXPECT_EQ(tabs.count(), 2);
    EXPECT_EQ(tabs.tabText(1), "c");
    const std::vector<QString> expected = {"manager closed b", "bar closed 2", "manager closed a",
                                           "bar closed 1"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(manager->DocumentCount(), 2);

    ClickClose(tabs, 0); // tab 0 has no close icon: a press there only selects it
    EXPECT_EQ(tabs.count(), 2);
    manager->CloseTab(1);
    manager->CloseTab(0);
    manager->CloseTab(5); // out of range: nothing
    EXPECT_EQ(manager->DocumentCount(), 0);
}

} // namespace
