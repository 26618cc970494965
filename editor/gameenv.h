#pragma once

// The game scope: the engine draws with an OpenGL context of its own on the GUI thread, beside the
// contexts of Qt's widgets. Every call from the editor into the game is bracketed by EnterGame,
// which remembers the current context and makes the engine's current, and LeaveGame, which makes
// the remembered one current again. A context switch only: it locks and counts nothing, so the
// first LeaveGame after any number of EnterGame calls restores the context.

#include <QMetaObject>

class QOpenGLContext;

class GameEnv
{
public:
    static GameEnv* Instance();

    // Stores the engine's context once (it is not owned); false when one is stored or ctx is null.
    bool SetGameCtx(QOpenGLContext* ctx);

    // The engine's context, null until one is stored.
    QOpenGLContext* GameCtx() const { return ctx_engine_; }

    void EnterGame();
    void LeaveGame();

    GameEnv(const GameEnv&) = delete;
    GameEnv& operator=(const GameEnv&) = delete;

private:
    GameEnv() = default;

    QOpenGLContext* ctx_engine_ = nullptr;
    QOpenGLContext* ctx_prev_ = nullptr;
    QMetaObject::Connection ctx_prev_conn_;
    bool entered_ = false;
};

// EnterGame for the life of the guard.
class GameEnvScope
{
public:
    GameEnvScope() { GameEnv::Instance()->EnterGame(); }
    ~GameEnvScope() { GameEnv::Instance()->LeaveGame(); }

    GameEnvScope(const GameEnvScope&) = delete;
    GameEnvScope& operator=(const GameEnvScope&) = delete;
};
