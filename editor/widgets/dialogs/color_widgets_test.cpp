#include "widgets/dialogs/color_widgets.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(ColorPickerPlate, MapsPressesToHueAndSaturation)
{
    ColorPickerPlate plate;
    plate.setFrameStyle(QFrame::Box); // contents start at (1, 1): QTest reads (0, 0) as "the centre"
    plate.resize(plate.sizeHint());
    const QRect contents = plate.contentsRect();
    QSignalSpy changed(&plate, &ColorPickerPlate::ColorChanged);
    QTest::mousePress(&plate, Qt::LeftButton, {}, contents.topLeft());
    EXPECT_EQ(plate.hue(), 359) << "hue 360 at the left edge is stored as 359";
    EXPECT_EQ(plate.saturation(), 255);
    QTest::mousePress(&plate, Qt::LeftButton, {}, QPoint(contents.left(), contents.bottom()));
    EXPECT_EQ(plate.saturation(), 0);
    QMouseEvent move(QEvent::MouseMove, QPointF(contents.left(), contents.bottom()), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&plate, &move);
    EXPECT_EQ(changed.count(), 3) << "every press and move reports, also without a change";
    plate.SetColor(400, -5);
    EXPECT_EQ(plate.hue(), 359);
    EXPECT_EQ(plate.saturation(), 0);
}

TEST(ColorPickerPlate, TinyPlatesDoNotDivideByZero)
{
    ColorPickerPlate plate;
    plate.setFrameStyle(QFrame::Box);
    plate.setFixedSize(plate.frameWidth() * 2 + 1, plate.frameWidth() * 2 + 1);
    QTest::mousePress(&plate, Qt::LeftButton, {}, plate.contentsRect().topLeft());
    EXPECT_EQ(plate.hue(), 359);
    ColorLuminancePicker strip;
    strip.resize(20, 9);
    QTest::mousePress(&strip, Qt::LeftButton, {}, QPoint(5, 4));
    EXPECT_EQ(strip.value(), 255) << "a fresh strip starts white and a flat one keeps its value";
}

TEST(ColorLuminancePicker, ClampsAboveTheTopAndReportsEveryMove)
{
    ColorLuminancePicker strip;
    strip.resize(20, 200);
    strip.SetColor(120, 200, 100);
    QSignalSpy changed(&strip, &ColorLuminancePicker::ColorChanged);
    for (int y : {-10, -20}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(5, y), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&strip, &move);
    }
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.last().at(2).toInt(), 255);
}

TEST(ColorWell, PicksCellsColumnMajorAndIgnoresTheTitleBand)
{
    const QRgb colors[8] = {0xff000000, 0xff111111, 0xff222222, 0xff333333,
                            0xff444444, 0xff555555, 0xff666666, 0xff777777};
    ColorWell well(2, 4, colors);
    well.resize(well.sizeHint() + QSize(0, 20));
    QSignalSpy current(&well, &ColorWell::CurrentChanged);
    QTest::mouseClick(&well, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(&well, Qt::LeftButton, {}, QPoint(200, 40));
    EXPECT_EQ(current.count(), 0);
    const QRect cell = well.cellGeometry(1, 3);
    QTest::mouseClick(&well, Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(current.count(), 1);
    EXPECT_EQ(well.currentRow(), 1);
    EXPECT_EQ(well.currentColumn(), 3);
    QTest::mouseClick(&well, Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(current.count(), 1) << "the current cell again emits nothing";

    well.show();
    const QImage image = well.grab().toImage();
    EXPECT_EQ(QColor(image.pixel(cell.center())).rgb(), colors[1 + 3 * 2]);
}

} // namespace
