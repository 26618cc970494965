#include "widgets/dialogs/alert_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

QPushButton* ButtonWithText(QWidget* dialog, const QString& text)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Runs the alert and, once it is up, hands it to the driver. An alert the driver left open is
// closed after a while, so a failing check cannot hang the test.
int RunAlert(const std::function<int()>& show, const std::function<void(QWidget*)>& drive)
{
    QTimer::singleShot(0, [drive] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        drive(dialog);
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "the alert was still open";
            dialog->close();
        }
    });
    guard.start(3000);
    return show();
}

TEST(AlertDialog, ReturnsTheButtonClickedClosedOrEscape)
{
    struct Case
    {
        int buttons;
        const char* click; // null: close; "Esc": escape key
        int expected;
    };
    const Case cases[] = {
        {AlertDialog::Ok, "Ok", 1},
        {AlertDialog::Yes | AlertDialog::No, "Yes", 2},
        {AlertDialog::Yes | AlertDialog::No | AlertDialog::Cancel, "No", 4},
        {AlertDialog::Ok | AlertDialog::Cancel, "Cancel", 8},
        {AlertDialog::Ok | AlertDialog::Cancel, nullptr, 16},
        {AlertDialog::Ok | AlertDialog::Cancel, "Esc", 0},
        {32 | 64, nullptr, 16},
    };
    for (const Case& c : cases) {
        const int result = RunAlert([&] { return AlertDialog::Prompt(nullptr, "Tip", "Message", c.buttons); },
                                    [&](QWidget* dialog) {
                                        if (!c.click) {
                                            dialog->close();
                                        } else if (QString(c.click) == "Esc") {
                                            QTest::keyClick(dialog, Qt::Key_Escape);
                                        } else {
                                            QPushButton* button = ButtonWithText(dialog, c.click);
                                            ASSERT_NE(button, nullptr) << c.click;
                                            QTest::mouseClick(button, Qt::LeftButton);
                                        }
                                    });
        EXPECT_EQ(result, c.expected) << c.buttons << " " << (c.click ? c.click : "close");
    }
}

TEST(AlertDialog, YesAndNoAnswerToTheirKeysAndTheDefaultIsHighlighted)
{
    for (const auto& [key, expected] : {std::pair{Qt::Key_Y, 2}, std::pair{Qt::Key_N, 4}}) {
        QString defaultName;
        const int result = RunAlert(
            [] {
                return AlertDialog::Warning(nullptr, "Warning", "Save?", AlertDialog::Yes | AlertDialog::No,
                                            {}, 2);
            },
            [&, key = key](QWidget* dialog) {
                defaultName = ButtonWithText(dialog, "Yes")->objectName();
                // Through the active window, so the key goes through the shortcut map as typed
                // keys do.
                dialog->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
                QTest::keyClick(dialog->windowHandle(), key);
            });
        EXPECT_EQ(result, expected);
        EXPECT_EQ(defaultName, "defaultButton");
    }
}

TEST(AlertDialog, ButtonTextReplacementLastsForOneAlert)
{
    AlertDialog::SetButtonText(AlertDialog::Ok, "Change Password");
    QString name;
    int result = RunAlert([] { return AlertDialog::Warning(nullptr, "Warning", "Logged out", 9); },
                          [&](QWidget* dialog) {
                              QPushButton* button = ButtonWithText(dialog, "Change Password");
                              ASSERT_NE(button, nullptr);
                              name = button->objectName();
                              QTest::mouseClick(button, Qt::LeftButton);
                          });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(name, "defaultButton");

    bool plainOk = false;
    result = RunAlert([] { return AlertDialog::Error(nullptr, "Error", "Again", AlertDialog::Ok); },
                      [&](QWidget* dialog) {
                          plainOk = ButtonWithText(dialog, "Ok") != nullptr;
                          dialog->close();
                      });
    EXPECT_TRUE(plainOk) << "the replacement was dropped after the first alert";
}

TEST(AlertDialog, ShowsOutsideTextAsPlainTextAndWrapsLongOnes)
{
    const QString markup = "<b>server</b> said <a href='x'>no</a>";
    const QString paragraph = QString("word ").repeated(80);
    for (const QString& text : {markup, paragraph}) {
        QLabel* label = nullptr;
        int minimumWidth = 0;
        RunAlert([&] { return AlertDialog::Error(nullptr, "Error", text, AlertDialog::Ok); },
                 [&](QWidget* dialog) {
                     for (QLabel* l : dialog->findChildren<QLabel*>()) {
                         if (l->text() == text)
                             label = l;
                     }
                     ASSERT_NE(label, nullptr);
                     EXPECT_EQ(label->textFormat(), Qt::PlainText);
                     minimumWidth = label->minimumWidth();
                     dialog->close();
                 });
        const int width = QFontMetrics(QApplication::font()).boundingRect(text).width();
        EXPECT_EQ(minimumWidth, qMin(256, width));
    }
}

} // namespace
