#include "Tessolator/GizmoTransformRenderable2.h"

#include <new>

namespace ZELK {

GizmoTransformRenderable2* GizmoTransformRenderable2::create(int32_t kind)
{
    try {
        return new GizmoTransformRenderable2(kind);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace ZELK
