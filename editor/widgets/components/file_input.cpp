#include "widgets/components/file_input.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>

class FileInputPrivate
{
public:
    QStyleOption option{1};
    QRect textRect;
    QRect buttonRect;
    QSize iconSize{16, 16};
    QString text;
    QPixmap chooseIcon;
    QPixmap clearIcon;
    bool hasValue = false;
    bool pressedOnButton = false;
    int textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    QColor pressedColor;
    QColor hoverColor;
    int radius = 3;
    int textIndent = 10;
    bool chooseOnly = false;
};

namespace {

QPixmap Scaled(const QPixmap& pixmap, const QSize& size, Qt::TransformationMode mode)
{
    return pixmap.isNull() ? pixmap : pixmap.scaled(size, Qt::IgnoreAspectRatio, mode);
}

// A rectangle with the two corners of one side rounded and the other two square.
QPainterPath SideRoundedPath(const QRectF& r, qreal radius, bool roundLeft)
{
    const qreal d = 2 * radius;
    QPainterPath path;
    if (roundLeft) {
        path.moveTo(r.right(), r.top());
        path.lineTo(r.left() + radius, r.top());
        path.arcTo(QRectF(r.left(), r.top(), d, d), 90, 90);
        path.lineTo(r.left(), r.bottom() - radius);
        path.arcTo(QRectF(r.left(), r.bottom() - d, d, d), 180, 90);
        path.lineTo(r.right(), r.bottom());
    } else {
        path.moveTo(r.left(), r.top());
        path.lineTo(r.right() - radius, r.top());
        path.arcTo(QRectF(r.right() - d, r.top(), d, d), 90, -90);
        path.lineTo(r.right(), r.bottom() - radius);
        path.arcTo(QRectF(r.right() - d, r.bottom() - d, d, d), 0, -90);
        path.lineTo(r.left(), r.bottom());
    }
    path.closeSubpath();
    return path;
}

} // namespace

FileInput::FileInput(const QString& text, bool hasValue, QWidget* parent)
    : QPushButton(parent), d(std::make_unique<FileInputPrivate>())
{
    d->option.initFrom(this);
    d->option.state |= QStyle::State_Enabled;
    d->text = text;
    d->hasValue = hasValue;
    d->chooseIcon =
        Scaled(QPixmap(QStringLiteral(":/box/box-choose")), d->iconSize, Qt::SmoothTransformation);
    d->clearIcon = Scaled(QPixmap(QStringLiteral(":/box/box-clear")), d->iconSize, Qt::SmoothTransformation);
    connect(this, &QAbstractButton::clicked, this, &FileInput::OnClicked);
    d->pressedColor = palette().color(QPalette::Midlight);
    d->hoverColor = palette().color(QPalette::Light);
    setToolTip(text);
}

FileInput::~FileInput() = default;

void FileInput::setText(const QString& text)
{
    d->text = text;
    setToolTip(text);
    repaint();
}

QString FileInput::text() const
{
    return d->text;
}
void FileInput::setHasValue(bool hasValue)
{
    d->hasValue = hasValue;
}
bool FileInput::hasValue() const
{
    return d->hasValue;
}
void FileInput::setChooseOnly(bool chooseOnly)
{
    d->chooseOnly = chooseOnly;
}
void FileInput::setTextAlignment(int alignment)
{
    d->textAlignment = alignment;
}

void FileInput::setIconSize(const QSize& size)
{
    d->iconSize = size;
    d->chooseIcon = Scaled(d->chooseIcon, size, Qt::FastTransformation);
    d->clearIcon = Scaled(d->clearIcon, size, Qt::FastTransformation);
}

bool FileInput::loadChooseIcon(const QString& file)
{
    return d->chooseIcon.load(file);
}
bool FileInput::loadClearIcon(const QString& file)
{
    return d->clearIcon.load(file);
}
void FileInput::setChooseIcon(const QPixmap& icon)
{
    d->chooseIcon = icon;
}
void FileInput::setClearIcon(const QPixmap& icon)
{
    d->clearIcon = icon;
}

void FileInput::setEnabled(bool enabled)
{
    d->option.state.setFlag(QStyle::State_Enabled, enabled);
    QWidget::setEnabled(enabled);
}

void FileInput::mousePressEvent(QMouseEvent* event)
{
    if (!isEnabled())
        return;
    d->pressedOnButton = d->hasValue && d->buttonRect.contains(event->pos());
    d->option.state |= QStyle::State_Active;
    QAbstractButton::mousePressEvent(event);
}

void FileInput::mouseReleaseEvent(QMouseEvent* event)
{
    if (!isEnabled())
        return;
    d->option.state &= ~QStyle::State_Active;
    QAbstractButton::mouseReleaseEvent(event);
}

void FileInput::enterEvent(QEvent* event)
{
    if (!isEnabled())
        return;
    d->option.state |= QStyle::State_MouseOver;
    QWidget::enterEvent(event);
}

void FileInput::leaveEvent(QEvent* event)
{
    if (!isEnabled())
        return;
    d->option.state &= ~QStyle::State_MouseOver;
    QWidget::leaveEvent(event);
}

void FileInput::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRect r = rect();
    const int radius = d->radius;

    d->buttonRect = QRect(QPoint(r.right() - d->iconSize.width(), 0), r.bottomRight() + QPoint(0, 1));
    const int textRight = r.right() - d->buttonRect.width();
    const QPainterPath button = SideRoundedPath(
        QRectF(QPointF(textRight - 1, r.top()), QPointF(r.right() + 1, r.bottom() + 1)), radius, false);
    if (d->hasValue && (d->option.state & QStyle::State_MouseOver))
        painter.fillPath(button, d->pressedColor);
    const bool choose = !d->hasValue || d->chooseOnly;
    style()->drawItemPixmap(&painter, d->buttonRect, Qt::AlignCenter, choose ? d->chooseIcon : d->clearIcon);

    const QRect textArea(r.topLeft(), QPoint(textRight, r.bottom() + 1));
    const QPainterPath textShape = SideRoundedPath(QRectF(textArea), radius, true);
    d->textRect = QRect(QPoint(r.left() + d->textIndent, r.top()), QPoint(textRight, r.bottom() + 1));
    if (!d->hasValue) {
        painter.save();
        if (d->option.state & QStyle::State_Active)
            painter.fillPath(textShape, d->pressedColor);
        else if (d->option.state & QStyle::State_MouseOver)
            painter.fillPath(textShape, d->hoverColor);
        painter.restore();
    }
    const QFontMetrics metrics = painter.fontMetrics();
    QString shown = d->text;
    if (d->textRect.width() < metrics.boundingRect(shown).width())
        shown = metrics.elidedText(shown + QChar(0x2026), Qt::ElideRight, d->textRect.width());
    painter.drawText(d->textRect, d->textAlignment, shown);
}

void FileInput::OnClicked()
{
    if (d->pressedOnButton && d->hasValue && !d->chooseOnly) {
        emit FileClearClicked();
        d->chooseIcon = Scaled(d->chooseIcon, d->iconSize, Qt::SmoothTransformation);
        repaint();
        d->pressedOnButton = false;
        d->hasValue = false;
        return;
    }
    emit FileSelectionClicked();
    d->clearIcon = Scaled(d->clearIcon, d->iconSize, Qt::SmoothTransformation);
}
