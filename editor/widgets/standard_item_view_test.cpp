#include "widgets/item_delegates.h"
#include "widgets/standard_item_view.h"

#include "signal_hub.h"

#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

TEST(StandardItemView, FiltersAndMapsRows)
{
    StandardItemView view;
    view.insertItems(0, {"abc one", "xyz", "abc two", "ABC three"});
    EXPECT_EQ(view.count(), 4);
    QStandardItem* xyz = view.item(1);
    view.filterItems("abc", Qt::MatchFixedString);
    EXPECT_EQ(view.count(), 2) << "fixed string, case-sensitive";
    EXPECT_EQ(view.item(0)->text(), "abc one");
    EXPECT_EQ(view.item(1)->text(), "abc two");
    EXPECT_EQ(view.row(xyz), -1) << "a filtered-out item has no row on the page";
    EXPECT_EQ(view.item(2), nullptr);
    view.filterItems("");
    EXPECT_EQ(view.count(), 4);
    EXPECT_EQ(view.row(xyz), 1);
}

TEST(StandardItemView, ReportsEveryInsertedAndRemovedRowWithItsItem)
{
    StandardItemView view;
    view.insertItems(0, {"a", "b"});
    QStringList inserted;
    QStringList removed;
    QObject::connect(&view, &StandardItemView::itemInserted,
                     [&](QStandardItem* item) { inserted << item->text(); });
    QObject::connect(&view, &StandardItemView::itemRemoved,
                     [&](QStandardItem* item) { removed << item->text(); });
    QSignalSpy counts(&view, &StandardItemView::countChanged);
    view.insertItems(10, {"c", "d", "e"});
    EXPECT_EQ(inserted, (QStringList{"c", "d", "e"}));
    EXPECT_EQ(view.count(), 5);
    EXPECT_EQ(view.item(2)->text(), "c");

    view.insertItem(99, new QStandardItem("far")); // out of range: appended, not leaked
    EXPECT_EQ(view.item(5)->text(), "far");
    view.insertItem(0, static_cast<QStandardItem*>(nullptr));
    EXPECT_EQ(view.count(), 6);

    std::unique_ptr<QStandardItem> taken(view.takeItem(1));
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->text(), "b");
    EXPECT_EQ(removed, QStringList{"b"});
    EXPECT_EQ(view.takeItem(42), nullptr);
    EXPECT_EQ(counts.last().at(0).toInt(), 5);
}

TEST(StandardItemView, CurrentRowSignalsInOrderAndViewModes)
{
    StandardItemView view;
    view.insertItems(0, {"0", "1", "2", "3"});
    view.setCurrentRow(1);
    QStringList order;
    QObject::connect(&view, &StandardItemView::currentItemChanged,
                     [&](QStandardItem* now, QStandardItem* before) {
                         order << "item " + now->text() + " from " + before->text();
                     });
    QObject::connect(&view, &StandardItemView::currentTextChanged,
                     [&](const QString& text) { order << "text " + text; });
    QObject::connect(&view, &StandardItemView::currentRowChanged,
                     [&](int row) { order << QString("row %1").arg(row); });
    view.setCurrentRow(3);
    EXPECT_EQ(order, (QStringList{"item 3 from 1", "text 3", "row 3"}));
    EXPECT_EQ(view.currentItem()->text(), "3");

    view.setViewMode(7);
    EXPECT_EQ(view.viewMode(), 0);
    view.setViewMode(2);
    EXPECT_EQ(view.viewMode(), 2);
    view.setDragEnabled(true);
    EXPECT_FALSE(view.dragEnabled()) << "modes 2 and 3 silence the forwarding setters";

    auto* parent = view.item(0);
    parent->appendRow(new QStandardItem("child"));
    EXPECT_FALSE(view.findChild<QAbstractItemModel*>()->hasChildren(view.indexFromItem(parent)));
}

TEST(TextButtonDelegate, ForgetsTheButtonsOfRemovedRowsAndClicksOnlyHoveredOnes)
{
    QStandardItemModel model;
    for (int i = 0; i < 3; ++i) {
        auto* item = new QStandardItem(QString("node %1").arg(i));
        item->setData(1, Qt::UserRole);
        model.appendRow(item);
    }
    TextButtonDelegate delegate;
    QImage canvas(200, 100, QImage::Format_ARGB32);
    QPainter painter(&canvas);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 150, 20);
    option.state |= QStyle::State_MouseOver;
    for (int i = 0; i < 3; ++i)
        delegate.paint(&painter, option, model.index(i, 0));
    EXPECT_EQ(delegate.rememberedButtons(), 3);

    QSignalSpy asked(Signal::GetInst(), &Signal::openInstancePlusMenu);
    const QPoint onButton(QFontMetrics(option.font).horizontalAdvance("node 0") + 6 + 4, 10);
    QMouseEvent press(QEvent::MouseButtonPress, onButton, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(delegate.editorEvent(&press, &model, option, model.index(0, 0)));
    EXPECT_EQ(asked.count(), 1);

    option.state &= ~QStyle::State_MouseOver;
    delegate.paint(&painter, option, model.index(0, 0));
    EXPECT_FALSE(delegate.editorEvent(&press, &model, option, model.index(0, 0)))
        << "not hovered at its last paint";

    model.removeRows(0, 2);
    EXPECT_EQ(delegate.rememberedButtons(), 1);
    model.clear();
    EXPECT_EQ(delegate.rememberedButtons(), 0);
}

TEST(CheckBoxDelegate, DrawsTheIconOfTheCheckState)
{
    QStandardItemModel model;
    auto* item = new QStandardItem("visible");
    item->setCheckState(Qt::Checked);
    model.appendRow(item);
    CheckBoxDelegate delegate;
    QIcon icon;
    QPixmap on(16, 16);
    on.fill(Qt::green);
    QPixmap off(16, 16);
    off.fill(Qt::red);
    icon.addPixmap(on, QIcon::Selected);
    icon.addPixmap(off, QIcon::Normal);
    delegate.setIcons(0, icon, icon);
    QImage canvas(40, 20, QImage::Format_ARGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 40, 20);
    delegate.paint(&painter, option, model.index(0, 0));
    EXPECT_EQ(QColor(canvas.pixel(8, 10)), QColor(Qt::green));
    item->setCheckState(Qt::Unchecked);
    delegate.paint(&painter, option, model.index(0, 0));
    EXPECT_EQ(QColor(canvas.pixel(8, 10)), QColor(Qt::red));
    EXPECT_EQ(delegate.createEditor(nullptr, option, model.index(0, 0)), nullptr);
}

} // namespace
