#pragma once

// A form dialog asking for the identity of a new thing: an id, a name and a password, each in a
// checked line edit with a standard label. Callers add the edits they need, relabel and pre-fill
// them, wire their own checks to the edits and read the texts back after exec() accepted.

#include "widgets/dialogs/form_dialog.h"

#include <functional>
#include <memory>

class CreationDialogPrivate;
class QLineEdit;
class QValidator;

class CreationDialog : public FormDialog
{
    Q_OBJECT

public:
    enum StandardEdit
    {
        kId = 0x1,
        kName = 0x2,
        kPassword = 0x4,
        FirstEdit = kId,
        LastEdit = kPassword,
    };
    Q_DECLARE_FLAGS(StandardEdits, StandardEdit)
    Q_FLAG(StandardEdits)

    // The place of an edit kind in the form: 0 id, 1 name, 2 password.
    using EditRole = int;

    explicit CreationDialog(QWidget* parent = nullptr);
    explicit CreationDialog(StandardEdits edits, QWidget* parent = nullptr);
    ~CreationDialog() override;

    QWidget* createEdit(StandardEdit edit);
    void addEdit(QWidget* edit, EditRole role);
    QWidget* addEdit(EditRole role);
    // The caller owns the edit afterwards; its form row label stays.
    void removeEdit(QWidget* edit);
    QLineEdit* edit(StandardEdit kind) const;
    void setEditText(StandardEdit kind, const QString& text);
    QString editText(StandardEdit kind) const;
    void setLabelText(StandardEdit kind, const QString& text);
    QString labelText(StandardEdit kind) const;
    void setValidator(StandardEdit kind, const QValidator* validator);
    const QValidator* validator(StandardEdit kind) const;
    void setTextChangedHandler(std::function<void(const QString&)> handler);

protected:
    virtual void textChangedHook(const QString& text);

private slots:
    void onEditChanged(const QString& text);
    void onEditDestroyed();

private:
    friend class CreationDialogPrivate;
    std::unique_ptr<CreationDialogPrivate> d;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(CreationDialog::StandardEdits)
