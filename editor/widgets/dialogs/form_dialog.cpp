#include "widgets/dialogs/form_dialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

class FormDialogPrivate
{
public:
    explicit FormDialogPrivate(FormDialog* owner);

    FormDialog* owner;
    QFormLayout* formLayout = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
    QList<QLayout*> spacerLayouts;
};

FormDialogPrivate::FormDialogPrivate(FormDialog* owner) : owner(owner)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    buttonBox = new QDialogButtonBox(Qt::Horizontal);
    QPushButton* ok = buttonBox->addButton(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("ok_button"));
    ok->setText(FormDialog::tr("OK"));
    QPushButton* cancel = buttonBox->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("cancel_button"));
    // The source text is a catalogue key: the shown wording comes from the translations.
    cancel->setText(FormDialog::tr("Cancle"));
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, owner, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, owner, &QDialog::reject);
    auto* form = new QWidget(owner);
    formLayout = new QFormLayout(form);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->setRowWrapPolicy(QFormLayout::WrapLongRows);
    formLayout->setVerticalSpacing(8);
    layout->addWidget(form, 0);
    layout->addSpacing(16);
    layout->addWidget(buttonBox, 1, Qt::AlignBottom | Qt::AlignRight);
}

FormDialog::FormDialog(QWidget* parent)
    : FramelessDialog(parent), d(std::make_unique<FormDialogPrivate>(this))
{
}

FormDialog::FormDialog(const QString& title, QWidget* parent) : FormDialog(parent)
{
    setWindowTitle(title);
}

FormDialog::~FormDialog() = default;

void FormDialog::setAcceptEnabled(bool enable)
{
    QPushButton* button = d->buttonBox->button(QDialogButtonBox::Ok);
    if (!button)
        button = d->buttonBox->button(QDialogButtonBox::Apply);
    if (button)
        button->setEnabled(enable);
}

void FormDialog::addRow(QWidget* label, QWidget* field)
{
    d->formLayout->addRow(label, field);
}
void FormDialog::addRow(QWidget* label, QLayout* field)
{
    d->formLayout->addRow(label, field);
}
void FormDialog::addRow(const QString& label, QWidget* field)
{
    d->formLayout->addRow(label, field);
}
void FormDialog::addRow(const QString& label, QLayout* field)
{
    d->formLayout->addRow(label, field);
}
void FormDialog::insertRow(int row, const QString& label, QWidget* field)
{
    d->formLayout->insertRow(row, label, field);
}
void FormDialog::insertRow(int row, const QString& label, QLayout* field)
{
    d->formLayout->insertRow(row, label, field);
}
void FormDialog::removeRow(int row)
{
    d->formLayout->removeRow(row);
}
void FormDialog::removeRow(QWidget* field)
{
    d->formLayout->removeRow(field);
}
void FormDialog::removeRow(QLayout* field)
{
    d->formLayout->removeRow(field);
}
QWidget* FormDialog::labelForField(QWidget* field) const
{
    return d->formLayout->labelForField(field);
}
QWidget* FormDialog::labelForField(QLayout* field) const
{
    return d->formLayout->labelForField(field);
}
int FormDialog::spacing() const
{
    return d->formLayout->spacing();
}
void FormDialog::setSpacing(int spacing)
{
    d->formLayout->setSpacing(spacing);
}
int FormDialog::verticalSpacing() const
{
    return d->formLayout->verticalSpacing();
}
int FormDialog::horizontalSpacing() const
{
    return d->formLayout->horizontalSpacing();
}
void FormDialog::setHorizontalSpacing(int spacing)
{
    d->formLayout->setHorizontalSpacing(spacing);
}
Qt::Alignment FormDialog::labelAlignment() const
{
    return d->formLayout->labelAlignment();
}
void FormDialog::setLabelAlignment(Qt::Alignment alignment)
{
    d->formLayout->setLabelAlignment(alignment);
}
Qt::Alignment FormDialog::formAlignment() const
{
    return d->formLayout->formAlignment();
}
void FormDialog::setFormAlignment(Qt::Alignment alignment)
{
    d->formLayout->setFormAlignment(alignment);
}
int FormDialog::rowCount() const
{
    return d->formLayout->rowCount();
}
QLayoutItem* FormDialog::itemAt(int row, QFormLayout::ItemRole role) const
{
    return d->formLayout->itemAt(row, role);
}

void FormDialog::setWrapRows(bool wrap)
{
    d->formLayout->setRowWrapPolicy(wrap ? QFormLayout::WrapAllRows : QFormLayout::WrapLongRows);
}

bool FormDialog::wrapRows() const
{
    return d->formLayout->rowWrapPolicy() == QFormLayout::WrapAllRows;
}

void FormDialog::setVerticalSpacing(int spacing)
{
    if (!wrapRows() || spacing <= 0) {
        d->formLayout->setVerticalSpacing(spacing);
        return;
    }
    if (d->formLayout->rowCount() == 0)
        return;
    if (!d->spacerLayouts.isEmpty()) {
        for (QLayout* spacer : d->spacerLayouts)
            spacer->setContentsMargins(-1, spacing, -1, -1);
        return;
    }
    for (int row = d->formLayout->rowCount() - 1; row >= 1; --row) {
        auto* spacer = new QVBoxLayout;
        spacer->setSizeConstraint(QLayout::SetFixedSize);
        spacer->setContentsMargins(-1, spacing, -1, -1);
        d->spacerLayouts.append(spacer);
        d->formLayout->insertRow(row, QString(), spacer);
    }
}
