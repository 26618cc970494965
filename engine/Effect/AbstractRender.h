#pragma once

#include <cstdint>

#include "Memory/AllocPolicy.h"

namespace ZELK {

class Material;
class Mesh;
class RenderItemList;

// Something a render item list draws: a model entity, an effect renderer, the tessellated world or
// a sky object.
class AbstractRender : public AllocatedObject<CategorisedAllocPolicy>
{
public:
    AbstractRender() = default;
    virtual ~AbstractRender() = default;
    AbstractRender(const AbstractRender&) = delete;
    AbstractRender& operator=(const AbstractRender&) = delete;

    virtual void render() = 0;
    // A new counted reference for the caller, or null.
    virtual Material* getMaterial() = 0;
    virtual Mesh* getMesh() = 0;

    uint8_t renderFlag = 1;
    float sortValues[2] = {0.0f, 0.0f};
    RenderItemList* itemList = nullptr;
};

} // namespace ZELK
