#include "widgets/components/spin_box.h"

#include <QCursor>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QStyleOptionSpinBox>
#include <QStylePainter>

class DoubleSpinBoxPrivate
{
public:
    QString axis;
    int radius = 3;
    QString savedText;
    bool pressed = false;
    bool mixed = false;
    QString mixedText = QStringLiteral("--");
    QRegularExpression numberPattern{QStringLiteral("^-?([0-9]+(\\.\\d{0,3})?)$")};
};

class IntegerSpinBoxPrivate
{
public:
    QString axis;
    int radius = 3;
    bool pressed = false;
};

namespace {

QColor AxisColour(const QString& axis)
{
    if (axis == QLatin1String("x") || axis == QLatin1String("X"))
        return QColor(0xD2, 0x57, 0x57);
    if (axis == QLatin1String("y") || axis == QLatin1String("Y"))
        return QColor(0x38, 0xB7, 0x67);
    if (axis == QLatin1String("z") || axis == QLatin1String("Z"))
        return QColor(0x5B, 0x86, 0xDB);
    return QColor();
}

// Draws the spin box, then the axis box over the step buttons unless the field is hovered, and
// keeps the number unselected while a step button is held.
void PaintSpinBox(QAbstractSpinBox* box, const QStyleOptionSpinBox& option, const QString& axis, int radius,
                  bool pressed, int suffixLength)
{
    QStylePainter stylePainter(box);
    stylePainter.drawComplexControl(QStyle::CC_SpinBox, option);
    if (axis.isEmpty())
        return;
    const QRect up = box->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, box);
    const QRect down = box->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxDown, box);
    const bool hover = (option.state & QStyle::State_Enabled) && (option.state & QStyle::State_MouseOver);
    const QColor colour = AxisColour(axis);
    if (!hover && colour.isValid()) {
        QPainter painter(box);
        painter.setRenderHint(QPainter::Antialiasing, true);
        const QRect area(up.topLeft(), down.bottomRight());
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRoundedRect(area, radius, radius, Qt::AbsoluteSize);
        painter.drawRect(QRect(area.topLeft(), QSize(radius, area.height())));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(Qt::white);
        painter.drawText(area, Qt::AlignCenter, axis);
    }
    if (option.activeSubControls & (QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown)) {
        const QPoint cursor = box->mapFromGlobal(QCursor::pos());
        if (pressed && (up.contains(cursor) || down.contains(cursor))) {
            QLineEdit* edit = box->findChild<QLineEdit*>();
            edit->deselect();
            edit->setCursorPosition(edit->text().size() - suffixLength);
        }
    }
}

// The typed number without the spin box's prefix and suffix.
QString Number(const QString& input, const QString& prefix, const QString& suffix)
{
    QString s = input;
    if (!prefix.isEmpty() && s.startsWith(prefix))
        s.remove(0, prefix.size());
    if (!suffix.isEmpty() && s.endsWith(suffix))
        s.chop(suffix.size());
    return s.trimmed();
}

} // namespace

DoubleSpinBox::DoubleSpinBox(QWidget* parent) : DoubleSpinBox(QString(), parent) {}

DoubleSpinBox::DoubleSpinBox(const QString& axis, QWidget* parent)
    : QDoubleSpinBox(parent), d(std::make_unique<DoubleSpinBoxPrivate>())
{
    setFocusPolicy(Qt::StrongFocus);
    d->axis = axis;
    connect(this, &QAbstractSpinBox::editingFinished, this, &QWidget::clearFocus);
}

DoubleSpinBox::~DoubleSpinBox() = default;

void DoubleSpinBox::setAxis(const QString& axis)
{
    d->axis = axis;
}
QString DoubleSpinBox::axis() const
{
    return d->axis;
}
void DoubleSpinBox::saveText()
{
    d->savedText = lineEdit()->text();
}
QString DoubleSpinBox::savedText() const
{
    return d->savedText;
}

void DoubleSpinBox::setMixed(bool mixed)
{
    d->mixed = mixed;
    if (mixed)
        lineEdit()->setText(d->mixedText);
}

QValidator::State DoubleSpinBox::validate(QString& input, int&) const
{
    // The whole text is judged, wherever the cursor stands: a valid head with junk after it is
    // not a number.
    const QString s = Number(input, prefix(), suffix());
    if (s.isEmpty() || s == QLatin1String("-"))
        return QValidator::Intermediate;
    if (!d->numberPattern.match(s).hasMatch())
        return QValidator::Invalid;
    const double v = s.toDouble();
    return minimum() <= v && v <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

void DoubleSpinBox::fixup(QString& input) const
{
    if (input == d->mixedText)
        return;
    const double v = Number(input, prefix(), suffix()).toDouble();
    auto* self = const_cast<DoubleSpinBox*>(this);
    if (v <= minimum())
        self->setValue(minimum());
    else if (v >= maximum())
        self->setValue(maximum());
}

void DoubleSpinBox::stepBy(int steps)
{
    if (lineEdit()->text() == d->mixedText) {
        emit editTextChanged(steps);
        return;
    }
    QAbstractSpinBox::stepBy(steps);
}

double DoubleSpinBox::valueFromText(const QString& text) const
{
    const QString number = text.left(text.size() - suffix().size());
    if (number.isEmpty() || number == QLatin1String("-"))
        return 0.0;
    return QDoubleSpinBox::valueFromText(text);
}

QString DoubleSpinBox::textFromValue(double value) const
{
    if (d->mixed)
        return d->mixedText;
    QString text = QString::number(value, 'f', decimals());
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

void DoubleSpinBox::mousePressEvent(QMouseEvent* event)
{
    d->pressed = true;
    QDoubleSpinBox::mousePressEvent(event);
}

void DoubleSpinBox::mouseReleaseEvent(QMouseEvent* event)
{
    d->pressed = false;
    QDoubleSpinBox::mouseReleaseEvent(event);
}

void DoubleSpinBox::focusInEvent(QFocusEvent* event)
{
    emit onFocusIn();
    QAbstractSpinBox::focusInEvent(event);
}

void DoubleSpinBox::paintEvent(QPaintEvent*)
{
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    PaintSpinBox(this, option, d->axis, d->radius, d->pressed, suffix().size());
}

IntegerSpinBox::IntegerSpinBox(QWidget* parent) : IntegerSpinBox(QString(), parent) {}

IntegerSpinBox::IntegerSpinBox(const QString& axis, QWidget* parent)
    : QSpinBox(parent), d(std::make_unique<IntegerSpinBoxPrivate>())
{
    setFocusPolicy(Qt::StrongFocus);
    d->axis = axis;
    connect(this, &QAbstractSpinBox::editingFinished, this, &QWidget::clearFocus);
}

IntegerSpinBox::~IntegerSpinBox() = default;

void IntegerSpinBox::setAxis(const QString& axis)
{
    d->axis = axis;
}
QString IntegerSpinBox::axis() const
{
    return d->axis;
}

QValidator::State IntegerSpinBox::validate(QString& input, int& pos) const
{
    bool ok = false;
    const int v = input.toInt(&ok, displayIntegerBase());
    if (!ok)
        return QSpinBox::validate(input, pos);
    return minimum() <= v && v <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

void IntegerSpinBox::fixup(QString& input) const
{
    bool ok = false;
    const int v = input.toInt(&ok, displayIntegerBase());
    if (!ok) {
        QSpinBox::fixup(input);
        return;
    }
    input = QString::number(qBound(minimum(), v, maximum()), displayIntegerBase());
}

void IntegerSpinBox::mousePressEvent(QMouseEvent* event)
{
    d->pressed = true;
    QSpinBox::mousePressEvent(event);
}

void IntegerSpinBox::mouseReleaseEvent(QMouseEvent* event)
{
    d->pressed = false;
    QSpinBox::mouseReleaseEvent(event);
}

void IntegerSpinBox::paintEvent(QPaintEvent*)
{
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    PaintSpinBox(this, option, d->axis, d->radius, d->pressed, suffix().size());
}

void IntegerSpinBox::contextMenuEvent(QContextMenuEvent* event)
{
    QAbstractSpinBox::contextMenuEvent(event);
    lineEdit()->setFocus();
}
