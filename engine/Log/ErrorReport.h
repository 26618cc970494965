#pragma once

// The engine error hook: the first engine error of a run is handed to the host (for example its
// data report); later reports of the run are dropped.

#include <cstdarg>
#include <cstdint>
#include <functional>

namespace ZELK {

// (message, attachment, attachmentLength, attachmentName)
using ErrorHook = std::function<void(const char*, const char*, int32_t, const char*)>;

void setErrorHook(ErrorHook hook);

void reportError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void reportErrorV(const char* attachment, int32_t attachmentLength, const char* attachmentName,
                  const char* format, va_list args);

} // namespace ZELK
