#include "Model/MeshManager.h"

#include "Log/Log.h"

namespace ZELK {

MeshManager::~MeshManager() = default;

Mesh* MeshManager::share(const std::string& name, uint32_t option, bool layoutEditable, bool halfPrecision)
{
    Mesh* mesh = static_cast<Mesh*>(createResource(name, option));
    if (!mesh)
        return nullptr;
    mesh->layoutEditable = layoutEditable;
    mesh->halfPrecision = halfPrecision;
    mesh->secondUnitBlank = false;
    return mesh;
}

Mesh* MeshManager::createMesh(const std::string& name, bool layoutEditable, bool, bool halfPrecision)
{
    return share(name, STATIC_MESH, layoutEditable, halfPrecision);
}

SkinnedMesh* MeshManager::createSkinnedMesh(const std::string& name, bool layoutEditable, bool,
                                            bool halfPrecision)
{
    Mesh* mesh = share(name, SKINNED_MESH, layoutEditable, halfPrecision);
    auto* skinned = dynamic_cast<SkinnedMesh*>(mesh);
    if (mesh && !skinned) {
        ZELK_LOG_ERROR("MeshManager::createSkinnedMesh: %s is held as a static mesh", name.c_str());
        releaseResource(mesh, false);
    }
    return skinned;
}

Resource* MeshManager::createImpl(const std::string& name, uint32_t option)
{
    if (option == SKINNED_MESH)
        return new SkinnedMesh(name);
    return new Mesh(name);
}

} // namespace ZELK
