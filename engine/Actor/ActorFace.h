#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Memory/AllocPolicy.h"

namespace ZELK {

class ActorFaceSubPartLoadEvent;
class ActorObject;
class Renderable;
class Texture;

// One chosen face part: its texture, drawn into the face region.
struct SubPartInfo : AllocatedObject<CategorisedAllocPolicy>
{
    std::string name;
    Texture* texture = nullptr;
};

// The state from which an actor's face texture is put together out of separately chosen face
// parts, drawn with the face's skin texture into a 256 x 256 region of a texture.
class ActorFace
{
public:
    // The placement of the face in the texture drawn into: extent, then origin.
    struct Region
    {
        float extent[2] = {256.0f, 256.0f};
        int32_t origin[2] = {0, 0};
    };

    explicit ActorFace(ActorObject* owner) : owner(owner) {}
    ~ActorFace();
    ActorFace(const ActorFace&) = delete;
    ActorFace& operator=(const ActorFace&) = delete;

    // Holds one reference to the texture (the previous one is released) and takes its region.
    void setTargetTexture(Texture* texture, const Region& layout);

    std::map<std::string, SubPartInfo*> subParts;
    Renderable* faceRenderable = nullptr;
    ActorObject* owner;
    Texture* ownTexture = nullptr;
    std::vector<ActorFaceSubPartLoadEvent*> loadEvents;
    // The four sub-part textures and the skin texture of the last composition.
    Texture* lastInputs[5] = {};
    uint32_t lastTime = 0;
    Texture* targetTexture = nullptr;
    Region region;
};

} // namespace ZELK
