#pragma once

// The game view's scene: draws the last frame texture of the game (scene 0 of GameCore) as its
// background, in the viewport's own context, and hosts the Qt items drawn over it.

#include <QGraphicsScene>
#include <QOpenGLBuffer>
#include <QOpenGLFunctions>

class QOpenGLContext;
class QOpenGLShaderProgram;

class GameGraphicsScene : public QGraphicsScene, protected QOpenGLFunctions
{
    Q_OBJECT
public:
    explicit GameGraphicsScene(QObject* parent = nullptr);
    ~GameGraphicsScene() override;

    // Builds the quad and its program in ctx, the viewport's context; once only.
    bool initGL(QOpenGLContext* ctx);

    int FrameTexture() const { return texture_; }

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    // Drag moves are not passed to the items.
    void dragMoveEvent(QGraphicsSceneDragDropEvent* event) override {}

private:
    void OnFrameUpdate(int id, int tex);

    QOpenGLShaderProgram* program_ = nullptr;
    QOpenGLBuffer vbo_;
    QOpenGLContext* ctx_ = nullptr;
    int texture_ = 0;
};
