#pragma once

namespace ZELK {

// The GUI animation definitions, which the GUI system hands to its animation manager when it sets
// itself up (a path under the media resource locations).
inline constexpr const char* GUIAnimateConfigPath = "Media/GUI/GUIAnimateConfig.json";

} // namespace ZELK
