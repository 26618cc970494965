#include "Scene/PrimitiveShapes.h"

#include <cmath>

#include "Math/Quaternion.h"
#include "Render/Renderer.h"
#include "Scene/PrimitiveRenderable.h"
#include "Util/Buffer.h"

namespace ZELK {

namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr uint32_t kStaticUsage = 6;

Vector3 normalised(Vector3 v)
{
    v.normalize();
    return v;
}

// Appends one vertex: position, normal and, for textured shapes, a texture coordinate.
void vertex(ShapeArrays& a, const Vector3& p, const Vector3& n, float u = 0.0f, float v = 0.0f)
{
    a.vertices.insert(a.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    if (a.floatsPerVertex == 8)
        a.vertices.insert(a.vertices.end(), {u, v});
}

void triangle(ShapeArrays& a, uint32_t i0, uint32_t i1, uint32_t i2)
{
    a.indices.insert(a.indices.end(), {uint16_t(i0), uint16_t(i1), uint16_t(i2)});
}

// Two rings of `around` + 1 vertices each, the second following the first: two triangles per
// segment, facing away from the axis they run along.
void joinRings(ShapeArrays& a, uint32_t first, uint32_t next, uint32_t around)
{
    for (uint32_t m = 0; m < around; ++m) {
        triangle(a, first + m, first + m + 1, next + m);
        triangle(a, next + m, first + m + 1, next + m + 1);
    }
}

// A fan from a centre vertex over a ring of `around` + 1 vertices, wound (ring m+1, ring m, centre).
void fan(ShapeArrays& a, uint32_t centre, uint32_t ring, uint32_t around)
{
    for (uint32_t m = 0; m < around; ++m)
        triangle(a, ring + m + 1, ring + m, centre);
}

// A disc across the z axis at height z, facing -z: its centre, then a ring of `around` segments.
void disc(ShapeArrays& a, float z, float radius, uint32_t around)
{
    const uint32_t centre = a.vertexCount();
    vertex(a, Vector3(0, 0, z), Vector3(0, 0, -1));
    for (uint32_t k = 0; k <= around; ++k) {
        const float t = kTwoPi * float(k) / float(around);
        vertex(a, Vector3(radius * std::cos(t), radius * std::sin(t), z), Vector3(0, 0, -1));
    }
    fan(a, centre, centre + 1, around);
}

void upload(PrimitiveRenderable* renderable, const ShapeArrays& a)
{
    Renderer* renderer = Renderer::getSingletonPtr();
    if (!renderable || !renderer)
        return;
    Buffer vertexBytes(uint32_t(a.vertices.size() * sizeof(float)), const_cast<float*>(a.vertices.data()),
                       false);
    Buffer indexBytes(uint32_t(a.indices.size() * sizeof(uint16_t)), const_cast<uint16_t*>(a.indices.data()),
                      false);
    renderable->adoptBuffers(renderer->createVertexBuffer(kStaticUsage, vertexBytes),
                             renderer->createIndexBuffer(kStaticUsage, indexBytes));
}

// A tube profile of `around` segments turned from +z onto `direction` and moved to `centre`;
// normals point out of the tube.
void tubeRing(ShapeArrays& a, const Vector3& centre, const Vector3& direction, float radius, uint32_t around,
              float v)
{
    const Quaternion turn = Quaternion::rotationBetween(Vector3(0, 0, 1), direction);
    for (uint32_t m = 0; m <= around; ++m) {
        const float angle = kTwoPi * float(m) / float(around);
        const Vector3 p = turn * Vector3(radius * std::cos(angle), radius * std::sin(angle), 0);
        vertex(a, centre + p, normalised(p), float(m) / float(around), v);
    }
}

// A cap: its centre, then the tube ring at the end, all with the cap's normal.
void capRing(ShapeArrays& a, const Vector3& centre, const Vector3& turnTo, const Vector3& normal,
             float radius, uint32_t around, float v)
{
    const Quaternion turn = Quaternion::rotationBetween(Vector3(0, 0, 1), turnTo);
    for (uint32_t m = 0; m <= around; ++m) {
        const float angle = kTwoPi * float(m) / float(around);
        const Vector3 p = turn * Vector3(radius * std::cos(angle), radius * std::sin(angle), 0);
        vertex(a, centre + p, normal, float(m) / float(around), v);
    }
}

} // namespace

void buildArrow(PrimitiveShapeState& state, PrimitiveRenderable* renderable, int32_t kind)
{
    ShapeArrays a;
    constexpr uint32_t kAround = 24;
    // Cone: a base and a tip vertex per angle.
    const uint32_t cone = a.vertexCount();
    for (uint32_t k = 0; k <= kAround; ++k) {
        const float t = kTwoPi * float(k) / float(kAround);
        const Vector3 n(0.9486833f * std::cos(t), 0.9486833f * std::sin(t), 0.31622776f);
        vertex(a, Vector3(0.1f * std::cos(t), 0.1f * std::sin(t), 1.2f), n);
        vertex(a, Vector3(0, 0, 1.5f), n);
    }
    for (uint32_t k = 0; k < kAround; ++k)
        triangle(a, cone + 2 * k + 1, cone + 2 * k, cone + 2 * k + 2);
    disc(a, 1.2f, 0.1f, kAround); // the cone's base
    // Shaft.
    const uint32_t shaft = a.vertexCount();
    for (uint32_t k = 0; k <= kAround; ++k) {
        const float t = kTwoPi * float(k) / float(kAround);
        const Vector3 n(std::cos(t), std::sin(t), 0);
        vertex(a, Vector3(0.02f * n.x, 0.02f * n.y, 0), n);
        vertex(a, Vector3(0.02f * n.x, 0.02f * n.y, 1.2f), n);
    }
    for (uint32_t k = 0; k < kAround; ++k) {
        const uint32_t b = shaft + 2 * k;
        triangle(a, b, b + 2, b + 1);
        triangle(a, b + 1, b + 2, b + 3);
    }
    disc(a, 0.0f, 0.02f, kAround); // the shaft's bottom
    if (kind == PrimitiveRenderable::PK_TORQUE)
        buildTorqueArc(state, a);
    upload(renderable, a);
}

void buildTorqueArc(PrimitiveShapeState&, ShapeArrays& a)
{
    constexpr uint32_t kAround = 12;
    constexpr uint32_t kSweepSteps = 15;
    constexpr float kSweepStep = 0.31415927f;
    auto ringAngle = [](uint32_t m) { return kTwoPi * float(m) / float(kAround); };
    // Start cap of the arc tube.
    const uint32_t cap = a.vertexCount();
    vertex(a, Vector3(0.4f, 0, 0), Vector3(0, -1, 0));
    for (uint32_t m = 0; m <= kAround; ++m)
        vertex(a, Vector3(0.4f + 0.02f * std::cos(ringAngle(m)), 0, 0.02f * std::sin(ringAngle(m))),
               Vector3(0, -1, 0));
    fan(a, cap, cap + 1, kAround);
    // Base of the arrow head.
    const uint32_t head = a.vertexCount();
    vertex(a, Vector3(0, -0.4f, 0), Vector3(-1, 0, 0));
    for (uint32_t m = 0; m <= kAround; ++m)
        vertex(a, Vector3(0, 0.1f * std::sin(ringAngle(m)) - 0.4f, 0.1f * std::cos(ringAngle(m))),
               Vector3(-1, 0, 0));
    fan(a, head, head + 1, kAround);
    // The tube swept through 270 degrees about z.
    const uint32_t tube = a.vertexCount();
    for (uint32_t s = 0; s <= kSweepSteps; ++s) {
        const float psi = kSweepStep * float(s);
        const float c = std::cos(psi), sn = std::sin(psi);
        for (uint32_t m = 0; m <= kAround; ++m) {
            const float x = 0.4f + 0.02f * std::cos(ringAngle(m)), z = 0.02f * std::sin(ringAngle(m));
            const float nx = std::cos(ringAngle(m)), nz = std::sin(ringAngle(m));
            vertex(a, Vector3(x * c, x * sn, z), Vector3(nx * c, nx * sn, nz));
        }
    }
    for (uint32_t s = 0; s < kSweepSteps; ++s)
        joinRings(a, tube + s * (kAround + 1), tube + (s + 1) * (kAround + 1), kAround);
    // Arrow head: a base vertex and the tip per angle.
    const uint32_t cone = a.vertexCount();
    for (uint32_t m = 0; m <= kAround; ++m) {
        const float p = ringAngle(m);
        const Vector3 n(0.31622776f, 0.9486833f * std::sin(p), 0.9486833f * std::cos(p));
        vertex(a, Vector3(0, 0.1f * std::sin(p) - 0.4f, 0.1f * std::cos(p)), n);
        vertex(a, Vector3(0.3f, -0.4f, 0), n);
    }
    for (uint32_t m = 0; m < kAround; ++m)
        triangle(a, cone + 2 * m + 1, cone + 2 * m, cone + 2 * m + 2);
}

void buildSphere(PrimitiveShapeState&, PrimitiveRenderable* renderable)
{
    ShapeArrays a;
    constexpr uint32_t kRings = 15, kAround = 24;
    constexpr float kPi = 3.14159265f;
    vertex(a, Vector3(0, 0, 1), Vector3(0, 0, 1));
    for (uint32_t k = 1; k <= kRings; ++k) {
        const float polar = float(k) * kPi / 16.0f;
        for (uint32_t l = 0; l <= kAround; ++l) {
            const float az = float(l) * kTwoPi / float(kAround);
            const Vector3 p(std::cos(az) * std::sin(polar), std::sin(az) * std::sin(polar), std::cos(polar));
            vertex(a, p, p);
        }
    }
    const uint32_t south = a.vertexCount();
    vertex(a, Vector3(0, 0, -1), Vector3(0, 0, -1));
    auto ring = [](uint32_t k) { return 1 + (k - 1) * (kAround + 1); };
    for (uint32_t l = 0; l < kAround; ++l)
        triangle(a, 0, ring(1) + l, ring(1) + l + 1);
    for (uint32_t k = 1; k < kRings; ++k)
        for (uint32_t l = 0; l < kAround; ++l) {
            const uint32_t up = ring(k) + l, down = ring(k + 1) + l;
            triangle(a, up, down, down + 1);
            triangle(a, up, down + 1, up + 1);
        }
    for (uint32_t l = 0; l < kAround; ++l)
        triangle(a, south, ring(kRings) + l + 1, ring(kRings) + l);
    upload(renderable, a);
}

void buildCylinder(PrimitiveShapeState&, PrimitiveRenderable* renderable, float radius, float length)
{
    ShapeArrays a;
    a.floatsPerVertex = 8;
    constexpr uint32_t kAround = 12;
    vertex(a, Vector3(0, 0, 0), Vector3(0, 0, -1), 0, 0);
    vertex(a, Vector3(0, 0, length), Vector3(0, 0, 1), 1, 1);
    for (uint32_t i = 0; i <= kAround; ++i) {
        const float t = kTwoPi * float(i) / float(kAround), u = float(i) / float(kAround);
        const Vector3 radial(std::cos(t), std::sin(t), 0);
        const Vector3 p = radial * radius;
        vertex(a, p, radial, u, 0);
        vertex(a, p, Vector3(0, 0, -1), u, 0);
        vertex(a, p + Vector3(0, 0, length), radial, u, 1);
        vertex(a, p + Vector3(0, 0, length), Vector3(0, 0, 1), u, 1);
    }
    for (uint32_t i = 0; i < kAround; ++i) {
        const uint32_t c = 2 + 4 * i;
        triangle(a, c, c + 2, c + 4);
        triangle(a, c + 4, c + 2, c + 6);
        triangle(a, 0, c + 1, c + 5);
        triangle(a, 1, c + 7, c + 3);
    }
    if (renderable)
        renderable->vertexCount = 54;
    upload(renderable, a);
}

void buildSpring(PrimitiveShapeState&, PrimitiveRenderable* renderable, float coilRadius, float tubeRadius,
                 float turns, float height)
{
    constexpr uint32_t kAround = 16;
    // The vertex count must fit 16-bit indices: 17 vertices a segment.
    const float segments = std::round(turns * 36.0f);
    if (!(segments >= 1.0f) || segments > 3800.0f)
        return;
    const uint32_t n = uint32_t(segments);
    std::vector<Vector3> helix(n + 1);
    for (uint32_t i = 0; i <= n; ++i) {
        const float theta = kTwoPi * turns * float(i) / float(n);
        helix[i] =
            Vector3(coilRadius * std::cos(theta), coilRadius * std::sin(theta), height * float(i) / float(n));
    }
    ShapeArrays a;
    a.floatsPerVertex = 8;
    const Vector3 startNormal = normalised(helix[0] - helix[1]);
    const Vector3 endNormal = normalised(helix[n] - helix[n - 1]);
    vertex(a, helix[0], startNormal, 0, 0);
    vertex(a, helix[n], endNormal, 1, 1);
    capRing(a, helix[0], -startNormal, startNormal, tubeRadius, kAround, 0);
    capRing(a, helix[n], endNormal, endNormal, tubeRadius, kAround, 1);
    for (uint32_t m = 0; m < kAround; ++m) {
        triangle(a, 0, 2 + m, 2 + m + 1);
        triangle(a, 1, 2 + kAround + 1 + m + 1, 2 + kAround + 1 + m);
    }
    const uint32_t tube = a.vertexCount();
    for (uint32_t i = 0; i <= n; ++i) {
        const Vector3 along = i < n ? helix[i + 1] - helix[i] : helix[n] - helix[n - 1];
        tubeRing(a, helix[i], along, tubeRadius, kAround, float(i) / float(n));
    }
    for (uint32_t i = 0; i < n; ++i)
        joinRings(a, tube + i * (kAround + 1), tube + (i + 1) * (kAround + 1), kAround);
    upload(renderable, a);
}

void buildSinhTable(PrimitiveShapeState& state)
{
    const int32_t size = int32_t(std::ceil(state.tableRange / state.tableStep));
    state.sinhTable.resize(size > 0 ? size_t(size) : 0);
    for (size_t i = 0; i < state.sinhTable.size(); ++i) {
        const double u = double(state.tableStep) * double(i + 1);
        state.sinhTable[i] = float(std::sinh(u) / u);
    }
}

void solveRope(PrimitiveShapeState& state, const Vector3& end, float ropeLength)
{
    const float h = std::sqrt(end.x * end.x + end.z * end.z), v = end.y, L = ropeLength;
    state.startX = state.startY = 0;
    state.endX = h;
    state.endY = v;
    state.span = h;
    state.ropeLength = L;
    state.rise = v;
    state.catenaryParameter = state.catenaryShift = state.catenaryOffset = 0;
    if (!(h > 0.01f && L * L > h * h + v * v + 0.01f))
        return;
    if (state.sinhTable.size() < 2)
        buildSinhTable(state);
    const std::vector<float>& table = state.sinhTable;
    if (table.size() < 2)
        return;
    const float k = std::sqrt(L * L - v * v) / h;
    size_t lo = 0, hi = table.size() - 1;
    float u = -1.0f;
    while (hi - lo > 1) {
        const size_t mid = (lo + hi) / 2;
        if (table[mid] == k) {
            u = state.tableStep * float(mid + 1);
            break;
        }
        (table[mid] < k ? lo : hi) = mid;
    }
    if (u < 0.0f)
        u = state.tableStep * (float(lo) + 1.0f + (k - table[lo]) / (table[hi] - table[lo]));
    const double a = double(h) / (2.0 * double(u));
    const double ePlus = std::exp(h / a), eMinus = std::exp(-h / a), t = -double(v) / a;
    const double d =
        a * std::log((2 * t - std::sqrt(4 * t * t - 4 * (1 - eMinus) * (1 - ePlus))) * 0.5 / (1 - ePlus));
    const double c = double(v) - a * std::cosh((d + h) / a);
    // A rope far longer than the table covers can leave no finite curve: it hangs straight then.
    if (!std::isfinite(a) || !std::isfinite(d) || !std::isfinite(c))
        return;
    state.catenaryParameter = float(a);
    state.catenaryShift = float(d);
    state.catenaryOffset = float(c);
}

float ropeHeight(const PrimitiveShapeState& state, float f)
{
    const float h = state.span, v = state.rise, L = state.ropeLength, a = state.catenaryParameter;
    if (a != 0.0f)
        return a * std::cosh((h * f + state.catenaryShift) / a) + state.catenaryOffset;
    if (h <= 0.01f)
        return L * f <= (L - v) / 2 ? -L * f : v - (1 - f) * L;
    return v * f;
}

Vector3 ropeTangent(const PrimitiveShapeState& state, float f)
{
    const float h = state.span, v = state.rise, L = state.ropeLength, a = state.catenaryParameter;
    if (a != 0.0f) {
        const float s = std::sinh((h * f + state.catenaryShift) / a);
        return Vector3(0, s, 1) / std::sqrt(s * s + 1);
    }
    if (h <= 0.01f) {
        const float turn = v > 0 ? (L - v) / 2 : v + (L - v) / 2;
        return L * f > turn ? Vector3(0, 1, 0) : Vector3(0, -1, 0);
    }
    return normalised(Vector3(0, v, h));
}

void buildRope(PrimitiveShapeState& state, PrimitiveRenderable* renderable, float tubeRadius,
               float ropeLength, const Vector3& end)
{
    constexpr uint32_t kPoints = 51, kAround = 12;
    solveRope(state, end, ropeLength);
    std::vector<Vector3> curve(kPoints);
    for (uint32_t i = 0; i < kPoints; ++i) {
        const float f = 0.02f * float(i);
        curve[i] = Vector3(0, ropeHeight(state, f), state.span * f);
    }
    ShapeArrays a;
    a.floatsPerVertex = 8;
    const Vector3 t0 = normalised(ropeTangent(state, 0)), t1 = ropeTangent(state, 1);
    vertex(a, curve[0], -t0, 0, 0);
    vertex(a, curve[kPoints - 1], t1, 1, 1);
    capRing(a, curve[0], t0, -t0, tubeRadius, kAround, 0);
    capRing(a, curve[kPoints - 1], t1, t1, tubeRadius, kAround, 1);
    for (uint32_t m = 0; m < kAround; ++m) {
        triangle(a, 0, 2 + m + 1, 2 + m);
        triangle(a, 1, 2 + kAround + 1 + m, 2 + kAround + 1 + m + 1);
    }
    const uint32_t tube = a.vertexCount();
    for (uint32_t i = 0; i < kPoints; ++i)
        tubeRing(a, curve[i], ropeTangent(state, 0.02f * float(i)), tubeRadius, kAround, 0.02f * float(i));
    for (uint32_t i = 0; i + 1 < kPoints; ++i)
        joinRings(a, tube + i * (kAround + 1), tube + (i + 1) * (kAround + 1), kAround);
    if (renderable)
        renderable->vertexCount = a.vertexCount();
    upload(renderable, a);
}

} // namespace ZELK
