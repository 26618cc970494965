#pragma once

#include <cstdint>
#include <memory>

#include "Effect/AbstractRender.h"
#include "Math/Matrix4.h"
#include "Math/Vector3.h"
#include "Render/Renderable.h"

namespace ZELK {

class GPUBuffer;
class Mesh;
class PrimitiveRenderable;
struct PrimitiveShapeState;

// Lets a camera's object lists draw a primitive like an effect.
class PartPrimitiveRenderer : public AbstractRender
{
public:
    explicit PartPrimitiveRenderer(PrimitiveRenderable* owner);
    ~PartPrimitiveRenderer() override;

    void render() override;
    Material* getMaterial() override;
    Mesh* getMesh() override { return mesh; }

    Mesh* mesh;
    PrimitiveRenderable* owner;
};

// A small self-lit draw item with its own buffers: the marker shapes of physics constraints and
// forces. Kinds: 0 force arrow, 1 torque arrow, 2 spring, 3 cylinder, 4 rope, 5 pivot sphere.
class PrimitiveRenderable : public Renderable
{
public:
    enum Kind : int32_t
    {
        PK_FORCE = 0,
        PK_TORQUE = 1,
        PK_SPRING = 2,
        PK_CYLINDER = 3,
        PK_ROPE = 4,
        PK_SPHERE = 5
    };
    static constexpr const char* kTexture = "part_suliao.tga";

    PrimitiveRenderable();
    ~PrimitiveRenderable() override;

    // Material, program, states and render input of the kind; always true.
    bool initMaterial(int32_t kind);
    // Binds the render input to the current buffers.
    void bindBuffers();
    void releaseBuffers();
    void setDepthTest(bool on);
    // Stores the matrix and sets every shader parameter the kind's program reads.
    void setWorldMatrix(const Matrix4& m);
    // Takes ownership of freshly built buffers (the old ones are released) and binds them.
    void adoptBuffers(GPUBuffer* vertices, GPUBuffer* indices);

    GPUBuffer* vertexBuffer = nullptr;
    GPUBuffer* indexBuffer = nullptr;
    Matrix4 worldMatrix;
    Vector3 objectColor{1, 1, 1};
    float scale = 1.0f;
    uint32_t vertexCount = 0;
    bool textured = false;
    int32_t kind = 0;
    PartPrimitiveRenderer renderer;

private:
    std::unique_ptr<RenderInput> mRenderInput;
};

// Makes a primitive of a kind with its queue, material and (for arrows and the sphere) geometry;
// null when it cannot be made.
PrimitiveRenderable* createPrimitive(PrimitiveShapeState& state, int32_t kind);
// Turns the shape's +z axis onto `direction` at `position` (ropes turn about the vertical only)
// and queues it for this frame. A primitive without geometry is left alone.
void place(PrimitiveShapeState& state, PrimitiveRenderable* renderable, const Vector3& position,
           const Vector3& direction);
void setPrimitiveScale(PrimitiveShapeState& state, PrimitiveRenderable* renderable, float scale);

} // namespace ZELK
