#pragma once

// The view that shows the game picture: it fits the picture into itself (letterboxed), and passes
// every key, mouse button, move, wheel turn and focus loss two ways, to the game through the game
// entry functions and to the kernel's scene tools as "SCENE" requests, after the scene's Qt items
// had the first chance. Over objects the kernel reports as locked it shows a lock hint.

#include "utils/event.h"

#include <QGraphicsView>
#include <QTimer>

#include <functional>

class GameGraphicsScene;
class QGraphicsRectItem;
class GameViewPort;
class LockItem;
class QDropEvent;

class GameGraphicsView : public QGraphicsView
{
    Q_OBJECT
public:
    explicit GameGraphicsView(QWidget* parent);
    ~GameGraphicsView() override;

    // Fits the game picture into the view with the preferred aspect ratio, centred with a border
    // of at least one pixel; resizes the game and tells the kernel when the size changed.
    void FitScene();

    // While set, a left press goes neither to the game nor to the kernel (its release does).
    void SetBlockLeftPress(bool block) { blockLeftPress_ = block; }
    // While set, moves with only the left button held go to the game.
    void SetForwardLeftDrag(bool forward) { forwardLeftDrag_ = forward; }
    // Takes drag and drop over; an empty function gives it back to Qt.
    void SetDropHandler(std::function<void(QDropEvent*)> handler) { dropHandler_ = std::move(handler); }

    GameGraphicsScene* Scene() const { return scene_; }
    GameViewPort* ViewPort() const { return viewport_; }
    LockItem* Lock() const { return lockItem_; }
    // The rectangle of a rectangle pick, in the scene while a pick runs.
    QGraphicsRectItem* RectPick() const { return rectPickItem_; }

    // Every mouse press, release and move, after Qt's handling and before the forwarding.
    utils::MultiEvent<void, QMouseEvent*> mousePressed;
    utils::MultiEvent<void, QMouseEvent*> mouseReleased;
    utils::MultiEvent<void, QMouseEvent*> mouseMoved;

signals:
    void uieditor_gamewidget_on_click_RightButton();
    void GeometryChange();
    void OnZoomIn();
    void OnZoomOut();
    void ViewMove(QRect rect);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private slots:
    void onLockClicked(int x, int y);
    void onHoverRemain();

private:
    void ReleaseButton(QMouseEvent* event);

    std::function<void(QDropEvent*)> dropHandler_;
    int wheelTotal_ = 0;
    QPointF lastPos_;
    int lastModifiers_ = 0;
    int lastButtons_ = 0;
    GameGraphicsScene* scene_ = nullptr;
    GameViewPort* viewport_ = nullptr;
    QWidget* host_ = nullptr;
    bool blockLeftPress_ = true;
    bool forwardLeftDrag_ = false;
    QPointF pressScenePos_;
    bool rightClickPending_ = false;
    QPointF hoverPos_;
    QTimer hoverTimer_;
    LockItem* lockItem_ = nullptr;
    QGraphicsRectItem* rectPickItem_ = nullptr;
};
