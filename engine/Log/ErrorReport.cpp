#include "Log/ErrorReport.h"

#include <cstdio>
#include <mutex>

namespace ZELK {

namespace {

struct HookState
{
    std::mutex mutex;
    ErrorHook hook;
    bool errorReported = false;
};

HookState& hookState()
{
    static HookState* s = new HookState;
    return *s;
}

} // namespace

void setErrorHook(ErrorHook hook)
{
    std::lock_guard<std::mutex> lock(hookState().mutex);
    hookState().hook = std::move(hook);
}

void reportErrorV(const char* attachment, int32_t attachmentLength, const char* attachmentName,
                  const char* format, va_list args)
{
    ErrorHook hook;
    {
        HookState& s = hookState();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.hook || s.errorReported)
            return;
        s.errorReported = true;
        hook = s.hook;
    }
    char message[4096] = {};
    std::vsnprintf(message, sizeof message - 1, format, args);
    hook(message, attachment, attachmentLength, attachmentName);
}

void reportError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    reportErrorV(nullptr, 0, nullptr, format, args);
    va_end(args);
}

} // namespace ZELK
