#pragma once

// The form that asks for the display name and the id of a new item of a game module. The id is the
// item's key in its module and cannot change once the item exists, so it is checked while it is
// typed: a counter out of 40, a red error line, and no accepting while the id is unusable.

#include "widgets/dialogs/form_dialog.h"

#include <QRegExp>

#include <memory>

class QWidget;
class ModuleItemDialogPrivate;

class ModuleItemDialog : public FormDialog
{
    Q_OBJECT

public:
    ModuleItemDialog(const QString& module, const QString& title, QWidget* parent = nullptr);
    ~ModuleItemDialog() override;

    QString itemName() const;
    QString itemId() const;
    QString module() const;
    void setModule(const QString& module);
    QRegExp idValidator() const;
    // Removes the name row; the dialog then asks for the id alone.
    void hideName();

    // Asks for the name and id of a new item of the module in a creation dialog offering id, and
    // has the kernel create it. The new item's id, or an empty text when the user cancelled or
    // the kernel refused the item.
    static QString createModuelItem(const QString& module, const QString& text, const QString& id,
                                    const QString& title, QWidget* parent);

public slots:
    // Both ignore a text that differs from the current one only in letter case.
    void setItemName(const QString& name);
    void setItemId(const QString& id);
    void setIdValidator(const QRegExp& rx);

signals:
    void itemNameChanged(const QString& name);
    void itemIdChanged(const QString& id);

private:
    friend class ModuleItemDialogPrivate;
    std::unique_ptr<ModuleItemDialogPrivate> d;
};
