#pragma once

// The engine's one owner of effects: live effects by name, templates by ".effect" file name,
// instances cloned from templates, deferred destruction of effects still being prepared, template
// reloads, and the factories that make every effect element from its type code.

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "Memory/MemoryAllocatorConfig.h"
#include "Render/RenderQueue.h"
#include "Util/Singleton.h"

namespace ZELK {

class EffectController;
class EffectKeyFrame;
class EffectLayer;
class EffectMaterial;
class EffectParticleControllerSet;
class EffectRenderable;
class EffectSystem;
class IElement;
class Matrix4;
class RenderInput;
class BlendState;
class DepthStencilState;
class RasterizerState;
class Texture;

class EffectSystemManager : public Singleton<EffectSystemManager>
{
public:
    EffectSystemManager() = default;
    ~EffectSystemManager() override;

    EffectSystem* createEffectSystem(const String& name, const String& templateName, bool uiEffect);
    EffectSystem* createEffectSystemFromTemplate(const String& name, EffectSystem* templateEffect,
                                                 bool uiEffect);
    EffectSystem* createEffectSystemTemplate(const String& name);
    EffectSystem* parseEffectTemplate(const String& fileName);
    EffectSystem* getEffectSystem(const String& name) const;
    EffectSystem* getEffectSystemTemplate(const String& name) const;
    void getEffectSystemsByTemplate(const String& templateName, Vector<EffectSystem*>& out) const;
    bool reloadEffectTemplate(const String& fileName);
    void destroyEffectSystem(EffectSystem* effect);
    void destroyEffectSystemNow(EffectSystem* effect);
    bool destroyEffectSystemTemplate(const String& name);
    bool destroyAllEffectSystemTemplates();
    void destroyAllEffectSystems();

    // Element factories; they use no manager state.
    static EffectLayer* createLayer(uint32_t type);
    static EffectLayer* cloneLayer(const EffectLayer* source);
    // Raises the engine exception for a code outside 1..14.
    static EffectController* createController(uint32_t type);
    static EffectController* cloneController(const EffectController* source);
    static EffectKeyFrame* createKeyFrame();
    static EffectKeyFrame* cloneKeyFrame(const EffectKeyFrame* source);
    static EffectMaterial* createMaterial();
    static EffectMaterial* cloneMaterial(const EffectMaterial* source);
    static EffectParticleControllerSet* createParticleControllerSet();
    static EffectParticleControllerSet* cloneParticleControllerSet(const EffectParticleControllerSet* source);
    static void destroyElement(IElement* element);

    // Render resources: the shared render input, states and the renderable pools.
    void initRenderResources();
    void releaseRenderResources();
    // A renderable with room for the counts, bound to the material; null when the pool is empty.
    // Mergeable requests (single screen-facing quads) take their own small renderables.
    EffectRenderable* getRenderable(Texture* texture, uint32_t renderGroup, uint32_t alphaMode,
                                    EffectMaterial* material, uint32_t vertexCount, uint32_t indexCount,
                                    bool mergeable);
    // Every renderable of the frame back to its pool.
    void recycleRenderables();
    // Draws the frame's renderables with the view-projection matrix (the current camera's without one).
    void renderEffects(bool uiPass, const Matrix4* viewProj, bool uiDepth);
    using RenderablePtr = std::shared_ptr<EffectRenderable>;
    // The frame's renderables in drawing order: shared ones by key, then single quads far to near,
    // each run of one material merged into one renderable (a new batch for runs above 48 quads).
    std::vector<RenderablePtr> buildDrawList();
    // Appends the source's quad to the target.
    static void mergeRenderable(EffectRenderable& target, const EffectRenderable& source);

    bool mRenderEnabled = true;
    bool mDistortionEnabled = false;

private:
    // Bytewise ordered: inverted render group, alpha mode, flags, then the texture pointer.
    using MaterialKey = std::array<uint8_t, 16>;
    static MaterialKey makeKey(Texture* texture, uint32_t renderGroup, uint32_t alphaMode,
                               const EffectMaterial* material);
    static void createRenderablePool(uint32_t count, uint32_t quads, std::deque<RenderablePtr>& pool);

    // Runs the main pass when the render queue "Effect" draws.
    struct EffectManualRender : RenderQueueListener
    {
        explicit EffectManualRender(EffectSystemManager* m) : manager(m) {}
        void onRenderQueue(bool uiPass) override { manager->renderEffects(uiPass, nullptr, false); }
        EffectSystemManager* manager;
    };

    bool mInitialised = false;
    EffectManualRender mManualRender{this};
    RenderQueue* mEffectQueue = nullptr;
    RenderInput* mRenderInput = nullptr;
    BlendState* mBlendAlpha = nullptr;
    BlendState* mBlendAdditive = nullptr;
    DepthStencilState* mDepthState = nullptr;
    RasterizerState* mRasterizerState = nullptr;
    std::deque<RenderablePtr> mFreeRenderables;
    std::deque<RenderablePtr> mFreeMergeRenderables;
    std::multimap<MaterialKey, RenderablePtr> mSharedRenderables;
    std::multimap<MaterialKey, RenderablePtr> mMergeRenderables;
    std::vector<RenderablePtr> mUsedRenderables;
    Map<String, EffectSystem*> mEffectSystems;
    Map<String, EffectSystem*> mTemplates;
};

} // namespace ZELK
