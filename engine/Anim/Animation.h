#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Anim/AnimKeyFrame.h"
#include "Resource/ObjectStat.h"
#include "Resource/Resource.h"
#include "Resource/ResourceManager.h"
#include "Util/Singleton.h"

namespace ZELK {

class DataStream;

// An animation resource read from an ".anim" file: one key frame per sampled frame, each with the
// local transform of every bone.
//
// File layout (little-endian): version (1 or 2), frame rate, frame count, bone count; then per
// frame, per bone the translation (3 floats), the rotation (w, x, y, z) and, in version 2, the
// scale (3 floats); then the frame's box (minimum, maximum), which is read and not kept.
class Animation : public Resource, public ObjectStat
{
public:
    explicit Animation(const std::string& name, uint32_t option = RK_ARCHIVE);
    ~Animation() override;

    // Inserted after every key frame whose stamp is not greater.
    AnimKeyFrame* createAnimKeyFrame(uint32_t time);
    void removeAnimKeyFrame(uint32_t index);
    void removeAllAnimKeyFrames();

    uint32_t getFrameCount() const { return mFrameCount; }
    int32_t getLength() const { return mLength; }
    uint32_t getFrameRate() const { return mFrameRate; }
    bool getIsDefault() const { return mIsDefault; }
    // The frame shown at time (milliseconds), clamped to the frames there are.
    uint32_t getFrameIndex(uint32_t time) const;
    AnimKeyFrame* getAnimKeyFrameByTime(uint32_t time) const
    {
        return getAnimKeyFrameByIdx(getFrameIndex(time));
    }
    // Null (reported once per animation) when the list is empty or the index lies beyond it.
    AnimKeyFrame* getAnimKeyFrameByIdx(uint32_t index) const;
    const std::vector<std::unique_ptr<AnimKeyFrame>>& getAnimKeyFrameList() const { return mKeyFrames; }

    // Reads the kept stream; throws the engine exception on a damaged file.
    bool parseAnimStream();

    uint64_t getTotalSize() const override;

protected:
    bool prepareImpl() override;
    void unprepareImpl() override;
    bool loadImpl() override { return true; }
    void unloadImpl() override { removeAllAnimKeyFrames(); }
    uint64_t calculateSize() const override { return 0; }

    uint32_t mFrameCount = 0;
    int32_t mLength = 0;
    uint32_t mFrameRate = 20;
    bool mIsDefault = true;
    std::vector<std::unique_ptr<AnimKeyFrame>> mKeyFrames;

private:
    std::unique_ptr<DataStream> mStream;
    std::mutex mPrepareLock;
};

// Creates animation resources by name.
class AnimManager : public ResourceManager, public Singleton<AnimManager>
{
public:
    ~AnimManager() override;

protected:
    Resource* createImpl(const std::string& name, uint32_t option) override;
};

} // namespace ZELK
