#pragma once

// The lock hint: an icon the game view shows over an object the kernel reports as locked. A left
// click on it emits the hover point it was placed for.

#include <QGraphicsItem>
#include <QImage>
#include <QObject>

#include <string>

class LockItem : public QObject, public QGraphicsItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)
public:
    LockItem();

    // Places the icon for the object id at the point (scene coordinates); nothing moves while the
    // id stays the same.
    void Place(const QPointF& point, const std::string& id);
    bool IsHovered() const { return hovered_; }
    const std::string& Id() const { return id_; }
    QPointF AnchorPos() const { return anchorPos_; }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    void clicked(int x, int y);

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

private:
    std::string id_;
    bool hovered_ = false;
    QImage image_;
    QImage hoverImage_;
    QPointF iconPos_{200, 200};
    QPointF anchorPos_;
};
