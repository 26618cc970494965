#pragma once

#include <cstdint>

namespace ZELK {

// Where a baked object's light-map lies inside its light-map page.
struct LightBake
{
    float offset[2] = {0, 0};
    float scale[2] = {1, 1};
    uint8_t valid = 0;
};

// The light bakes of the scene's objects, kept by the client; the engine reaches it through one
// process-wide instance, which may be absent.
class LightBakeManager
{
public:
    virtual ~LightBakeManager() = default;
    // The bake record of a scene object, or null when the object was never registered.
    virtual LightBake* getLightBake(const void* sceneObject) = 0;

    static LightBakeManager* Instance() { return sInstance; }
    static void setInstance(LightBakeManager* instance) { sInstance = instance; }

private:
    static inline LightBakeManager* sInstance = nullptr;
};

} // namespace ZELK
