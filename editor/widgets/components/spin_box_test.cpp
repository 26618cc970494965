#include "widgets/components/spin_box.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(DoubleSpinBox, ValidatesTheWholeText)
{
    DoubleSpinBox box;
    box.setRange(-100, 100);
    struct Case
    {
        const char* text;
        int pos;
        QValidator::State expected;
    };
    const Case cases[] = {
        {"12.3456", 3, QValidator::Invalid}, // the whole text counts, not its head
        {"12.345", 6, QValidator::Acceptable}, {"1.2345", 6, QValidator::Invalid},
        {"12abc", 0, QValidator::Invalid},     {"-", 1, QValidator::Intermediate},
        {"", 0, QValidator::Intermediate},     {"500", 3, QValidator::Intermediate},
        {"-7.5", 4, QValidator::Acceptable},
    };
    for (const Case& c : cases) {
        QString text = c.text;
        int pos = c.pos;
        EXPECT_EQ(box.validate(text, pos), c.expected) << c.text;
    }
    box.setSuffix(" m");
    QString withSuffix = "12.5 m";
    int pos = 6;
    EXPECT_EQ(box.validate(withSuffix, pos), QValidator::Acceptable);
}

TEST(DoubleSpinBox, FixupFormatAndMixedState)
{
    DoubleSpinBox box("x");
    box.setRange(0, 100);
    box.setDecimals(3);
    QString big = "500";
    box.fixup(big);
    EXPECT_DOUBLE_EQ(box.value(), 100);
    QString mixed = "--";
    box.fixup(mixed);
    EXPECT_DOUBLE_EQ(box.value(), 100);
    EXPECT_EQ(box.textFromValue(0.0), "0");
    EXPECT_EQ(box.textFromValue(1.5), "1.5");
    box.setDecimals(0);
    EXPECT_EQ(box.textFromValue(100), "100");

    box.setMixed(true);
    EXPECT_EQ(box.findChild<QLineEdit*>()->text(), "--");
    QSignalSpy steps(&box, &DoubleSpinBox::editTextChanged);
    box.stepBy(1);
    box.stepBy(-1);
    ASSERT_EQ(steps.count(), 2);
    EXPECT_EQ(steps.at(0).at(0).toInt(), 1);
    EXPECT_EQ(steps.at(1).at(0).toInt(), -1);
    EXPECT_DOUBLE_EQ(box.value(), 100) << "steps in the mixed state go to the owner";
}

TEST(IntegerSpinBox, ClampsOnFixupAndTakesTyping)
{
    IntegerSpinBox box("y");
    box.setRange(0, 10);
    QString low = "-7";
    box.fixup(low);
    EXPECT_EQ(low, "0");
    box.show();
    box.findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(&box, "7");
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(box.value(), 7);
}

} // namespace
