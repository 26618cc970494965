#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Math/Matrix4.h"
#include "Math/Vector3.h"
#include "Render/Renderable.h"

namespace ZELK {

class Box;
class GPUBuffer;
class Material;
class RenderInput;

// 16 bytes: position, then the colour bytes red, green, blue, alpha.
struct SimplePrimitiveVertex
{
    float x, y, z;
    uint8_t colour[4];
};

// Coloured debug geometry gathered on the CPU during a frame, uploaded as one vertex buffer and
// handed as one render item to a named render queue of the scene manager. Colours are passed as
// 0xRRGGBBAA.
class SimpleGeometryRenderer
{
public:
    enum Options : uint32_t
    {
        NoDepth = 1,
        AlphaBlend = 2
    };

    SimpleGeometryRenderer(const std::string& queueName, uint32_t options, uint32_t primitiveType);
    ~SimpleGeometryRenderer();
    SimpleGeometryRenderer(const SimpleGeometryRenderer&) = delete;
    SimpleGeometryRenderer& operator=(const SimpleGeometryRenderer&) = delete;

    void drawLine(const Vector3& a, const Vector3& b, uint32_t colour);
    void drawTriangle(const Vector3& a, const Vector3& b, const Vector3& c, uint32_t colour);
    void drawRect(const Vector3& p0, const Vector3& p1, uint32_t colour);
    void drawAABB(const Vector3& minimum, const Vector3& maximum, uint32_t colour);
    void drawBox(const Box& box, uint32_t colour);
    void drawBoxCorners(const Vector3 corners[8], uint32_t colour);
    void drawTransformedAABB(const Vector3& minimum, const Vector3& maximum, const Matrix4& matrix,
                             uint32_t colour);
    void drawSolidBox(const Box& box, uint32_t colour);
    void drawSolidBoxCorners(const Vector3 corners[8], uint32_t colour);
    void drawCircle(const Vector3& centre, float radius, const Vector3& normal, uint32_t colour);
    void drawSphere(const Vector3& centre, float radius, uint32_t colour);
    void drawGrid(const Vector3& centre, float halfSize, uint32_t colour);
    void setLineWidth(float width) { lineWidth = width; }

    // First use makes the material and render input; then the vertices move into a new buffer.
    void upload();
    // Queues the render item when the last upload had vertices.
    void submit();
    void updateMatrix();

    const std::vector<SimplePrimitiveVertex>& getVertices() const { return vertices; }
    uint32_t getOptions() const { return options; }
    float getLineWidth() const { return lineWidth; }
    bool hasGeometry() const { return geometry; }
    Material* getMaterial() const { return material; }
    const Renderable& getRenderable() const { return renderable; }
    bool keepVertices = false;

private:
    void append(const Vector3& p, uint32_t colour);
    void segment(const Vector3& a, const Vector3& b, uint32_t colour);
    void createMaterial();

    std::vector<SimplePrimitiveVertex> vertices;
    Material* material = nullptr;
    GPUBuffer* vertexBuffer = nullptr;
    RenderInput* renderInput = nullptr;
    Renderable renderable;
    bool initialised = false;
    bool geometry = false;
    std::string queueName;
    uint32_t options;
    uint32_t primitiveType;
    Matrix4 matWVP;
    float lineWidth = 1.0f;
};

} // namespace ZELK
