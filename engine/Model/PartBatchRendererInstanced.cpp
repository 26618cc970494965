// The instanced pass of the part batch renderer: opaque parts of one shape become one draw per 500
// parts, each part an 84-byte instance record, all drawn with one shared material.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Debug/SwitchableProfiler.h"
#include "Image/PixelFormat.h"
#include "Math/Color.h"
#include "Model/PartBatchRenderer.h"
#include "Model/PartInstanceUniforms.h"
#include "Object/Root.h"
#include "Render/GPUBuffer.h"
#include "Render/InstanceElements.h"
#include "Render/Material.h"
#include "Render/RenderInput.h"
#include "Render/Renderable.h"
#include "Render/Renderer.h"
#include "Render/ShaderProgram.h"
#include "Scene/SceneManager.h"
#include "Scene/SceneNode.h"
#include "Util/Buffer.h"
#include "Util/WorldConfig.h"

namespace ZELK {

namespace {

constexpr uint32_t kOverlayShape = 7;
// Floats per vertex of an instanced shape mesh: position, normal, uv.
constexpr uint32_t kInstanceVertexFloats = 8;

// One staging area for every instanced draw of the process (a single render thread fills it).
alignas(32) uint8_t g_staging[PartBatchRenderer::kInstanceBufferBytes];

// Programs whose defines pick the shadow filter; at most one of them is set.
constexpr const char* kShadowDefines[] = {"USE_SHADOW_CSM", "USE_SHADOW_PCF_POISSON", "USE_SHADOW_PCF"};

} // namespace

bool PartBatchRenderer::instancingAvailable() const
{
    const Root* root = Root::getSingletonPtr();
    return WorldConfig::openPartInstance && root && root->render.glesVersion >= 3;
}

void PartBatchRenderer::writeInstanceRecord(uint8_t* out, Renderable& renderable)
{
    static const Vector3 kUnit(1.0f, 1.0f, 1.0f);
    SceneNode* node = renderable.sceneNode;
    const Matrix4& world = node ? node->getWorldMatrix() : Matrix4::IDENTITY;
    const Vector3& scale = node ? node->getCustomScale() : kUnit;
    const Material* material = renderable.getMaterial();
    const float index = float(material ? material->kind.index : -1);
    static const float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float* tint = material ? material->kind.tint : kWhite;
    const float texcoordScale[3] = {scale.x, scale.y, scale.z};
    std::memcpy(out, &world, 64);
    std::memcpy(out + 64, texcoordScale, 12);
    std::memcpy(out + 76, &index, 4);
    const uint32_t colour = Color(tint[0], tint[1], tint[2], tint[3]).getABGR();
    std::memcpy(out + 80, &colour, 4);
}

bool PartBatchRenderer::opaqueInstanceRender(int32_t kind)
{
    ZELK_PROFILE_SCOPE("ZELK::PartBatchRenderer::opaqueInstanceRender");
    Renderer* renderer = Renderer::getSingletonPtr();
    if (kind < 0 || kind >= kKinds || mBatchLists[kind].empty() || !renderer)
        return false;
    if (!mInstanceMaterial) {
        const Root* root = Root::getSingletonPtr();
        mInstanceMaterial = createInstanceMaterial(root ? root->render.curQualityLevel : 0);
    }
    if (SceneManager* scene = SceneManager::Instance())
        mInstanceMaterial->setTexture(1, scene->getShadowDepthTarget());
    for (uint32_t shape = 0; shape < kOverlayShape; ++shape) {
        auto found = mBatchLists[kind].find(shape);
        if (found == mBatchLists[kind].end() || found->second.empty())
            continue;
        mInstanceMaterial->addRef();
        drawInstances(mInstanceMaterial, found->second, shape);
    }
    renderer->enableDepthBias(-1.0f, -1.0f);
    renderShape(kind, kOverlayShape);
    renderer->disableDepthBias();
    return true;
}

void PartBatchRenderer::drawInstances(Material* material, const std::vector<Entry>& entries, uint32_t shape)
{
    Renderer* renderer = Renderer::getSingletonPtr();
    auto found = mInstanceRenderInputs.find(shape);
    RenderInput* input = found == mInstanceRenderInputs.end() ? nullptr : found->second.get();
    if (renderer && input)
        renderer->holdRenderInput(input);
    for (size_t first = 0; first < entries.size(); first += kInstancesPerDraw) {
        const size_t count = std::min<size_t>(kInstancesPerDraw, entries.size() - first);
        for (size_t i = 0; i < count; ++i)
            writeInstanceRecord(g_staging + i * kInstanceRecordBytes, *entries[first + i].renderable);
        std::shared_ptr<GPUBuffer> buffer = acquireInstanceBuffer();
        if (!buffer || !input)
            continue;
        buffer->updateSubData(0, kInstanceBufferBytes, g_staging);
        input->instancing = true;
        input->instanceCount = uint32_t(count);
        input->instanceBuffer = buffer;
        mIsCube = shape == 0 ? 1.0f : 0.0f;
        if (material->active())
            renderer->render(input, true, false);
    }
    if (renderer)
        renderer->releaseHeldInput();
    material->release();
}

std::shared_ptr<GPUBuffer> PartBatchRenderer::acquireInstanceBuffer()
{
    if (!mFreeInstanceBuffers.empty()) {
        std::shared_ptr<GPUBuffer> buffer = std::move(mFreeInstanceBuffers.back());
        mFreeInstanceBuffers.pop_back();
        return buffer;
    }
    Renderer* renderer = Renderer::getSingletonPtr();
    if (!renderer)
        return nullptr;
    std::shared_ptr<GPUBuffer> buffer(renderer->createInstanceBuffer(6, kInstanceBufferBytes));
    if (buffer)
        mInstanceBuffers.push_back(buffer);
    return buffer;
}

void PartBatchRenderer::registerInstanceShapeMesh(uint32_t shape, const std::vector<Vector3>& positions,
                                                  const std::vector<Vector3>& normals,
                                                  const std::vector<Vector2>& uvs,
                                                  const std::vector<uint16_t>& indices)
{
    Renderer* renderer = Renderer::getSingletonPtr();
    if (shape >= kShapes || mInstanceRenderInputs.count(shape) || !renderer || positions.empty())
        return;
    std::vector<float> vertices(positions.size() * kInstanceVertexFloats, 0.0f);
    for (size_t i = 0; i < positions.size(); ++i) {
        float* v = &vertices[i * kInstanceVertexFloats];
        v[0] = positions[i].x;
        v[1] = positions[i].y;
        v[2] = positions[i].z;
        if (i < normals.size()) {
            v[3] = normals[i].x;
            v[4] = normals[i].y;
            v[5] = normals[i].z;
        }
        if (i < uvs.size()) {
            v[6] = uvs[i].x;
            v[7] = uvs[i].y;
        }
    }
    static const std::vector<RenderInput::VertexElement> kLayout = {
        {VS_POSITION, PF_RGB32_FLOAT}, {VS_NORMAL, PF_RGB32_FLOAT}, {VS_TEXCOORD, PF_RG32_FLOAT}};
    std::unique_ptr<RenderInput> input(renderer->createRenderInput(kLayout, nullptr));
    if (!input)
        return;
    GPUBuffer* vertexBuffer = renderer->createBuffer(
        GPUBuffer::GBT_VERTEX, 4, Buffer(uint32_t(vertices.size() * sizeof(float)), vertices.data(), false));
    GPUBuffer* indexBuffer =
        indices.empty() ? nullptr
                        : renderer->createBuffer(GPUBuffer::GBT_INDEX, 4,
                                                 Buffer(uint32_t(indices.size() * sizeof(uint16_t)),
                                                        const_cast<uint16_t*>(indices.data()), false));
    input->setVertexBuffer(vertexBuffer, kInstanceVertexFloats * sizeof(float), indexBuffer,
                           uint32_t(indices.size()));
    mInstanceMeshBuffers.emplace_back(vertexBuffer);
    if (indexBuffer)
        mInstanceMeshBuffers.emplace_back(indexBuffer);
    if (input->instanceElements.empty())
        input->instanceElements = PartInstanceElements;
    mInstanceRenderInputs[shape] = std::move(input);
}

Material* PartBatchRenderer::createInstanceMaterial(int32_t quality)
{
    Material* material = new Material(kInstanceMaterialName);
    material->addRef();
    BlendDesc blend;
    blend.blendEnable = false;
    blend.srcBlend = BlendDesc::BF_SRC_ALPHA;
    blend.dstBlend = BlendDesc::BF_INV_SRC_ALPHA;
    blend.srcAlphaBlend = BlendDesc::BF_SRC_ALPHA;
    blend.dstAlphaBlend = BlendDesc::BF_INV_SRC_ALPHA;
    blend.blendFactor = ColourValue{0.0f, 0.0f, 0.0f, 0.0f};
    material->setBlendState(blend);
    DepthStencilDesc depth;
    depth.depthEnable = true;
    depth.writeDepth = true;
    depth.depthFunc = RenderState::CF_LESS;
    depth.frontStencilEnable = false;
    depth.backStencilEnable = false;
    material->setDepthState(depth);
    const Root* root = Root::getSingletonPtr();
    const bool full = quality != 0 && root && root->render.enableNewLighting && root->render.glesVersion >= 3;
    material->setShaderProgram(full ? "PartInstanceES3" : "PartInstanceLowES3", false);
    material->updateSortKey();
    material->addRef();
    if (full)
        bindInstanceUniformsES3(material);
    else
        bindInstanceUniformsLow(material);
    return material;
}

void PartBatchRenderer::onQualityChanged()
{
    const Root* root = Root::getSingletonPtr();
    if (!root || root->render.glesVersion < 3)
        return;
    Material* previous = mInstanceMaterial;
    mInstanceMaterial = createInstanceMaterial(root->render.curQualityLevel);
    if (previous)
        previous->release();
}

void PartBatchRenderer::onShadowMapTypeChanged(int32_t type)
{
    ShaderProgram* program = mInstanceMaterial ? mInstanceMaterial->getProgram() : nullptr;
    if (!program)
        return;
    for (const char* define : kShadowDefines)
        program->removeMacro(define);
    if (type >= 1 && type <= 3)
        program->setMacro(kShadowDefines[3 - type], -1);
}

} // namespace ZELK
