#pragma once

// One effect instance: an ordered list of layers that are prepared, started, advanced in time and
// drawn together, attached to a scene node and seen by one camera. Resource preparation runs on
// the stream thread; calls made meanwhile are queued and the latest one is replayed when it ends.
// The per-frame work runs on the calculation thread when that thread runs.

#include <cstdint>

#include "Effect/IElement.h"
#include "Math/Box.h"
#include "Math/Quaternion.h"
#include "Math/Vector3.h"
#include "Resource/ZelkThread.h"

namespace ZELK {

class Camera;
class DataStream;
class EffectLayer;
class EffectSystem;
class SceneNode;

class EffectPrepareEvent : public ThreadEvent
{
public:
    explicit EffectPrepareEvent(EffectSystem* effect) : mEffect(effect) {}
    ~EffectPrepareEvent() override;
    bool IsAutoDestroy() override { return true; }
    bool IsRetryOnProcessFail() override { return true; }
    bool ProcessEvent() override;
    bool RespondEvent() override;
    // The effect forgets the event and the event the effect.
    void detach();

    EffectSystem* mEffect;
};

class EffectDestroyEvent : public ThreadEvent
{
public:
    explicit EffectDestroyEvent(EffectSystem* effect);
    ~EffectDestroyEvent() override;
    bool IsAutoDestroy() override { return true; }
    bool IsDropOnRespondFail() override { return true; }
    bool ProcessEvent() override { return true; }
    bool RespondEvent() override;

    EffectSystem* mEffect;
    bool done = false;

private:
    void destroyEffect();
};

class EffectCalcEvent : public ThreadEvent
{
public:
    explicit EffectCalcEvent(EffectSystem* effect) : mEffect(effect) {}
    ~EffectCalcEvent() override;
    bool ProcessEvent() override;
    bool RespondEvent() override { return true; }

    void setQueued(bool q) { queued = q; }
    bool isQueued() const { return queued; }
    void setMode(int32_t m) { mode = m; }
    void setDeltaMs(int32_t ms) { deltaMs = ms; }
    void clearEffect() { mEffect = nullptr; }

    EffectSystem* mEffect;
    bool queued = false;
    // 0: an update was requested since the last pass; 1: served.
    int32_t mode = 0;
    int32_t deltaMs = 0;
};

class EffectSystem : public IElement
{
public:
    enum State : uint32_t
    {
        ES_UNPREPARED = 0,
        ES_PREPARING = 1,
        ES_PREPARED = 2,
        ES_PLAYING = 3,
        ES_STOPPING = 4,
        ES_STOPPED = 5,
        ES_PAUSED = 6,
    };
    enum DelayOp : uint32_t
    {
        DQ_START = 0,
        DQ_PAUSE = 1,
        DQ_STOP = 2,
        DQ_UNPREPARE = 3,
    };
    struct DelayQueueItem
    {
        uint32_t op;
        int32_t time;
    };

    EffectSystem(const String& name, bool uiEffect, bool attachFlag);
    ~EffectSystem() override;
    EffectSystem(const EffectSystem&) = delete;
    EffectSystem& operator=(const EffectSystem&) = delete;

    virtual void addLayer(EffectLayer* layer);
    virtual void prepare(bool synchronous);
    virtual void prepareLayers();
    virtual bool prepareLayerResources();
    virtual bool isLayerResourceReady();
    virtual void update(int32_t ms);
    virtual void updateImpl(int32_t ms);
    virtual void advanceTime(int32_t ms);
    virtual int32_t updateLayers(uint32_t ms);
    virtual void updateRenderQueue();
    virtual void updateForUI(uint32_t ms);

    void start();
    void stop(bool stopLayers);
    void pause();
    void resume();
    void unprepare();
    bool loadLayerResources();
    void unloadLayerResources();
    void stepTo(uint32_t ms);
    void computeBoundingBox();
    float getTimeLength() const;
    void destroyAllLayers();
    bool collectResourceNames(Set<String>& names);
    void setExternalPoints(const Vector3& begin, const Vector3& end);
    void setColorFactor(float factor, const float* colour);
    void setParentSceneNode(SceneNode* node) { mParentNode = node; }
    SceneNode* getParentSceneNode() const { return mParentNode; }
    void setCurrentCamera(Camera** slot) { mCameraSlot = slot; }
    Camera* getCurrentCamera() const { return mCameraSlot ? *mCameraSlot : nullptr; }
    void setVisible(bool visible) { mVisible = visible; }
    bool isVisible() const { return mVisible; }
    const Vector<EffectLayer*>& getLayers() const { return mLayers; }
    void assignFromTemplate(const EffectSystem* source);

    // The ".effect" container. Reading never throws: a damaged file leaves no layers and logs.
    void importData(DataStream& stream);
    void exportData(DataStream& stream) const;
    Vector<uint8_t> exportData() const;

    String mName;
    String mTemplateName;
    uint32_t mState = ES_UNPREPARED;
    int32_t mElapsedTime = 0;
    int32_t mPendingTime = 0;
    bool mIsPreparing = false;
    bool mIsDestroyPending = false;
    float mTimeScale = 1.0f;
    Box mBoundingBox;
    Camera** mCameraSlot = nullptr;
    Vector3 mCameraPosition;
    Quaternion mCameraOrientation;
    SceneNode* mParentNode = nullptr;
    Vector<EffectLayer*> mLayers;
    Vector<DelayQueueItem> mDelayQueue;
    Vector<uint32_t> mLayerLinks;
    uint8_t mRenderGroupOverride = 0;
    bool mVisible = true;
    bool mIsUIEffect;
    bool mAutoDestroy = false;
    bool mAttachFlag;
    bool mReloadLocked = false;
    EffectPrepareEvent* mPrepareEvent = nullptr;
    EffectDestroyEvent* mDestroyEvent = nullptr;
    EffectCalcEvent* mCalcEvent = nullptr;
    bool mRootModeCache = false;
    float mColorFactor = 0;
    float mCameraDistance = 0;
    bool mSortBillboardsInEffect = false;

protected:
    void appendPropertyTables(std::vector<const PropertyTable*>& tables) const override;

private:
    friend class EffectPrepareEvent;
    void finishPreparation();
    void replayDelayQueue();
    void catchUp(int32_t ms);
    void stopLayers(bool stopping);
    void linkLayers();
    void importContainer(DataStream& stream);
};

} // namespace ZELK
