#include "ui/widget/gamewidget/game_viewport.h"

#include "gamecore.h"
#include "gameenv.h"
#include "ui/widget/gamewidget/game_scene.h"
#include "utils/log_process.h"

#include "Log/Log.h"

#include <QCoreApplication>
#include <QGraphicsView>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLPaintDevice>
#include <QPainter>

#include <exception>

GameViewPort::GameViewPort(GameGraphicsScene* scene, QGraphicsView* view) : scene_(scene), view_(view)
{
    setSurfaceType(QWindow::OpenGLSurface);
    connect(this, &GameViewPort::frameSwapped, this, &GameViewPort::onFrameSwapped);
    connect(scene_, &QGraphicsScene::changed, this, &GameViewPort::RequestPicture);
}

GameViewPort::~GameViewPort()
{
    if (context_ && context_->makeCurrent(this)) {
        delete device_;
        context_->doneCurrent();
    } else {
        delete device_;
    }
}

bool GameViewPort::initializeGL()
{
    context_ = new QOpenGLContext(this);
    context_->setFormat(requestedFormat());
    // The engine's frame texture lives in the engine's context; both share through Qt's global
    // share context.
    context_->setShareContext(QOpenGLContext::globalShareContext());
    if (!context_->create()) {
        utils::LogProcessError("context_->create()", __LINE__, __PRETTY_FUNCTION__, __FILE__);
        delete context_;
        context_ = nullptr;
        return false;
    }
    LOG_PROCESS_ERROR(context_->makeCurrent(this));
    device_ = new QOpenGLPaintDevice();
    return scene_->initGL(context_);
}

void GameViewPort::RequestPicture()
{
    if (pending_)
        return;
    pending_ = true;
    QMetaObject::invokeMethod(
        this, [this] { Render(); }, Qt::QueuedConnection);
}

void GameViewPort::Paint()
{
    const qreal ratio = devicePixelRatio();
    context_->functions()->glBindFramebuffer(GL_FRAMEBUFFER, context_->defaultFramebufferObject());
    device_->setSize(size() * ratio);
    device_->setDevicePixelRatio(ratio);
    QPainter painter(device_);
    const QRectF source = view_->mapToScene(view_->viewport()->rect()).boundingRect();
    scene_->render(&painter, QRectF(QPointF(), size()), source, Qt::IgnoreAspectRatio);
}

void GameViewPort::Render()
{
    pending_ = false;
    if (!isExposed())
        return;
    if (!context_ && !initializeGL())
        return;
    if (!context_->makeCurrent(this))
        return;
    Paint();
    context_->swapBuffers(this);
    emit frameSwapped();
}

QImage GameViewPort::grabFramebuffer()
{
    if (!context_ || !context_->makeCurrent(this))
        return QImage();
    Paint();
    const QSize pixels = size() * devicePixelRatio();
    QImage picture(pixels, QImage::Format_RGBA8888);
    context_->functions()->glReadPixels(0, 0, pixels.width(), pixels.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                                        picture.bits());
    return picture.mirrored();
}

void GameViewPort::exposeEvent(QExposeEvent*)
{
    if (isExposed())
        Render();
}

bool GameViewPort::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::UpdateRequest:
        Render();
        return true;
    // What the window receives is the view's: pointer and drag events go to its viewport (the
    // container this window fills, so positions agree), keys to the view that holds the focus.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
        QCoreApplication::sendEvent(view_->viewport(), event);
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        QCoreApplication::sendEvent(view_, event);
        return true;
    default:
        return QWindow::event(event);
    }
}

bool GameViewPort::eventFilter(QObject* watched, QEvent* event)
{
    // The pointer over this window shows the cursor the view chose for its viewport.
    if (event->type() == QEvent::CursorChange)
        setCursor(view_->viewport()->cursor());
    return QWindow::eventFilter(watched, event);
}

void GameViewPort::onFrameSwapped()
{
    NS_GameCore::BaseScene* scene = GameCore::GetInst().GetScene(0);
    if (!scene)
        return;
    // Nothing may leave a Qt slot by an exception: a failed frame only ends the loop.
    try {
        GameEnvScope scope;
        scene->Update();
    } catch (const std::exception& e) {
        ZELK_LOG_ERROR("the game view's frame failed: %s", e.what());
    } catch (...) {
        ZELK_LOG_ERROR("the game view's frame failed");
    }
}
