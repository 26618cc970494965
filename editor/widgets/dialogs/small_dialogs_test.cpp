#include "widgets/dialogs/expand_text_dialog.h"
#include "widgets/dialogs/form_dialog.h"
#include "widgets/dialogs/progress_dialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(FormDialog, HasOkAndCancelAndSwitchesOk)
{
    FormDialog dialog("Form");
    auto* ok = dialog.findChild<QPushButton*>("ok_button");
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(dialog.findChild<QPushButton*>("cancel_button"), nullptr);
    dialog.setAcceptEnabled(false);
    EXPECT_FALSE(ok->isEnabled());
    dialog.setAcceptEnabled();
    EXPECT_TRUE(ok->isEnabled());

    auto* name = new QLineEdit;
    dialog.addRow("Name", name);
    QTimer::singleShot(0, [&] { QTest::mouseClick(ok, Qt::LeftButton); });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
}

TEST(FormDialog, VerticalSpacingWithWrappedRowsUsesSpacerRows)
{
    FormDialog dialog;
    for (int i = 0; i < 4; ++i)
        dialog.addRow(QString("Row %1").arg(i), new QLineEdit);
    dialog.setVerticalSpacing(12);
    EXPECT_EQ(dialog.rowCount(), 4) << "without wrapped rows the layout takes the spacing";
    EXPECT_EQ(dialog.verticalSpacing(), 12);
    dialog.setWrapRows(true);
    EXPECT_TRUE(dialog.wrapRows());
    dialog.setVerticalSpacing(12);
    EXPECT_EQ(dialog.rowCount(), 7);
    dialog.setVerticalSpacing(20);
    EXPECT_EQ(dialog.rowCount(), 7) << "a second call only changes the spacer margins";
    dialog.setVerticalSpacing(0);
    EXPECT_EQ(dialog.verticalSpacing(), 0);
}

TEST(ExpandTextDialog, CommitsOnlyOnAcceptAndKeepsTheLimit)
{
    QString text = "original";
    {
        ExpandTextDialog dialog(&text, nullptr, 10);
        auto* edit = dialog.findChild<QTextEdit*>("ExpandTextEdit");
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->textCursor().position(), 8) << "the cursor starts after the text";
        edit->setPlainText("a text of twenty-five chs");
        EXPECT_EQ(edit->toPlainText(), "a text of ");
        EXPECT_EQ(edit->textCursor().position(), 10);
        dialog.reject();
    }
    EXPECT_EQ(text, "original") << "a cancelled edit leaves the caller's text alone";
    {
        ExpandTextDialog dialog(&text, nullptr, -1);
        dialog.findChild<QTextEdit*>("ExpandTextEdit")
            ->setPlainText("<b>kept as written</b> and long enough");
        QTest::mouseClick(dialog.findChild<QPushButton*>("ok_button"), Qt::LeftButton);
    }
    EXPECT_EQ(text, "<b>kept as written</b> and long enough");
    QString empty;
    ExpandTextDialog dialog(&empty, nullptr, -1);
    EXPECT_EQ(dialog.findChild<QTextEdit*>()->placeholderText(), "Please enter text");
}

TEST(ProgressDialog, PausesResumesAndCancels)
{
    ProgressDialog dialog("Saving terrain");
    QSignalSpy paused(&dialog, &ProgressDialog::ProgressPaused);
    QSignalSpy resumed(&dialog, &ProgressDialog::ProgressResumed);
    QSignalSpy canceled(&dialog, &ProgressDialog::ProgressCanceled);
    auto* pause = dialog.findChild<QPushButton*>("progressBar_pause_button");
    ASSERT_NE(pause, nullptr);
    dialog.show();

    QTest::mouseClick(pause, Qt::LeftButton);
    EXPECT_EQ(paused.count(), 1);
    EXPECT_EQ(dialog.ProgressBar()->maximum(), 100) << "a paused busy indicator is an empty bar";
    QTest::mouseClick(pause, Qt::LeftButton);
    EXPECT_EQ(resumed.count(), 1);
    EXPECT_EQ(dialog.ProgressBar()->maximum(), 0);

    dialog.SetUserControls(false, false);
    EXPECT_FALSE(pause->isVisible());
    dialog.close();
    EXPECT_TRUE(dialog.isVisible()) << "not cancellable: the close request is ignored";
    EXPECT_EQ(canceled.count(), 0);

    dialog.SetUserControls(true, true);
    QTest::mouseClick(pause, Qt::LeftButton);
    dialog.ProgressBar()->setValue(0);
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(canceled.count(), 1);
    EXPECT_EQ(dialog.ProgressBar()->maximum(), 0) << "closing while paused restores the maximum first";
}

} // namespace
