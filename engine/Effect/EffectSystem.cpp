#include "Effect/EffectSystem.h"

#include <cstdio>

#include "Effect/EffectLayer.h"
#include "Effect/EffectStream.h"
#include "Effect/EffectSystemManager.h"
#include "Log/Log.h"
#include "Object/Exception.h"
#include "Object/Root.h"
#include "Resource/DataStream.h"
#include "Scene/Camera.h"
#include "Scene/SceneNode.h"

namespace ZELK {

using namespace Property;

namespace {
const char* const kNullEffect = "Error: Effect: Null Point in EffectPrepareEvent::RespondEvent";

bool calcThreadRunning()
{
    Root* root = Root::getSingletonPtr();
    CalcThread* thread = root ? root->getCalcThread() : nullptr;
    return thread && thread->isRunning();
}

StreamThread* runningStreamThread()
{
    StreamThread* thread = StreamThread::Instance();
    return thread && thread->isRunning() ? thread : nullptr;
}

bool isStoppingKind(uint32_t type)
{
    return type >= 5 && type <= 10;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Thread events

EffectPrepareEvent::~EffectPrepareEvent()
{
    if (mEffect && mEffect->mPrepareEvent == this) {
        if (mEffect->mIsPreparing && mEffect->mState == EffectSystem::ES_PREPARING)
            mEffect->mState = EffectSystem::ES_UNPREPARED;
        mEffect->mIsPreparing = false;
        mEffect->mPrepareEvent = nullptr;
    }
}

void EffectPrepareEvent::detach()
{
    if (mEffect && mEffect->mPrepareEvent == this)
        mEffect->mPrepareEvent = nullptr;
    mEffect = nullptr;
}

bool EffectPrepareEvent::ProcessEvent()
{
    return !mEffect || mEffect->prepareLayerResources();
}

bool EffectPrepareEvent::RespondEvent()
{
    if (!mEffect)
        ZELK_EXCEPT(kNullEffect);
    if (!mEffect->isLayerResourceReady() || !mEffect->loadLayerResources())
        return false;
    mEffect->finishPreparation();
    return true;
}

EffectDestroyEvent::EffectDestroyEvent(EffectSystem* effect) : mEffect(effect)
{
    effect->mDestroyEvent = this;
    effect->mIsDestroyPending = true;
    // A preparation still waiting in the queue is cancelled; its event then dies without
    // answering and detaches itself from the effect.
    if (effect->mPrepareEvent && effect->mPrepareEvent->getRequest()) {
        effect->mPrepareEvent->getRequest()->cancel();
        effect->mPrepareEvent->detach();
        effect->mIsPreparing = false;
    }
}

EffectDestroyEvent::~EffectDestroyEvent()
{
    if (!mEffect)
        return;
    if (mEffect->mIsPreparing || done) {
        destroyEffect();
        return;
    }
    RespondEvent();
    ZELK_LOG_DEBUG("Effect has not destroy in multiThread, so destroy it in main thread. ");
}

void EffectDestroyEvent::destroyEffect()
{
    if (mEffect->mPrepareEvent)
        mEffect->mPrepareEvent->detach();
    mEffect->mDestroyEvent = nullptr;
    delete mEffect;
    mEffect = nullptr;
    done = true;
}

bool EffectDestroyEvent::RespondEvent()
{
    if (!mEffect)
        ZELK_EXCEPT(kNullEffect);
    if (mEffect->mIsPreparing && mEffect->mPrepareEvent && mEffect->mPrepareEvent->getRequest()) {
        char text[260];
        std::snprintf(text, sizeof text,
                      "Unable state: mIsPreparing can't be true, effect_id:[%s], templateName:[%s]",
                      mEffect->mName.c_str(), mEffect->mTemplateName.c_str());
        if (Root* root = Root::getSingletonPtr())
            root->messageBox(text, "Error");
        ZELK_LOG_ERROR("%s", text);
    } else if (!mEffect->mIsPreparing && mEffect->mState != EffectSystem::ES_UNPREPARED) {
        mEffect->stop(true);
        mEffect->unprepare();
    }
    destroyEffect();
    return true;
}

EffectCalcEvent::~EffectCalcEvent()
{
    if (mEffect && mEffect->mCalcEvent == this)
        mEffect->mCalcEvent = nullptr;
}

bool EffectCalcEvent::ProcessEvent()
{
    if (!mEffect)
        return false;
    if (mode == 1) {
        queued = false;
        mEffect->mCalcEvent = nullptr;
        mEffect = nullptr;
        return false;
    }
    mEffect->updateImpl(deltaMs);
    mode = 1;
    return true;
}

// ---------------------------------------------------------------------------------------------

EffectSystem::EffectSystem(const String& name, bool uiEffect, bool attachFlag)
    : mName(name), mIsUIEffect(uiEffect), mAttachFlag(attachFlag)
{
}

EffectSystem::~EffectSystem()
{
    unprepare();
    // A still-attached preparation must not write into this effect once it is gone.
    if (mPrepareEvent) {
        if (mPrepareEvent->getRequest())
            mPrepareEvent->getRequest()->cancel();
        mPrepareEvent->detach();
    }
    if (mCalcEvent) {
        mCalcEvent->clearEffect();
        mCalcEvent->setQueued(false);
        mCalcEvent = nullptr;
    }
    destroyAllLayers();
}

void EffectSystem::appendPropertyTables(std::vector<const PropertyTable*>& tables) const
{
    static const PropertyTable table = {
        makeBool("effect_2dbillboard_sort_in_effect", PT_BOOL,
                 ZELK_FIELD(EffectSystem, mSortBillboardsInEffect)),
    };
    tables.push_back(&table);
}

void EffectSystem::addLayer(EffectLayer* layer)
{
    layer->mIndex = static_cast<uint32_t>(mLayers.size());
    mLayers.push_back(layer);
    layer->mEffectSystem = this;
}

void EffectSystem::destroyAllLayers()
{
    for (EffectLayer* layer : mLayers)
        EffectSystemManager::destroyElement(layer);
    mLayers.clear();
}

void EffectSystem::prepare(bool synchronous)
{
    if (mIsPreparing)
        return;
    mState = ES_PREPARING;
    prepareLayers();
    if (!synchronous) {
        if (StreamThread* thread = runningStreamThread()) {
            mPendingTime = 0;
            mPrepareEvent = new EffectPrepareEvent(this);
            mIsPreparing = true;
            thread->addRequest(mPrepareEvent, false);
            return;
        }
    }
    prepareLayerResources();
    loadLayerResources();
    mState = ES_PREPARED;
}

void EffectSystem::prepareLayers()
{
    for (EffectLayer* layer : mLayers)
        layer->createResource();
}

bool EffectSystem::prepareLayerResources()
{
    bool ok = true;
    for (EffectLayer* layer : mLayers)
        if (!layer->isResourcePrepared() && !layer->prepareResource())
            ok = false;
    return ok;
}

bool EffectSystem::isLayerResourceReady()
{
    for (EffectLayer* layer : mLayers)
        if (!layer->isResourcePrepared())
            return false;
    return true;
}

bool EffectSystem::loadLayerResources()
{
    bool ok = true;
    for (EffectLayer* layer : mLayers)
        if (!layer->isResourceLoaded() && !layer->prepare())
            ok = false;
    if (!ok)
        return false;
    if (mRenderGroupOverride)
        for (EffectLayer* layer : mLayers)
            layer->setRenderGroupOverride(mRenderGroupOverride);
    mState = ES_PREPARED;
    return true;
}

void EffectSystem::unloadLayerResources()
{
    for (EffectLayer* layer : mLayers)
        layer->unloadResource();
}

void EffectSystem::finishPreparation()
{
    mIsPreparing = false;
    mState = ES_PREPARED;
    mPrepareEvent = nullptr;
    replayDelayQueue();
}

void EffectSystem::replayDelayQueue()
{
    const DelayQueueItem* item = nullptr;
    for (auto it = mDelayQueue.rbegin(); it != mDelayQueue.rend(); ++it)
        if (it->op <= DQ_UNPREPARE) {
            item = &*it;
            break;
        }
    if (item) {
        const DelayQueueItem last = *item;
        mDelayQueue.clear();
        switch (last.op) {
        case DQ_UNPREPARE:
            unprepare();
            break;
        case DQ_STOP:
            start();
            stopLayers(true);
            break;
        case DQ_PAUSE:
            pause();
            break;
        case DQ_START:
            start();
            catchUp(mPendingTime - last.time);
            mPendingTime = 0;
            break;
        }
    }
    mDelayQueue.clear();
}

// Steps of 10, then 100 at most, then the rest.
void EffectSystem::catchUp(int32_t ms)
{
    if (ms < 10) {
        update(ms);
        return;
    }
    update(10);
    ms -= 10;
    while (ms > 100) {
        update(100);
        ms -= 100;
    }
    if (ms > 0)
        update(ms);
}

void EffectSystem::update(int32_t ms)
{
    if (!calcThreadRunning()) {
        updateImpl(ms);
        return;
    }
    if (!mCalcEvent)
        mCalcEvent = new EffectCalcEvent(this);
    if (!mCalcEvent->isQueued()) {
        Root::getSingletonPtr()->getCalcThread()->addCalcEvent(mCalcEvent);
        mCalcEvent->setQueued(true);
    }
    mCalcEvent->setMode(0);
    mCalcEvent->setDeltaMs(ms);
}

void EffectSystem::updateImpl(int32_t ms)
{
    if (ms < 1)
        return;
    if (mIsPreparing) {
        mPendingTime += ms;
        return;
    }
    if (mState == ES_PLAYING || mState == ES_STOPPING)
        if (updateLayers(static_cast<uint32_t>(static_cast<float>(ms) * mTimeScale)) == 0)
            stop(false);
}

void EffectSystem::advanceTime(int32_t ms)
{
    if (mState != ES_PLAYING)
        return;
    for (int32_t i = 0; i < ms / 100; ++i)
        if (updateLayers(static_cast<uint32_t>(100.0f * mTimeScale)) == 0) {
            stop(true);
            break;
        }
}

int32_t EffectSystem::updateLayers(uint32_t ms)
{
    mElapsedTime += static_cast<int32_t>(ms);
    int32_t alive = 0;
    for (EffectLayer* layer : mLayers)
        if (mState != ES_STOPPING || isStoppingKind(layer->mType))
            alive += layer->update(static_cast<int32_t>(ms));
    return alive;
}

void EffectSystem::updateRenderQueue()
{
    if (!mVisible || mIsPreparing || !(mState == ES_PLAYING || mState == ES_STOPPING || mState == ES_PAUSED))
        return;
    Camera* camera = getCurrentCamera();
    if (!camera || !mParentNode)
        return;
    const Vector3& n = mParentNode->getWorldPosition();
    const Quaternion& q = mParentNode->getWorldOrientation();
    const Vector3& s = mParentNode->getWorldScaling();
    const Vector3& p = camera->getPosition();
    const Quaternion qi = q.inverse();
    mCameraOrientation = qi * camera->getOrientation();
    const Vector3 local = qi * (p - n);
    mCameraPosition = Vector3(local.x / s.x, local.y / s.y, local.z / s.z);
    mCameraDistance = (n - p).length();
    for (EffectLayer* layer : mLayers)
        if (mState != ES_STOPPING || isStoppingKind(layer->mType))
            layer->_updateRenderQueue();
}

void EffectSystem::updateForUI(uint32_t ms)
{
    if (mState == ES_PREPARED)
        start();
    if (mState == ES_PLAYING || mState == ES_PAUSED)
        if (updateLayers(ms) == 0)
            stop(true);
    pause();
}

void EffectSystem::linkLayers()
{
    for (EffectLayer* layer : mLayers) {
        layer->setParentLayer(nullptr);
        layer->reset();
    }
    // Links naming a layer that does not exist are ignored.
    for (size_t i = 0; i + 1 < mLayerLinks.size(); i += 2) {
        const uint32_t child = mLayerLinks[i], parent = mLayerLinks[i + 1];
        if (child < mLayers.size() && parent < mLayers.size())
            mLayers[child]->setParentLayer(mLayers[parent]);
    }
}

void EffectSystem::start()
{
    if (mIsPreparing) {
        mState = ES_PLAYING;
        mDelayQueue.push_back({DQ_START, mPendingTime});
        return;
    }
    if (mState != ES_PREPARED && mState != ES_STOPPING && mState != ES_STOPPED)
        return;
    mState = ES_PLAYING;
    mElapsedTime = 0;
    linkLayers();
}

void EffectSystem::stopLayers(bool stopping)
{
    if (mState != ES_PLAYING && mState != ES_PAUSED)
        return;
    for (EffectLayer* layer : mLayers)
        layer->stop();
    mState = stopping && !mLayers.empty() ? ES_STOPPING : ES_STOPPED;
}

void EffectSystem::stop(bool stopLayers_)
{
    if (mIsPreparing) {
        mState = ES_STOPPED;
        mDelayQueue.push_back({DQ_STOP, mPendingTime});
        return;
    }
    stopLayers(stopLayers_);
}

void EffectSystem::pause()
{
    if (mIsPreparing) {
        mState = ES_STOPPED;
        mDelayQueue.push_back({DQ_PAUSE, mPendingTime});
        return;
    }
    if (mState != ES_PLAYING)
        return;
    mState = ES_PAUSED;
    for (EffectLayer* layer : mLayers)
        layer->pause();
}

void EffectSystem::resume()
{
    if (mState != ES_PAUSED)
        return;
    mState = ES_PLAYING;
    for (EffectLayer* layer : mLayers)
        layer->resume();
}

void EffectSystem::unprepare()
{
    if (mIsPreparing) {
        mDelayQueue.push_back({DQ_UNPREPARE, mPendingTime});
    } else {
        switch (mState) {
        case ES_PLAYING:
        case ES_PAUSED:
            stop(true);
            break;
        case ES_STOPPING:
            stop(false);
            break;
        default:
            break;
        }
        if (mState != ES_UNPREPARED && mState != ES_PREPARING) {
            unloadLayerResources();
            mState = ES_UNPREPARED;
        }
    }
    if (mCalcEvent && mCalcEvent->isQueued()) {
        mCalcEvent->clearEffect();
        mCalcEvent->setQueued(false);
        mCalcEvent = nullptr;
    }
}

void EffectSystem::stepTo(uint32_t ms)
{
    if (mState == ES_PLAYING || mState == ES_PAUSED)
        stop(true);
    start();
    if (ms <= 9)
        update(static_cast<int32_t>(ms));
    else
        catchUp(static_cast<int32_t>(ms));
    pause();
}

void EffectSystem::computeBoundingBox()
{
    mBoundingBox.reset();
    unprepare();
    prepare(true);
    start();
    for (int32_t simulated = 0; mState == ES_PLAYING && simulated < 10000; simulated += 25) {
        update(25);
        for (EffectLayer* layer : mLayers)
            layer->mergeAABB(mBoundingBox);
    }
}

float EffectSystem::getTimeLength() const
{
    float longest = 0.0f;
    for (const EffectLayer* layer : mLayers) {
        const float length = layer->getLayerTimeLength();
        if (length < 0.0f)
            return -1.0f;
        if (length > longest)
            longest = length;
    }
    return longest;
}

bool EffectSystem::collectResourceNames(Set<String>& names)
{
    for (EffectLayer* layer : mLayers)
        layer->collectResourceNames(names);
    return true;
}

void EffectSystem::setExternalPoints(const Vector3& begin, const Vector3& end)
{
    for (EffectLayer* layer : mLayers)
        layer->setExternalPoints(begin, end);
}

void EffectSystem::setColorFactor(float factor, const float* colour)
{
    if (mLayers.empty())
        return;
    mColorFactor = factor;
    for (EffectLayer* layer : mLayers)
        layer->setColorFactor(factor, colour);
}

void EffectSystem::assignFromTemplate(const EffectSystem* source)
{
    destroyAllLayers();
    for (const EffectLayer* layer : source->mLayers)
        if (EffectLayer* clone = EffectSystemManager::cloneLayer(layer))
            addLayer(clone);
    mTemplateName = source->mTemplateName;
    if (source->mBoundingBox.isNull())
        mBoundingBox.reset();
    else
        mBoundingBox = source->mBoundingBox;
    mSortBillboardsInEffect = source->mSortBillboardsInEffect;
    mLayerLinks = source->mLayerLinks;
    mRenderGroupOverride = source->mRenderGroupOverride;
}

// ---------------------------------------------------------------------------------------------
// The ".effect" container

void EffectSystem::importData(DataStream& stream)
{
    if (stream.size() < 8) {
        ZELK_LOG_ERROR("Error effect file: %s, length: %u", mName.c_str(),
                       static_cast<uint32_t>(stream.size()));
        return;
    }
    String reason;
    try {
        importContainer(stream);
        return;
    } catch (const std::exception& error) {
        reason = error.what();
    } catch (const Exception& error) {
        reason = error.getMessage();
    }
    unprepare();
    destroyAllLayers();
    mLayerLinks.clear();
    ZELK_LOG_ERROR(
        "Error effect file: %s, cannot importData because the effect resource is have been damaged. (%s)",
        mName.c_str(), reason.c_str());
}

void EffectSystem::importContainer(DataStream& stream)
{
    EffectReader in(stream);
    const uint32_t version = in.u32("version");
    if (version < kEffectVersionMin || version > kEffectVersionCurrent) {
        ZELK_LOG_ERROR("Error effect file: %s, version: %x", mName.c_str(), version);
        return;
    }
    mTemplateName = in.name("template name");
    const uint32_t extent = in.u32("box extent");
    const Vector3 minimum = in.vec3("box minimum");
    const Vector3 maximum = in.vec3("box maximum");
    if (extent == Box::EXTENT_NULL)
        mBoundingBox.reset();
    else
        mBoundingBox = Box(minimum, maximum);
    mSortBillboardsInEffect = version >= 0x10006 ? in.boolean("sort flag") : true;
    const uint32_t layers = in.u32("layer count");
    for (uint32_t i = 0; i < layers; ++i) {
        const uint32_t type = in.u32("layer type");
        EffectLayer* layer = EffectSystemManager::createLayer(type);
        // An unknown kind has a record of unknown size: nothing after it can be trusted.
        if (!layer)
            throw EffectFileError("layer type", in.position() - 4);
        addLayer(layer);
        layer->importData(in, version);
    }
    const uint32_t links = in.u32("link count");
    if (links >= 0x40000000)
        throw EffectFileError("link count", in.position() - 4);
    if (links == 0 || links % 2)
        return;
    in.require(uint64_t(links) * 4, "links");
    mLayerLinks.resize(links);
    for (uint32_t& link : mLayerLinks)
        link = in.u32("link");
    for (uint32_t link : mLayerLinks)
        if (link >= mLayers.size())
            throw EffectFileError("link index", in.position());
}

Vector<uint8_t> EffectSystem::exportData() const
{
    Vector<uint8_t> bytes;
    EffectWriter out(bytes);
    out.u32(kEffectVersionCurrent);
    out.name(mTemplateName);
    out.u32(static_cast<uint32_t>(mBoundingBox.getExtent()));
    out.vec3(mBoundingBox.isNull() ? Vector3::ZERO : mBoundingBox.getMinimum());
    out.vec3(mBoundingBox.isNull() ? Vector3::ZERO : mBoundingBox.getMaximum());
    out.boolean(mSortBillboardsInEffect);
    out.u32(static_cast<uint32_t>(mLayers.size()));
    for (EffectLayer* layer : mLayers) {
        out.u32(layer->mType);
        layer->exportData(out, kEffectVersionCurrent);
    }
    out.u32(static_cast<uint32_t>(mLayerLinks.size()));
    for (uint32_t link : mLayerLinks)
        out.u32(link);
    return bytes;
}

void EffectSystem::exportData(DataStream& stream) const
{
    const Vector<uint8_t> bytes = exportData();
    stream.write(bytes.data(), bytes.size());
}

} // namespace ZELK
