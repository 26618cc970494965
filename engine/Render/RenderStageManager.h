#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Util/Singleton.h"

namespace ZELK {

class BloomHelper;
class RenderStage;

// The stages of a frame in their fixed order: bake, forward scene colour, deferred scene colour,
// scene UI, block bloom, post-processing, UI, editor, copy to the back buffer. Exactly one of the
// two scene-colour stages is on, chosen by the deferred-rendering switch.
class RenderStageManager : public Singleton<RenderStageManager>
{
public:
    RenderStageManager();
    ~RenderStageManager() override;

    bool initialize();
    // Runs every enabled stage in order (or, for a client-drawn scene, only the UI and the copy).
    void render();
    // The first stage with the id, or null.
    RenderStage* getRenderStageByID(int32_t id) const;
    // Swaps the forward and deferred scene-colour stages.
    void setDeferred(bool enable);
    // Blurs and composes the bloom of the scene colour when bloom is on.
    void bloomRender(bool flag);

    const std::vector<RenderStage*>& getStages() const { return mStages; }
    BloomHelper* getBloomHelper() const { return mBloomHelper.get(); }

private:
    void add(RenderStage* stage, const char* name, bool enable);

    std::vector<RenderStage*> mStages;
    std::unique_ptr<BloomHelper> mBloomHelper;
};

} // namespace ZELK
