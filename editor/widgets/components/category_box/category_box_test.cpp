#include "widgets/components/category_box/category_box.h"
#include "widgets/components/category_box/category_listview.h"
#include "widgets/components/category_box/category_treewidget.h"
#include "widgets/components/search_box.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using Entry = CategoryBoxInterface::Entry;

const int kEntryType = qRegisterMetaType<Entry*>();

TEST(CategoryTreeWidget, AddsOrdinaryScratchpadAndWidgetCategories)
{
    CategoryTreeWidget tree;
    EXPECT_EQ(tree.addCategory("", 0), 0);
    EXPECT_EQ(tree.categoryName(0), "");
    EXPECT_EQ(tree.addCategory("  ", 1000), 1);
    EXPECT_EQ(tree.categoryName(1), "New Category");
    EXPECT_EQ(tree.categoryType(1), 1000);
    const int pad = tree.addCategory("whatever", 1);
    EXPECT_EQ(tree.addCategory("other", 1), pad);
    EXPECT_EQ(tree.categoryName(pad), "Scratchpad");
    EXPECT_EQ(tree.listOf(0)->viewMode(), QListView::IconMode);
    EXPECT_EQ(tree.listOf(1)->viewMode(), QListView::ListMode);
    EXPECT_EQ(tree.listOf(pad)->viewMode(), QListView::ListMode);
    EXPECT_EQ(tree.categoryType(9), -1);
    EXPECT_EQ(tree.indexOfCategory("Scratchpad"), pad);

    auto* panel = new QLabel("brushes");
    tree.setCategoryWidget(1, panel);
    EXPECT_EQ(tree.entry(1, 0), nullptr);
    EXPECT_EQ(tree.entryCount(1), 0);
    Entry refused(0);
    EXPECT_EQ(tree.addEntry(1, &refused), -1) << "widget categories hold no entries";
    EXPECT_EQ(tree.categoryWidget(1), panel);

    tree.removeCategory(0);
    EXPECT_EQ(tree.categoryCount(), 2);
}

TEST(CategoryTreeWidget, SearchHidesCategoriesWithoutMatchesAndSparesHiddenOnes)
{
    CategoryTreeWidget tree;
    tree.resize(300, 400);
    const int blocks = tree.addCategory("Blocks", 0);
    const int items = tree.addCategory("Items", 0);
    const int hidden = tree.addCategory("Hidden", 0);
    tree.addEntry(blocks, new Entry("Grass block", 0));
    tree.addEntry(blocks, new Entry("Dirt", 0));
    tree.addEntry(items, new Entry("Sword", 0));
    tree.addEntry(hidden, new Entry("Stone block", 0));
    tree.setCategoryVisible(hidden, false);
    tree.show();
    QTest::qWaitForWindowExposed(&tree);

    tree.filter("BLOCK");
    EXPECT_EQ(tree.listOf(blocks)->entryCount(false), 1);
    EXPECT_TRUE(tree.isRowHidden(items, QModelIndex()));
    EXPECT_FALSE(tree.isRowHidden(blocks, QModelIndex()));
    EXPECT_EQ(tree.listOf(hidden)->entryCount(false), 1) << "hidden categories keep their filter";
    EXPECT_FALSE(tree.isCategoryVisible(hidden));

    tree.filter("");
    EXPECT_FALSE(tree.isRowHidden(items, QModelIndex()));
    EXPECT_EQ(tree.entryCount(blocks), 2);

    // The search field sits 8 pixels above the first row and spans the viewport.
    QWidget* field = tree.filterWidget();
    EXPECT_EQ(field->geometry().bottom() + 1 + 8, tree.viewport()->geometry().top());
    EXPECT_EQ(field->width(), tree.viewport()->width());
    tree.setFilterVisible(false);
    EXPECT_FALSE(tree.isFilterVisible());
}

TEST(CategoryTreeWidget, HeadersToggleOnALeftPressAndShrinkWhenHidden)
{
    CategoryTreeWidget tree;
    tree.resize(300, 300);
    const int index = tree.addCategory("Blocks", 0);
    tree.addEntry(index, new Entry("Grass", 0));
    tree.show();
    QTest::qWaitForWindowExposed(&tree);
    QTreeWidgetItem* row = tree.topLevelItem(index);
    const QPoint header = tree.visualItemRect(row).center();
    QTest::mousePress(tree.viewport(), Qt::RightButton, {}, header);
    QTest::mouseRelease(tree.viewport(), Qt::RightButton, {}, header);
    EXPECT_TRUE(row->isExpanded());
    QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, header);
    QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, header);
    EXPECT_FALSE(row->isExpanded());

    tree.setCategoryHeaderVisible(index, false);
    EXPECT_FALSE(tree.isCategoryHeaderVisible(index));
    EXPECT_TRUE(row->isExpanded());
    EXPECT_EQ(tree.itemDelegate()->sizeHint(QStyleOptionViewItem(), tree.model()->index(index, 0)),
              QSize(1, 1));
}

TEST(CategoryTreeWidget, TheScratchpadGoesOnTheNextPassAfterItsLastEntry)
{
    CategoryTreeWidget tree;
    const int pad = tree.addCategory("", 1);
    tree.updateSizeHint(pad);
    EXPECT_TRUE(QMetaObject::invokeMethod(&tree, "onLastScratchPadItemDeleted"));
    EXPECT_EQ(tree.categoryCount(), 1);
    QTest::qWait(20);
    EXPECT_EQ(tree.categoryCount(), 0);
}

TEST(CategoryBox, PressesOverlayTopRowAndVisibility)
{
    CategoryBox box;
    auto* overlay = new QLabel("Nothing here");
    box.setOverlayWidget(overlay);
    box.resize(300, 400);
    box.show();
    QTest::qWaitForWindowExposed(&box);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(box.findOrAddCategory("Blocks"), 0);
    EXPECT_EQ(box.findOrAddCategory("Blocks"), 0);
    EXPECT_FALSE(overlay->isVisible());
    box.addCategory("Items", 0);
    const int third = box.addCategory("Parts", 0);
    auto* part = new Entry(QIcon(), "Brick", 0);
    box.addEntry(third, part);

    QSignalSpy pressed(&box, &CategoryBox::pressed);
    CategoryListView* list = box.treeWidget()->listOf(third);
    box.treeWidget()->scrollToItem(box.treeWidget()->topLevelItem(third)->child(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(0, 0)).center());
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed.at(0).at(0).toInt(), 2);
    EXPECT_EQ(pressed.at(0).at(1).value<Entry*>(), part);
    EXPECT_EQ(box.lastPressedCategory(), 2);
    EXPECT_EQ(box.currentEntry(third), part);
    EXPECT_EQ(box.selectedEntries(third), QList<Entry*>{part});

    auto* tabs = new QTabBar;
    box.setTopWidget(tabs);
    EXPECT_EQ(box.topWidget(), tabs);
    auto* row = box.layout()->itemAt(0)->layout();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->contentsMargins(), QMargins(2, 2, 8, 2));

    QSignalSpy visible(&box, &CategoryBox::visibleChanged);
    box.hide();
    box.show();
    ASSERT_EQ(visible.count(), 2);
    EXPECT_FALSE(visible.at(0).at(0).toBool());
    EXPECT_TRUE(visible.at(1).at(0).toBool());
    EXPECT_FALSE(visible.at(1).at(1).toBool());

    while (box.categoryCount() > 0)
        box.removeCategory(0);
    EXPECT_TRUE(overlay->isVisible());
}

} // namespace
