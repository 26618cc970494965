// A model entity's textures: created by the names its mesh lists, loaded at once or read on the
// stream thread, and bound to the sub-mesh and its material, kind k to unit k.

#include <algorithm>

#include "Model/Mesh.h"
#include "Model/SubMesh.h"
#include "Render/Material.h"
#include "Render/Renderable.h"
#include "Render/Texture.h"
#include "Render/TextureManager.h"
#include "Scene/ModelEntity.h"
#include "Scene/TextureLoadEvent.h"

namespace ZELK {

TextureLoadEvent::TextureLoadEvent(ModelEntity* entity, Texture* texture, int32_t subMesh, int32_t kind)
    : mEntity(entity), mTexture(texture), mSubMesh(subMesh), mKind(kind)
{
    mTexture->addRef();
}

TextureLoadEvent::~TextureLoadEvent()
{
    if (mEntity)
        mEntity->removeTextureLoadEvent(this);
    if (TextureManager* textures = TextureManager::Instance())
        textures->releaseTexture(mTexture);
}

bool TextureLoadEvent::ProcessEvent()
{
    mTexture->prepare();
    return true;
}

bool TextureLoadEvent::RespondEvent()
{
    if (mEntity && mTexture->load())
        mEntity->setSubMeshTexture(mTexture, mSubMesh, mKind);
    return true;
}

void ModelEntity::removeTextureLoadEvent(TextureLoadEvent* event)
{
    auto it = std::find(m_textureLoadEvents.begin(), m_textureLoadEvents.end(), event);
    if (it != m_textureLoadEvents.end())
        m_textureLoadEvents.erase(it);
}

void ModelEntity::detachTextureLoadEvents()
{
    for (TextureLoadEvent* event : m_textureLoadEvents)
        event->detach();
    m_textureLoadEvents.clear();
}

void ModelEntity::prepareTexture(bool forceSync, const char*, int32_t)
{
    TextureManager* textures = TextureManager::Instance();
    if (!m_mesh || !textures)
        return;
    StreamThread* stream = forceSync ? nullptr : StreamThread::Instance();
    for (size_t i = 0; i < m_mesh->getSubMeshCount() && i < m_renderables[RL_MAIN].size(); ++i)
        for (int32_t kind = Mesh::TK_DIFFUSE; kind <= Mesh::TK_SPECULAR; ++kind) {
            // Kind 1 is derived and falls back to the blank texture: only named kinds load here.
            if (kind == Mesh::TK_SECOND)
                continue;
            const std::string name = m_mesh->getTextureName(i, kind);
            if (name.empty())
                continue;
            Texture* texture = textures->createTexture(name, Material::kTextureUsage);
            if (!texture)
                continue;
            if (stream) {
                auto* event = new TextureLoadEvent(this, texture, int32_t(i), kind);
                m_textureLoadEvents.push_back(event);
                stream->addRequest(event, m_eventFront);
            } else if (texture->load()) {
                setSubMeshTexture(texture, int32_t(i), kind);
            }
            textures->releaseTexture(texture);
        }
}

void ModelEntity::setSubMeshTexture(Texture* texture, int32_t subMesh, int32_t unit)
{
    if (!m_mesh || size_t(subMesh) >= m_mesh->getSubMeshCount() ||
        size_t(subMesh) >= m_renderables[RL_MAIN].size())
        return;
    m_mesh->getSubMesh(size_t(subMesh))->setTexture(uint32_t(unit), texture);
    m_renderables[RL_MAIN][size_t(subMesh)]->getMaterial()->setTexture(uint32_t(unit), texture);
    m_renderDirty = true;
}

} // namespace ZELK
