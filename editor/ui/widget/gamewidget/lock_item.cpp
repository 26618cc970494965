#include "ui/widget/gamewidget/lock_item.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace {

// The menu's lock icon, or a drawn padlock in the given colour when the icon set lacks it.
QImage LockImage(const char* resource, const QColor& colour)
{
    QImage image(QString::fromLatin1(resource));
    if (!image.isNull())
        return image;
    image = QImage(24, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 2));
    p.drawArc(QRectF(7, 3, 10, 12), 0, 180 * 16);
    p.drawLine(QPointF(7, 9), QPointF(7, 11));
    p.drawLine(QPointF(17, 9), QPointF(17, 11));
    p.fillRect(QRectF(5, 11, 14, 10), colour);
    return image;
}

} // namespace

LockItem::LockItem()
    : image_(LockImage(":/action/menu/menu-lock", QColor(200, 200, 200))),
      hoverImage_(LockImage(":/action/menu/menu-lock-hover", QColor(5, 181, 121)))
{
    setAcceptHoverEvents(true);
}

void LockItem::Place(const QPointF& point, const std::string& id)
{
    if (id == id_)
        return;
    hovered_ = false;
    prepareGeometryChange();
    iconPos_ = point - QPointF(image_.width() / 2.0, image_.height() / 2.0) - QPointF(10, 10);
    anchorPos_ = point;
    id_ = id;
}

QRectF LockItem::boundingRect() const
{
    return QRectF(iconPos_, QSizeF(image_.size()));
}

QPainterPath LockItem::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect().adjusted(4, 4, -4, -4));
    return path;
}

void LockItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->drawImage(iconPos_, hovered_ ? hoverImage_ : image_);
}

void LockItem::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    hovered_ = true;
    update();
}

void LockItem::hoverMoveEvent(QGraphicsSceneHoverEvent*)
{
    hovered_ = true;
    update();
}

void LockItem::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    setCursor(Qt::PointingHandCursor);
    hovered_ = false;
    update();
}

void LockItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    emit clicked(int(anchorPos_.x()), int(anchorPos_.y()));
    hide();
    hovered_ = false;
    update();
}
