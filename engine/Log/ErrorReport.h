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
// With the whole text of the file at path attached, named by its file name. Nothing is read when
// the report would not be delivered.
void reportErrorWithFile(const char* path, const char* format, ...) __attribute__((format(printf, 2, 3)));
// With the content of the resource attached (empty when it cannot be opened).
void reportErrorWithResource(const char* name, const char* format, ...) __attribute__((format(printf, 2, 3)));
void reportErrorV(const char* attachment, int32_t attachmentLength, const char* attachmentName,
                  const char* format, va_list args);

} // namespace ZELK
