#include "widgets/game_list_view.h"

#include <QHelpEvent>
#include <QIcon>
#include <QJsonObject>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolTip>

namespace {

QJsonObject RecordOf(const QModelIndex& index)
{
    return index.data(Qt::UserRole).toJsonObject();
}

QPixmap StatusPixmap(const char* name)
{
    return QIcon(QString(":/image/upload/") + name).pixmap(20, 20);
}

} // namespace

GamelistItemDelegate::GamelistItemDelegate(QAbstractItemView* view, bool showText, const QString&)
    : GridViewItemDelegate(view, showText), reviewPixmap(StatusPixmap("status-review")),
      approvedPixmap(StatusPixmap("status-approved")), rejectedPixmap(StatusPixmap("status-rejected")),
      helpPixmap(StatusPixmap("status-help"))
{
}

GamelistItemDelegate::~GamelistItemDelegate() = default;

QSize GamelistItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Three margins under the card where the template grid has one.
    return GridViewItemDelegate::sizeHint(option, index) + QSize(0, 2 * margin());
}

void GamelistItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    GridViewItemDelegate::initStyleOption(option, index);
    option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
}

void GamelistItemDelegate::drawCard(QPainter* painter, const QStyleOptionViewItem& card,
                                    const QModelIndex& index) const
{
    drawBackground(painter, card, index);
    if (panelVisible())
        drawPanel(painter, card, index);
    drawCheck(painter, card, index);
    drawDecoration(painter, card, index);
    if (frameVisible())
        drawFrame(painter, card, index);
    if (isTextShown())
        drawText(painter, card, index);
    if (RecordOf(index).value("showCustomButton").toBool())
        drawButton(painter, card, index);
    if (showStatus)
        drawStatus(painter, card, index);
    drawFocus(painter, card, index);
}

void GamelistItemDelegate::drawPanel(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex&) const
{
    QStyleOptionViewItem square = option;
    square.rect.setBottom(square.rect.bottom() + (square.rect.width() - square.rect.height()));
    const QPalette::ColorGroup group =
        option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    square.backgroundBrush = QBrush(option.palette.color(
        group, option.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window));
    styleOf(option)->drawPrimitive(QStyle::PE_PanelItemViewItem, &square, painter, option.widget);
}

void GamelistItemDelegate::drawDecoration(QPainter* painter, const QStyleOptionViewItem& option,
                                          const QModelIndex&) const
{
    paintThumbnail(painter, option, roundedThumbnail);
}

void GamelistItemDelegate::drawFrame(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex&) const
{
    if (!(option.state & (QStyle::State_Selected | QStyle::State_MouseOver)))
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(option.palette.color(QPalette::Link), 3));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(styleOf(option)
                                 ->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, option.widget)
                                 .adjusted(0, margin() / 2, 0, 0),
                             4, 4);
    painter->restore();
}

void GamelistItemDelegate::drawButton(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex&) const
{
    const bool hovered = option.state & QStyle::State_MouseOver;
    if (!hovered && !(isMenuShowing() && (option.state & QStyle::State_HasFocus)))
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect button = moreButtonRect(option.rect);
    painter->drawPixmap(button, QIcon(":/tool/tool-delete-game").pixmap(button.size()));
    painter->restore();
}

QRect GamelistItemDelegate::helpRect(const QRect& item)
{
    return QStyle::alignedRect(Qt::LeftToRight, Qt::AlignRight | Qt::AlignBottom, QSize(20, 20), item)
        .adjusted(-4, 2, 0, 0);
}

void GamelistItemDelegate::drawStatus(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    const QVariant data = index.data(Qt::UserRole);
    const QJsonObject record = data.toJsonObject();
    const int status = data.isValid() ? record.value("status").toInt() : 0;
    if (data.isValid() && status == 0)
        return;
    QPixmap pixmap;
    switch (status) {
    case 1:
    case 2:
        pixmap = reviewPixmap;
        break;
    case 3:
    case 5:
        pixmap = approvedPixmap;
        break;
    case 4:
    case 10:
        pixmap = rejectedPixmap;
        break;
    default:
        if (!record.value("game_id").toString().isEmpty())
            return;
        pixmap = helpPixmap;
    }
    QIcon(pixmap).paint(painter, helpRect(option.rect), Qt::AlignCenter, QIcon::Normal,
                        option.state & QStyle::State_Open ? QIcon::On : QIcon::Off);
}

bool GamelistItemDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                       const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const auto* mouse = dynamic_cast<QMouseEvent*>(event);
    const bool leftRelease = event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton;
    const QVariant data = index.data(Qt::UserRole);
    const QJsonObject record = data.toJsonObject();
    if (data.isValid()) {
        if (showStatus && leftRelease && record.value("status").toInt() == -1 &&
            helpRect(option.rect).contains(mouse->pos())) {
            emit signalIconHelpClicked(index);
            return false;
        }
        if (!record.value("showCustomButton").toBool())
            return QStyledItemDelegate::editorEvent(event, model, option, index);
    }
    const QRect button = moreButtonRect(option.rect);
    if (event->type() == QEvent::MouseMove && button.contains(mouse->pos()))
        return false;
    if (leftRelease && button.contains(mouse->pos())) {
        if (menu() && !menu()->actions().isEmpty()) {
            QStyleOptionViewItem card = option;
            initStyleOption(&card, index);
            runMenu(card, index, button);
        } else {
            emit signalButtonClicked(index);
        }
        return false;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

GameListView::GameListView(QWidget* parent) : QListWidget(parent) {}

bool GameListView::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QListWidget::viewportEvent(event);
    auto* help = static_cast<QHelpEvent*>(event);
    QString text;
    QPoint point(0, 0);
    const QModelIndex index = indexAt(help->pos());
    if (index.isValid()) {
        const QRect item = rectForIndex(index);
        point = QPoint(item.right() - 18, item.bottom() - 18 - verticalScrollBar()->value());
        if (QRect(point, QSize(36, 36)).contains(help->pos())) {
            text = RecordOf(index).value("toolTip").toString();
            point.ry() += 12;
        }
    }
    // The tool tip comes from the web service: it is shown as the text it is, never as markup.
    QToolTip::showText(viewport()->mapToGlobal(point),
                       text.isEmpty() ? QString() : Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal),
                       this);
    event->setAccepted(!text.isEmpty());
    return true; // handled: the viewport must not answer it again
}
