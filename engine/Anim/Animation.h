#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ZELK {

class Animation;

// One sampled frame of an animation.
class AnimKeyFrame
{
public:
    AnimKeyFrame(Animation* animation, uint32_t time) : mAnimation(animation), mTime(time) {}
    virtual ~AnimKeyFrame() = default;
    AnimKeyFrame(const AnimKeyFrame&) = delete;
    AnimKeyFrame& operator=(const AnimKeyFrame&) = delete;

    Animation* getAnimation() const { return mAnimation; }
    uint32_t getTime() const { return mTime; }

protected:
    Animation* mAnimation;
    uint32_t mTime;
};

// The key frames of one animation, sampled at a fixed frame rate; times are in milliseconds.
class Animation
{
public:
    explicit Animation(const std::string& name) : mName(name) {}
    virtual ~Animation();
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    // Inserts a key frame after every key frame stamped at or before `time`.
    AnimKeyFrame* createAnimKeyFrame(uint32_t time);
    void removeAllAnimKeyFrames();

    const std::string& getName() const { return mName; }
    uint32_t getFrameCount() const { return mFrameCount; }
    int32_t getLength() const { return mLength; }
    uint32_t getFrameRate() const { return mFrameRate; }
    // floor(time * 0.001 * frame rate) in single precision, clamped to the frames there are.
    uint32_t getFrameIndex(uint32_t time) const;
    // Null when the index lies outside the key frames.
    AnimKeyFrame* getAnimKeyFrameByIdx(uint32_t index) const;
    const std::vector<AnimKeyFrame*>& getAnimKeyFrameList() const { return mKeyFrames; }

protected:
    std::string mName;
    uint32_t mFrameCount = 0;
    int32_t mLength = 0;
    uint32_t mFrameRate = 20;
    std::vector<AnimKeyFrame*> mKeyFrames;
};

} // namespace ZELK
