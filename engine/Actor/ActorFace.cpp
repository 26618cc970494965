#include "Actor/ActorFace.h"

#include "Render/Texture.h"
#include "Render/TextureManager.h"

namespace ZELK {

namespace {

void releaseTexture(Texture* texture)
{
    if (!texture)
        return;
    if (TextureManager* textures = TextureManager::Instance())
        textures->releaseTexture(texture);
    else
        texture->removeRef();
}

} // namespace

ActorFace::~ActorFace()
{
    delete ownTexture;
    releaseTexture(targetTexture);
    std::vector<ActorFaceSubPartLoadEvent*>().swap(loadEvents);
    for (auto& part : subParts)
        delete part.second;
    subParts.clear();
}

void ActorFace::setTargetTexture(Texture* texture, const Region& layout)
{
    if (texture)
        texture->addRef();
    releaseTexture(targetTexture);
    targetTexture = texture;
    region = layout;
}

} // namespace ZELK
