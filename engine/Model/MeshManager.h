#pragma once

#include <string>

#include "Model/Mesh.h"
#include "Resource/ResourceManager.h"
#include "Util/Singleton.h"

namespace ZELK {

// A mesh of a ".skin" file: the same reader with blend indices and weights in every vertex and,
// from version 3 on, a bone palette per sub-mesh.
class SkinnedMesh : public Mesh
{
public:
    // The most bone matrices one draw may use.
    static constexpr size_t MaxDrawBones = 70;

    using Mesh::Mesh;

    // Splits every sub-mesh whose palette has more than MaxDrawBones entries into sub-meshes of at
    // most that many, grouping triangles by the bones they use.
    void splitSubMeshesByBoneLimit();

protected:
    bool prepareImpl() override;
};

// Shares meshes by name; each create takes one reference, released through releaseResource.
class MeshManager : public ResourceManager, public Singleton<MeshManager>
{
public:
    enum Option : uint32_t
    {
        STATIC_MESH = 0,
        SKINNED_MESH = 1
    };
    ~MeshManager() override;

    // `unused` is accepted for callers that pass it; it changes nothing.
    Mesh* createMesh(const std::string& name, bool layoutEditable, bool unused, bool halfPrecision);
    SkinnedMesh* createSkinnedMesh(const std::string& name, bool layoutEditable, bool unused,
                                   bool halfPrecision);

protected:
    Resource* createImpl(const std::string& name, uint32_t option) override;

private:
    Mesh* share(const std::string& name, uint32_t option, bool layoutEditable, bool halfPrecision);
};

} // namespace ZELK
