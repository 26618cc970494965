#include "widgets/tree_widget.h"

#include <QListView>
#include <QListWidget>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// root > shapes > Cube, Sphere; root > Box > Lid; a disabled hidden "Locked".
struct Fixture
{
    Fixture()
    {
        root = new QTreeWidgetItem(&tree, {"root"});
        shapes = new QTreeWidgetItem(root, {"shapes"});
        cube = new QTreeWidgetItem(shapes, {"Cube"});
        sphere = new QTreeWidgetItem(shapes, {"Sphere"});
        box = new QTreeWidgetItem(root, {"Box"});
        lid = new QTreeWidgetItem(box, {"Lid"});
        locked = new QTreeWidgetItem(root, {"Locked"});
        locked->setDisabled(true);
        locked->setHidden(true);
    }
    TreeWidget tree;
    QTreeWidgetItem *root, *shapes, *cube, *sphere, *box, *lid, *locked;
};

TEST(TreeWidget, PatternFilterShowsMatchesWithTheirAncestors)
{
    Fixture f;
    f.shapes->setHidden(true);
    f.root->setHidden(true);
    f.tree.Filter("cub");
    EXPECT_FALSE(f.cube->isHidden());
    EXPECT_FALSE(f.shapes->isHidden());
    EXPECT_FALSE(f.root->isHidden());
    EXPECT_TRUE(f.sphere->isHidden());

    f.tree.Filter("C.be");
    EXPECT_FALSE(f.cube->isHidden()) << "the text is a pattern";
    f.tree.Filter("[unclosed");
    EXPECT_TRUE(f.cube->isHidden());
    EXPECT_TRUE(f.root->isHidden());
    f.tree.Filter("");
    EXPECT_FALSE(f.sphere->isHidden());
    EXPECT_TRUE(f.locked->isHidden()) << "disabled hidden items stay hidden";
}

TEST(TreeWidget, ExpandingFilterKeepsTheChildrenOfMatches)
{
    Fixture f;
    f.tree.setExpandingFilter(true);
    f.tree.Filter("Box");
    EXPECT_FALSE(f.box->isHidden());
    EXPECT_FALSE(f.lid->isHidden()) << "children of a match stay";
    EXPECT_FALSE(f.root->isHidden());
    EXPECT_TRUE(f.cube->isHidden());
    EXPECT_TRUE(f.box->isExpanded());
    f.tree.Filter("box");
    EXPECT_TRUE(f.box->isHidden()) << "letter case counts";
    f.tree.Filter("");
    EXPECT_FALSE(f.cube->isHidden());
    EXPECT_FALSE(f.root->isExpanded());
}

TEST(TreeWidget, TheSearchFieldSitsBetweenHeaderAndItems)
{
    TreeWidget tree;
    tree.setHeaderLabels({"Name"});
    tree.header()->setMaximumHeight(25);
    tree.searchField()->setFixedHeight(28);
    tree.resize(300, 300);
    tree.show();
    QTest::qWaitForWindowExposed(&tree);
    const QRect viewport = tree.viewport()->geometry();
    // Header at most 25 high, search 28, gap 8, from the top.
    EXPECT_EQ(tree.header()->height(), 25);
    EXPECT_EQ(tree.header()->geometry().top(), viewport.top() - 61);
    EXPECT_EQ(tree.searchField()->geometry().top(), viewport.top() - 36);
    EXPECT_EQ(tree.searchField()->width(), viewport.width());

    new QTreeWidgetItem(&tree, {"Grass"});
    auto* stone = new QTreeWidgetItem(&tree, {"Stone"});
    QTest::keyClicks(tree.searchField(), "gra");
    QTRY_VERIFY(stone->isHidden()); // the search box runs its search after a short pause
}

TEST(ListFilters, WildcardsContainsAndProxyViews)
{
    QListWidget list;
    list.addItems({"cat", "scat", "Cargo"});
    FilterListWidget(&list, "ca*");
    EXPECT_FALSE(list.item(0)->isHidden());
    EXPECT_TRUE(list.item(1)->isHidden());
    EXPECT_FALSE(list.item(2)->isHidden());
    FilterListWidget(&list, "ca");
    EXPECT_FALSE(list.item(1)->isHidden());

    QStringListModel source({"alpha", "beta"});
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&source);
    QListView view;
    view.setModel(&proxy);
    FilterProxyView(&view, "B*");
    EXPECT_EQ(proxy.rowCount(), 1);
    FilterProxyView(&view, "");
    EXPECT_EQ(proxy.rowCount(), 2);
}

} // namespace
