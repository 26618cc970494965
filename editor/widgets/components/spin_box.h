#pragma once

// Numeric fields of the property editors: QDoubleSpinBox and QSpinBox with an optional axis label
// over the step buttons (X red, Y green, Z blue), focus given up when editing ends, and their own
// text validation. DoubleSpinBox also shows a mixed state ("--") whose steps go to the owner.

#include <QDoubleSpinBox>
#include <QSpinBox>

#include <memory>

class DoubleSpinBoxPrivate;
class IntegerSpinBoxPrivate;

class DoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit DoubleSpinBox(QWidget* parent = nullptr);
    DoubleSpinBox(const QString& axis, QWidget* parent = nullptr);
    ~DoubleSpinBox() override;

    void setAxis(const QString& axis);
    QString axis() const;
    void saveText();
    QString savedText() const;
    // Shows "--" for values that differ across a selection; steps then go to editTextChanged.
    void setMixed(bool mixed);

    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    void stepBy(int steps) override;
    double valueFromText(const QString& text) const override;
    QString textFromValue(double value) const override;

signals:
    int editTextChanged(int steps);
    void onFocusIn();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<DoubleSpinBoxPrivate> d;
};

class IntegerSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    explicit IntegerSpinBox(QWidget* parent = nullptr);
    IntegerSpinBox(const QString& axis, QWidget* parent = nullptr);
    ~IntegerSpinBox() override;

    void setAxis(const QString& axis);
    QString axis() const;

    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    std::unique_ptr<IntegerSpinBoxPrivate> d;
};
