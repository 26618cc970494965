#pragma once

// Diagnostics of the engine: a log line with the process's memory use, and per-category render
// counters with a text report that the client's debug overlay draws. Main thread only.

#include "Memory/MemoryAllocatorConfig.h"

#include <cstdint>

namespace ZELK::SystemInfo {

// Logs "MemLog: <tag>  mem: <committed KB>, <resident KB>" at INFO.
void memLog(const String& tag);
// The memory counters in bytes: private committed (data and stack) and resident.
bool queryMemory(uint64_t& committed, uint64_t& resident);

// A category is created on first use with allow 1000000 and render 0.
void ensureRenderInfo(const String& name);
void addRenderCount(const String& name, int32_t n);
void resetRenderCount(const String& name);
int32_t getRenderCount(const String& name);
int32_t getRenderAllow(const String& name);
// The counters, one line per category in name order, after a fixed header.
String getRenderInfo();

} // namespace ZELK::SystemInfo
