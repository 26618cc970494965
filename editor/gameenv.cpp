#include "gameenv.h"

#include "Debug/SwitchableProfiler.h"
#include "utils/log_process.h"

#include <QOpenGLContext>

GameEnv* GameEnv::Instance()
{
    static GameEnv env;
    return &env;
}

bool GameEnv::SetGameCtx(QOpenGLContext* ctx)
{
    LOG_PROCESS_ERROR(!ctx_engine_);
    LOG_PROCESS_ERROR(ctx);
    ctx_engine_ = ctx;
    return true;
}

void GameEnv::EnterGame()
{
    ZELK::SwitchableProfiler profile(__FILE__, __LINE__, ZELK::SwitchableProfiler::function,
                                     "GameEnv::EnterGame");
    if (entered_)
        return;
    // Every request enters the scope, mostly with the same context current each time: the watch on
    // the remembered context is renewed only when it changes, and a context already current is
    // not made current again.
    QOpenGLContext* current = QOpenGLContext::currentContext();
    if (current != ctx_prev_) {
        if (ctx_prev_)
            QObject::disconnect(ctx_prev_conn_);
        ctx_prev_ = current;
        if (ctx_prev_) {
            // A context destroyed while remembered must not be made current again.
            ctx_prev_conn_ =
                QObject::connect(ctx_prev_, &QObject::destroyed, [this](QObject*) { ctx_prev_ = nullptr; });
        }
    }
    LOG_PROCESS_ERROR_RET(ctx_engine_, void());
    if (current != ctx_engine_)
        ctx_engine_->makeCurrent(ctx_engine_->surface());
    entered_ = true;
}

void GameEnv::LeaveGame()
{
    ZELK::SwitchableProfiler profile(__FILE__, __LINE__, ZELK::SwitchableProfiler::function,
                                     "GameEnv::LeaveGame");
    if (entered_ && ctx_prev_ && QOpenGLContext::currentContext() != ctx_prev_)
        ctx_prev_->makeCurrent(ctx_prev_->surface());
    entered_ = false;
}
