#include "ui/widget/gamewidget/game_viewport.h"

#include "gamecore.h"
#include "gameenv.h"
#include "ui/widget/gamewidget/game_scene.h"

#include "Log/Log.h"

#include <exception>

GameViewPort::GameViewPort(GameGraphicsScene* scene, QWidget* parent) : QOpenGLWidget(parent), scene_(scene)
{
    connect(this, &QOpenGLWidget::frameSwapped, this, &GameViewPort::onFrameSwapped);
}

void GameViewPort::initializeGL()
{
    scene_->initGL(context());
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
