#pragma once

#include "Effect/AbstractRender.h"

namespace ZELK {

class TessManager;

// The whole tessellated world as one item of a camera's render list (the root's camera-list
// mode): drawing it runs the manager's three passes back to back, with the sky box between the
// first two.
class TessBaseRenderer : public AbstractRender
{
public:
    explicit TessBaseRenderer(TessManager* manager);
    ~TessBaseRenderer() override;

    void render() override;
    Material* getMaterial() override;
    // No geometry of its own.
    Mesh* getMesh() override { return nullptr; }

private:
    TessManager* mManager;
    Material* mMaterial = nullptr;
};

} // namespace ZELK
