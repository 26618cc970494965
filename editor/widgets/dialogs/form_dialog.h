#pragma once

// A frameless dialog laid out as a form above an OK/Cancel row. Callers fill the rows and read the
// fields after exec() accepted.

#include "widgets/dialogs/frameless_dialog.h"

#include <QFormLayout>

#include <memory>

class FormDialogPrivate;

class FormDialog : public FramelessDialog
{
    Q_OBJECT

public:
    explicit FormDialog(QWidget* parent = nullptr);
    explicit FormDialog(const QString& title, QWidget* parent = nullptr);
    ~FormDialog() override;

    void addRow(QWidget* label, QWidget* field);
    void addRow(QWidget* label, QLayout* field);
    void addRow(const QString& label, QWidget* field);
    void addRow(const QString& label, QLayout* field);
    void insertRow(int row, const QString& label, QWidget* field);
    void insertRow(int row, const QString& label, QLayout* field);
    void removeRow(int row);
    void removeRow(QWidget* field);
    void removeRow(QLayout* field);
    QWidget* labelForField(QWidget* field) const;
    QWidget* labelForField(QLayout* field) const;
    int spacing() const;
    void setSpacing(int spacing);
    int verticalSpacing() const;
    // With each label above its field, spacing between rows is made of spacer rows.
    void setVerticalSpacing(int spacing);
    int horizontalSpacing() const;
    void setHorizontalSpacing(int spacing);
    Qt::Alignment labelAlignment() const;
    void setLabelAlignment(Qt::Alignment alignment);
    Qt::Alignment formAlignment() const;
    void setFormAlignment(Qt::Alignment alignment);
    void setWrapRows(bool wrap);
    bool wrapRows() const;
    int rowCount() const;
    QLayoutItem* itemAt(int row, QFormLayout::ItemRole role) const;

public slots:
    // Enables OK (or Apply, when a subclass replaced OK by it).
    void setAcceptEnabled(bool enable = true);

private:
    std::unique_ptr<FormDialogPrivate> d;
};
