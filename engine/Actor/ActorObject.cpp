#include "Actor/ActorObject.h"

#include <atomic>

#include "Actor/ActorDelayedProcess.h"
#include "Actor/ActorThreadEvents.h"
#include "Anim/AnimBlender.h"
#include "Anim/Animation.h"
#include "Anim/Skeleton.h"
#include "Log/Log.h"
#include "Object/Root.h"
#include "Util/StringUtil.h"

namespace ZELK {

namespace {

// The slot whose body parts are worn side by side instead of replacing each other.
const char* const StackedSlot = "custom_suits";

std::atomic<uint32_t> nextActorNumber{0};

} // namespace

void SlaveAttachProcess::Execute(ActorObject* actor)
{
    actor->AttachSlave(mMasterName, mSlaveName, mLod);
}

ActorObject::ActorObject(bool isUIActor, bool syncLoad, int32_t callerValue, bool noRender, bool noUIEffects)
    : m_syncLoad(syncLoad), m_isUIActor(isUIActor), m_noUIEffects(noUIEffects), m_noRender(noRender),
      m_callerValue(callerValue)
{
}

ActorObject::~ActorObject()
{
    Release();
}

bool ActorObject::ShouldDelay() const
{
    return !m_ready && !m_syncLoad;
}

bool ActorObject::IsLoadFinished() const
{
    return m_syncLoad || (m_ready && m_delayedProcesses.empty());
}

void ActorObject::Init(ActorTemplateData* data, bool initFlag, bool noShadow, bool castShadow,
                       bool shadowFlagB, bool initFlagC)
{
    m_template = data;
    if (!data || data->Skeleton.empty() || !data->IsLoaded() || !SkeletonManager::Instance())
        return;
    m_initFlag = initFlag;
    m_uniqueName = "Actor" + StringUtil::ToString(nextActorNumber++);
    m_skeleton =
        static_cast<Skeleton*>(SkeletonManager::Instance()->createResource(data->Skeleton.c_str(), 0));
    if (!m_skeleton->prepare() && m_skeleton->getLoadState() == Resource::LOADSTATE_UNLOADED) {
        SkeletonManager::Instance()->releaseResource(m_skeleton, false);
        m_skeleton = nullptr;
        return;
    }
    if (AnimManager* animations = AnimManager::Instance())
        for (const String& name : data->Anims)
            m_animations.insert(static_cast<Animation*>(animations->createResource(name.c_str(), 0)));
    (void)noShadow; // the blob shadow comes with the effect systems
    if (!data->IsShowShadow || m_isUIActor)
        castShadow = shadowFlagB = false;
    m_castShadow = castShadow;
    m_shadowFlagB = shadowFlagB;
    m_initFlagC = initFlagC;
    m_defaultBodyParts.clear();
    if (m_syncLoad) {
        PrepareResources();
        int32_t step = 0;
        InitAfterIOprepared(step);
        LoadDefaultBodyParts();
        return;
    }
    auto* prepare = new ActorPrepareEvent(this, m_skeleton,
                                          std::vector<Animation*>(m_animations.begin(), m_animations.end()));
    if (ActorThreadEvent::Queue(prepare, true))
        m_pendingEvents.insert(prepare);
    else
        delete prepare;
    QueueDefaultBodyParts();
}

bool ActorObject::PrepareResources()
{
    if (!m_skeleton || !m_skeleton->prepare())
        return false;
    for (auto it = m_animations.begin(); it != m_animations.end();) {
        if ((*it)->getName().empty()) {
            AnimManager::Instance()->releaseResource(*it, false);
            it = m_animations.erase(it);
        } else {
            (*it)->prepare();
            ++it;
        }
    }
    return true;
}

bool ActorObject::InitAfterIOprepared(int32_t& step)
{
    if (!m_skeleton || !m_skeleton->prepare())
        return false;
    if (step < 2)
        m_template->InitRootBone(*m_skeleton);
    if (step == 0 || step == 1) {
        if (!m_skeleton->load()) {
            ZELK_LOG_ERROR("Skeleton: Skeleton file isn't exist. [%s]", m_template->Skeleton.c_str());
            if (Root* root = Root::getSingletonPtr())
                root->messageBox(
                    StringUtil::Format("Skeleton file isn't exist. [%s]", m_template->Skeleton.c_str()),
                    "Error");
            SkeletonManager::Instance()->releaseResource(m_skeleton, false);
            m_skeleton = nullptr;
            return true;
        }
        m_animBlender = std::make_unique<AnimBlender>(m_skeleton);
        m_upperRootBone = m_template->UpperRootBone;
        m_upperRootParentBone = m_template->UpperRootParentBone;
        m_skeleton->setUpperRootBone(m_upperRootBone.c_str());
        m_skeleton->setUpperRootParentBone(m_upperRootParentBone.c_str());
        // Both paths load the animations, so an actor loaded in the background plays the same
        // animations as one loaded at once.
        for (auto it = m_animations.begin(); it != m_animations.end();) {
            if ((*it)->load()) {
                ++it;
                continue;
            }
            ZELK_LOG_ERROR("Animation: Animation file isn't exist. [%s]", (*it)->getName().c_str());
            AnimManager::Instance()->releaseResource(*it, false);
            it = m_animations.erase(it);
        }
        if (step == 0) {
            m_ready = true;
            return true;
        }
        step = 3;
        return false;
    }
    switch (step) {
    case 2:
    case 3:
        ++step;
        return false;
    case 4:
        m_ready = true;
        RunDelayedProcesses();
        step = 5;
        return true;
    default:
        return true;
    }
}

void ActorObject::RunDelayedProcesses()
{
    std::vector<std::unique_ptr<ActorDelayedProcess>> processes;
    processes.swap(m_delayedProcesses);
    for (auto& process : processes)
        process->Execute(this);
}

void ActorObject::DropDelayedProcesses()
{
    m_delayedProcesses.clear();
}

void ActorObject::QueueDefaultBodyParts()
{
    for (const auto& entry : m_template->BodyParts) {
        const ActorTemplateData::BodyPart& part = *entry.second;
        if (!part.DefaultUse)
            continue;
        m_delayedProcesses.push_back(
            std::make_unique<SlaveAttachProcess>(part.MasterName, part.SlaveName, part.Lod));
        m_defaultBodyParts.push_back({part.MasterName, part.SlaveName, part.Lod});
    }
}

void ActorObject::LoadDefaultBodyParts()
{
    for (const auto& entry : m_template->BodyParts) {
        const ActorTemplateData::BodyPart& part = *entry.second;
        if (!part.DefaultUse)
            continue;
        auto info = std::make_unique<Body_Part_Info>();
        info->entry = &part;
        m_bodyParts.emplace(part.MasterName, std::move(info));
        m_defaultBodyParts.push_back({part.MasterName, part.SlaveName, part.Lod});
    }
}

void ActorObject::AttachSlave(const String& masterName, const String& slaveName, int32_t lod)
{
    if (!m_ready) {
        if (ShouldDelay())
            m_delayedProcesses.push_back(std::make_unique<SlaveAttachProcess>(masterName, slaveName, lod));
        return;
    }
    AttachNow(masterName, slaveName, lod);
}

void ActorObject::AttachNow(const String& masterName, const String& slaveName, int32_t lod)
{
    Vector3 scale(1, 1, 1);
    Vector3 offset;
    auto range = m_bodyParts.equal_range(masterName);
    for (auto it = range.first; it != range.second;) {
        if (it->second->entry->SlaveName == slaveName)
            return; // already worn
        if (masterName == StackedSlot) {
            ++it;
            continue;
        }
        scale = it->second->scale;
        offset = it->second->offset;
        it = m_bodyParts.erase(it);
    }
    auto found =
        m_template->BodyParts.find(ActorTemplateData::BodyPartKey(masterName, slaveName, uint32_t(lod)));
    if (found == m_template->BodyParts.end()) {
        ZELK_LOG_ERROR("there is resource lost actor:%s, %s.%s.%d", m_template->Name.c_str(),
                       masterName.c_str(), slaveName.c_str(), lod);
        return;
    }
    auto info = std::make_unique<Body_Part_Info>();
    info->entry = found->second;
    info->scale = scale;
    info->offset = offset;
    m_bodyParts.emplace(masterName, std::move(info));
}

void ActorObject::DoDeAttachAll()
{
    m_bodyParts.clear();
}

void ActorObject::CancelThreadEvents()
{
    for (ActorThreadEvent* event : m_pendingEvents) {
        if (Request* request = event->getRequest())
            request->cancel();
        event->SetActor(nullptr);
    }
    m_pendingEvents.clear();
}

void ActorObject::ReleaseResources()
{
    m_animBlender.reset();
    if (AnimManager* animations = AnimManager::Instance())
        for (Animation* animation : m_animations)
            animations->releaseResource(animation, false);
    m_animations.clear();
    if (m_skeleton && SkeletonManager::Instance())
        SkeletonManager::Instance()->releaseResource(m_skeleton, false);
    m_skeleton = nullptr;
}

void ActorObject::Release()
{
    CancelThreadEvents();
    DropDelayedProcesses();
    DoDeAttachAll();
    ReleaseResources();
    m_ready = false;
}

} // namespace ZELK
