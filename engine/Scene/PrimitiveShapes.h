#pragma once

#include <cstdint>
#include <vector>

#include "Math/Vector3.h"

namespace ZELK {

class PrimitiveRenderable;

// Working state of the marker shape builders: the catenary of the last rope and the sinh(u)/u
// table it is solved with (built on first use and kept).
struct PrimitiveShapeState
{
    float tableStep = 0.04f;
    float tableRange = 7.0f;
    float startX = 0.0f, startY = 0.0f;
    float endX = 0.0f, endY = 0.0f;
    float catenaryShift = 0.0f;
    float catenaryOffset = 0.0f;
    // 0: no catenary (a taut or vertical rope).
    float catenaryParameter = 0.0f;
    float span = 0.0f;
    float ropeLength = 0.0f;
    float rise = 0.0f;
    std::vector<float> sinhTable;
};

// Interleaved vertex floats and 16-bit indices of a shape under construction.
struct ShapeArrays
{
    std::vector<float> vertices;
    std::vector<uint16_t> indices;
    uint32_t floatsPerVertex = 6;

    uint16_t vertexCount() const { return uint16_t(vertices.size() / floatsPerVertex); }
};

// Each builder writes its shape in a frame with +z as the shape's axis, then hands the buffers to
// the renderable (releasing its old ones) and binds them.
void buildArrow(PrimitiveShapeState& state, PrimitiveRenderable* renderable, int32_t kind);
void buildTorqueArc(PrimitiveShapeState& state, ShapeArrays& arrays);
void buildSphere(PrimitiveShapeState& state, PrimitiveRenderable* renderable);
void buildCylinder(PrimitiveShapeState& state, PrimitiveRenderable* renderable, float radius, float length);
void buildSpring(PrimitiveShapeState& state, PrimitiveRenderable* renderable, float coilRadius,
                 float tubeRadius, float turns, float height);
void buildRope(PrimitiveShapeState& state, PrimitiveRenderable* renderable, float tubeRadius,
               float ropeLength, const Vector3& end);

// Solves the rope through the origin and `end` (relative, y up) with the given length.
void solveRope(PrimitiveShapeState& state, const Vector3& end, float ropeLength);
// Height of the solved rope at parameter f in [0, 1] (f = 0 start, 1 end).
float ropeHeight(const PrimitiveShapeState& state, float f);
// Direction of the solved rope in its curve plane: y up, z horizontal.
Vector3 ropeTangent(const PrimitiveShapeState& state, float f);
void buildSinhTable(PrimitiveShapeState& state);

} // namespace ZELK
