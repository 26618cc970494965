#pragma once

// The engine's check: logs "CHECK_ERROR('<text>') at line <n> in <qualified function>" at ERROR
// and leaves the function with the failure value. The text is the checked call as its source
// writes it; most checks pass the condition's own spelling.

#include "Log/Log.h"

#define ZELK_CHECK_TEXT(condition, text, failValue)                                                          \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            char zelkCheckFunction[256];                                                                     \
            ZELK_LOG_ERROR("CHECK_ERROR('%s') at line %d in %s\n", text, __LINE__,                           \
                           ::ZELK::QualifiedFunctionName(__PRETTY_FUNCTION__, zelkCheckFunction,             \
                                                         sizeof zelkCheckFunction));                         \
            return failValue;                                                                                \
        }                                                                                                    \
    } while (0)

#define ZELK_CHECK(condition, failValue) ZELK_CHECK_TEXT(condition, #condition, failValue)
