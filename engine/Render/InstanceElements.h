#pragma once

#include <vector>

#include "Render/RenderInput.h"

namespace ZELK {

// Per-instance vertex layouts of the two instanced batch renderers. Each list must match the
// attribute names and locations of its own shaders.
extern const std::vector<RenderInput::InstanceElement> PartInstanceElements;     // stride 84
extern const std::vector<RenderInput::InstanceElement> MeshPartInstanceElements; // stride 192

// Material parameters the mesh-part batch renderer packs into each instance.
extern const char* const MeshPartMaterialParamNames[13];

} // namespace ZELK
