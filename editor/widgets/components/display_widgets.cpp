#include "widgets/components/display_widgets.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QPainter>
#include <QStyleOption>
#include <QStylePainter>
#include <QTextLayout>
#include <QToolButton>

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {}

ComboBox::~ComboBox() = default;

void ComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0)
        option.palette.setBrush(QPalette::ButtonText,
                                option.palette.color(QPalette::ButtonText).lighter(150));
    if (currentIndex() >= 0 && currentIndex() < count())
        option.currentIcon = QIcon(option.currentIcon.pixmap(option.iconSize, QIcon::Selected, QIcon::On));
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

class ElidedLabelPrivate
{
public:
    QString text;
    bool elided = false;
    int maxLines = 0;
    int lineCount = 0;
};

ElidedLabel::ElidedLabel(QWidget* parent) : ElidedLabel(QString(), parent) {}

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent)
    : QFrame(parent), d(std::make_unique<ElidedLabelPrivate>())
{
    d->text = text;
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

ElidedLabel::~ElidedLabel() = default;

void ElidedLabel::setText(const QString& text)
{
    d->text = text;
    emit textChanged(text);
    update();
}

QString ElidedLabel::text() const
{
    return d->text;
}
bool ElidedLabel::isElided() const
{
    return d->elided;
}
void ElidedLabel::setMaxLines(int lines)
{
    d->maxLines = lines;
}
int ElidedLabel::maxLines() const
{
    return d->maxLines;
}

QSize ElidedLabel::minimumSizeHint() const
{
    QSize size = QWidget::minimumSizeHint();
    if (!d->text.isEmpty())
        size.setHeight(fontMetrics().height() + fontMetrics().descent());
    return size;
}

void ElidedLabel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QFontMetrics fm = painter.fontMetrics();
    int y = 0;
    bool cut = false;
    d->lineCount = 1;
    QTextLayout layout(d->text, painter.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        setMinimumHeight((fm.height() + fm.descent()) * d->lineCount);
        line.setLineWidth(width());
        const int next = y + fm.lineSpacing();
        ++d->lineCount;
        if (height() < next + fm.lineSpacing()) {
            const QString rest = d->text.mid(line.textStart());
            painter.drawText(QPoint(0, y + fm.ascent()), fm.elidedText(rest, Qt::ElideRight, width()));
            cut = layout.createLine().isValid();
            break;
        }
        line.draw(&painter, QPoint(0, y));
        y = next;
    }
    layout.endLayout();
    if (cut != d->elided) {
        d->elided = cut;
        emit elisionChanged(cut);
    }
    if (cut)
        setMinimumHeight((fm.height() + fm.descent()) * qMin(d->lineCount, d->maxLines));
}

MenuItem::MenuItem(const QIcon& icon, const QString& text, QWidget* parent)
    : QWidget(parent), itemIcon(icon), itemText(text), styleSource(parent), toolButton(new QToolButton(this))
{
    setMouseTracking(true);
    toolButton->setAttribute(Qt::WA_NoSystemBackground);
    toolButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    toolButton->setAutoRaise(true);
    toolButton->setIcon(icon);
    toolButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const int side = style()->pixelMetric(QStyle::PM_SmallIconSize);
    toolButton->setIconSize(QSize(side, side));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolButton);
    layout->addStretch();
}

MenuItem::~MenuItem() = default;

void MenuItem::setText(const QString& text)
{
    if (text == itemText)
        return;
    itemText = text;
    update();
}

void MenuItem::setIcon(const QIcon& icon)
{
    if (icon.cacheKey() == itemIcon.cacheKey())
        return;
    itemIcon = icon;
    update();
}

void MenuItem::setIconSize(const QSize& size)
{
    toolButton->setIconSize(size);
}

QSize MenuItem::iconSize() const
{
    return toolButton->iconSize();
}

QSize MenuItem::minimumSizeHint() const
{
    QStyleOptionMenuItem option;
    option.initFrom(this);
    option.menuHasCheckableItems = true;
    const QSize text = fontMetrics().size(Qt::TextSingleLine | Qt::TextShowMnemonic, itemText);
    return style()->sizeFromContents(QStyle::CT_MenuItem, &option, text, this) +
           QSize(toolButton->minimumSizeHint().width(), 0);
}

void MenuItem::paintEvent(QPaintEvent*)
{
    QWidget* source = styleSource ? styleSource : this;
    QStyleOptionMenuItem option;
    option.initFrom(source);
    option.palette = source->palette();
    option.state = QStyle::State_None;
    option.text = itemText;
    option.menuItemType = QStyleOptionMenuItem::Normal;
    option.checkType = QStyleOptionMenuItem::NotCheckable;
    option.checked = false;
    option.menuHasCheckableItems = true;
    option.rect = rect();
    option.menuRect = rect();
    option.font = source->font();
    option.fontMetrics = QFontMetrics(source->font());
    option.maxIconWidth = toolButton->iconSize().width() + 4;
    option.tabWidth = 0;
    QPainter painter(this);
    painter.setFont(source->font());
    if (window()->isActiveWindow())
        option.state |= QStyle::State_Active;
    if (isEnabled())
        option.state |= QStyle::State_Enabled;
    else
        option.palette.setCurrentColorGroup(QPalette::Disabled);
    if (rect().contains(mapFromGlobal(QCursor::pos())))
        option.state |= QStyle::State_Selected;
    source->style()->drawControl(QStyle::CE_MenuItem, &option, &painter, source);
}

Overlay::Overlay(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

Overlay::~Overlay() = default;

void Overlay::setState(int state)
{
    currentState = state;
    repaint();
}

bool Overlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched->isWidgetType() && event->type() == QEvent::Resize && watched == parentWidget()) {
        resize(parentWidget()->size());
        raise();
    }
    return false;
}

void Overlay::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    if (currentState == 0)
        return;
    const QColor colour = currentState == 1 ? QColor(59, 214, 152, 66) : QColor(255, 69, 78, 66);
    painter.setBrush(colour);
    painter.setPen(QPen(colour, 2, Qt::DashLine));
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
}
