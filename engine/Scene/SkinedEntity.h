#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Scene/CpuSkinning.h"
#include "Scene/ModelEntity.h"

namespace ZELK {

class GPUBuffer;
class Skeleton;

// What moves a skinned entity's bones (the animation blender answers it): one row-vector matrix
// per bone index while an animation state is current.
class SkinPose
{
public:
    virtual ~SkinPose() = default;
    virtual bool hasCurrentState() const = 0;
    virtual const Matrix4& getBoneMatrix(uint32_t index) const = 0;
};

// The model entity of a skinned mesh. The bone transforms reach the shaders as "boneMatRows", three
// float4 rows per bone; meshes of version 3 and later get one smaller palette per sub-mesh gathered
// through the sub-mesh's bone table. With CPU skinning the vertices are skinned here instead and
// drawn from one dynamic buffer per sub-mesh.
class SkinedEntity : public ModelEntity
{
public:
    SkinedEntity();
    ~SkinedEntity() override;

    // Set before the skeleton: with CPU skinning no palette is kept.
    void setCpuSkinning(bool on) { m_cpuSkinning = on; }
    bool isCpuSkinning() const { return m_cpuSkinning; }
    void setSkeleton(Skeleton* skeleton);
    void setAnimBlender(SkinPose* blender) { m_animBlender = blender; }
    virtual void setMesh(Mesh* mesh, Mesh* lod1 = nullptr, Mesh* lod2 = nullptr);
    void setSubMeshBoneMatrix(size_t subMesh, size_t entry, const Matrix4& matrix);
    void copySubMeshPalettes();
    bool isBoneDataValid() const;
    Box getBoundingBox() const;

    using ModelEntity::createRenderable;
    virtual void createRenderable(bool isUiActor, bool sceneLit);
    void buildRenderables(bool isUiActor, bool sceneLit, int32_t kind, int32_t batchType) override;
    // Per frame on the main thread: matrices, then the bones into the palette or, with CPU
    // skinning, the vertices into their buffers.
    virtual void updateSkinned(const Matrix4* viewProj);
    virtual void addSkinnedToRenderQueue(RenderQueue* queue);

    uint32_t getBoneCount() const { return m_boneCount; }
    const std::vector<float>& getBonePalette() const { return m_bonePalette; }
    const std::vector<float>& getSubMeshPalette(size_t subMesh) const { return m_subMeshPalettes[subMesh]; }
    const std::vector<uint8_t>& getCpuVertexData(size_t subMesh) const { return m_cpuVertexData[subMesh]; }

    // The three rows of a row-vector matrix as the shaders read them: row r is column r.
    static void writeRows(float* rows, const Matrix4& matrix);

private:
    bool usesSubMeshPalettes() const;
    // "boneMatRows" of every sub-mesh material, counted three rows per palette entry.
    void bindBonePalettes();
    void createCpuBuffers();
    void skinVertices();

    Skeleton* m_skeleton = nullptr;
    SkinPose* m_animBlender = nullptr;
    uint32_t m_boneCount = 0;
    std::vector<float> m_bonePalette;
    std::vector<std::vector<float>> m_subMeshPalettes;
    bool m_cpuSkinning = false;
    std::vector<CpuSkinning::SourceLayout> m_cpuLayouts;
    std::vector<std::vector<uint8_t>> m_cpuVertexData;
    std::vector<std::unique_ptr<GPUBuffer>> m_cpuVertexBuffers;
};

} // namespace ZELK
