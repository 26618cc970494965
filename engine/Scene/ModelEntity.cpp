#include "Scene/ModelEntity.h"

#include <chrono>
#include <cmath>

#include "Model/Mesh.h"
#include "Model/SubMesh.h"
#include "Object/Root.h"
#include "Render/Material.h"
#include "Render/RenderInput.h"
#include "Render/RenderQueue.h"
#include "Render/RenderTarget.h"
#include "Render/Renderable.h"
#include "Render/Renderer.h"
#include "Render/Texture.h"
#include "Render/TextureManager.h"
#include "Scene/Camera.h"
#include "Scene/CameraMain.h"
#include "Scene/SceneManager.h"
#include "Scene/SceneNode.h"
#include "Util/WorldConfig.h"

namespace ZELK {

namespace {

uint64_t fnv1a64(const std::string& text)
{
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

bool sameMatrix(const Matrix4& a, const Matrix4& b)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(a.m[r][c] - b.m[r][c]) > 1e-6f)
                return false;
    return true;
}

Camera* mainCamera()
{
    SceneManager* scene = SceneManager::Instance();
    return scene ? static_cast<Camera*>(scene->getMainCamera()) : nullptr;
}

std::vector<RenderInput::VertexElement> declarationOf(const SubMesh& sub)
{
    std::vector<RenderInput::VertexElement> elements;
    for (uint32_t e : sub.vertexElements)
        elements.push_back({SubMesh::semanticOf(e), SubMesh::formatOf(e)});
    return elements;
}

} // namespace

ModelEntity::ModelEntity() = default;

ModelEntity::~ModelEntity()
{
    cancelCreateRenderable();
    detachTextureLoadEvents();
    destroyLevelRenderables();
    if (m_material)
        m_material->release();
}

void ModelEntity::destroyLevelRenderables()
{
    for (int level = 0; level < 3; ++level) {
        for (Renderable* r : m_renderables[level])
            delete r;
        m_renderables[level].clear();
        for (RenderInput* input : m_inputs[level])
            delete input;
        m_inputs[level].clear();
    }
    m_lastRenderInput = nullptr;
}

Material* ModelEntity::getMaterial()
{
    if (m_material)
        m_material->addRef();
    return m_material;
}

Mesh* ModelEntity::getMesh(int32_t level) const
{
    return level == 1 ? m_meshLod1 : level == 2 ? m_meshLod2 : m_mesh;
}

void ModelEntity::setMesh(Mesh* mesh, Mesh* lod1, Mesh* lod2)
{
    m_mesh = mesh;
    m_meshLod1 = lod1;
    m_meshLod2 = lod2;
    m_worldBoxDirty = true;
}

void ModelEntity::setMaterial(Material* material)
{
    if (material)
        material->addRef();
    if (m_material)
        m_material->release();
    m_material = material;
    if (m_material) {
        m_material->kind.intA = m_renderMode;
        m_material->setOwnerEntity(this);
    }
}

void ModelEntity::setRenderMode(int32_t mode)
{
    m_renderMode = mode;
    if (m_material)
        m_material->kind.intA = mode;
}

bool ModelEntity::isTransparent() const
{
    switch (m_renderMode) {
    case 2:
    case 3:
    case 7:
    case 8:
    case 9:
        return true;
    default:
        return false;
    }
}

bool ModelEntity::matchesMaterialRenderLevel() const
{
    return m_material && (m_material->getRenderLevel() == 2 || m_material->getRenderLevel() == m_renderLevel);
}

void ModelEntity::cancelCreateRenderable()
{
    if (m_meshObserver && m_mesh)
        m_mesh->unsubscribe(m_meshObserver);
    m_meshObserver.reset();
}

void ModelEntity::createRenderable(bool isUiActor, bool sceneLit, int32_t kind, int32_t batchType)
{
    cancelCreateRenderable();
    if (m_mesh)
        m_meshObserver = m_mesh->subscribe([this, isUiActor, sceneLit, kind, batchType](Resource* resource) {
            m_mesh = static_cast<Mesh*>(resource);
            destroyLevelRenderables();
            buildRenderables(isUiActor, sceneLit, kind, batchType);
            prepareTexture(true, "ModelEntity::createRenderable::onMeshLoaded", -1);
        });
    buildRenderables(isUiActor, sceneLit, kind, batchType);
}

void ModelEntity::buildRenderables(bool isUiActor, bool sceneLit, int32_t kind, int32_t batchType)
{
    if (!matchesMaterialRenderLevel())
        return;
    Mesh* meshes[3] = {m_mesh, m_meshLod1, m_meshLod2};
    for (int level = 0; level < 3; ++level)
        if (meshes[level] && meshes[level]->isLoaded())
            createMeshRenderables(isUiActor, sceneLit, meshes[level], m_renderables[level], m_inputs[level],
                                  kind, batchType);
    m_renderDirty = true;
}

void ModelEntity::createMeshRenderables(bool isUiActor, bool sceneLit, Mesh* mesh,
                                        std::vector<Renderable*>& renderables,
                                        std::vector<RenderInput*>& inputs, int32_t kind, int32_t batchType)
{
    Renderer* renderer = Renderer::getSingletonPtr();
    if (!renderer || !mesh)
        return;
    m_material->setOwnerEntity(this);
    Material* base = WorldConfig::useNewMaterial ? createMaterial(isUiActor, sceneLit)
                                                 : createMaterialWithShaderParams(isUiActor, sceneLit);
    const size_t n = mesh->getSubMeshCount();
    m_lightMapScale.resize(n, {0, 0, 0});
    m_lightMapUV.resize(n, {0, 0, 0, 0});
    m_isUiActor = isUiActor ? 1 : 0;
    for (size_t i = 0; i < n; ++i) {
        SubMesh* sub = mesh->getSubMesh(i);
        Material* material = kind == kVoxelKind ? m_material->clone("MaterialVoxel" + mesh->getName())
                                                : base->clone("MaterialModel-" + mesh->getName());
        const float isCube = m_cubeIndex == kNoCube ? 0.0f : float(m_cubeIndex + 1);
        material->modifyShaderParam("isCube", SPT_FLOAT, &isCube, 1, sizeof(float));
        auto* renderable = new Renderable();
        renderable->renderKind = kind;
        RenderInput* input = renderer->createRenderInput(
            m_vertexElements.empty() ? declarationOf(*sub) : m_vertexElements, m_material->getProgram());
        if (material->getProgram() && material->getProgram()->hasUniform("uvParam"))
            m_hasUvParam = true;
        (void)batchType; // batched sub-meshes come with the mesh batch renderer
        const SubMesh& geometry = sub->next ? *sub->next : *sub;
        input->setVertexBuffer(geometry.vertexBuffer, geometry.vertexStride, geometry.indexBuffer,
                               geometry.indexCount);
        input->vertexCount = geometry.vertexCount;
        if (kind != kVoxelKind) {
            material->setTexture(0, sub->texture0);
            material->setTexture(1, sub->texture1);
        }
        if (m_renderMode == 4) {
            material->addShaderParam("LMScale", SPT_VEC3, m_lightMapScale[i].data(), 1, 0);
            material->addShaderParam("LMUV", SPT_VEC4, m_lightMapUV[i].data(), 1, 0);
        }
        material->modifyShaderParamFromMtlFile(mesh->mtlParams);
        renderable->setMaterial(material);
        material->release();
        renderable->renderInput = input;
        renderable->sceneNode = m_node;
        m_lastRenderInput = input;
        inputs.push_back(input);
        renderables.push_back(renderable);
    }
    base->release();
}

void ModelEntity::update(const Matrix4* viewProj, bool uvOnce, bool matricesOnly)
{
    if (!m_mesh)
        return;
    updateWorldMatrices(viewProj);
    if (matricesOnly)
        return;
    const bool unset = m_uvParam[0] == 0 && m_uvParam[1] == 0 && m_uvParam[2] == 0 && m_uvParam[3] == 0;
    if (m_hasUvParam && (!uvOnce || unset)) {
        RenderTargetManager* targets = RenderTargetManager::Instance();
        RenderTarget* target = targets ? targets->getRenderTargetByID(4) : nullptr;
        m_uvParam[0] = target && target->getWidth() ? 2.0f / float(target->getWidth()) : 0.0f;
        const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::steady_clock::now().time_since_epoch())
                                .count();
        m_uvParam[1] = float(micros % 200000000) * 1e-8f;
        if (Camera* camera = mainCamera()) {
            const Vector3& d = camera->getDirection();
            m_uvParam[2] = std::atan2(d.z, d.x) / 6.2831855f * 4.0f + 2.0f;
            m_uvParam[3] = std::acos(d.y) * (-1.0f / float(M_PI)) * 4.0f;
        }
    }
}

void ModelEntity::updateWorldMatrices(const Matrix4* viewProj)
{
    Matrix4 vp;
    if (viewProj)
        vp = *viewProj;
    else if (Camera* camera = mainCamera())
        vp = camera->getViewProjectionMatrix();
    const Matrix4 world = m_node ? m_node->getWorldMatrix() : Matrix4::IDENTITY;
    if (m_matricesValid && sameMatrix(vp, m_viewProjMatrix) && sameMatrix(world, m_worldMatrix))
        return;
    m_matricesValid = true;
    m_worldMatrix = world;
    m_viewProjMatrix = vp;
    m_wvpMatrix = world * vp;
    m_worldBoxDirty = true;
}

const std::vector<Renderable*>& ModelEntity::activeRenderables() const
{
    if (m_lodLevel >= 2 && !m_renderables[RL_LOD2].empty())
        return m_renderables[RL_LOD2];
    if (m_lodLevel >= 1 && !m_renderables[RL_LOD1].empty())
        return m_renderables[RL_LOD1];
    return m_renderables[RL_MAIN];
}

float ModelEntity::getViewDepth(const Camera& camera) const
{
    const Matrix4 world = m_node ? const_cast<SceneNode*>(m_node)->getWorldMatrix() : Matrix4::IDENTITY;
    const Matrix4& view = camera.getViewMatrix();
    const float x = world.m[3][0], y = world.m[3][1], z = world.m[3][2];
    return x * view.m[0][2] + y * view.m[1][2] + z * view.m[2][2] + view.m[3][2];
}

void ModelEntity::addToRenderQueue(RenderQueue* queue, int32_t, bool plain, bool noPlain)
{
    if (!queue)
        return;
    if (plain && !noPlain) {
        for (Renderable* r : m_renderables[RL_MAIN])
            queue->addRenderable(r);
        return;
    }
    const bool hide = std::fabs(m_alphaColor[3]) < 1.1920929e-7f && m_renderMode != 0;
    Camera* camera = mainCamera();
    const float depth = camera ? getViewDepth(*camera) : 0.0f;
    for (Renderable* r : activeRenderables()) {
        if (hide && r->renderKind != Renderable::RK_DECAL)
            continue;
        r->sortDepth = depth;
        queue->addRenderable(r);
        if (!plain && r->getMaterial())
            r->getMaterial()->checkTextureSamplerState();
    }
}

void ModelEntity::addToTransparentQueue()
{
    if (RenderQueue* queue = getRenderQueue("ActorTransparentNearestSlice"))
        for (Renderable* r : m_renderables[RL_MAIN])
            queue->addRenderable(r);
}

RenderQueue* ModelEntity::getRenderQueue(const std::string& name)
{
    const uint64_t key = fnv1a64(name);
    auto it = m_renderQueues.find(key);
    if (it != m_renderQueues.end())
        return it->second;
    SceneManager* scene = SceneManager::Instance();
    RenderQueue* queue = scene ? scene->findRenderQueueByName(name) : nullptr;
    m_renderQueues.emplace(key, queue);
    return queue;
}

void ModelEntity::render()
{
    Renderer* renderer = Renderer::getSingletonPtr();
    if (!renderer)
        return;
    const bool hide = std::fabs(m_alphaColor[3]) < 1.1920929e-7f && m_renderMode != 0;
    for (Renderable* r : activeRenderables())
        if (!hide || r->renderKind == Renderable::RK_DECAL)
            r->render(renderer);
}

const Box& ModelEntity::getMeshBox() const
{
    static const Box none;
    return m_mesh ? m_mesh->getBoundingBox() : none;
}

const Box& ModelEntity::getWorldBox(bool useCache)
{
    if (useCache && !m_worldBoxDirty)
        return m_worldBox;
    m_worldBox.reset();
    const Box& local = getMeshBox();
    if (!local.isNull()) {
        const Matrix4 world = m_node ? m_node->getWorldMatrix() : Matrix4::IDENTITY;
        for (int i = 0; i < 8; ++i) {
            const Vector3 c = local.getCorner(i);
            m_worldBox.merge(
                Vector3(c.x * world.m[0][0] + c.y * world.m[1][0] + c.z * world.m[2][0] + world.m[3][0],
                        c.x * world.m[0][1] + c.y * world.m[1][1] + c.z * world.m[2][1] + world.m[3][1],
                        c.x * world.m[0][2] + c.y * world.m[1][2] + c.z * world.m[2][2] + world.m[3][2]));
        }
    }
    m_worldBoxDirty = false;
    return m_worldBox;
}

bool ModelEntity::isVisible(const CullVolume& volume) const
{
    return const_cast<ModelEntity*>(this)->getWorldBox(false).isVisible(volume);
}

bool ModelEntity::isInside(const CullVolume& volume) const
{
    return const_cast<ModelEntity*>(this)->getWorldBox(false).isInside(volume);
}

size_t ModelEntity::getSubMeshCount() const
{
    return m_mesh ? m_mesh->getSubMeshCount() : 0;
}

Material* ModelEntity::getSubMeshMaterial(size_t i) const
{
    return m_renderables[RL_MAIN][i]->getMaterial();
}

namespace {
bool differs(const ModelEntity::Color& a, const ModelEntity::Color& b)
{
    return a[0] != b[0] || a[1] != b[1] || a[2] != b[2] || a[3] != b[3];
}
} // namespace

void ModelEntity::setBrightness(const Color& brightness)
{
    if (differs(brightness, m_brightness))
        m_brightness = brightness;
    updateColorParam();
}

void ModelEntity::setExtraBrightness(float value)
{
    if (std::fabs(value - m_extraBrightness) >= 1e-6f)
        m_extraBrightness = value;
    updateColorParam();
}

void ModelEntity::setNaturalColor(const Color& color)
{
    if (!differs(color, m_naturalColor))
        return;
    m_naturalColor = color;
    updateColorParam();
}

void ModelEntity::setOverlayColor(const Color& color)
{
    if (!differs(color, m_overlayColor))
        return;
    m_overlayColor = color;
    updateColorParam();
}

void ModelEntity::setColor(const Color& color)
{
    m_color = color;
    updateColorParam();
}

void ModelEntity::setAddColor(const Color& color)
{
    m_addColor = color;
    updateColorParam();
}

void ModelEntity::setLocalBrightnessScale(float scale)
{
    m_localBrightnessScale = scale;
    m_effectiveBrightnessScale = m_localBrightnessScale * m_brightnessScale;
    updateColorParam();
}

void ModelEntity::setBrightnessScale(float scale)
{
    m_brightnessScale = scale;
    m_effectiveBrightnessScale = m_localBrightnessScale * m_brightnessScale;
    updateColorParam();
}

void ModelEntity::setUseOverlayColorReplaceMode(int32_t on)
{
    m_useOverlayColorReplaceMode = on;
    updateColorParam();
}

void ModelEntity::updateColorParam()
{
    const Color& light = m_brightness;
    const float s = m_effectiveBrightnessScale;
    for (int c = 0; c < 3; ++c)
        m_multiCalColor[c] =
            (m_extraBrightness + light[c]) * (m_color[c] * m_overlayColor[c] * s + m_addColor[c]);
    Root* root = Root::getSingletonPtr();
    if (root && root->getQualityLevel() == 0)
        for (int c = 0; c < 3; ++c)
            m_multiCalColor[c] *= m_naturalColor[c];
    m_multiCalColor[3] = m_useOverlayColorReplaceMode != 0 ? 1.0f : 0.0f;
}

} // namespace ZELK
