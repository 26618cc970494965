#include "Tessolator/TessCloudObjects.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Image/PixelFormat.h"
#include "Object/Root.h"
#include "Render/GPUBuffer.h"
#include "Render/Material.h"
#include "Render/RenderTarget.h"
#include "Render/Renderer.h"
#include "Scene/Camera.h"
#include "Scene/SceneManager.h"
#include "Scene/SceneNode.h"
#include "Tessolator/TessManager.h"
#include "Util/Buffer.h"
#include "Util/Timer.h"

namespace ZELK {

namespace {

const int32_t kUnit0 = 0;

void writeColour(float* out, uint32_t colour)
{
    std::memcpy(out, &colour, sizeof colour);
}

const std::vector<RenderInput::VertexElement>& colouredLayout()
{
    static const std::vector<RenderInput::VertexElement> layout{{VS_POSITION, PF_RGB32_FLOAT},
                                                                {VS_COLOR, PF_RGBA8_UNORM}};
    return layout;
}

void clampedNoMip(SamplerState::SamplerDesc& desc)
{
    desc.mipFilter = SamplerState::FO_NONE;
    desc.addrUMode = desc.addrVMode = desc.addrWMode = SamplerState::AM_CLAMP;
}

void setCulling(Material* material, bool front)
{
    RasterizerDesc r =
        material->getRasterizerState() ? material->getRasterizerState()->getDesc() : RasterizerDesc();
    r.cullMode = front ? RasterizerDesc::CULL_FRONT : RasterizerDesc::CULL_BACK;
    material->setRasterizerState(r);
}

} // namespace

// --- glow --------------------------------------------------------------------------------------

TessObject_Glow::TessObject_Glow(const std::string& name, TessManager* manager)
    : TessObject(name, manager, Glow)
{
    alphaBlend = true;
}

void TessObject_Glow::initMaterial()
{
    createMaterial("MaterialTessGlow", "Tess_Glow", 3);
    mMaterial->addShaderParam("matWVP", SPT_MAT4, &Camera::getActiveViewProjection(), 1, 0);
    mMaterial->addShaderParam("ambient", SPT_VEC4, ambient, 1, 0);
}

void TessObject_Glow::addVertex(float x, float y, float z, uint32_t colour)
{
    if (vertexCount >= kMaxVertices || vertices.size() < size_t(vertexCount + 1) * 4)
        return;
    float* v = vertices.data() + size_t(vertexCount) * 4;
    writeVector(v, {x, y, z});
    writeColour(v + 3, colour);
    ++vertexCount;
}

void TessObject_Glow::endPolygon()
{
    Renderer* renderer = Renderer::getSingletonPtr();
    // A fan needs three vertices for its first triangle.
    if (renderer && program && vertexCount >= 3) {
        delete vertexBuffer;
        vertexBuffer = renderer->createVertexBuffer(1, Buffer(vertexCount * 16u, vertices.data(), false));
        delete renderInput;
        renderInput = renderer->createRenderInput(colouredLayout(), program);
        if (renderInput) {
            renderInput->setVertexBuffer(vertexBuffer, vertexStride, manager->getFanIndexBuffer(),
                                         3 * vertexCount - 6);
            renderInput->vertexCount = vertexCount;
            renderInput->topology = PT_TRIANGLE_LIST;
        }
    }
    std::vector<float>().swap(vertices);
    vertexCount = 0;
}

// --- block clouds ------------------------------------------------------------------------------

TessObject_Cloud::TessObject_Cloud(const std::string& name, TessManager* manager)
    : TessObject(name, manager, Cloud)
{
    alphaBlend = true;
    depthTest = true;
}

TessObject_Cloud::~TessObject_Cloud()
{
    for (SubsetModel& subset : subsets)
        delete subset.vertexBuffer;
}

void TessObject_Cloud::initMaterial()
{
    createMaterial("MaterialTessCloud", "Tess_Cloud", 4);
    mMaterial->addShaderParam("matWVP", SPT_MAT4, &Camera::getActiveViewProjection(), 1, 0);
    mMaterial->addShaderParam("fogParam", SPT_VEC4, SceneManager::liveValues().fogParams, 3, 0);
    mMaterial->addShaderParam("ambient", SPT_VEC4, ambient, 1, 0);
}

void TessObject_Cloud::beginPolygon()
{
    quadCount = 0;
    vertexStride = 0;
    quadCapacity = kMaxQuads;
    setupVertexStride();
    bounds.reset();
    for (SubsetModel& subset : subsets)
        subset.quadCount = 0;
}

void TessObject_Cloud::setQuadPositions(const Vector3& p0, const Vector3& p1, const Vector3& p2,
                                        const Vector3& p3)
{
    const size_t index = quadCount / kSubsetQuads;
    while (subsets.size() <= index) {
        SubsetModel subset;
        subset.data.assign(size_t(kSubsetQuads) * 16, 0.0f);
        if (Renderer* renderer = Renderer::getSingletonPtr())
            subset.vertexBuffer =
                renderer->createVertexBuffer(1, Buffer(kSubsetQuads * 64u, subset.data.data(), false));
        subsets.push_back(std::move(subset));
    }
    SubsetModel& subset = subsets[index];
    writeCorners(subset.data.data() + size_t(quadCount % kSubsetQuads) * 16, 4, p0, p1, p2, p3);
    ++subset.quadCount;
}

void TessObject_Cloud::setQuadColors(uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3)
{
    if (quadCount == 0)
        return;
    const uint32_t last = quadCount - 1;
    float* q = subsets[last / kSubsetQuads].data.data() + size_t(last % kSubsetQuads) * 16;
    const uint32_t colours[] = {c0, c1, c2, c3};
    for (int i = 0; i < 4; ++i)
        writeColour(q + 4 * i + 3, colours[i]);
}

void TessObject_Cloud::endPolygon()
{
    Renderer* renderer = Renderer::getSingletonPtr();
    if (!renderer || !program)
        return;
    for (SubsetModel& subset : subsets)
        if (subset.quadCount > 0 && subset.vertexBuffer)
            subset.vertexBuffer->updateSubData(0, subset.quadCount * 64u, subset.data.data());
    if (!renderInput)
        renderInput = renderer->createRenderInput(colouredLayout(), program);
    if (renderInput)
        renderInput->topology = lineMode ? PT_LINE_LIST : PT_TRIANGLE_LIST;
}

void TessObject_Cloud::render()
{
    Renderer* renderer = Renderer::getSingletonPtr();
    if (!renderer || !isDrawable() || quadCount == 0)
        return;
    mMaterial->setBlendState(BlendDesc());
    mMaterial->setDepthState(DepthStencilDesc());
    if (!mMaterial->active())
        return;
    GPUBuffer* indices = lineMode ? manager->getLineIndexBuffer() : manager->getQuadIndexBuffer();
    for (const SubsetModel& subset : subsets) {
        if (subset.quadCount == 0 || !subset.vertexBuffer)
            continue;
        renderInput->setVertexBuffer(subset.vertexBuffer, vertexStride, indices,
                                     subset.quadCount * (lineMode ? 8u : 6u));
        renderInput->vertexCount = 4 * subset.quadCount;
        renderer->render(renderInput, true, false);
    }
}

// --- volumetric clouds -------------------------------------------------------------------------

TessObject_VolumetricCloud::TessObject_VolumetricCloud(const std::string& name, TessManager* manager)
    : TessObject(name, manager, VolumetricCloud)
{
}

TessObject_VolumetricCloud::~TessObject_VolumetricCloud()
{
    delete cloudRenderInput;
    releaseTexture(noiseTexture);
    if (cloudMaterial)
        cloudMaterial->release();
}

void TessObject_VolumetricCloud::initMaterial()
{
    createMaterial("MaterialVolumetricCloudBlend", "Tess_VolumetricCloudBlend", 4);
    mMaterial->addShaderParam("matWVP", SPT_MAT4, &Camera::getActiveViewProjection(), 1, 0);
    mMaterial->addShaderParam("texSampler", SPT_SAMPLER, &kUnit0, 1, 0);
    mMaterial->addShaderParam("screenSize", SPT_VEC2, screenSize, 1, 0);

    cloudMaterial = makeMaterial("MaterialVolumetricCloud", "Tess_VolumetricCloud", 11);
    cloudProgram = cloudMaterial->getProgram();
    cloudMaterial->addShaderParam("matWVP", SPT_MAT4, &Camera::getActiveViewProjection(), 1, 0);
    cloudMaterial->addShaderParam("fogParam", SPT_VEC4, SceneManager::liveValues().fogParams, 3, 0);
    cloudMaterial->addShaderParam("texSampler", SPT_SAMPLER, &kUnit0, 1, 0);
    cloudMaterial->addShaderParam("cameraPosition", SPT_VEC3, Camera::getActivePosition(), 1, 0);
    cloudMaterial->addShaderParam("cloudHeightMin", SPT_FLOAT, &cloudHeightMin, 1, 0);
    cloudMaterial->addShaderParam("cloudHeightMax", SPT_FLOAT, &cloudHeightMax, 1, 0);
    cloudMaterial->addShaderParam("currTime", SPT_FLOAT, &currTime, 1, 0);
    cloudMaterial->addShaderParam("density", SPT_FLOAT, &density, 1, 0);
    cloudMaterial->addShaderParam("colorMin", SPT_VEC3, colorMin, 1, 0);
    cloudMaterial->addShaderParam("colorMax", SPT_VEC3, colorMax, 1, 0);
}

void TessObject_VolumetricCloud::setQuadPositions(const Vector3& p0, const Vector3& p1, const Vector3& p2,
                                                  const Vector3& p3)
{
    writeCorners(quadWords(quadCount), 3, p0, p1, p2, p3);
}

void TessObject_VolumetricCloud::endPolygon()
{
    Renderer* renderer = Renderer::getSingletonPtr();
    if (!renderer || !program || quadCount == 0)
        return;
    const std::vector<RenderInput::VertexElement> layout{{VS_POSITION, PF_RGB32_FLOAT}};
    delete vertexBuffer;
    vertexBuffer =
        renderer->createVertexBuffer(1, Buffer(quadCount * vertexStride * 4u, vertices.data(), false));
    GPUBuffer* indices = lineMode ? manager->getLineIndexBuffer() : manager->getQuadIndexBuffer();
    const uint32_t indexCount = quadCount * (lineMode ? 8u : 6u);
    for (auto [input, shader] : {std::pair<RenderInput**, ShaderProgram*>{&renderInput, program},
                                 std::pair<RenderInput**, ShaderProgram*>{&cloudRenderInput, cloudProgram}}) {
        delete *input;
        *input = shader ? renderer->createRenderInput(layout, shader) : nullptr;
        if (!*input)
            continue;
        (*input)->setVertexBuffer(vertexBuffer, vertexStride, indices, indexCount);
        (*input)->vertexCount = 4 * quadCount;
        (*input)->topology = lineMode ? PT_LINE_LIST : PT_TRIANGLE_LIST;
    }
}

void TessObject_VolumetricCloud::setNoiseTexture(const std::string& textureName)
{
    if (!cloudMaterial)
        return;
    Texture* next = loadTexture(textureName);
    if (!next)
        return;
    releaseTexture(noiseTexture);
    noiseTexture = next;
    changeSampler(cloudMaterial, 0,
                  [](SamplerState::SamplerDesc& desc) { desc.mipFilter = SamplerState::FO_NONE; });
    cloudMaterial->setTexture(0, noiseTexture);
}

void TessObject_VolumetricCloud::setCloudNode(SceneNode* node)
{
    if (cloudMaterial)
        cloudMaterial->modifyShaderParam("matWorld", SPT_MAT4,
                                         node ? &node->getWorldMatrix() : &identityMatrix(), 1, 0);
}

void TessObject_VolumetricCloud::setCloudHeight(float minimum, float maximum)
{
    cloudHeightMin = minimum;
    cloudHeightMax = maximum;
}

void TessObject_VolumetricCloud::setLayerHeight(float h, bool rebuild)
{
    if (rebuild) {
        const float lo = -128.0f, hi = 128.0f;
        addQuad({lo, h, lo}, {hi, h, lo}, {hi, 0, lo}, {lo, 0, lo});
        addQuad({lo, 0, hi}, {lo, h, hi}, {lo, h, lo}, {lo, 0, lo});
        addQuad({hi, 0, lo}, {hi, h, lo}, {hi, h, hi}, {hi, 0, hi});
        addQuad({lo, 0, hi}, {hi, 0, hi}, {hi, h, hi}, {lo, h, hi});
        addQuad({lo, h, lo}, {lo, h, hi}, {hi, h, hi}, {hi, h, lo});
        addQuad({lo, 0, lo}, {hi, 0, lo}, {hi, 0, hi}, {lo, 0, hi});
    } else if (std::fabs(layerHeight - h) > 1e-5f && quadCount >= 5 && !vertices.empty()) {
        // The top corners of the first five quads, as (quad, vertex).
        static const int kTop[][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 1}, {2, 2},
                                      {3, 2}, {3, 3}, {4, 0}, {4, 1}, {4, 2}, {4, 3}};
        for (const auto& corner : kTop)
            quadWords(uint32_t(corner[0]))[3 * corner[1] + 1] = h;
        if (vertexBuffer)
            vertexBuffer->updateSubData(0, uint32_t(vertices.size() * sizeof(float)), vertices.data());
    }
    layerHeight = h;
}

void TessObject_VolumetricCloud::renderPrepass()
{
    Renderer* renderer = Renderer::getSingletonPtr();
    if (!renderer || !sceneNode || !sceneNode->isVisible() || !cloudRenderInput || !cloudMaterial ||
        quadCount == 0)
        return;
    Root* root = Root::getSingletonPtr();
    if (root && root->getTimer())
        currTime = float(root->getTimer()->getMilliseconds()) * 0.001f;
    setCulling(cloudMaterial, inside);
    changeSampler(cloudMaterial, 0, clampedNoMip);
    if (cloudMaterial->active())
        renderer->render(cloudRenderInput, true, false);
}

void TessObject_VolumetricCloud::render()
{
    Renderer* renderer = Renderer::getSingletonPtr();
    RenderTargetManager* targets = RenderTargetManager::Instance();
    if (!renderer || !targets || !isDrawable() || quadCount == 0)
        return;
    if (RenderTarget* scene = targets->getRenderTargetByID(RTI_LDRSceneColorMap)) {
        screenSize[0] = float(scene->getWidth());
        screenSize[1] = float(scene->getHeight());
    }
    BlendDesc blend = mMaterial->getBlendState() ? mMaterial->getBlendState()->getDesc() : BlendDesc();
    blend.blendEnable = true;
    blend.srcBlend = blend.srcAlphaBlend = BlendDesc::BF_ONE;
    blend.dstBlend = blend.dstAlphaBlend = BlendDesc::BF_INV_SRC_ALPHA;
    mMaterial->setBlendState(blend);
    setCulling(mMaterial, inside);
    changeSampler(mMaterial, 0, clampedNoMip);
    DepthStencilDesc depth =
        mMaterial->getDepthState() ? mMaterial->getDepthState()->getDesc() : DepthStencilDesc();
    depth.depthEnable = !inside;
    depth.writeDepth = false;
    depth.depthFunc = RenderState::CF_LESS_EQUAL;
    mMaterial->setDepthState(depth);
    RenderTarget* clouds = targets->getRenderTargetByID(RTI_VolumetricCloud);
    if (!clouds)
        return;
    mMaterial->setTexture(0, clouds->getColourTexture(0));
    if (mMaterial->active())
        renderer->render(renderInput, true, false);
    // The owner shows the layer again each frame it should be drawn.
    sceneNode->setVisible(false);
}

// --- poison circle -----------------------------------------------------------------------------

TessObject_PoisonCircle::TessObject_PoisonCircle(const std::string& name, TessManager* manager)
    : TessObject_Sun(name, manager, PoisonCircle)
{
    additiveBlend = false;
    depthTest = true;
}

void TessObject_PoisonCircle::update(float seconds, uint64_t now)
{
    if (!active || shrinkSpeed == 0.0f)
        return;
    if (!started) {
        started = true;
        startTime = now;
        return;
    }
    const float d = float(now - startTime) * shrinkSpeed * 0.001f;
    const float minX = std::min(startZone[0] + d, targetZone[0]);
    const float minZ = std::min(startZone[1] + d, targetZone[1]);
    const float maxX = std::max(startZone[2] - d, targetZone[2]);
    const float maxZ = std::max(startZone[3] - d, targetZone[3]);
    const float zone[4][2] = {{minX, minZ}, {minX, maxZ}, {maxX, maxZ}, {maxX, minZ}};
    std::memcpy(corners, zone, sizeof corners);
    rebuild(seconds);
}

void TessObject_PoisonCircle::rebuild(float seconds)
{
    scrollTime += seconds;
    beginPolygon();
    const float du = scrollTime * uSpeed, dv = scrollTime * vSpeed;
    for (int k = 0; k < 4; ++k) {
        const float* a = corners[k];
        const float* b = corners[(k + 1) % 4];
        addQuad({a[0], bottom, a[1]}, {b[0], bottom, b[1]}, {b[0], top, b[1]}, {a[0], top, a[1]});
        // Edges 0 and 2 run along z, edges 1 and 3 along x.
        const int along = k % 2 == 0 ? 1 : 0;
        const float ua = a[along] / uvScale + du, ub = b[along] / uvScale + du;
        const float vb = bottom / uvScale + dv, vt = top / uvScale + dv;
        const float t0[] = {ua, vb}, t1[] = {ub, vb}, t2[] = {ub, vt}, t3[] = {ua, vt};
        setQuadTexCoords(t0, t1, t2, t3);
    }
    endPolygon();
}

} // namespace ZELK
