#pragma once

// A plain GLX context for the OpenGL tests and benchmarks, made current for the lifetime of the
// object, with a frame buffer object (RGBA8 colour, 24-bit depth, 8-bit stencil; 64 x 64 unless
// asked otherwise) bound as the host's frame buffer, as the editor's game view binds its own. Tests
// skip when no X display is available.

#include <cstdint>

typedef struct _XDisplay Display;
typedef struct __GLXcontextRec* GLXContext;
typedef unsigned long GLXPbuffer;

namespace ZELK {
namespace testing {

class GLTestContext
{
public:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 64;

    explicit GLTestContext(int width = kWidth, int height = kHeight);
    ~GLTestContext();
    GLTestContext(const GLTestContext&) = delete;
    GLTestContext& operator=(const GLTestContext&) = delete;

    // False when no display or no suitable configuration was found.
    bool valid() const { return context_ != nullptr; }
    // The frame buffer object standing for the host's frame buffer.
    uint32_t frameBuffer() const { return frameBuffer_; }

private:
    Display* display_ = nullptr;
    GLXContext context_ = nullptr;
    GLXPbuffer pbuffer_ = 0;
    uint32_t frameBuffer_ = 0;
    uint32_t renderBuffers_[2] = {0, 0};
};

} // namespace testing
} // namespace ZELK

// Skips the current test when no OpenGL context can be made.
#define MW_REQUIRE_GL(context)                                                                               \
    do {                                                                                                     \
        if (!(context).valid())                                                                              \
            GTEST_SKIP() << "no X display with GLX (run under xvfb-run)";                                    \
    } while (0)
