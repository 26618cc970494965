#include "widgets/components/line_edit.h"

#include <QDialog>
#include <QIntValidator>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

#include <gtest/gtest.h>

namespace {

struct NameCase
{
    QString text;
    QString mode;
    QString tip; // empty: accepted
};

class LineEditTest : public ::testing::Test
{
protected:
    LineEditTest()
    {
        dialog.resize(300, 100);
        field->setGeometry(10, 10, 200, 24);
        dialog.show();
    }

    QLabel* tip() const { return dialog.findChild<QLabel*>("popupTip"); }

    QDialog dialog;
    LineEdit* field = new LineEdit(&dialog);
};

TEST_F(LineEditTest, ChecksNamesByTheFirstFailedRule)
{
    const QString forbidden =
        R"(The name cannot contain the following characters: \ / : * ? " < > | { } [ ])";
    const std::vector<NameCase> cases = {
        {"", "id", "ID cannot be empty, please re-enter."},
        {"", "name", "Name cannot be empty, please re-enter."},
        {QString(40, 'a'), "name", ""},
        {QString(41, 'a'), "name", "Exceeded the character limit (40 characters)."},
        {QString(40, 'a') + "/", "name", "Exceeded the character limit (40 characters)."},
        {"a/b", "name", forbidden},
        {"com1", "name", "Due to system limitation, Name cannot be com1."},
        {"CON.txt", "name", ""},
        {"<b>x</b>", "name", forbidden},
    };
    QSignalSpy shown(field, &LineEdit::ShowErrorTip);
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        field->setText("kept");
        field->CheckName(c.text, c.mode);
        ASSERT_FALSE(shown.isEmpty());
        const bool failed = shown.takeLast().at(0).toBool();
        EXPECT_EQ(failed, !c.tip.isEmpty());
        EXPECT_EQ(field->property("InputError").toBool(), c.tip.isEmpty());
        EXPECT_EQ(tip()->isVisible(), failed);
        EXPECT_EQ(field->text(), "kept") << "checking a name never changes the text";
        if (failed) {
            EXPECT_EQ(tip()->text(), c.tip);
        }
    }
}

TEST_F(LineEditTest, TipSitsUnderTheFieldAndFollowsTheDialog)
{
    QSignalSpy changed(field, &LineEdit::ErrorTipTextChanged);
    field->setErrorTipText("<i>short</i>");
    EXPECT_EQ(tip()->textFormat(), Qt::PlainText);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(tip()->size(), QSize(200, 24));
    EXPECT_EQ(tip()->pos(), field->mapToGlobal(QPoint(0, 24)));

    const QFontMetricsF fm(tip()->font());
    QString text;
    while (fm.horizontalAdvance(text) < 2.5 * 200)
        text += "word ";
    field->setErrorTipText(text);
    const int lines = int(std::ceil(fm.horizontalAdvance(text) / 200));
    EXPECT_EQ(tip()->height(), int(lines * fm.height() + fm.lineSpacing()));

    dialog.move(dialog.pos() + QPoint(30, 20));
    QTRY_COMPARE(tip()->pos(), field->mapToGlobal(QPoint(0, 24)));
    field->hide();
    EXPECT_FALSE(tip()->isVisible());
}

TEST_F(LineEditTest, LiveCheckClearsRejectedInput)
{
    QIntValidator digits(0, 99);
    field->setInputValidator(&digits);
    field->setInputValidator(&digits); // connected once
    QSignalSpy rejected(field, &QLineEdit::inputRejected);
    field->setText("12");
    EXPECT_TRUE(field->isInputValid());
    EXPECT_EQ(rejected.count(), 0);
    field->setText("x");
    EXPECT_FALSE(field->isInputValid());
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(field->property("InputError").toBool());
    EXPECT_EQ(rejected.count(), 2) << "the rejected text and then the emptied field";

    field->disableInputCheck();
    field->setText("y");
    EXPECT_EQ(field->text(), "y");
    EXPECT_FALSE(tip()->isVisible());
}

TEST_F(LineEditTest, PrefixDragStepsTheValue)
{
    field->setPrefixText("X");
    field->setPrefixText("X"); // one drag filter serves both calls
    QLabel* label = field->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "X");
    EXPECT_GT(field->textMargins().left(), 4);
    QSignalSpy up(field, &LineEdit::MouseDragIncreased);
    QSignalSpy down(field, &LineEdit::MouseDragDecreased);
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(2, 5));
    QMouseEvent right(QEvent::MouseMove, QPointF(6, 5), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(label, &right);
    QMouseEvent tiny(QEvent::MouseMove, QPointF(6.5, 5), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(label, &tiny);
    QMouseEvent left(QEvent::MouseMove, QPointF(1, 5), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(label, &left);
    EXPECT_EQ(up.count(), 1);
    EXPECT_EQ(down.count(), 1);

    field->setPrefixVisible(false);
    EXPECT_EQ(field->textMargins(), QMargins(2, 2, 2, 2));
    EXPECT_EQ(LineEdit::colorText(QColor(1, 2, 3, 4), "RGBA"), "rgba(1,2,3,4)");
    EXPECT_EQ(LineEdit::colorText(QColor(1, 2, 3), "RGB"), "rgb(1,2,3)");
    EXPECT_EQ(LineEdit::colorText(QColor(1, 2, 3), "other"), "#010203");
}

} // namespace
