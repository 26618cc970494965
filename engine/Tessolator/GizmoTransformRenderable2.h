#pragma once

#include "Render/GizmoTransformRenderable.h"

namespace ZELK {

// The part set of a second-generation transform gizmo: plain, non-indexed vertices, and every part
// drawn (no visibility bits).
class GizmoTransformRenderable2 : public GizmoTransformRenderable
{
public:
    // Null when allocation fails.
    static GizmoTransformRenderable2* create(int32_t kind);
    explicit GizmoTransformRenderable2(int32_t kind) : GizmoTransformRenderable(kind, false) {}
};

} // namespace ZELK
