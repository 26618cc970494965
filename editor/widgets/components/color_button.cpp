#include "widgets/components/color_button.h"

#include "widgets/dialogs/color_dialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionButton>

class ColorButtonPrivate
{
public:
    explicit ColorButtonPrivate(ColorButton* button) : owner(button) {}

    ColorButton* owner;
    QColor color = Qt::white;
    bool useStandardDialog = false;
    bool filling = true;
    bool mixed = false;
};

ColorButton::ColorButton(QWidget* parent) : QToolButton(parent), d(new ColorButtonPrivate(this))
{
    connect(this, &QToolButton::clicked, this, &ColorButton::PickColor);
}

ColorButton::~ColorButton()
{
    delete d;
}

QColor ColorButton::color() const
{
    return d->color;
}

void ColorButton::setColor(const QColor& color)
{
    if (color == d->color || !color.isValid())
        return;
    d->color = color;
    refresh();
    emit ColorChanged(color);
}

bool ColorButton::filling() const
{
    return d->filling;
}

void ColorButton::setFilling(bool filling)
{
    if (filling == d->filling)
        return;
    d->filling = filling;
    refresh();
    emit FillingChanged(filling);
}

bool ColorButton::useStandardDialog() const
{
    return d->useStandardDialog;
}

void ColorButton::setUseStandardDialog(bool use)
{
    d->useStandardDialog = use;
}

bool ColorButton::isMixed() const
{
    return d->mixed;
}

void ColorButton::setMixed(bool mixed)
{
    d->mixed = mixed;
}

void ColorButton::refresh()
{
    if (d->filling) {
        update();
        return;
    }
    const int m = style()->pixelMetric(QStyle::PM_ButtonIconSize);
    setIconSize(QSize(2 * m, m));
    QPixmap swatch(2 * m - 2, m - 2);
    swatch.fill(d->color);
    setIcon(QIcon(swatch));
}

void ColorButton::changeEvent(QEvent* event)
{
    QToolButton::changeEvent(event);
    if (event->type() == QEvent::StyleChange)
        refresh();
}

void ColorButton::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);
    if (!d->filling)
        return;
    const QPalette palette = QGuiApplication::palette();
    QPainter painter(this);
    painter.setBrush(QBrush(d->mixed ? palette.color(QPalette::Base) : d->color));
    if (d->mixed)
        painter.setPen(Qt::NoPen);
    else
        painter.setPen(palette.color(QPalette::Shadow));
    painter.setRenderHint(QPainter::Antialiasing);
    QStyleOptionButton option;
    option.initFrom(this);
    QRect rect = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const int r = style()->pixelMetric(QStyle::PM_ButtonMargin, &option, this) / 2;
    painter.drawRoundedRect(rect, 10, 10, Qt::RelativeSize);
    if (!d->mixed)
        return;
    // A bar across the middle says the selection holds several colours.
    painter.setBrush(QBrush(palette.color(QPalette::BrightText)));
    const int k = rect.height() / 2;
    rect.adjust(3, k - 2, -3, -(k - 2));
    painter.drawRoundedRect(rect, r, r, Qt::RelativeSize);
}

void ColorButton::PickColor()
{
    if (d->useStandardDialog) {
        const QColor picked = QColorDialog::getColor(d->color, this, QString());
        if (picked.isValid())
            setColor(picked);
        return;
    }
    ColorDialog dialog(d->color);
    connect(&dialog, &ColorDialog::CurrentColorChanged, this, &ColorButton::setColor);
    connect(&dialog, &QDialog::accepted, this, [this, &dialog] { setColor(dialog.currentColor()); });
    // Off the first screen the dialog opens centred on the button's own screen.
    QScreen* screen = this->screen();
    if (QGuiApplication::screens().indexOf(screen) > 0) {
        const QRect g = screen->geometry();
        dialog.move((g.width() - dialog.width()) / 2 + g.x(), (g.height() - dialog.height()) / 2 + g.y());
    }
    dialog.exec();
}
