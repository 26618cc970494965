#pragma once

// Edits a longer text in a large multi-line box. The caller's string changes only when the user
// accepts with OK; closing or Escape keeps it as it was.

#include "widgets/dialogs/frameless_dialog.h"

class QTextEdit;

class ExpandTextDialog : public FramelessDialog
{
    Q_OBJECT

public:
    // text must outlive the dialog; maxLength 0 or less means no limit.
    ExpandTextDialog(QString* text, QWidget* parent, int maxLength);
    ~ExpandTextDialog() override;

    void accept() override;

private:
    void onTextChanged();

    QTextEdit* edit;
    QString* boundText;
    int maxLength;
};
