#include "widgets/components/search_box.h"

#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(SearchBox, SearchesOnceAfterTypingRests)
{
    SearchBox box;
    QSignalSpy texts(&box, &SearchBox::searchTextChanged);
    QSignalSpy active(&box, &SearchBox::searchActivited);
    box.clear();
    EXPECT_EQ(texts.count(), 0) << "clearing a never searched box does nothing at once";
    QTest::keyClicks(&box, "abc");
    EXPECT_EQ(texts.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(texts.count(), 1, 2000);
    EXPECT_EQ(texts.at(0).at(0).toString(), "abc");
    ASSERT_EQ(active.count(), 1);
    EXPECT_TRUE(active.at(0).at(0).toBool());

    box.clear(); // after a search: searches at once with the empty text
    EXPECT_EQ(texts.count(), 2);
    ASSERT_EQ(active.count(), 2);
    EXPECT_FALSE(active.at(1).at(0).toBool());
    // Qt fades its clear button with an animation that only deletes itself once it has run.
    QTest::qWait(400);
}

TEST(SearchBox, FeedsAFilterModelLiterally)
{
    SearchBox box;
    QStringListModel source({"a*b", "axb", "other"});
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&source);
    box.setFilterModel(&proxy);
    box.setText("a*b");
    QTRY_COMPARE_WITH_TIMEOUT(proxy.rowCount(), 1, 2000);
    EXPECT_EQ(proxy.index(0, 0).data().toString(), "a*b");

    QSignalSpy leading(&box, &SearchBox::leadingIconChanged);
    box.setLeading(box.leading());
    EXPECT_EQ(leading.count(), 0) << "the icon already shown changes nothing";
    box.setLeading(QIcon(":/box/box-clear"));
    EXPECT_EQ(leading.count(), 1);
}

} // namespace
