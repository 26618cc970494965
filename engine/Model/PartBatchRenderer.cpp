#include "Model/PartBatchRenderer.h"

#include "Debug/CPUTimer.h"
#include "Debug/SwitchableProfiler.h"
#include "Image/PixelFormat.h"
#include "Object/Root.h"
#include "Render/GPUBuffer.h"
#include "Render/Material.h"
#include "Render/RenderInput.h"
#include "Render/Renderable.h"
#include "Render/Renderer.h"
#include "Render/ShaderProgramManager.h"
#include "Util/Buffer.h"

namespace ZELK {

namespace {

// The shape drawn last, with a polygon offset, at unit scale.
constexpr uint32_t kOverlayShape = 7;
// Shapes from this one on draw with each part's own render input.
constexpr uint32_t kFirstUnsharedShape = 6;

} // namespace

namespace {
constexpr const char* kShadowListenerName = "PartBatchRenderer";
} // namespace

PartBatchRenderer::PartBatchRenderer()
{
    if (Root* root = Root::getSingletonPtr())
        root->addRealtimeShadowTypeListener(kShadowListenerName,
                                            [this](int32_t type) { onShadowMapTypeChanged(type); });
}

PartBatchRenderer::~PartBatchRenderer()
{
    // The root outlives a renderer restart: a listener left behind would call into freed memory,
    // and being first under its name it would also keep the next renderer's from registering.
    if (Root* root = Root::getSingletonPtr())
        root->removeRealtimeShadowTypeListener(kShadowListenerName);
    if (mInstanceMaterial)
        mInstanceMaterial->release();
}

int32_t PartBatchRenderer::kindOfQueue(const std::string& queueName)
{
    static const char* const kQueues[kKinds] = {"PartModel", "PartModel_AlphaTest", "PartModel_Transparent"};
    for (int32_t kind = 0; kind < kKinds; ++kind)
        if (queueName == kQueues[kind])
            return kind;
    return -1;
}

bool PartBatchRenderer::initialize()
{
    for (Lists& lists : mBatchLists)
        for (uint32_t shape = 0; shape < kShapes; ++shape)
            lists[shape];
    return true;
}

bool PartBatchRenderer::preRender(int32_t kind)
{
    if (kind < 0 || kind >= kKinds)
        return false;
    mBatchLists[kind].clear();
    mFreeInstanceBuffers = mInstanceBuffers;
    return true;
}

bool PartBatchRenderer::addRenderable(int32_t kind, Renderable* renderable, const void* extra0,
                                      const void* extra1)
{
    if (kind < 0 || kind >= kKinds || !renderable || !renderable->renderInput ||
        (renderable->renderKind != Renderable::RK_PART_MODEL &&
         renderable->renderKind != Renderable::RK_DECAL))
        return false;
    mBatchLists[kind][renderable->renderInput->partShapeIndex].push_back(
        {kind, renderable, {extra0, extra1}});
    return true;
}

bool PartBatchRenderer::render(int32_t kind)
{
    ZELK_PROFILE_SCOPE("ZELK::PartBatchRenderer::render");
    CPUTimerScope timer("PartBatchRenderer::render");
    Renderer* renderer = Renderer::getSingletonPtr();
    if (kind < 0 || kind >= kKinds || !renderer)
        return false;
    if (kind == PK_OPAQUE && instancingAvailable())
        return opaqueInstanceRender(kind);
    if (mBatchLists[kind].empty())
        return false;
    for (uint32_t shape = 0; shape < kShapes; ++shape) {
        if (shape == kOverlayShape)
            renderer->enableDepthBias(-1.0f, -1.0f);
        renderShape(kind, shape);
        renderer->disableDepthBias();
    }
    return true;
}

void PartBatchRenderer::renderShape(int32_t kind, uint32_t shape)
{
    auto found = mBatchLists[kind].find(shape);
    if (found == mBatchLists[kind].end() || found->second.empty())
        return;
    std::unique_ptr<RenderInput>& shared = mShapeRenderInputs[kind][shape];
    if (!shared)
        shared.reset(createShapeRenderInput());
    RenderInput* common = nullptr;
    if (shared) {
        shared->instancing = false;
        auto vertices = mShapeVertexBuffers.find(shape);
        auto indices = mShapeIndexBuffers.find(shape);
        if (shape < kFirstUnsharedShape && vertices != mShapeVertexBuffers.end() &&
            indices != mShapeIndexBuffers.end()) {
            shared->setVertexBuffer(vertices->second.get(), kVertexFloats * sizeof(float),
                                    indices->second.get(), uint32_t(mShapeIndices[shape].size()));
            common = shared.get();
        }
    }
    Renderer* renderer = Renderer::getSingletonPtr();
    if (common)
        renderer->holdRenderInput(common);
    static const float kUnitScale[3] = {1.0f, 1.0f, 1.0f};
    for (const Entry& entry : found->second) {
        Material* material = entry.renderable->getMaterial();
        if (!material)
            continue;
        if (shape == kOverlayShape)
            material->modifyShaderParam("scale", SPT_VEC3, kUnitScale, 1, 0);
        if (!material->active())
            continue;
        renderer->render(common ? common : entry.renderable->renderInput, true, false);
    }
    renderer->releaseHeldInput();
}

RenderInput* PartBatchRenderer::createShapeRenderInput()
{
    Renderer* renderer = Renderer::getSingletonPtr();
    ShaderProgramManager* programs = ShaderProgramManager::getSingletonPtr();
    if (!renderer || !programs)
        return nullptr;
    const Root* root = Root::getSingletonPtr();
    const RenderSettings settings = root ? root->render : RenderSettings();
    const char* program = "StaticMeshForPartTransparentLow";
    if (settings.glesVersion > 2 && settings.enableNewLighting && settings.curQualityLevel != 0)
        program = "StaticMeshForPartTransparentES3";
    else if (settings.curQualityLevel != 0)
        program = "StaticMeshForPartTransparent";
    return renderer->createRenderInput({{VS_POSITION, PF_RGB32_FLOAT},
                                        {VS_NORMAL, PF_RGB32_FLOAT},
                                        {VS_TEXCOORD, PF_RGB32_FLOAT},
                                        {VS_TEXCOORD1, PF_RG32_FLOAT},
                                        {VS_BLENDINDICES, PF_RGB32_FLOAT}},
                                       programs->getShaderProgram(program));
}

void PartBatchRenderer::registerShapeMesh(uint32_t shape, const std::vector<Vector3>& positions,
                                          const std::vector<Vector3>& normals,
                                          const std::vector<Vector3>& texcoords,
                                          const std::vector<Vector3>& blendValues,
                                          std::vector<uint16_t> indices,
                                          const std::vector<Vector2>& texcoords1)
{
    if (shape >= kShapes || mShapeMeshState[shape] != MS_NONE)
        return;
    mShapeMeshState[shape] = MS_REGISTERED;
    std::vector<float> vertices(positions.size() * kVertexFloats, 0.0f);
    auto put3 = [](float* at, const std::vector<Vector3>& list, size_t i) {
        if (i < list.size()) {
            at[0] = list[i].x;
            at[1] = list[i].y;
            at[2] = list[i].z;
        }
    };
    for (size_t i = 0; i < positions.size(); ++i) {
        float* v = &vertices[i * kVertexFloats];
        put3(v, positions, i);
        put3(v + 3, normals, i);
        put3(v + 6, texcoords, i);
        if (i < texcoords1.size()) {
            v[9] = texcoords1[i].x;
            v[10] = texcoords1[i].y;
        }
        put3(v + 11, blendValues, i);
    }
    mShapeVertices[shape] = std::move(vertices);
    mShapeIndices[shape] = std::move(indices);
}

void PartBatchRenderer::uploadShapeMesh(uint32_t shape, const std::vector<Vector3>& normals,
                                        const std::vector<Vector2>& texcoords,
                                        const std::vector<Vector2>& texcoords1)
{
    if (shape >= kShapes || mShapeMeshState[shape] != MS_REGISTERED)
        return;
    mShapeMeshState[shape] = MS_UPLOADED;
    std::vector<float>& vertices = mShapeVertices[shape];
    const size_t count = vertices.size() / kVertexFloats;
    for (size_t i = 0; i < count; ++i) {
        float* v = &vertices[i * kVertexFloats];
        if (i < normals.size()) {
            v[3] = normals[i].x;
            v[4] = normals[i].y;
            v[5] = normals[i].z;
        }
        if (i < texcoords.size()) {
            v[6] = texcoords[i].x;
            v[7] = texcoords[i].y;
            v[8] = 0.0f;
            for (int k = 11; k < 14; ++k)
                v[k] *= texcoords[i].y;
        }
        if (i < texcoords1.size()) {
            v[9] = texcoords1[i].x;
            v[10] = texcoords1[i].y;
        }
    }
    Renderer* renderer = Renderer::getSingletonPtr();
    if (!renderer)
        return;
    std::vector<uint16_t>& indices = mShapeIndices[shape];
    mShapeVertexBuffers[shape].reset(renderer->createBuffer(
        GPUBuffer::GBT_VERTEX, 4, Buffer(uint32_t(vertices.size() * sizeof(float)), vertices.data(), false)));
    mShapeIndexBuffers[shape].reset(renderer->createBuffer(
        GPUBuffer::GBT_INDEX, 4, Buffer(uint32_t(indices.size() * sizeof(uint16_t)), indices.data(), false)));
}

const std::vector<float>* PartBatchRenderer::getShapeVertices(uint32_t shape) const
{
    auto it = mShapeVertices.find(shape);
    return it == mShapeVertices.end() ? nullptr : &it->second;
}

} // namespace ZELK
