#include "Log/ErrorReport.h"

#include <cstdio>
#include <memory>
#include <mutex>

#include "Resource/DataStream.h"
#include "Resource/FileResourceManager.h"
#include "Util/PathUtil.h"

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

// The hook when a report is still to be delivered in this run; taking it uses up the one report.
ErrorHook takeDelivery()
{
    HookState& s = hookState();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.hook || s.errorReported)
        return {};
    s.errorReported = true;
    return s.hook;
}

bool deliveryPending()
{
    HookState& s = hookState();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.hook && !s.errorReported;
}

void reportWithAttachment(const String& attachment, const String& name, const char* format, va_list args)
{
    reportErrorV(attachment.c_str(), static_cast<int32_t>(attachment.size()), name.c_str(), format, args);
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
    ErrorHook hook = takeDelivery();
    if (!hook)
        return;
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

void reportErrorWithFile(const char* path, const char* format, ...)
{
    if (!deliveryPending())
        return;
    String text;
    FileResourceManager::ReadFileAsText(path, text);
    va_list args;
    va_start(args, format);
    reportWithAttachment(text, PathUtil::GetPureFilename(path, true), format, args);
    va_end(args);
}

void reportErrorWithResource(const char* name, const char* format, ...)
{
    if (!deliveryPending())
        return;
    String text;
    if (FileResourceManager* files = FileResourceManager::Instance()) {
        std::unique_ptr<DataStream> stream(files->openResource(name));
        if (stream)
            text = stream->getAsString();
    }
    va_list args;
    va_start(args, format);
    reportWithAttachment(text, PathUtil::GetPureFilename(name, true), format, args);
    va_end(args);
}

} // namespace ZELK
