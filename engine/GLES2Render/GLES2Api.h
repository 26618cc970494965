#pragma once

// The OpenGL entry points of the backend: OpenGL 1.1 directly, everything newer through GLEW.
#include <GL/glew.h>

namespace ZELK {

// While set, every OpenGL call of the backend is skipped; bookkeeping, caches, statistics and
// object creation go on, and GL queries yield 0. Set by the script function disableGraphicAPI.
extern bool graphicsApiDisabled;

// Whether the driver offers glObjectLabel (OpenGL 4.3 or KHR_debug).
bool hasObjectLabel();

} // namespace ZELK

// Runs one OpenGL statement unless the graphics API is switched off.
#define ZELK_GL(statement)                                                                                   \
    do {                                                                                                     \
        if (!::ZELK::graphicsApiDisabled) {                                                                  \
            statement;                                                                                       \
        }                                                                                                    \
    } while (0)
