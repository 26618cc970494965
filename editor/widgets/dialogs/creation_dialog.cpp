#include "widgets/dialogs/creation_dialog.h"

#include "widgets/components/line_edit.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QList>

#include <array>

class CreationDialogPrivate
{
public:
    explicit CreationDialogPrivate(CreationDialog* owner) : owner(owner) {}

    static int roleOf(int kind)
    {
        switch (kind) {
        case CreationDialog::kId:
            return 0;
        case CreationDialog::kName:
            return 1;
        case CreationDialog::kPassword:
            return 2;
        default:
            return -1;
        }
    }

    static bool isRole(int role) { return role >= 0 && role < 3; }

    void insert(QWidget* edit, int role)
    {
        static const char* const labels[] = {QT_TRANSLATE_NOOP("CreationDialog", "&Id"),
                                             QT_TRANSLATE_NOOP("CreationDialog", "&Name"),
                                             QT_TRANSLATE_NOOP("CreationDialog", "&Password")};
        owner->addRow(CreationDialog::tr(labels[role]) + ":", edit);
        roleEdits[role].append(edit);
        QObject::connect(static_cast<QLineEdit*>(edit), &QLineEdit::textChanged, owner,
                         &CreationDialog::onEditChanged);
        QObject::connect(edit, &QObject::destroyed, owner, &CreationDialog::onEditDestroyed);
    }

    LineEdit* newEdit()
    {
        auto* edit = new LineEdit(owner);
        if (owner->style() != QApplication::style())
            edit->setStyle(owner->style());
        return edit;
    }

    QLineEdit* editOf(int kind) const
    {
        for (auto it = editKinds.begin(); it != editKinds.end(); ++it)
            if (it.value() == kind)
                return static_cast<QLineEdit*>(it.key());
        return nullptr;
    }

    CreationDialog* owner;
    std::array<QList<QWidget*>, 3> roleEdits;
    QHash<QWidget*, int> editKinds;
    std::function<void(const QString&)> textChangedHandler;
};

CreationDialog::CreationDialog(QWidget* parent)
    : FormDialog(parent), d(std::make_unique<CreationDialogPrivate>(this))
{
}

CreationDialog::CreationDialog(StandardEdits edits, QWidget* parent) : CreationDialog(parent)
{
    for (StandardEdit kind : {kId, kName, kPassword})
        if (edits.testFlag(kind))
            createEdit(kind);
}

CreationDialog::~CreationDialog()
{
    // The edits die with the dialog's children; their signals must no longer reach it.
    for (QWidget* edit : d->editKinds.keys())
        disconnect(edit, nullptr, this, nullptr);
    for (const QList<QWidget*>& edits : d->roleEdits)
        for (QWidget* edit : edits)
            disconnect(edit, nullptr, this, nullptr);
}

QWidget* CreationDialog::createEdit(StandardEdit edit)
{
    const int role = CreationDialogPrivate::roleOf(edit);
    if (role < 0) {
        qWarning("CreationDialog::createEdit: Invalid EditRole, edit widget not added");
        return nullptr;
    }
    LineEdit* line = d->newEdit();
    d->editKinds.insert(line, edit);
    d->insert(line, role);
    if (edit == kName)
        line->disableInputCheck();
    else if (edit == kPassword)
        line->setEchoMode(QLineEdit::Password);
    return line;
}

void CreationDialog::addEdit(QWidget* edit, EditRole role)
{
    if (!CreationDialogPrivate::isRole(role)) {
        qWarning("CreationDialog::addEdit: Invalid EditRole, edit not added");
        return;
    }
    removeEdit(edit);
    edit->setParent(this);
    d->insert(edit, role);
}

QWidget* CreationDialog::addEdit(EditRole role)
{
    if (!CreationDialogPrivate::isRole(role)) {
        qWarning("CreationDialog::addEdit: Invalid EditRole, edit not added");
        return nullptr;
    }
    LineEdit* line = d->newEdit();
    d->insert(line, role);
    return line;
}

void CreationDialog::removeEdit(QWidget* edit)
{
    if (!edit)
        return;
    d->editKinds.remove(edit);
    for (QList<QWidget*>& edits : d->roleEdits)
        if (edits.removeAll(edit) > 0)
            disconnect(edit, nullptr, this, nullptr);
    edit->setParent(nullptr);
}

QLineEdit* CreationDialog::edit(StandardEdit kind) const
{
    return d->editOf(kind);
}

void CreationDialog::setEditText(StandardEdit kind, const QString& text)
{
    if (QLineEdit* line = edit(kind))
        line->setText(text);
}

QString CreationDialog::editText(StandardEdit kind) const
{
    QLineEdit* line = edit(kind);
    return line ? line->text() : QString();
}

void CreationDialog::setLabelText(StandardEdit kind, const QString& text)
{
    QLineEdit* line = edit(kind);
    if (auto* label = line ? qobject_cast<QLabel*>(labelForField(line)) : nullptr)
        label->setText(text);
}

QString CreationDialog::labelText(StandardEdit kind) const
{
    QLineEdit* line = edit(kind);
    auto* label = line ? qobject_cast<QLabel*>(labelForField(line)) : nullptr;
    return label ? label->text() : QString();
}

void CreationDialog::setValidator(StandardEdit kind, const QValidator* validator)
{
    if (QLineEdit* line = edit(kind))
        line->setValidator(validator);
}

const QValidator* CreationDialog::validator(StandardEdit kind) const
{
    QLineEdit* line = edit(kind);
    return line ? line->validator() : nullptr;
}

void CreationDialog::setTextChangedHandler(std::function<void(const QString&)> handler)
{
    d->textChangedHandler = std::move(handler);
}

void CreationDialog::textChangedHook(const QString& text)
{
    if (d->textChangedHandler)
        d->textChangedHandler(text);
}

void CreationDialog::onEditChanged(const QString& text)
{
    textChangedHook(text);
}

void CreationDialog::onEditDestroyed() {}
