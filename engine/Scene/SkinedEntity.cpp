#include "Scene/SkinedEntity.h"

#include "Anim/Skeleton.h"
#include "Image/PixelFormat.h"
#include "Model/Mesh.h"
#include "Model/SubMesh.h"
#include "Render/GPUBuffer.h"
#include "Render/Material.h"
#include "Render/RenderQueue.h"
#include "Render/Renderable.h"
#include "Render/Renderer.h"
#include "Scene/Camera.h"
#include "Scene/CameraMain.h"
#include "Scene/SceneManager.h"
#include "Scene/SceneNode.h"
#include "Util/Buffer.h"

namespace ZELK {

namespace {

constexpr uint32_t kRowsPerBone = 3;
constexpr uint32_t kFloatsPerBone = kRowsPerBone * 4;
constexpr uint32_t kDynamicUsage = 6;

const std::vector<RenderInput::VertexElement> kLitDeclaration = {
    {VS_POSITION, PF_RGB32_FLOAT}, {VS_NORMAL, PF_RGB32_FLOAT}, {VS_TEXCOORD, PF_RG32_FLOAT}};
const std::vector<RenderInput::VertexElement> kColouredDeclaration = {
    {VS_POSITION, PF_RGB32_FLOAT}, {VS_COLOR, PF_RGBA8_UNORM}, {VS_TEXCOORD, PF_RG32_FLOAT}};

// Render mode 6 draws the coloured layout.
constexpr int32_t kColouredMode = 6;

} // namespace

SkinedEntity::SkinedEntity() = default;

SkinedEntity::~SkinedEntity()
{
    // The renderables go first: their inputs read the CPU buffers.
    cancelCreateRenderable();
    detachTextureLoadEvents();
    destroyLevelRenderables();
}

void SkinedEntity::writeRows(float* rows, const Matrix4& m)
{
    for (uint32_t r = 0; r < kRowsPerBone; ++r)
        for (uint32_t c = 0; c < 4; ++c)
            rows[r * 4 + c] = m.m[c][r];
}

void SkinedEntity::setSkeleton(Skeleton* skeleton)
{
    if (!skeleton)
        return;
    m_skeleton = skeleton;
    if (m_cpuSkinning)
        return;
    m_boneCount = skeleton->getNumBones();
    m_bonePalette.assign(size_t(m_boneCount) * kFloatsPerBone, 0.0f);
    for (uint32_t b = 0; b < m_boneCount; ++b)
        writeRows(&m_bonePalette[size_t(b) * kFloatsPerBone], Matrix4::IDENTITY);
    // Materials read the palette by address: point them at the new one.
    if (!m_renderables[RL_MAIN].empty())
        bindBonePalettes();
}

bool SkinedEntity::usesSubMeshPalettes() const
{
    return m_mesh && m_mesh->getVersion() >= 3;
}

void SkinedEntity::setMesh(Mesh* mesh, Mesh* lod1, Mesh* lod2)
{
    // The renderables of the old mesh read the palettes about to be freed.
    destroyLevelRenderables();
    ModelEntity::setMesh(mesh, lod1, lod2);
    m_subMeshPalettes.clear();
    if (!usesSubMeshPalettes())
        return;
    for (size_t i = 0; i < mesh->getSubMeshCount(); ++i)
        m_subMeshPalettes.emplace_back(mesh->getSubMesh(i)->boneList.size() * kFloatsPerBone, 0.0f);
}

void SkinedEntity::setSubMeshBoneMatrix(size_t subMesh, size_t entry, const Matrix4& matrix)
{
    if (subMesh < m_subMeshPalettes.size() &&
        (entry + 1) * kFloatsPerBone <= m_subMeshPalettes[subMesh].size())
        writeRows(&m_subMeshPalettes[subMesh][entry * kFloatsPerBone], matrix);
}

void SkinedEntity::copySubMeshPalettes()
{
    if (!usesSubMeshPalettes())
        return;
    for (size_t i = 0; i < m_subMeshPalettes.size() && i < m_mesh->getSubMeshCount(); ++i) {
        const std::vector<uint32_t>& table = m_mesh->getSubMesh(i)->boneList;
        for (size_t j = 0; j < table.size() && (j + 1) * kFloatsPerBone <= m_subMeshPalettes[i].size(); ++j)
            if (table[j] < m_boneCount)
                std::copy_n(&m_bonePalette[size_t(table[j]) * kFloatsPerBone], kFloatsPerBone,
                            &m_subMeshPalettes[i][j * kFloatsPerBone]);
    }
}

bool SkinedEntity::isBoneDataValid() const
{
    if (!m_mesh || m_bonePalette.empty() || !usesSubMeshPalettes())
        return false;
    for (size_t i = 0; i < m_mesh->getSubMeshCount(); ++i)
        for (uint32_t bone : m_mesh->getSubMesh(i)->boneList)
            if (bone >= m_boneCount)
                return false;
    return true;
}

Box SkinedEntity::getBoundingBox() const
{
    return getMeshBox();
}

void SkinedEntity::createRenderable(bool isUiActor, bool sceneLit)
{
    ModelEntity::createRenderable(isUiActor, sceneLit, 0, -1);
}

void SkinedEntity::buildRenderables(bool isUiActor, bool sceneLit, int32_t kind, int32_t batchType)
{
    if (!matchesMaterialRenderLevel())
        return;
    if (m_cpuSkinning)
        m_vertexElements = m_renderMode == kColouredMode ? kColouredDeclaration : kLitDeclaration;
    ModelEntity::buildRenderables(isUiActor, sceneLit, kind, batchType);
    if (m_cpuSkinning)
        createCpuBuffers();
    else
        bindBonePalettes();
}

void SkinedEntity::bindBonePalettes()
{
    const size_t count = std::min(m_renderables[RL_MAIN].size(), m_mesh ? m_mesh->getSubMeshCount() : 0);
    for (size_t i = 0; i < count; ++i) {
        // Meshes before version 3 have no bone tables: their shaders read the whole palette.
        const bool own = usesSubMeshPalettes();
        const std::vector<float>& palette = own ? m_subMeshPalettes[i] : m_bonePalette;
        const int32_t entries = int32_t(palette.size() / kFloatsPerBone);
        Material* material = m_renderables[RL_MAIN][i]->getMaterial();
        material->removeShaderParam("boneMatRows");
        material->addShaderParam("boneMatRows", SPT_VEC4, palette.data(), entries * int32_t(kRowsPerBone), 0);
    }
    m_renderDirty = true;
}

void SkinedEntity::createCpuBuffers()
{
    m_cpuLayouts.clear();
    m_cpuVertexData.clear();
    m_cpuVertexBuffers.clear();
    Renderer* renderer = Renderer::getSingletonPtr();
    if (!m_mesh || !renderer)
        return;
    const bool coloured = m_renderMode == kColouredMode;
    const uint32_t stride = coloured ? CpuSkinning::kColouredStride : CpuSkinning::kLitStride;
    for (size_t i = 0; i < m_mesh->getSubMeshCount(); ++i) {
        const SubMesh& sub = *m_mesh->getSubMesh(i);
        CpuSkinning::SourceLayout layout;
        const bool usable = CpuSkinning::SourceLayout::of(sub, layout);
        m_cpuLayouts.push_back(layout);
        m_cpuVertexData.push_back(!usable    ? std::vector<uint8_t>()
                                  : coloured ? CpuSkinning::initColoured(sub, layout)
                                             : CpuSkinning::initLit(sub, layout));
        std::vector<uint8_t>& data = m_cpuVertexData.back();
        m_cpuVertexBuffers.emplace_back(
            data.empty() ? nullptr
                         : renderer->createVertexBuffer(kDynamicUsage,
                                                        Buffer(uint32_t(data.size()), data.data(), false)));
        if (i < m_inputs[0].size())
            m_inputs[0][i]->setVertexBuffer(m_cpuVertexBuffers.back().get(), stride, sub.indexBuffer,
                                            sub.indexCount);
    }
}

void SkinedEntity::skinVertices()
{
    if (!m_animBlender || !m_animBlender->hasCurrentState() || !m_mesh || !m_skeleton)
        return;
    const uint32_t boneCount = m_skeleton->getNumBones();
    std::vector<Matrix4> bones(boneCount);
    for (uint32_t b = 0; b < boneCount; ++b)
        bones[b] = m_animBlender->getBoneMatrix(b);
    const bool own = usesSubMeshPalettes();
    for (size_t i = 0; i < m_cpuVertexData.size() && i < m_mesh->getSubMeshCount(); ++i) {
        std::vector<uint8_t>& data = m_cpuVertexData[i];
        if (data.empty())
            continue;
        const SubMesh& sub = *m_mesh->getSubMesh(i);
        if (m_renderMode == kColouredMode)
            CpuSkinning::skinColoured(sub, m_cpuLayouts[i], bones.data(), boneCount, data.data());
        else
            CpuSkinning::skinLit(sub, m_cpuLayouts[i], bones.data(), boneCount, own ? &sub.boneList : nullptr,
                                 data.data());
        if (m_cpuVertexBuffers[i])
            m_cpuVertexBuffers[i]->updateSubData(0, uint32_t(data.size()), data.data());
    }
}

void SkinedEntity::updateSkinned(const Matrix4* viewProj)
{
    if (!m_mesh)
        return;
    Matrix4 vp;
    if (viewProj)
        vp = *viewProj;
    else if (SceneManager* scene = SceneManager::Instance(); scene && scene->getMainCamera())
        vp = scene->getMainCamera()->getViewProjectionMatrix();
    m_worldMatrix = m_node ? m_node->getWorldMatrix() : Matrix4::IDENTITY;
    m_viewProjMatrix = vp;
    m_wvpMatrix = m_worldMatrix * vp;
    m_matricesValid = true;
    m_worldBoxDirty = true;
    if (m_cpuSkinning) {
        skinVertices();
        return;
    }
    if (!m_animBlender || !m_animBlender->hasCurrentState())
        return;
    for (uint32_t b = 0; b < m_boneCount; ++b)
        writeRows(&m_bonePalette[size_t(b) * kFloatsPerBone], m_animBlender->getBoneMatrix(b));
    copySubMeshPalettes();
}

void SkinedEntity::addSkinnedToRenderQueue(RenderQueue* queue)
{
    if (!queue)
        return;
    SceneManager* scene = SceneManager::Instance();
    Camera* camera = scene ? static_cast<Camera*>(scene->getMainCamera()) : nullptr;
    const float depth = camera ? getViewDepth(*camera) : 0.0f;
    for (Renderable* r : activeRenderables()) {
        r->sortDepth = depth;
        queue->addRenderable(r);
    }
}

} // namespace ZELK
