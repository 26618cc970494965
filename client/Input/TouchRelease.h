#pragma once

// Touches a handler ends while it walks a record are released only after the walk. They are kept
// by id, not by their place in the record, so a record with more touches than the touch manager
// can track never writes past the flags.

#include <cstdint>
#include <vector>

#include "UI/Touch.h"

namespace QUARRIN {

class DeferredTouchRelease
{
public:
    void flag(int64_t touchId) { ids_.push_back(touchId); }
    // Ends the tracking of every flagged touch.
    void release(ZELK::TouchManager& touches)
    {
        for (int64_t id : ids_)
            touches.destroyTouch(id);
        ids_.clear();
    }

private:
    std::vector<int64_t> ids_;
};

} // namespace QUARRIN
