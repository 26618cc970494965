#pragma once

// The engine's one owner of effects: live effects by name, templates by ".effect" file name,
// instances cloned from templates, deferred destruction of effects still being prepared, template
// reloads, and the factories that make every effect element from its type code.

#include <cstdint>

#include "Memory/MemoryAllocatorConfig.h"
#include "Util/Singleton.h"

namespace ZELK {

class EffectController;
class EffectKeyFrame;
class EffectLayer;
class EffectMaterial;
class EffectParticleControllerSet;
class EffectSystem;
class IElement;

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

    bool mRenderEnabled = true;
    bool mDistortionEnabled = false;

private:
    Map<String, EffectSystem*> mEffectSystems;
    Map<String, EffectSystem*> mTemplates;
};

} // namespace ZELK
