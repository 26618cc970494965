#pragma once

// The About box: the logo, the product title, the editor version from the program's ini file,
// the engine version, a button for Qt's own About box, and OK. It has the native title bar.

#include <QDialog>

class AboutDialogForm;

class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr);
    ~AboutDialog() override;

private:
    AboutDialogForm* form;
};
