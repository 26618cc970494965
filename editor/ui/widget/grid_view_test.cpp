// The grid view: cells reflow with the width, empty cells deselect, any row change resets the grid,
// and the delegate draws the cover, the title and the badge by the download state.

#include "ui/widget/grid_view.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QStandardItemModel* Items(int count, QObject* parent)
{
    auto* model = new QStandardItemModel(parent);
    for (int i = 0; i < count; ++i)
        model->appendRow(new QStandardItem(QStringLiteral("entry %1").arg(i)));
    return model;
}

TEST(GridView, CellsReflowWithTheWidth)
{
    GridView view;
    view.setModel(Items(7, &view));
    view.resize(169, 400);
    view.show();
    QAbstractItemModel* grid = view.model();
    EXPECT_EQ(grid->columnCount(), 1);
    view.resize(340, 400);
    ASSERT_EQ(grid->columnCount(), 2);
    EXPECT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(view.mapToSource(grid->index(3, 0)).row(), 6);
    EXPECT_FALSE(view.mapToSource(grid->index(3, 1)).isValid()); // the empty last cell
    EXPECT_EQ(grid->data(grid->index(3, 1)), QVariant());
    EXPECT_EQ(grid->flags(grid->index(3, 1)), Qt::NoItemFlags);
    EXPECT_EQ(grid->data(grid->index(1, 1)).toString(), "entry 3");
    EXPECT_EQ(view.itemSize(), QSize(170, 170));
}

TEST(GridView, EmptyCellsDeselectAndRowChangesResetTheGrid)
{
    GridView view;
    QStandardItemModel* model = Items(7, &view);
    view.setModel(model);
    view.resize(340, 800);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    // A click in a cell's margin selects that cell; one on the empty last cell or below clears it.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(170 + 3, 170 + 3));
    ASSERT_EQ(view.selectionModel()->selectedIndexes().size(), 1);
    EXPECT_EQ(view.mapToSource(view.selectionModel()->selectedIndexes().at(0)).row(), 3);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(170 + 80, 3 * 170 + 80));
    EXPECT_TRUE(view.selectionModel()->selectedIndexes().isEmpty());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(80, 80));
    EXPECT_EQ(view.selectionModel()->selectedIndexes().size(), 1);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(80, 4 * 170 + 60));
    EXPECT_TRUE(view.selectionModel()->selectedIndexes().isEmpty());

    QSignalSpy resets(view.model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserts(view.model(), &QAbstractItemModel::rowsInserted);
    model->appendRow(new QStandardItem(QStringLiteral("entry 7")));
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(inserts.count(), 0);
    EXPECT_EQ(view.model()->rowCount(), 4);
    QSignalSpy changed(view.model(), &QAbstractItemModel::dataChanged);
    model->item(5)->setText(QStringLiteral("renamed"));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex(), view.model()->index(2, 1));
}

// One cell painted by the delegate into a picture of its own.
QImage PaintCell(QStandardItem* item)
{
    QStandardItemModel model;
    model.appendRow(item);
    GridView view;
    view.setModel(&model);
    QImage image(170, 170, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.rect = QRect(0, 0, 170, 170);
    option.state = QStyle::State_Enabled;
    view.itemDelegate()->paint(&painter, option, view.model()->index(0, 0));
    painter.end();
    return image;
}

TEST(GridView, BadgesFollowTheDownloadState)
{
    // The cell less its margins spans x 10 to 149, so the badge's corner is (149 - 36 - 5, 10 + 5) =
    // (108, 15); its centre is dark.
    const QPoint centre(108 + 18, 15 + 18);
    auto green = [](QColor c) { return c.green() > 150 && c.red() < 100 && c.blue() < 170; };
    auto cell = [](int state, int progress, bool keepRunning) {
        auto* item = new QStandardItem(QStringLiteral("title"));
        item->setData(state, GridRoles::State);
        item->setData(progress, GridRoles::Progress);
        item->setData(keepRunning, GridRoles::KeepRunningBadge);
        QPixmap cover(145, 145);
        cover.fill(Qt::blue);
        item->setData(cover, GridRoles::Cover);
        item->setData(QSize(145, 145), GridRoles::CoverSize);
        return PaintCell(item);
    };
    auto isBlue = [](QColor c) { return c.blue() > 200 && c.red() < 50 && c.green() < 50; };

    EXPECT_TRUE(isBlue(cell(7, 0, false).pixelColor(centre))); // finishing: no badge
    EXPECT_FALSE(isBlue(cell(0, 0, false).pixelColor(centre)));
    const QImage finished = cell(8, 100, false);
    EXPECT_FALSE(isBlue(finished.pixelColor(centre)));
    // The ring's circle: centre (126, 33), radius 14; a running download at 50 % draws the half from
    // the bottom, anticlockwise over the right, to the top.
    const QPoint bottom(126, 47), right(140, 33), left(112, 33);
    EXPECT_FALSE(green(finished.pixelColor(right)));
    const QImage half = cell(6, 50, false);
    EXPECT_TRUE(green(half.pixelColor(bottom + QPoint(3, 0))));
    EXPECT_TRUE(green(half.pixelColor(right)));
    EXPECT_FALSE(green(half.pixelColor(left)));
    EXPECT_TRUE(green(cell(8, 100, true).pixelColor(left)));
    half.save(QStringLiteral("grid_view_cell.png"));
}

TEST(GridView, MissingCoversShowThePlaceholderAndEmptyTitlesPaintNothing)
{
    auto* item = new QStandardItem(QStringLiteral("no cover"));
    item->setData(true, GridRoles::NoBadge);
    const QImage image = PaintCell(item);
    EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::lightGray));
    const QImage blank = PaintCell(new QStandardItem(QString()));
    EXPECT_EQ(blank.pixelColor(20, 20), QColor(Qt::white));
}

} // namespace
