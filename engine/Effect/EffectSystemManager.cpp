#include "Effect/EffectSystemManager.h"
#include "Effect/EffectRenderable.h"

#include <cstdio>
#include <memory>

#include "Effect/EffectController.h"
#include "Effect/EffectKeyFrame.h"
#include "Effect/EffectLayerParticles.h"
#include "Effect/EffectMaterial.h"
#include "Effect/EffectSystem.h"
#include "Log/Log.h"
#include "Object/Exception.h"
#include "Object/Root.h"
#include "Resource/DataStream.h"
#include "Resource/FileResourceManager.h"
#include "Resource/ResourceDownloadManager.h"
#include "Util/GlobalProperty.h"
#include "Util/StringUtil.h"

namespace ZELK {

namespace {
void showError(const char* format, const char* argument)
{
    char text[260];
    std::snprintf(text, sizeof text, format, argument);
    if (Root* root = Root::getSingletonPtr())
        root->messageBox(text, "Error");
}

bool isChina()
{
    GlobalProperty* properties = GlobalProperty::getSingletonPtr();
    return properties && properties->getProperty<bool>("IsChina");
}

bool resourceExists(const String& name)
{
    FileResourceManager* files = FileResourceManager::Instance();
    return files && files->isResourceExist(name, true);
}
} // namespace

EffectSystemManager::~EffectSystemManager()
{
    destroyAllEffectSystemTemplates();
    destroyAllEffectSystems();
    releaseRenderResources();
    EffectRenderable::destroyVertexInfoQueue();
}

EffectSystem* EffectSystemManager::createEffectSystem(const String& name, const String& templateName,
                                                      bool uiEffect)
{
    if (mEffectSystems.count(name)) {
        ZELK_LOG_ERROR("Error: Effect: EffectSystem with name %s already exists.", name.c_str());
        showError("EffectSystem with name %s already exists.", name.c_str());
        return nullptr;
    }
    String file = templateName;
    if (isChina()) {
        String candidate = file;
        if (StringUtil::ReplaceFirst(candidate, ".effect", "_china.effect") && resourceExists(candidate))
            file = candidate;
    }
    auto found = mTemplates.find(file);
    EffectSystem* source = found != mTemplates.end() ? found->second : nullptr;
    if (!source && !(source = parseEffectTemplate(file)))
        return nullptr;
    return createEffectSystemFromTemplate(name, source, uiEffect);
}

EffectSystem* EffectSystemManager::createEffectSystemFromTemplate(const String& name,
                                                                  EffectSystem* templateEffect, bool uiEffect)
{
    if (!templateEffect)
        return nullptr;
    auto* effect = new EffectSystem(name, uiEffect, false);
    mEffectSystems[name] = effect;
    effect->assignFromTemplate(templateEffect);
    return effect;
}

EffectSystem* EffectSystemManager::createEffectSystemTemplate(const String& name)
{
    if (mTemplates.count(name)) {
        ZELK_LOG_INFO("WARNING: Effect: Effect system template %s already exists. return older.",
                      name.c_str());
        return nullptr;
    }
    auto* effect = new EffectSystem(name, false, false);
    mTemplates[name] = effect;
    return effect;
}

EffectSystem* EffectSystemManager::parseEffectTemplate(const String& fileName)
{
    FileResourceManager* files = FileResourceManager::Instance();
    std::unique_ptr<DataStream> stream(files ? files->openResource(fileName) : nullptr);
    if (!stream) {
        ResourceDownloadManager* downloads = ResourceDownloadManager::Instance();
        if (downloads && downloads->tryDownloadResource(fileName, nullptr))
            return nullptr;
        ZELK_LOG_ERROR("Effect file isn't exist. [%s]", fileName.c_str());
        showError("Effect file isn't exist. [%s]", fileName.c_str());
        return nullptr;
    }
    auto* effect = new EffectSystem(fileName, false, false);
    effect->importData(*stream);
    effect->mTemplateName = fileName;
    auto found = mTemplates.find(fileName);
    if (found != mTemplates.end() && found->second != effect)
        delete found->second;
    mTemplates[fileName] = effect;
    return effect;
}

EffectSystem* EffectSystemManager::getEffectSystem(const String& name) const
{
    if (name.empty())
        return nullptr;
    auto found = mEffectSystems.find(name);
    return found != mEffectSystems.end() ? found->second : nullptr;
}

EffectSystem* EffectSystemManager::getEffectSystemTemplate(const String& name) const
{
    auto found = mTemplates.find(name);
    return found != mTemplates.end() ? found->second : nullptr;
}

void EffectSystemManager::getEffectSystemsByTemplate(const String& templateName,
                                                     Vector<EffectSystem*>& out) const
{
    if (templateName.empty())
        return;
    for (const auto& [name, effect] : mEffectSystems)
        if (effect && effect->mTemplateName == templateName)
            out.push_back(effect);
}

bool EffectSystemManager::reloadEffectTemplate(const String& fileName)
{
    auto found = mTemplates.find(fileName);
    if (found == mTemplates.end())
        return false;
    delete found->second;
    mTemplates.erase(found);
    EffectSystem* fresh = parseEffectTemplate(fileName);
    if (!fresh)
        return false;
    bool refreshed = false;
    for (auto& [name, effect] : mEffectSystems) {
        if (!effect || effect->mReloadLocked || effect->mTemplateName != fileName)
            continue;
        const uint32_t state = effect->mState;
        effect->stop(false);
        effect->unprepare();
        effect->assignFromTemplate(fresh);
        effect->mTemplateName = fileName;
        effect->prepare(true);
        if (state == EffectSystem::ES_PLAYING)
            effect->start();
        refreshed = true;
    }
    return refreshed;
}

void EffectSystemManager::destroyEffectSystem(EffectSystem* effect)
{
    if (!effect || effect->mIsDestroyPending)
        return;
    mEffectSystems.erase(effect->mName);
    if (effect->mIsPreparing) {
        effect->setParentSceneNode(nullptr);
        StreamThread* thread = StreamThread::Instance();
        if (thread && thread->isRunning()) {
            thread->addRequest(new EffectDestroyEvent(effect), false);
            return;
        }
    }
    delete effect;
}

void EffectSystemManager::destroyEffectSystemNow(EffectSystem* effect)
{
    if (!effect)
        return;
    auto found = mEffectSystems.find(effect->mName);
    if (found == mEffectSystems.end())
        return;
    mEffectSystems.erase(found);
    delete effect;
}

bool EffectSystemManager::destroyEffectSystemTemplate(const String& name)
{
    auto found = mTemplates.find(name);
    if (found == mTemplates.end())
        return false;
    delete found->second;
    mTemplates.erase(found);
    return true;
}

bool EffectSystemManager::destroyAllEffectSystemTemplates()
{
    const bool any = !mTemplates.empty();
    for (auto& [name, effect] : mTemplates)
        delete effect;
    mTemplates.clear();
    return any;
}

void EffectSystemManager::destroyAllEffectSystems()
{
    for (auto& [name, effect] : mEffectSystems)
        if (effect && !effect->mAutoDestroy)
            delete effect;
    mEffectSystems.clear();
}

// ---------------------------------------------------------------------------------------------
// Factories

EffectLayer* EffectSystemManager::createLayer(uint32_t type)
{
    switch (type) {
    case ELT_PARTICLES_POINT:
        return new EffectLayerParticlesPoint();
    case ELT_PARTICLES_CUBE:
        return new EffectLayerParticlesCube();
    case ELT_PARTICLES_SPHERE:
        return new EffectLayerParticlesSphere();
    case ELT_PARTICLES_CYLINDER:
        return new EffectLayerParticlesCylinder();
    case ELT_PARTICLES_CURVE:
        return new EffectLayerParticlesCurve();
    default:
        return nullptr;
    }
}

EffectLayer* EffectSystemManager::cloneLayer(const EffectLayer* source)
{
    if (!source)
        return nullptr;
    EffectLayer* layer = createLayer(source->mType);
    if (layer)
        source->copyAttributesTo(layer);
    return layer;
}

EffectController* EffectSystemManager::createController(uint32_t type)
{
    switch (type) {
    case ECT_TRANSLATION:
        return new EffectTranslation();
    case ECT_ROTATION_SELF:
        return new EffectRotationSelf();
    case ECT_ROTATION_AXIS:
        return new EffectRotationAxis();
    case ECT_ROTATION_REVOLUTION:
        return new EffectRotationRevolution();
    case ECT_OFFCENTER:
        return new EffectOffcenter();
    case ECT_COLOR_CHANGE:
        return new EffectColorChange();
    case ECT_SCALE_CHANGE:
        return new EffectScaleChange();
    case ECT_SCALE_NOISE:
        return new EffectScaleNoise();
    case ECT_COLOR_NOISE:
        return new EffectColorNoise();
    case ECT_COLOR_SET:
        return new EffectColorSet();
    case ECT_SCALE_SET:
        return new EffectScaleSet();
    case ECT_FORCE:
        return new EffectForce();
    case ECT_UV_ANI:
        return new EffectUVAni();
    case ECT_RENDERER_COLUMN:
        return new EffectParticleRenderer_Column();
    default:
        ZELK_EXCEPT("Error: no supperted controller type!");
    }
}

EffectController* EffectSystemManager::cloneController(const EffectController* source)
{
    if (!source)
        return nullptr;
    EffectController* controller = createController(static_cast<uint32_t>(source->mType));
    source->copyAttributesTo(controller);
    return controller;
}

EffectKeyFrame* EffectSystemManager::createKeyFrame()
{
    return new EffectKeyFrame();
}

EffectKeyFrame* EffectSystemManager::cloneKeyFrame(const EffectKeyFrame* source)
{
    if (!source)
        return nullptr;
    EffectKeyFrame* keyFrame = createKeyFrame();
    source->copyTo(keyFrame);
    return keyFrame;
}

EffectMaterial* EffectSystemManager::createMaterial()
{
    return new EffectMaterial();
}

EffectMaterial* EffectSystemManager::cloneMaterial(const EffectMaterial* source)
{
    if (!source)
        return nullptr;
    EffectMaterial* material = createMaterial();
    source->copyAttributesTo(material);
    return material;
}

EffectParticleControllerSet* EffectSystemManager::createParticleControllerSet()
{
    return new EffectParticleControllerSet();
}

EffectParticleControllerSet*
EffectSystemManager::cloneParticleControllerSet(const EffectParticleControllerSet* source)
{
    if (!source)
        return nullptr;
    EffectParticleControllerSet* set = createParticleControllerSet();
    source->copyAttributesTo(set);
    return set;
}

void EffectSystemManager::destroyElement(IElement* element)
{
    delete element;
}

} // namespace ZELK
