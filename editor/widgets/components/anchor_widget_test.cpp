#include "widgets/components/anchor_widget.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(AnchorWidget, ClicksSelectCellsAndGapsDoNothing)
{
    AnchorWidget widget;
    EXPECT_EQ(widget.size(), QSize(60, 72));
    widget.show();
    QSignalSpy changed(&widget, &AnchorWidget::SelectChanged);
    struct Case
    {
        QPoint at;
        int row;
        int column;
    };
    const Case cases[] = {
        {{30, 34}, 1, 1},
        {{15, 10}, 1, 1}, // between two columns: unchanged
        {{5, 2}, 0, 0},   // above the first row: -4 / 24 truncates to 0
        {{50, 60}, 2, 2},
    };
    for (const Case& c : cases) {
        QTest::mouseClick(&widget, Qt::LeftButton, {}, c.at);
        EXPECT_EQ(widget.selectedRow(), c.row) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(widget.selectedColumn(), c.column);
    }
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 1);
}

TEST(AnchorWidget, NamesSelectWithoutSignalsAndUnknownNamesPickTheFirst)
{
    AnchorWidget widget;
    EXPECT_EQ(widget.selectedRow(), -1) << "nothing selected at first";
    QSignalSpy changed(&widget, &AnchorWidget::SelectChanged);
    widget.setVertical("Bottom");
    widget.setHorizontal("Centre");
    EXPECT_EQ(widget.selectedRow(), 2);
    EXPECT_EQ(widget.selectedColumn(), 1);
    widget.setHorizontal("right");
    EXPECT_EQ(widget.selectedColumn(), 0);
    widget.setAnchor("Right", "Nowhere");
    EXPECT_EQ(widget.selectedRow(), 0);
    EXPECT_EQ(widget.selectedColumn(), 2);
    EXPECT_EQ(changed.count(), 0);

    const QImage image = widget.grab().toImage();
    const QRect cell = widget.cellRect(0, 2);
    EXPECT_EQ(image.pixelColor(cell.center()), widget.palette().color(QPalette::Text));
    EXPECT_EQ(image.pixelColor(widget.cellRect(1, 1).center()), widget.palette().color(QPalette::Button));
}

} // namespace
