#pragma once

// The game view's viewport: a native OpenGL window that the view hosts through a window container.
// It is the editor's game clock: after every buffer swap it runs the next frame of scene 0, whose
// new texture changes the scene, which asks for the next picture, and so on. When no frame comes
// (no game yet, or a failed frame) the loop rests until something else changes the scene.
//
// A window of its own rather than an OpenGL widget: a widget's picture is composed into its
// top-level window by Qt, a full extra copy of the window per frame, and its repaints wait for
// Qt's update timer; this window draws straight into its own surface as soon as a frame is there.
// It draws what the view would draw (the scene's background, then its items) and hands its input
// to the view, so the view behaves as if it had drawn and received everything itself.

#include <QImage>
#include <QWindow>

class GameGraphicsScene;
class QGraphicsView;
class QOpenGLContext;
class QOpenGLPaintDevice;

class GameViewPort : public QWindow
{
    Q_OBJECT
public:
    // view: the graphics view whose viewport this window is, the receiver of its input.
    GameViewPort(GameGraphicsScene* scene, QGraphicsView* view);
    ~GameViewPort() override;

    // Null until the window was first shown.
    QOpenGLContext* context() const { return context_; }
    // The picture as shown now, drawn again and read back (an empty image before the first show).
    QImage grabFramebuffer();

signals:
    void frameSwapped();

public slots:
    // Draws at the next turn of the event loop; calls until then are one picture.
    void RequestPicture();

protected:
    bool event(QEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void onFrameSwapped();

private:
    bool initializeGL();
    // Draws the scene's background and items as the view maps them; the context is current.
    void Paint();
    void Render();

    GameGraphicsScene* scene_;
    QGraphicsView* view_;
    QOpenGLContext* context_ = nullptr;
    QOpenGLPaintDevice* device_ = nullptr;
    bool pending_ = false;
};
