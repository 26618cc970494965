#include "Tessolator/SimpleGeometryRenderer.h"

#include <algorithm>
#include <cmath>

#include "Image/PixelFormat.h"
#include "Math/Box.h"
#include "Math/Plane.h"
#include "Math/Quaternion.h"
#include "Render/GPUBuffer.h"
#include "Render/Material.h"
#include "Render/RenderQueue.h"
#include "Render/Renderer.h"
#include "Scene/Camera.h"
#include "Scene/SceneManager.h"
#include "Util/Buffer.h"

namespace ZELK {

namespace {

constexpr float kEpsilon = 1.1920929e-7f;

// The triangles of a box over its corners (corner i takes the maximum on x, y, z by bits 0, 1, 2).
constexpr uint8_t kSolidBoxIndices[36] = {0, 1, 3, 0, 3, 2, 0, 2, 6, 0, 6, 4, 0, 4, 5, 0, 5, 1,
                                          7, 3, 1, 7, 1, 5, 7, 2, 3, 7, 6, 2, 7, 5, 4, 7, 4, 6};
constexpr uint8_t kBoxEdges[24] = {0, 1, 2, 3, 4, 5, 6, 7, 0, 4, 1, 5, 3, 7, 2, 6, 0, 2, 4, 6, 5, 7, 1, 3};

// Rings at heights (k + 1) / 8 - 1, 24 points each, on the unit sphere.
const std::vector<Vector3>& unitSphere()
{
    static const std::vector<Vector3> table = [] {
        std::vector<Vector3> points;
        for (int k = 0; k < 15; ++k) {
            const float y = float(k + 1) / 8.0f - 1.0f;
            const float radius = std::sqrt(1.0f - y * y);
            for (int j = 0; j < 24; ++j) {
                const float angle = float(j) * 0.2617994f;
                points.push_back({radius * std::sin(angle), y, radius * std::cos(angle)});
            }
        }
        return points;
    }();
    return table;
}

void boxCorners(const Vector3& lo, const Vector3& hi, Vector3 out[8])
{
    for (int i = 0; i < 8; ++i)
        out[i] = {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
}

uint32_t grey(uint8_t level)
{
    return uint32_t(level) << 24 | uint32_t(level) << 16 | uint32_t(level) << 8 | 0xFFu;
}

int32_t nextMaterialNumber()
{
    static int32_t counter = 0;
    return ++counter;
}

} // namespace

SimpleGeometryRenderer::SimpleGeometryRenderer(const std::string& queueName, uint32_t options,
                                               uint32_t primitiveType)
    : queueName(queueName), options(options | AlphaBlend), primitiveType(primitiveType)
{
}

SimpleGeometryRenderer::~SimpleGeometryRenderer()
{
    renderable.renderInput = nullptr;
    delete renderInput;
    delete vertexBuffer;
    if (material)
        material->release();
}

void SimpleGeometryRenderer::append(const Vector3& p, uint32_t colour)
{
    SimplePrimitiveVertex v{
        p.x, p.y, p.z, {uint8_t(colour >> 24), uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)}};
    vertices.push_back(v);
}

void SimpleGeometryRenderer::segment(const Vector3& a, const Vector3& b, uint32_t colour)
{
    append(a, colour);
    append(b, colour);
}

void SimpleGeometryRenderer::drawLine(const Vector3& a, const Vector3& b, uint32_t colour)
{
    segment(a, b, colour);
}

void SimpleGeometryRenderer::drawTriangle(const Vector3& a, const Vector3& b, const Vector3& c,
                                          uint32_t colour)
{
    segment(a, b, colour);
    segment(b, c, colour);
    segment(c, a, colour);
}

void SimpleGeometryRenderer::drawRect(const Vector3& p0, const Vector3& p1, uint32_t colour)
{
    const Vector3 a = p0, b(p1.x, p0.y, p0.z), c = p1, d(p0.x, p1.y, p1.z);
    segment(a, b, colour);
    segment(b, c, colour);
    segment(c, d, colour);
    segment(d, a, colour);
}

void SimpleGeometryRenderer::drawAABB(const Vector3& lo, const Vector3& hi, uint32_t colour)
{
    drawTransformedAABB(lo, hi, Matrix4::IDENTITY, colour);
}

void SimpleGeometryRenderer::drawTransformedAABB(const Vector3& lo, const Vector3& hi, const Matrix4& m,
                                                 uint32_t colour)
{
    auto t = [&m](const Vector3& p) {
        return Vector3(p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
                       p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
                       p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]);
    };
    const float ys[2] = {lo.y, hi.y}, zs[2] = {lo.z, hi.z}, xs[2] = {lo.x, hi.x};
    for (int i = 0; i < 4; ++i)
        segment(t({lo.x, ys[i & 1], zs[i >> 1]}), t({hi.x, ys[i & 1], zs[i >> 1]}), colour);
    for (int i = 0; i < 4; ++i)
        segment(t({xs[i & 1], lo.y, zs[i >> 1]}), t({xs[i & 1], hi.y, zs[i >> 1]}), colour);
    for (int i = 0; i < 4; ++i)
        segment(t({xs[i & 1], ys[i >> 1], lo.z}), t({xs[i & 1], ys[i >> 1], hi.z}), colour);
}

void SimpleGeometryRenderer::drawBox(const Box& box, uint32_t colour)
{
    if (!box.isNull())
        drawAABB(box.getMinimum(), box.getMaximum(), colour);
}

void SimpleGeometryRenderer::drawBoxCorners(const Vector3 corners[8], uint32_t colour)
{
    for (int i = 0; i < 24; i += 2)
        segment(corners[kBoxEdges[i]], corners[kBoxEdges[i + 1]], colour);
}

void SimpleGeometryRenderer::drawSolidBox(const Box& box, uint32_t colour)
{
    if (box.isNull())
        return;
    Vector3 corners[8];
    boxCorners(box.getMinimum(), box.getMaximum(), corners);
    drawSolidBoxCorners(corners, colour);
}

void SimpleGeometryRenderer::drawSolidBoxCorners(const Vector3 corners[8], uint32_t colour)
{
    for (uint8_t i : kSolidBoxIndices)
        append(corners[i], colour);
}

void SimpleGeometryRenderer::drawCircle(const Vector3& centre, float radius, const Vector3& normal,
                                        uint32_t colour)
{
    const Quaternion q = Quaternion::rotationBetween({0, 1, 0}, normal);
    Vector3 points[16];
    for (int i = 0; i < 16; ++i) {
        const float angle = float(i) * 0.3926991f;
        points[i] = centre + q * Vector3(radius * std::sin(angle), 0.0f, radius * std::cos(angle));
    }
    for (int i = 0; i < 16; ++i)
        segment(points[i], points[(i + 1) % 16], colour);
}

void SimpleGeometryRenderer::drawSphere(const Vector3& centre, float radius, uint32_t colour)
{
    const std::vector<Vector3>& unit = unitSphere();
    auto at = [&](int ring, int j) { return centre + unit[size_t(ring * 24 + j)] * radius; };
    for (int k = 0; k < 15; ++k)
        for (int j = 0; j < 24; ++j)
            segment(at(k, j), at(k, (j + 1) % 24), colour);
    for (int k = 0; k < 14; ++k)
        for (int j = 0; j < 24; ++j)
            segment(at(k, j), at(k + 1, j), colour);
    const Vector3 lowerPole(centre.x, centre.y - radius, centre.z),
        upperPole(centre.x, centre.y + radius, centre.z);
    for (int j = 0; j < 24; ++j) {
        segment(at(0, j), lowerPole, colour);
        segment(at(14, j), upperPole, colour);
    }
}

void SimpleGeometryRenderer::drawGrid(const Vector3& c, float h, uint32_t colour)
{
    Camera* camera = Camera::getActiveCamera();
    const Plane* planes = camera ? camera->getFrustumPlanes() : nullptr;
    auto clip = [planes](Vector3& s, Vector3& e) {
        // Near, far, left, right and top; a grid below the view is still drawn.
        for (int i = 0; planes && i < 5; ++i) {
            const float ds = planes[i].getDistance(s), de = planes[i].getDistance(e);
            if (ds < 0 && de < 0)
                return false;
            const Vector3 s0 = s, e0 = e;
            if (ds < 0)
                s = s0 + (e0 - s0) * std::min(1.0f, std::max(0.0f, std::fabs(ds) / std::fabs(ds - de)));
            if (de < 0)
                e = e0 + (s0 - e0) * std::min(1.0f, std::max(0.0f, std::fabs(de) / std::fabs(de - ds)));
        }
        return true;
    };
    auto line = [&](Vector3 s, Vector3 e, float b) {
        if (!clip(s, e))
            return;
        if (std::fabs(b) < kEpsilon) {
            segment(s, e, grey(0x40));
            lineWidth = 2.3f;
        } else if (std::fmod(std::fabs(b), 10.0f) < kEpsilon) {
            segment(s, e, grey(0x90));
            lineWidth = 1.5f;
        } else {
            segment(s, e, colour);
            lineWidth = 1.0f;
        }
    };
    for (float b = -h; b <= h; b += 1.0f) {
        line({c.x + b, c.y, c.z - h}, {c.x + b, c.y, c.z + h}, b);
        line({c.x - h, c.y, c.z + b}, {c.x + h, c.y, c.z + b}, b);
    }
}

void SimpleGeometryRenderer::createMaterial()
{
    if (material)
        material->release();
    material = new Material("SimpleGeometryRenderer-" + std::to_string(nextMaterialNumber()));
    material->addRef();
    material->setShaderProgram("Tess_Line", false);
    material->updateSortKey();
    material->beginShaderParams(1);
    material->addShaderParam("matWVP", SPT_MAT4, &matWVP, 1, 0);
    DepthStencilDesc depth;
    depth.depthFunc = RenderState::CF_LESS_EQUAL;
    if (options & NoDepth)
        depth.depthEnable = depth.writeDepth = false;
    material->setDepthState(depth);
    if (options & AlphaBlend) {
        BlendDesc blend;
        blend.blendEnable = true;
        blend.srcBlend = BlendDesc::BF_SRC_ALPHA;
        blend.dstBlend = BlendDesc::BF_INV_SRC_ALPHA;
        blend.srcAlphaBlend = BlendDesc::BF_ONE;
        blend.dstAlphaBlend = BlendDesc::BF_ZERO;
        material->setBlendState(blend);
    }
}

void SimpleGeometryRenderer::upload()
{
    Renderer* renderer = Renderer::getSingletonPtr();
    if (!initialised) {
        initialised = true;
        createMaterial();
        renderable.setMaterial(material);
        delete renderInput;
        renderInput =
            renderer
                ? renderer->createRenderInput({{VS_POSITION, PF_RGB32_FLOAT}, {VS_COLOR, PF_RGBA8_UNORM}},
                                              material->getProgram())
                : nullptr;
        renderable.renderInput = renderInput;
    }
    if (vertices.empty()) {
        geometry = false;
        delete vertexBuffer;
        vertexBuffer = nullptr;
        return;
    }
    geometry = true;
    GPUBuffer* buffer = nullptr;
    if (renderer) {
        Buffer data(uint32_t(vertices.size() * sizeof(SimplePrimitiveVertex)), vertices.data(), false);
        buffer = renderer->createVertexBuffer(6, data);
    }
    delete vertexBuffer;
    vertexBuffer = buffer;
    if (renderInput) {
        renderInput->setVertexBuffer(vertexBuffer, sizeof(SimplePrimitiveVertex));
        renderInput->vertexCount = uint32_t(vertices.size());
    }
    if (!keepVertices)
        vertices.clear();
}

void SimpleGeometryRenderer::updateMatrix()
{
    Matrix4 nudge;
    nudge[3][2] = -0.0001f;
    matWVP = Camera::getActiveViewProjection() * nudge;
    if (renderInput)
        renderInput->topology = primitiveType;
    if (primitiveType == PT_LINE_LIST && material && material->getRasterizerState()) {
        RasterizerDesc desc = material->getRasterizerState()->getDesc();
        if (desc.lineWidth != lineWidth) {
            desc.lineWidth = lineWidth;
            material->setRasterizerState(desc);
        }
    }
}

void SimpleGeometryRenderer::submit()
{
    if (!geometry)
        return;
    updateMatrix();
    SceneManager* scene = SceneManager::Instance();
    if (RenderQueue* queue = scene ? scene->findRenderQueueByName(queueName) : nullptr)
        queue->addRenderable(&renderable);
}

} // namespace ZELK
