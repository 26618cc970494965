#pragma once

// Milliseconds of the engine timer, 0 while the engine has none.

#include <cstdint>

#include "Util/Timer.h"

namespace GameClient {

inline uint64_t engineMilliseconds()
{
    const ZELK::Timer* timer = ZELK::Timer::instance();
    return timer ? timer->getMilliseconds() : 0;
}

} // namespace GameClient
