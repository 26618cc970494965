#include "Anim/Animation.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "Anim/AssetFile.h"
#include "Log/ErrorReport.h"
#include "Log/Log.h"
#include "Resource/DataStream.h"
#include "Util/ByteCursor.h"

namespace ZELK {

namespace {

constexpr uint64_t HeaderSize = 16;
constexpr uint64_t BoxSize = 24;

// Each broken animation is reported once per process, whichever thread samples it.
bool firstReport(const std::string& name)
{
    static std::mutex lock;
    static std::set<std::string> reported;
    std::lock_guard<std::mutex> guard(lock);
    return reported.insert(name).second;
}

Vector3 readVector(ByteCursor& cursor, const char* field)
{
    Vector3 v;
    v.x = cursor.f32(field);
    v.y = cursor.f32(field);
    v.z = cursor.f32(field);
    return v;
}

} // namespace

Animation::Animation(const std::string& name, uint32_t option) : Resource(name, option)
{
    setStatType(OST_ANIMATION);
}

Animation::~Animation()
{
    removeAllAnimKeyFrames();
}

uint64_t Animation::getTotalSize() const
{
    uint64_t size = sizeof(Animation) + (mStream ? mStream->size() : 0);
    for (const auto& frame : mKeyFrames)
        size += frame->calcObjectSize();
    return size;
}

AnimKeyFrame* Animation::createAnimKeyFrame(uint32_t time)
{
    auto at =
        std::upper_bound(mKeyFrames.begin(), mKeyFrames.end(), time,
                         [](uint32_t t, const std::unique_ptr<AnimKeyFrame>& f) { return t < f->getTime(); });
    return mKeyFrames.insert(at, std::make_unique<AABBKeyFrame>(this, time))->get();
}

void Animation::removeAnimKeyFrame(uint32_t index)
{
    if (index < mKeyFrames.size())
        mKeyFrames.erase(mKeyFrames.begin() + index);
}

void Animation::removeAllAnimKeyFrames()
{
    mKeyFrames.clear();
}

uint32_t Animation::getFrameIndex(uint32_t time) const
{
    const float x = std::floor(float(time) * 0.001f * float(mFrameRate));
    if (x < 0.0f)
        return 0;
    if (x >= float(mFrameCount))
        return mFrameCount ? mFrameCount - 1 : 0;
    return uint32_t(x);
}

AnimKeyFrame* Animation::getAnimKeyFrameByIdx(uint32_t index) const
{
    if (mKeyFrames.empty()) {
        if (firstReport(mName)) {
            reportError("Animation::getAnimKeyFrameByIdx find empty frames in framelist %s", mName.c_str());
            ZELK_LOG_ERROR("Animation::getAnimKeyFrameByIdx find empty frames in framelist %s",
                           mName.c_str());
        }
        return nullptr;
    }
    // Key frames removed by hand can leave the list shorter than the frame count.
    if (index >= mKeyFrames.size()) {
        if (firstReport(mName)) {
            reportError("Animation::getAnimKeyFrameByIdx find nullptr in framelist %s [%u]", mName.c_str(),
                        index);
            ZELK_LOG_ERROR("Animation::getAnimKeyFrameByIdx find nullptr in framelist %s [%u]", mName.c_str(),
                           index);
        }
        return mKeyFrames.back().get();
    }
    return mKeyFrames[index].get();
}

bool Animation::prepareImpl()
{
    std::lock_guard<std::mutex> lock(mPrepareLock);
    return prepareFromFile(
        *this, mStream, "Animation::parseAnimStream() parse failed", [this] { return parseAnimStream(); },
        [this] { unloadImpl(); });
}

void Animation::unprepareImpl()
{
    mStream.reset();
    refreshSize();
}

bool Animation::parseAnimStream()
{
    if (!mStream)
        return false;
    if (mStream->size() < HeaderSize) {
        ZELK_LOG_ERROR("Error anim file: %s, length: %u", mName.c_str(), unsigned(mStream->size()));
        return false;
    }
    removeAllAnimKeyFrames();
    const String bytes = mStream->getAsString();
    ByteCursor cursor(bytes.data(), bytes.size(), mName);
    const uint32_t version = cursor.u32("version");
    if (version != 1 && version != 2) {
        ZELK_LOG_ERROR("Error anim file: %s, version: %d", mName.c_str(), int32_t(version));
        return false;
    }
    const uint32_t frameRate = cursor.u32("frame rate");
    const uint64_t boneSize = version == 2 ? 40 : 28;
    // The frame count is checked once the bone count tells the size of a frame.
    const uint32_t frameCount = cursor.u32("frame count");
    const uint32_t boneCount = cursor.u32("bone count");
    const uint64_t frameSize = uint64_t(boneCount) * boneSize + BoxSize;
    if (uint64_t(frameCount) > cursor.left() / frameSize)
        cursor.fail("frame count", std::to_string(frameCount) + " frames cannot fit in " +
                                       std::to_string(cursor.left()) + " bytes");
    if (frameCount > 0 && frameRate == 0) {
        ZELK_LOG_ERROR("Error anim file: %s, frame rate: 0", mName.c_str());
        return false;
    }
    mFrameCount = frameCount;
    mLength = frameRate ? int32_t(float(frameCount) / float(frameRate) * 1000.0f) : 0;
    mFrameRate = frameRate;
    mIsDefault = false;
    for (uint32_t i = 0; i < frameCount; ++i) {
        auto* frame = static_cast<AABBKeyFrame*>(createAnimKeyFrame(i / frameRate));
        frame->allocateBones(boneCount);
        for (uint32_t j = 0; j < boneCount; ++j) {
            frame->getTranslations()[j] = readVector(cursor, "translation");
            Quaternion& r = frame->getRotations()[j];
            r.w = cursor.f32("rotation");
            r.x = cursor.f32("rotation");
            r.y = cursor.f32("rotation");
            r.z = cursor.f32("rotation");
            frame->getScales()[j] = version == 2 ? readVector(cursor, "scale") : Vector3(1, 1, 1);
        }
        // The stored boxes are not used: every loaded key frame keeps an empty box.
        cursor.skip(BoxSize, "box");
        frame->setAABB(Box());
    }
    refreshSize();
    return true;
}

AnimManager::~AnimManager() = default;

Resource* AnimManager::createImpl(const std::string& name, uint32_t option)
{
    return new Animation(name, option);
}

} // namespace ZELK
