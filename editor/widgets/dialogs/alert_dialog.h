#pragma once

// The editor's message box: an icon for one of five kinds, a title, a wrapping plain text and up to
// four standard buttons. The static functions run it modally and return the button pressed.

#include "widgets/dialogs/frameless_dialog.h"

#include <memory>

class AlertDialogPrivate;

class AlertDialog : public FramelessDialog
{
    Q_OBJECT

public:
    enum Kind
    {
        SuccessKind = 0,
        WarningKind = 1,
        ErrorKind = 2,
        PromptKind = 3,
        AskKind = 4,
    };

    // Results: the button clicked, Closed for a close request, 0 for Escape.
    enum Button
    {
        Ok = 1,
        Yes = 2,
        No = 4,
        Cancel = 8,
        Closed = 16,
    };

    AlertDialog(int kind, int buttons, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~AlertDialog() override;

    static int Success(QWidget* parent, const QString& title, const QString& text, int buttons,
                       Qt::WindowFlags flags = {});
    static int Warning(QWidget* parent, const QString& title, const QString& text, int buttons,
                       Qt::WindowFlags flags = {}, int defaultButton = 0);
    static int Error(QWidget* parent, const QString& title, const QString& text, int buttons,
                     Qt::WindowFlags flags = {});
    static int Prompt(QWidget* parent, const QString& title, const QString& text, int buttons,
                      Qt::WindowFlags flags = {});
    static int Ask(QWidget* parent, const QString& title, const QString& text, int buttons,
                   Qt::WindowFlags flags = {});
    static int Show(int kind, QWidget* parent, const QString& title, const QString& text, int buttons,
                    Qt::WindowFlags flags, int defaultButton);

    // Replaces the text of one button of the next alert shown (and highlights it); the table is
    // emptied once that alert has run.
    static void SetButtonText(int button, const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<AlertDialogPrivate> d;
};
