#include "widgets/components/color_picker.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(ColorPicker, ARunCapturesInputUntilReturnAndSwallowsOtherKeys)
{
    ColorPicker picker;
    EXPECT_EQ(picker.objectName(), "btn_color_picker");
    picker.show();
    QTest::qWaitForWindowExposed(&picker);
    QTest::mouseClick(&picker, Qt::LeftButton);
    auto* run = picker.picking();
    ASSERT_TRUE(run);
    EXPECT_TRUE(run->isPicking());
    EXPECT_EQ(QWidget::mouseGrabber(), &picker);
    EXPECT_EQ(QWidget::keyboardGrabber(), &picker);

    QTest::keyClick(&picker, Qt::Key_Escape);
    EXPECT_TRUE(run->isPicking()) << "Escape does not end a run";
    QTest::keyClick(&picker, Qt::Key_Return);
    EXPECT_FALSE(run->isPicking());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_FALSE(picker.hasMouseTracking());

    // A new click replaces the idle run.
    QPointer<QObject> old(run);
    picker.startPicking();
    EXPECT_TRUE(old.isNull());
    QTest::mouseRelease(&picker, Qt::LeftButton);
    EXPECT_FALSE(picker.picking()->isPicking()) << "a release ends the run";
}

} // namespace
