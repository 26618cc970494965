#pragma once

namespace ZELK {

// The names under which scene objects expose their editable properties as text. Entries are taken
// by fixed index, so the order (and the spellings) never change.
extern const char* const ObjectPropertyNames[98];
// The shorter table of the camera animation, with its own order.
extern const char* const CameraAnimationPropertyNames[57];

} // namespace ZELK
