// The eyedropper reads real screen pixels on the X server.

#include "screenshot.h"
#include "widgets/components/color_picker.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(ColorPickerScreen, ReportsThePixelUnderTheCursorOnceWhileItRests)
{
    QWidget red;
    red.setAutoFillBackground(true);
    QPalette palette = red.palette();
    palette.setColor(QPalette::Window, QColor("#d02020"));
    red.setPalette(palette);
    red.setGeometry(100, 100, 120, 120);
    auto* picker = new ColorPicker(&red);
    picker->move(4, 4);
    screenshot::Take(&red, "color_picker");

    QSignalSpy update(picker, &ColorPicker::ColorUpdate);
    QCursor::setPos(red.mapToGlobal(QPoint(60, 60)));
    picker->startPicking();
    ASSERT_TRUE(update.wait(2000));
    EXPECT_EQ(update.last().at(0).value<QColor>().name(), "#d02020");
    QTest::qWait(100); // five ticks with the cursor at rest
    EXPECT_EQ(update.count(), 1);
    QTest::keyClick(picker, Qt::Key_Enter);
    EXPECT_FALSE(picker->picking()->isPicking());
}

} // namespace
