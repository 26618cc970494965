#pragma once

namespace ZELK {

// Hands a render failure to the engine error hook with the current engine log file attached, so
// the host's report carries the lines that led up to it.
void reportErrorWithLogFile(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace ZELK
