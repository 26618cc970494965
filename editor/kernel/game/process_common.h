#pragma once

#include "utils/log_process.h"

#include <QJsonObject>

// Helpers shared by the kernel notification handlers.

// The answer of a handler that reports only success: {"ok": ok}.
QJsonObject AnswerOk(bool ok);

// The project folders whose files the kernel may name, as paths relative to the working folder:
// the open game's root ("editor/<game>") and its link root ("editor_link/<game>", empty when the
// project was not opened with links). Set when a game opens; both empty before.
void SetKernelPathRoots(const QString& gameRoot, const QString& linkRoot);
QString KernelGameRoot();
QString KernelLinkRoot();

// A path the kernel names, confined to the project folders. Refused (false, out untouched, one log
// line) when it is no string, is empty, absolute or holds a ".." part, or when it does not lie
// inside the game root or the link root, symbolic links resolved. Otherwise out is the path
// cleaned, with "/" separators, relative to the working folder.
bool ConfinedKernelPath(const QJsonValue& value, QString& out);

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
