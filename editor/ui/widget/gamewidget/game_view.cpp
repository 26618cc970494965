#include "ui/widget/gamewidget/game_view.h"

#include "estate.h"
#include "game_entry.h"
#include "gamecore.h"
#include "kernel/game/proto_actor.h"
#include "kernel/game/proto_input.h"
#include "kernel/game/proto_scene_tool.h"
#include "preferences.h"
#include "signal_hub.h"
#include "ui/widget/floating_widget.h"
#include "ui/widget/gamewidget/game_scene.h"
#include "ui/widget/gamewidget/game_viewport.h"
#include "ui/widget/gamewidget/game_widget.h"
#include "ui/widget/gamewidget/lock_item.h"
#include "ui/widget/gamewidget/virtual_key.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QGraphicsRectItem>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// The game takes a button index: 0 for the left button, 1 for the right.
int ButtonIndex(Qt::MouseButton button)
{
    return int(button) >> 1;
}

} // namespace

GameGraphicsView::GameGraphicsView(QWidget* parent) : QGraphicsView(parent), host_(parent)
{
    scene_ = new GameGraphicsScene(nullptr);
    viewport_ = new GameViewPort(scene_, this);
    QWidget* container = QWidget::createWindowContainer(viewport_, this);
    container->setMouseTracking(true);
    setViewport(container);
    // The native window draws the whole picture whenever the scene changes; the view itself
    // never paints it.
    setViewportUpdateMode(QGraphicsView::NoViewportUpdate);
    container->installEventFilter(viewport_);
    installEventFilter(viewport_);
    setScene(scene_);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    connect(Signal::GetInst(), &Signal::singnalsClearWheelValue, this, [this] { wheelTotal_ = 0; });
    FloatingWidget::Instance(this);
    setMinimumSize(106, 50);
    lockItem_ = new LockItem();
    scene_->addItem(lockItem_);
    lockItem_->hide();
    connect(lockItem_, &LockItem::clicked, this, &GameGraphicsView::onLockClicked);
    connect(&hoverTimer_, &QTimer::timeout, this, &GameGraphicsView::onHoverRemain);

    // The rectangle the scene editor's rectangle pick sweeps, shown while the pick runs.
    rectPickItem_ = new QGraphicsRectItem();
    connect(&EditState::GetInst(), &EditState::onRectPickStateChanged, this, [this](bool state) {
        if (state) {
            rectPickItem_->setRect(0, 0, 0, 0);
            scene_->addItem(rectPickItem_);
        } else if (rectPickItem_->scene()) {
            scene_->removeItem(rectPickItem_);
        }
    });
    connect(&EditState::GetInst(), &EditState::onRectPickRegionChanged, this,
            [this](QRectF rect) { rectPickItem_->setRect(rect); });
}

GameGraphicsView::~GameGraphicsView()
{
    if (!rectPickItem_->scene())
        delete rectPickItem_;
    setScene(nullptr);
    delete scene_;
}

void GameGraphicsView::FitScene()
{
    if (!viewport_)
        return;
    double w0 = Preferences::GetInst().GetResolutionWidthScale();
    double h0 = Preferences::GetInst().GetResolutionHeightScale();
    if (w0 == -1)
        w0 = width();
    if (h0 == -1)
        h0 = height();
    if (w0 <= 0 || h0 <= 0)
        return;
    const double sceneW = w0 / h0 / 1.7777777777777777 * 1280;
    const double sceneH = sceneW * h0 / w0;
    const double gx = width() / sceneW, gy = height() / sceneH;
    const double g = gx <= gy ? gx : gy;
    const int x = int((width() - sceneW * g) / 2);
    const int y = int((height() - sceneH * g) / 2);
    const int w = int(sceneW * g) - 2;
    const int h = int(sceneH * g) - 2;
    const QRectF previous = sceneRect();
    setSceneRect(x, y, w, h);
    viewport()->setGeometry(x, y, w, h);
    if (qFuzzyCompare(previous.x(), double(x)) && qFuzzyCompare(previous.y(), double(y)) &&
        qFuzzyCompare(previous.width(), double(w)) && qFuzzyCompare(previous.height(), double(h)))
        return;
    if (w <= 0 || h <= 0)
        return; // no picture to draw into
    GameCore::GetInst().ResizeScene(0, w, h);
    request_set_scene_width(w);
    request_set_scene_height(h);
}

void GameGraphicsView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    emit GeometryChange();
    if (qobject_cast<GameGraphicsScene*>(scene()))
        FitScene();
}

void GameGraphicsView::keyPressEvent(QKeyEvent* event)
{
    QGraphicsView::keyPressEvent(event);
    if (!event->isAutoRepeat()) {
        const int key = WindowsVirtualKey(event);
        game_key_down(key);
        request_key_event("Press", key);
    }
    onHoverRemain();
}

void GameGraphicsView::keyReleaseEvent(QKeyEvent* event)
{
    QGraphicsView::keyReleaseEvent(event);
    if (event->isAutoRepeat())
        return;
    const int key = WindowsVirtualKey(event);
    game_key_up(key);
    request_key_event("Release", key);
}

void GameGraphicsView::mousePressEvent(QMouseEvent* event)
{
    QGraphicsView::mousePressEvent(event);
    mousePressed.Fire(event);
    pressScenePos_ = mapToScene(event->pos());
    rightClickPending_ = true;
    // An item of the scene (the lock hint, layout items) keeps the press to itself.
    if (scene_->itemAt(pressScenePos_, QTransform()))
        return;
    const int passed = blockLeftPress_ ? (Qt::RightButton | Qt::MiddleButton)
                                       : (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton);
    if (event->button() & passed) {
        if (event->button() == Qt::MiddleButton)
            setCursor(Qt::ClosedHandCursor);
        else
            game_mouse_down(float(event->x()), float(event->y()), ButtonIndex(event->button()));
        request_mouse_event("Press", event->x(), event->y(), int(event->button()));
    }
    lastPos_ = event->localPos();
    lastModifiers_ = int(event->modifiers());
    lastButtons_ = int(event->buttons());
    setFocus();
}

void GameGraphicsView::mouseMoveEvent(QMouseEvent* event)
{
    QGraphicsView::mouseMoveEvent(event);
    mouseMoved.Fire(event);
    const Qt::MouseButtons buttons = event->buttons();
    if (buttons == Qt::LeftButton) {
        if (forwardLeftDrag_)
            game_mouse_move(float(event->x()), float(event->y()), 0);
    } else {
        game_mouse_move(float(event->x()), float(event->y()), buttons == Qt::MiddleButton ? 0 : 1);
    }
    game_set_mouse_pos(float(event->x()), float(event->y()));
    request_mouse_event("Move", event->x(), event->y(), int(buttons));
    const QPointF delta = pressScenePos_ - mapToScene(event->pos());
    if (!delta.isNull()) {
        rightClickPending_ = false;
        auto* host = qobject_cast<GameWidget*>(host_);
        if (buttons == Qt::MiddleButton && host && host->IsZoomMode()) {
            host->horizontalScrollBar()->setValue(host->horizontalScrollBar()->value() + int(delta.x()));
            host->verticalScrollBar()->setValue(host->verticalScrollBar()->value() + int(delta.y()));
            emit ViewMove(geometry());
        }
    }
    hoverTimer_.start(200);
    hoverPos_ = event->localPos();
}

void GameGraphicsView::mouseReleaseEvent(QMouseEvent* event)
{
    QGraphicsView::mouseReleaseEvent(event);
    mouseReleased.Fire(event);
    ReleaseButton(event);
}

void GameGraphicsView::ReleaseButton(QMouseEvent* event)
{
    const Qt::MouseButton button = event->button();
    if (button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton) {
        if (button == Qt::MiddleButton)
            unsetCursor();
        else
            game_mouse_up(float(event->x()), float(event->y()), ButtonIndex(button));
        request_mouse_event("Release", event->x(), event->y(), int(button));
        if (button == Qt::RightButton && rightClickPending_) {
            emit uieditor_gamewidget_on_click_RightButton();
            rightClickPending_ = false;
        }
    }
    lastPos_ = event->localPos();
    lastModifiers_ = int(event->modifiers());
    lastButtons_ = int(event->buttons());
}

void GameGraphicsView::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (!(event->modifiers() & Qt::ControlModifier)) {
        wheelTotal_ += delta;
        request_mouse_wheel(wheelTotal_ / 120);
    } else if (delta <= 0) {
        emit OnZoomOut();
    } else {
        emit OnZoomIn();
    }
    QGraphicsView::wheelEvent(event);
}

void GameGraphicsView::focusOutEvent(QFocusEvent* event)
{
    QGraphicsView::focusOutEvent(event);
    // Buttons still held get their release, so neither the game nor the kernel keeps them down.
    for (Qt::MouseButton button : {Qt::RightButton, Qt::LeftButton}) {
        if (!(lastButtons_ & button))
            continue;
        QMouseEvent release(QEvent::MouseButtonRelease, lastPos_, button, Qt::MouseButtons(lastButtons_),
                            Qt::KeyboardModifiers(lastModifiers_));
        QCoreApplication::sendEvent(this, &release);
        mouseReleaseEvent(&release);
        lastButtons_ &= ~int(button);
    }
    game_reset_input();
    request_lost_focus();
}

void GameGraphicsView::dragEnterEvent(QDragEnterEvent* event)
{
    for (const QString& format : event->mimeData()->formats()) {
        if (format.contains(QLatin1String("application/x-qt-windows-mime"))) {
            event->ignore();
            return;
        }
    }
    if (dropHandler_)
        dropHandler_(event);
    else
        QGraphicsView::dragEnterEvent(event);
}

void GameGraphicsView::dragMoveEvent(QDragMoveEvent* event)
{
    if (dropHandler_)
        dropHandler_(event);
    else
        QGraphicsView::dragMoveEvent(event);
}

void GameGraphicsView::dropEvent(QDropEvent* event)
{
    if (dropHandler_) {
        dropHandler_(event);
        setFocus();
    } else {
        QGraphicsView::dropEvent(event);
    }
}

void GameGraphicsView::onHoverRemain()
{
    std::string id;
    bool locked = false;
    request_hover_remain("HOVER_REMAIN", int(hoverPos_.x()), int(hoverPos_.y()), 0, locked, id);
    if (locked) {
        lockItem_->show();
        lockItem_->Place(hoverPos_, id);
        return;
    }
    if (!lockItem_->IsHovered()) {
        lockItem_->hide();
        lockItem_->Place(hoverPos_, std::string());
    }
    hoverTimer_.stop();
}

void GameGraphicsView::onLockClicked(int x, int y)
{
    request_hover_unlock("HOVER_UNLOCK", x, y, 1);
    game_reset_input();
    request_lost_focus();
}
