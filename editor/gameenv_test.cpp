// The game scope switches between the engine's OpenGL context and whatever context was current.
// GameEnv is process-wide and keeps the engine context for good, so each case runs in a child
// process of its own.

#include "gameenv.h"

#include "log_capture.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

struct Gl
{
    QOffscreenSurface surface;
    std::unique_ptr<QOpenGLContext> Context()
    {
        auto ctx = std::make_unique<QOpenGLContext>();
        if (!ctx->create())
            return nullptr;
        return ctx;
    }
    Gl() { surface.create(); }
};

// OpenGL needs an X display here; the child processes make the contexts, so the test process
// itself never loads a GL driver.
bool DisplayAvailable()
{
    return qEnvironmentVariableIsSet("DISPLAY");
}

// A failed step names itself on stderr, where the death test shows it.
#define REQUIRE(cond)                                                                                        \
    do {                                                                                                     \
        if (!(cond)) {                                                                                       \
            std::fprintf(stderr, "failed: %s\n", #cond);                                                     \
            return false;                                                                                    \
        }                                                                                                    \
    } while (0)

// Two enters, one leave: the context current before the first is current again.
bool NestedScopesRestoreOnFirstLeave()
{
    Gl gl;
    auto engine = gl.Context();
    auto qt = gl.Context();
    REQUIRE(gl.surface.isValid() && engine && qt && engine->makeCurrent(&gl.surface));
    REQUIRE(GameEnv::Instance()->SetGameCtx(engine.get()));
    REQUIRE(!GameEnv::Instance()->SetGameCtx(qt.get())); // the first one stays
    REQUIRE(qt->makeCurrent(&gl.surface));
    GameEnv::Instance()->EnterGame();
    REQUIRE(QOpenGLContext::currentContext() == engine.get());
    GameEnv::Instance()->EnterGame();
    GameEnv::Instance()->LeaveGame();
    REQUIRE(QOpenGLContext::currentContext() == qt.get());
    engine->makeCurrent(&gl.surface);
    GameEnv::Instance()->LeaveGame(); // already outside: nothing changes
    REQUIRE(QOpenGLContext::currentContext() == engine.get());
    return true;
}

// Nothing current at EnterGame: the engine context stays current after LeaveGame; a remembered
// context destroyed inside the scope is not made current again.
bool NoOrDestroyedPreviousContext()
{
    Gl gl;
    auto engine = gl.Context();
    auto qt = gl.Context();
    REQUIRE(gl.surface.isValid() && engine && qt && engine->makeCurrent(&gl.surface));
    REQUIRE(GameEnv::Instance()->SetGameCtx(engine.get()));
    // Another context leaves the thread without one; the engine's keeps its surface.
    REQUIRE(qt->makeCurrent(&gl.surface));
    qt->doneCurrent();
    REQUIRE(QOpenGLContext::currentContext() == nullptr);
    {
        GameEnvScope scope;
        REQUIRE(QOpenGLContext::currentContext() == engine.get());
    }
    REQUIRE(QOpenGLContext::currentContext() == engine.get());

    REQUIRE(qt->makeCurrent(&gl.surface));
    GameEnv::Instance()->EnterGame();
    qt.reset();
    GameEnv::Instance()->LeaveGame();
    REQUIRE(QOpenGLContext::currentContext() == engine.get());
    return true;
}

class GameEnvTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!DisplayAvailable())
            GTEST_SKIP() << "no X display for OpenGL contexts";
    }
};

TEST_F(GameEnvTest, NestedScopesRestoreOnFirstLeave)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(NestedScopesRestoreOnFirstLeave() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST_F(GameEnvTest, NoOrDestroyedPreviousContext)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(NoOrDestroyedPreviousContext() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST(GameEnv, WithoutAnEngineContextNothingChanges)
{
    LogCapture log;
    EXPECT_FALSE(GameEnv::Instance()->SetGameCtx(nullptr));
    GameEnv::Instance()->EnterGame();
    GameEnv::Instance()->LeaveGame();
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(ctx) at line"));
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(ctx_engine_) at line"));
    EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);
}

} // namespace
