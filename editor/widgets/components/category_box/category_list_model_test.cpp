#include "widgets/components/category_box/category_list_model.h"
#include "widgets/components/category_box/category_listview.h"

#include <QDataStream>
#include <QMimeData>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Entry = CategoryBoxInterface::Entry;

const int kEntryType = qRegisterMetaType<Entry*>();

TEST(CategoryEntry, SetDataReportsReplacementsAndNotifiesItsModel)
{
    CategoryListView view(3, nullptr);
    auto* entry = new Entry(QIcon(), "Grass", 0);
    EXPECT_EQ(entry->data(Qt::ToolTipRole).toString(), "Grass");
    view.addEntry(entry);
    EXPECT_EQ(entry->category, 3);
    QSignalSpy changed(view.sourceModel(), &QAbstractItemModel::dataChanged);

    EXPECT_FALSE(entry->setData(257, 1)) << "a first value is stored, not replaced";
    EXPECT_FALSE(entry->setData(257, 1)) << "the same value again";
    EXPECT_TRUE(entry->setData(257, 2));
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(0).at(2).value<QVector<int>>(), QVector<int>{257});

    EXPECT_TRUE(entry->setData(Qt::EditRole, "Sand"));
    EXPECT_EQ(entry->text(), "Sand");
    EXPECT_EQ(changed.last().at(2).value<QVector<int>>(), (QVector<int>{Qt::DisplayRole, Qt::EditRole}));
}

TEST(CategoryEntry, OrdersCaptionsByTheirKind)
{
    struct Case
    {
        QVariant left;
        QVariant right;
        bool less;
    };
    const Case cases[] = {
        {QString("10"), 9, true}, // text against int: as text
        {10, 9.5, false},         // int against double: as reals
        {9, 10, true},            // two ints: as integers
        {QString("b"), QString("a"), false},
    };
    for (const Case& c : cases) {
        Entry left(0), right(0);
        left.setData(Qt::DisplayRole, c.left);
        right.setData(Qt::DisplayRole, c.right);
        EXPECT_EQ(left < right, c.less) << c.left.toString().toStdString();
    }
}

TEST(CategoryEntry, StreamsCopiesAndSurvivesBrokenStreams)
{
    Entry entry(QIcon(), "Stone", 7);
    entry.setData(256, "stone_id");
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << entry;
    }
    Entry read(0);
    {
        QDataStream in(bytes);
        in >> read;
    }
    EXPECT_EQ(read.type(), 7);
    EXPECT_EQ(read.itemData(), entry.itemData());
    // A stream cut in the middle leaves no half list.
    Entry cut(0);
    QDataStream in(bytes.left(bytes.size() - 3));
    in >> cut;
    EXPECT_TRUE(cut.itemData().isEmpty());

    std::unique_ptr<Entry> clone(entry.clone());
    EXPECT_EQ(clone->category, -1);
    EXPECT_EQ(clone->text(), "Stone");
    EXPECT_EQ(clone->flags(), Qt::ItemFlags(0x35));
}

TEST(CategoryListViewModel, InsertsTakesAndFindsEntries)
{
    CategoryListView view(0, nullptr);
    CategoryListViewModel& model = *view.sourceModel();
    EXPECT_TRUE(model.insertRows(0, 1));
    EXPECT_TRUE(model.insertRows(model.rowCount(), 1));
    EXPECT_FALSE(model.insertRows(model.rowCount() + 1, 1));
    EXPECT_FALSE(model.insertRows(0, 0));

    auto* older = new Entry("older", 0);
    EXPECT_EQ(model.insertEntry(1000, older), 2);
    auto* first = new Entry("first", 0);
    EXPECT_EQ(model.insertEntry(-5, first), 0);
    EXPECT_EQ(model.indexOfEntry(older).row(), 3) << "the stale row hint is refreshed";
    EXPECT_EQ(older->row, 3);
    EXPECT_EQ(model.indexOfText("older"), 3);
    EXPECT_EQ(model.insertEntry(0, nullptr), -1);

    Entry* taken = model.takeEntry(3);
    ASSERT_EQ(taken, older);
    EXPECT_EQ(taken->view, nullptr);
    EXPECT_FALSE(model.contains(taken));
    delete taken;

    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    delete first; // an entry in a model leaves it
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_FALSE(model.removeRows(1, 2));
    EXPECT_TRUE(model.removeRows(0, 2));
    EXPECT_EQ(model.rowCount(), 0);

    QStringListModel other({"x"});
    EXPECT_EQ(model.flags(other.index(0)), Qt::ItemIsEnabled);
}

TEST(CategoryListViewModel, DragDataCarriesEachEntrysValuesInOrder)
{
    CategoryListView view(0, nullptr);
    CategoryListViewModel& model = *view.sourceModel();
    auto* a = new Entry("a", 0);
    a->setData(Qt::UserRole, "ButtonWidget");
    auto* b = new Entry("b", 0);
    b->setData(Qt::UserRole, "LabelWidget");
    model.appendEntry(a);
    model.appendEntry(b);
    EXPECT_EQ(model.mimeData({}), nullptr);
    std::unique_ptr<QMimeData> mime(model.mimeData({model.index(1), model.index(0)}));
    ASSERT_TRUE(mime);
    QDataStream in(mime->data("application/x-entry-list"));
    QList<QString> types;
    while (!in.atEnd()) {
        QMap<int, QVariant> values;
        in >> values;
        types.append(values.value(Qt::UserRole).toString());
    }
    EXPECT_EQ(types, (QList<QString>{"LabelWidget", "ButtonWidget"}));
}

TEST(CategoryListView, FiltersPressesAndRemovesEntries)
{
    CategoryListView view(2, nullptr);
    auto* hidden = new Entry("Dirt", 0);
    auto* grass = new Entry("Grass block", 0);
    auto* shown = new Entry("Always", 0);
    view.addEntry(hidden);
    view.addEntry(grass);
    view.addEntry(shown);
    shown->setData(CategoryBoxInterface::EntryAlwaysShownRole, true);
    view.resize(300, 200);
    view.show();
    QTest::qWaitForWindowExposed(&view);
    view.filter(QRegExp("BLOCK", Qt::CaseInsensitive, QRegExp::FixedString));
    ASSERT_EQ(view.entryCount(false), 2);
    EXPECT_EQ(view.entryCount(true), 3);

    QSignalSpy pressed(&view, &CategoryListView::pressed);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                      view.visualRect(view.model()->index(0, 0)).center());
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed.at(0).at(0).toInt(), 2);
    EXPECT_EQ(pressed.at(0).at(1).value<Entry*>(), grass);
    EXPECT_TRUE(grass->isSelected());
    EXPECT_EQ(view.currentEntry(), grass);

    QSignalSpy scratch(&view, &CategoryListView::scratchPadChanged);
    QSignalSpy changed(&view, &CategoryListView::itemChanged);
    grass->setData(257, 5);
    EXPECT_EQ(scratch.count(), 1);
    EXPECT_EQ(changed.count(), 1);

    QSignalSpy removed(&view, &CategoryListView::itemRemoved);
    QSignalSpy last(&view, &CategoryListView::lastItemRemoved);
    view.removeCurrentEntry();
    EXPECT_EQ(removed.count(), 1);
    view.filter(QRegExp());
    view.setCurrentRow(true, 0);
    view.removeCurrentEntry();
    view.setCurrentRow(true, 0);
    view.removeCurrentEntry();
    EXPECT_EQ(last.count(), 1);
    EXPECT_EQ(removed.count(), 2);
}

TEST(CategoryListView, EmbeddedWidgetsAndIconSizes)
{
    CategoryListView view(0, nullptr);
    view.setIconModeIconSize(QSize(100, 40));
    EXPECT_EQ(view.iconModeIconSize(), QSize(32, 32));
    view.setIconModeIconSize(QSize(96, 16));
    EXPECT_EQ(view.iconSize(), QSize(96, 16));
    EXPECT_EQ(view.itemMargin(), 2);

    auto* entry = new Entry(0);
    view.addEntry(entry);
    auto* panel = new QWidget;
    view.setEntryWidget(entry, panel);
    EXPECT_EQ(view.entryWidget(entry), panel);
    EXPECT_EQ(view.viewMode(), QListView::ListMode);
    EXPECT_FALSE(entry->flags() & Qt::ItemIsSelectable);
    view.filter(QRegExp("nothing"));
    EXPECT_EQ(view.entryCount(false), 1);

    Entry stray(0);
    QTest::ignoreMessage(QtWarningMsg, "CategoryListView::setEntryWidget: current entry can not be found.");
    view.setEntryWidget(&stray, new QWidget(&view));
}

} // namespace
