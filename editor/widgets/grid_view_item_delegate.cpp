#include "widgets/grid_view_item_delegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace {

constexpr int kStateIcon = 16;
constexpr int kTrackWidth = 110;

const QString kDimming = QStringLiteral(":/template/template-dimming");

// The state badge: which picture, whether a label or a progress bar goes with it, and which part
// of the lower half answers a click.
struct StateLook
{
    const char* pixmap;
    const char* label;
    bool progress;
    bool wholeHalfClicks;
};

const StateLook* LookOf(int state)
{
    static const StateLook looks[] = {
        {":/template/template-downloading", nullptr, true, true},
        {":/template/template-update", QT_TRANSLATE_NOOP("GridViewItemDelegate", "update"), false, false},
        {":/template/template-download", QT_TRANSLATE_NOOP("GridViewItemDelegate", "download"), false, false},
        {":/template/template-download-pause", nullptr, true, false},
        {":/template/template-downloading", nullptr, true, false},
        {":/template/template-download-pause", nullptr, true, true},
    };
    return state >= 0 && state < 6 ? &looks[state] : nullptr;
}

} // namespace

GridViewItemDelegate::GridViewItemDelegate(QAbstractItemView* view, bool showText)
    : QStyledItemDelegate(view), view(view), showText(showText)
{
    const QPixmap video = QIcon(":/template/template-video").pixmap(16, 16);
    videoIcon.addPixmap(video, QIcon::Normal, QIcon::On);
    videoIcon.addPixmap(video, QIcon::Active, QIcon::Off);
    videoIcon.addPixmap(video, QIcon::Active, QIcon::On);
}

GridViewItemDelegate::~GridViewItemDelegate() = default;

void GridViewItemDelegate::setMenu(QMenu* menu)
{
    if (!menu) {
        moreMenu = nullptr;
        return;
    }
    if (moreMenu) {
        if (moreMenu->isVisible())
            moreMenu->hide();
        disconnect(moreMenu, nullptr, this, nullptr);
    }
    moreMenu = menu;
    connect(menu, &QMenu::triggered, this,
            [this](QAction* action) { emit MenuTriggered(action, menuIndex); });
}

void GridViewItemDelegate::setFrameVisible(bool visible)
{
    if (frameShown != visible)
        frameShown = visible;
}

void GridViewItemDelegate::setPanelVisible(bool visible)
{
    if (panelShown != visible)
        panelShown = visible;
}

QSize GridViewItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setWidth(view->iconSize().width() + 2 * spacing);
    size.setHeight(size.height() + spacing);
    return size;
}

void GridViewItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->rect.adjust(0, 0, 0, -1);
    option->decorationSize = view->iconSize();
    const QVariant decoration = index.data(Qt::DecorationRole);
    if (decoration.canConvert<QPixmap>() && decoration.type() == QVariant::Pixmap) {
        const QPixmap pixmap = decoration.value<QPixmap>();
        if (!pixmap.isNull())
            option->icon =
                QIcon(pixmap.scaled(option->decorationSize, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    } else if (decoration.type() == QVariant::Image) {
        const QImage image = decoration.value<QImage>();
        if (!image.isNull())
            option->icon = QIcon(QPixmap::fromImage(
                image.scaled(option->decorationSize, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    }
    option->decorationAlignment = Qt::AlignCenter;
    option->showDecorationSelected = false;
    option->features &= ~QStyleOptionViewItem::WrapText;
    option->textElideMode = Qt::ElideRight;
    option->displayAlignment = textAlign;
    if (!showText) {
        option->decorationAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
        option->features &= ~QStyleOptionViewItem::HasDisplay;
    }
    style = option->widget ? option->widget->style() : QApplication::style();
}

QStyle* GridViewItemDelegate::styleOf(const QStyleOptionViewItem& option) const
{
    return option.widget ? option.widget->style() : QApplication::style();
}

void GridViewItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    if (option.decorationPosition != QStyleOptionViewItem::Top) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem card = option;
    initStyleOption(&card, index);
    painter->save();
    painter->setClipRect(card.rect);
    drawCard(painter, card, index);
    painter->restore();
}

void GridViewItemDelegate::drawCard(QPainter* painter, const QStyleOptionViewItem& card,
                                    const QModelIndex& index) const
{
    drawBackground(painter, card, index);
    if (panelShown)
        styleOf(card)->drawPrimitive(QStyle::PE_PanelItemViewItem, &card, painter, card.widget);
    drawCheck(painter, card, index);
    drawDecoration(painter, card, index);
    if (frameShown)
        drawFrame(painter, card, index);
    if (moreMenu && !moreMenu->actions().isEmpty())
        drawMoreButton(painter, card, index);
    drawCornerIcon(painter, card, index);
    if (index.data(HasStateRole).toBool()) {
        drawState(painter, card, index);
        if (!index.data(VideoRole).toString().isEmpty())
            drawVideoButton(painter, card, index);
    }
    if (showText)
        drawText(painter, card, index);
    drawFocus(painter, card, index);
}

void GridViewItemDelegate::drawBackground(QPainter* painter, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const
{
    const QVariant background = index.data(Qt::BackgroundRole);
    if (background.type() == QVariant::Color && background.value<QColor>().isValid())
        painter->fillRect(option.rect, background.value<QColor>());
}

void GridViewItemDelegate::drawCheck(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex&) const
{
    if (!(option.features & QStyleOptionViewItem::HasCheckIndicator))
        return;
    QStyleOptionViewItem check = option;
    QStyle* itemStyle = styleOf(option);
    check.rect = itemStyle->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, option.widget);
    check.state &= ~QStyle::State_HasFocus;
    static const QStyle::State states[] = {QStyle::State_Off, QStyle::State_NoChange, QStyle::State_On};
    check.state |= states[qBound(0, int(option.checkState), 2)];
    itemStyle->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, option.widget);
}

QRect GridViewItemDelegate::thumbnailRect(const QStyleOptionViewItem& option) const
{
    if (showText)
        return styleOf(option)
            ->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, option.widget)
            .adjusted(0, spacing, 0, spacing);
    return QStyle::alignedRect(option.direction, Qt::AlignCenter, option.decorationSize, option.rect);
}

QRect GridViewItemDelegate::lowerHalf(const QStyleOptionViewItem& option) const
{
    QRect half = thumbnailRect(option);
    return half.adjusted(1, half.height() / 2, -1, 0);
}

void GridViewItemDelegate::drawDecoration(QPainter* painter, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const
{
    paintThumbnail(painter, option, templateLook);
    if (!templateLook || index.data(TemplateStateRole).toInt() == 6)
        return;
    painter->save();
    QPainterPath rounded;
    rounded.addRoundedRect(thumbnailRect(option).adjusted(1, 0, -1, 0), 4, 4);
    painter->setClipPath(rounded, Qt::IntersectClip);
    QRect plain = styleOf(option)->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, option.widget);
    plain.adjust(1, plain.height() / 2, -1, 0);
    painter->drawPixmap(plain, QIcon(kDimming).pixmap(plain.size()));
    painter->restore();
}

void GridViewItemDelegate::paintThumbnail(QPainter* painter, const QStyleOptionViewItem& option,
                                          bool rounded) const
{
    QIcon::Mode mode = QIcon::Normal;
    if (!(option.state & QStyle::State_Enabled))
        mode = QIcon::Disabled;
    else if ((option.state & QStyle::State_Selected) && option.showDecorationSelected)
        mode = QIcon::Selected;
    const QIcon::State state = option.state & QStyle::State_Open ? QIcon::On : QIcon::Off;
    const QRect thumb = thumbnailRect(option);
    if (!rounded) {
        option.icon.paint(painter, thumb, option.decorationAlignment, mode, state);
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    QPainterPath corners;
    corners.addRoundedRect(thumb.adjusted(1, 0, -1, 0), 4, 4);
    painter->setClipPath(corners, Qt::IntersectClip);
    option.icon.paint(painter, thumb, option.decorationAlignment, mode, state);
    painter->restore();
}

void GridViewItemDelegate::drawFrame(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex&) const
{
    if (!frameShown ||
        !(option.state & (QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver)))
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(option.palette.color(QPalette::Link), 4));
    painter->setBrush(Qt::NoBrush);
    const QRect frame = styleOf(option)
                            ->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, option.widget)
                            .adjusted(0, spacing / 2, 0, 0);
    painter->drawRoundedRect(frame, 4, 4);
    painter->restore();
}

void GridViewItemDelegate::drawText(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex&) const
{
    if (option.text.isEmpty())
        return;
    QStyle* itemStyle = styleOf(option);
    const QRect textRect = itemStyle->subElementRect(QStyle::SE_ItemViewItemText, &option, option.widget);
    QPalette::ColorGroup group = QPalette::Normal;
    if (!(option.state & QStyle::State_Enabled))
        group = QPalette::Disabled;
    else if (!(option.state & QStyle::State_Active))
        group = QPalette::Inactive;
    painter->save();
    if (option.state & QStyle::State_Editing) {
        painter->setPen(option.palette.color(group, QPalette::Text));
        painter->drawRect(textRect.adjusted(0, 0, -1, -1));
    }
    painter->setPen(option.palette.color(group, QPalette::ButtonText));
    const int inset = itemStyle->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
    const QRect inner = textRect.adjusted(inset, 0, -inset, 0);
    painter->setFont(option.font);
    const QString shown = option.fontMetrics.elidedText(option.text, option.textElideMode, inner.width());
    painter->drawText(inner, int(QStyle::visualAlignment(option.direction, option.displayAlignment)), shown);
    painter->restore();
}

void GridViewItemDelegate::drawFocus(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex&) const
{
    if (!(option.state & QStyle::State_HasFocus))
        return;
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(option);
    focus.rect = option.rect;
    focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
    const QPalette::ColorGroup group =
        option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    focus.backgroundColor = option.palette.color(
        group, option.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
    styleOf(option)->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, option.widget);
}

QRect GridViewItemDelegate::moreButtonRect(const QRect& item) const
{
    const int inset = 4 * spacing;
    return QStyle::alignedRect(Qt::LeftToRight, moreAlignment, QSize(24, 19),
                               item.adjusted(inset, inset, -inset, -inset));
}

void GridViewItemDelegate::drawMoreButton(QPainter* painter, const QStyleOptionViewItem& option,
                                          const QModelIndex&) const
{
    const bool hovered = option.state & QStyle::State_MouseOver;
    const bool menuFor = menuShowing && (option.state & QStyle::State_HasFocus);
    if (!hovered && !menuFor)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect more = moreButtonRect(option.rect);
    painter->drawPixmap(more, QIcon(":/tool/tool-map-more").pixmap(more.size()));
    painter->restore();
}

void GridViewItemDelegate::drawCornerIcon(QPainter* painter, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const
{
    const QVariant corner = index.data(CornerIconRole);
    if (!corner.isValid() || corner.isNull())
        return;
    QIcon icon;
    QSize size(20, 20);
    const QIcon::State state = option.state & QStyle::State_Open ? QIcon::On : QIcon::Off;
    switch (corner.type()) {
    case QVariant::Pixmap: {
        const QPixmap pixmap = corner.value<QPixmap>();
        icon = QIcon(pixmap);
        size = pixmap.size() / pixmap.devicePixelRatio();
        break;
    }
    case QVariant::Color: {
        QPixmap pixmap(option.decorationSize);
        pixmap.fill(corner.value<QColor>());
        icon = QIcon(pixmap);
        break;
    }
    case QVariant::Icon:
        icon = corner.value<QIcon>();
        size = icon.actualSize(QSize(20, 20), QIcon::Normal, state).boundedTo(QSize(20, 20));
        break;
    case QVariant::Image: {
        const QImage image = corner.value<QImage>();
        icon = QIcon(QPixmap::fromImage(image));
        size = image.size() / image.devicePixelRatio();
        break;
    }
    default:
        return;
    }
    const QRect place = QStyle::alignedRect(option.direction, Qt::AlignLeft | Qt::AlignTop, size, option.rect)
                            .translated(4 * spacing, 4 * spacing);
    icon.paint(painter, place, Qt::AlignCenter, QIcon::Normal, state);
}

QRect GridViewItemDelegate::progressIconRect(const QRect& lower) const
{
    const int trackRight = lower.left() + 8 + kTrackWidth;
    return QRect(trackRight + 8, lower.bottom() - 8 - kStateIcon, kStateIcon, kStateIcon);
}

QRect GridViewItemDelegate::labelIconRect(const QStyleOptionViewItem& option, const QRect& lower,
                                          const QString& label) const
{
    const QFontMetrics metrics = option.widget ? option.widget->fontMetrics() : option.fontMetrics;
    const int offset = (lower.width() - kStateIcon - 4 - metrics.horizontalAdvance(label)) / 2;
    return QRect(lower.left() + offset, lower.bottom() - 24, kStateIcon, kStateIcon);
}

void GridViewItemDelegate::drawState(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    if (!index.data(HasStateRole).toBool())
        return;
    const StateLook* look = LookOf(index.data(TemplateStateRole).toInt());
    if (!look)
        return;
    const QRect lower = lowerHalf(option);
    painter->save();
    if (look->label) {
        const QString label = tr(look->label);
        const QFontMetrics metrics = option.widget ? option.widget->fontMetrics() : option.fontMetrics;
        const QRect icon = labelIconRect(option, lower, label);
        painter->drawPixmap(icon, QIcon(look->pixmap).pixmap(icon.size()));
        const QRect text(icon.right() + 1 + 4, icon.top(), metrics.horizontalAdvance(label), kStateIcon);
        painter->setPen(QApplication::palette().color(QPalette::BrightText));
        painter->drawText(QRectF(text), label, QTextOption());
    } else {
        const QRect track(lower.left() + 8, lower.bottom() - 8 - 4 - 6, kTrackWidth, 4);
        painter->setPen(Qt::NoPen);
        painter->fillRect(track, QColor(255, 255, 255, 127));
        const int progress = qBound(0, index.data(ProgressRole).toInt(), 100);
        painter->fillRect(QRect(track.topLeft(), QSize(kTrackWidth * progress / 100, 4)), QColor("#05B579"));
        const QRect icon = progressIconRect(lower);
        painter->drawPixmap(icon, QIcon(look->pixmap).pixmap(icon.size()));
    }
    painter->restore();
}

QRect GridViewItemDelegate::stateButtonArea(const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const
{
    const QRect lower = lowerHalf(option);
    const StateLook* look = LookOf(index.data(TemplateStateRole).toInt());
    if (!look || look->wholeHalfClicks)
        return lower;
    if (look->progress)
        return progressIconRect(lower);
    const QString label = tr(look->label);
    const QFontMetrics metrics = option.widget ? option.widget->fontMetrics() : option.fontMetrics;
    const QRect icon = labelIconRect(option, lower, label);
    return QRect(icon.topLeft(), QSize(kStateIcon + 4 + metrics.horizontalAdvance(label), kStateIcon));
}

QRect GridViewItemDelegate::videoButtonRect(const QStyleOptionViewItem& option) const
{
    const int grow =
        styleOf(option)->pixelMetric(QStyle::PM_FocusFrameVMargin, nullptr, option.widget) + 1 + 4;
    return QStyle::alignedRect(option.direction, videoAlignment, QSize(16, 16),
                               option.rect.adjusted(0, 0, 0, grow))
        .translated(-4 * spacing, -4 * spacing);
}

void GridViewItemDelegate::drawVideoButton(QPainter* painter, const QStyleOptionViewItem& option,
                                           const QModelIndex&) const
{
    const QRect button = videoButtonRect(option);
    const bool lit =
        videoButton.rect.translated(0, -1) == button &&
        (videoButton.state & (QStyle::State_MouseOver | QStyle::State_HasFocus | QStyle::State_Sunken));
    videoIcon.paint(painter, button, Qt::AlignCenter, lit ? QIcon::Active : QIcon::Normal, QIcon::On);
}

void GridViewItemDelegate::runMenu(const QStyleOptionViewItem& option, const QModelIndex& index,
                                   const QRect& button)
{
    menuShowing = true;
    menuIndex = index;
    const QPoint place = button.bottomLeft() + QPoint(2, 4);
    // The actions run in a popup of their own, so the chosen one is announced from here.
    QAction* chosen =
        QMenu::exec(moreMenu->actions(), option.widget ? option.widget->mapToGlobal(place) : place, nullptr,
                    const_cast<QWidget*>(option.widget));
    menuShowing = false;
    if (chosen)
        emit MenuTriggered(chosen, menuIndex);
}

bool GridViewItemDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                       const QStyleOptionViewItem& option, const QModelIndex& index)
{
    QStyleOptionViewItem card = option;
    initStyleOption(&card, index);
    const bool hasMenu = moreMenu && !moreMenu->actions().isEmpty();
    const bool hasVideo = index.data(VideoRole).isValid();
    // The painted item is one pixel shorter than the one the view hands in here: a stored video
    // rectangle one pixel up is the painted one.
    const QRect more = moreButtonRect(option.rect);
    const QRect video = videoButtonRect(option);
    const auto* mouse = dynamic_cast<QMouseEvent*>(event);
    const QPoint at = mouse ? mouse->pos() : QPoint(-1, -1);

    if (event->type() == QEvent::MouseMove) {
        if (hasMenu && more.contains(at))
            return false;
        if (hasVideo && !index.data(VideoRole).toString().isEmpty() && video.contains(at)) {
            videoButton.rect = video;
            videoButton.state |= QStyle::State_HasFocus | QStyle::State_MouseOver;
            QToolTip::showText(mouse->globalPos(), tr("Click to watch the teaching video."));
            return false;
        }
    } else if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
        if (hasMenu && more.contains(at)) {
            runMenu(card, index, more);
            return false;
        }
        if (hasVideo && video.contains(at)) {
            emit VideoTriggered(index);
            return false;
        }
        if (index.data(HasStateRole).toBool() && stateButtonArea(card, index).contains(at)) {
            emit TemplateStateButtonTriggered(index);
            return false;
        }
    } else if (event->type() == QEvent::MouseButtonPress && video.contains(at)) {
        videoButton.rect = video;
        videoButton.state |= QStyle::State_HasFocus | QStyle::State_Sunken;
        return false;
    }
    videoButton.rect = QRect();
    videoButton.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_Sunken);
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
