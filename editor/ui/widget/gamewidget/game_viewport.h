#pragma once

// The game view's viewport. It is the editor's game clock: after every buffer swap it runs the
// next frame of scene 0, whose new texture asks for the next repaint, and so on. When no frame
// comes (no game yet, or a failed frame) the loop rests until something else repaints the view.

#include <QOpenGLWidget>

class GameGraphicsScene;

class GameViewPort : public QOpenGLWidget
{
    Q_OBJECT
public:
    GameViewPort(GameGraphicsScene* scene, QWidget* parent);

protected:
    void initializeGL() override;

private slots:
    void onFrameSwapped();

private:
    GameGraphicsScene* scene_;
};
