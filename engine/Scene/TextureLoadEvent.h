#pragma once

#include <cstdint>

#include "Resource/ZelkThread.h"

namespace ZELK {

class ModelEntity;
class Texture;

// Reads one texture of a model entity's sub-mesh on the stream thread and binds it, kind k to unit
// k, on the main thread. The entity detaches pending events when it goes; a detached event only
// releases its texture.
class TextureLoadEvent : public ThreadEvent
{
public:
    // Holds one use of the texture until the event is deleted.
    TextureLoadEvent(ModelEntity* entity, Texture* texture, int32_t subMesh, int32_t kind);
    ~TextureLoadEvent() override;

    bool IsAutoDestroy() override { return true; }
    int32_t GetLevel() override { return 2; }
    bool ProcessEvent() override;
    bool RespondEvent() override;

    void detach() { mEntity = nullptr; }

private:
    ModelEntity* mEntity;
    Texture* mTexture;
    int32_t mSubMesh;
    int32_t mKind;
};

} // namespace ZELK
