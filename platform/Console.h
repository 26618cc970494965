#pragma once

// The process's console and debugger output.

#include <cstdint>

namespace platform {

// Sets the standard-output text colour from a console text attribute (low nibble: foreground,
// 0x08 bright). Only a terminal shows colours; other outputs are left untouched.
void setConsoleTextAttribute(uint16_t attribute);

// Writes text to an attached debugger's output (standard error while a tracer is attached);
// nothing happens without one.
void outputDebugString(const char* text);

} // namespace platform
