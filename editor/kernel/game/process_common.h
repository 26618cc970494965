#pragma once

#include "utils/log_process.h"

#include <QJsonObject>

// Helpers shared by the kernel notification handlers.

// The answer of a handler that reports only success: {"ok": ok}.
QJsonObject AnswerOk(bool ok);

// A JSON number truncated toward zero. Numbers beyond the range of int saturate at its limits, so
// an absurd index from the kernel fails its lookup instead of overflowing.
int TruncateToInt(double value);

// As LOG_PROCESS_ERROR_RET, but logs the given text instead of the condition's source. The handlers
// report an operation by the call the kernel's log readers know, while the code converts the
// notification's numbers safely before the call.
#define LOG_PROCESS_ERROR_TEXT_RET(cond, text, ret)                                                          \
    do {                                                                                                     \
        if (!(cond)) {                                                                                       \
            ::utils::LogProcessError(text, __LINE__, __PRETTY_FUNCTION__, __FILE__);                         \
            return ret;                                                                                      \
        }                                                                                                    \
    } while (0)
