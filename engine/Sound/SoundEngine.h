#pragma once

// The engine's abstract sound player: one background-music stream and any number of effects, an
// effect being addressed by the id that starting it returned (0: nothing started). Every operation
// does nothing by default; implementations override what they support.

#include <cstdint>

#include "Memory/AllocPolicy.h"
#include "Memory/MemoryAllocatorConfig.h"

namespace ZELK {

class SoundEngine : public AllocatedObject<CategorisedAllocPolicy>
{
public:
    virtual ~SoundEngine() = default;

    virtual void shutdown() {}

    virtual void preloadBackgroundMusic(String path) {}
    // minInterval and maxInterval bound the random pause between two plays of a looping sound.
    virtual void playBackgroundMusic(String path, bool loop, float minInterval, float maxInterval) {}
    // Stops the music without releasing it.
    virtual void stopBackgroundMusic() { stopBackgroundMusic(false); }
    virtual void stopBackgroundMusic(bool release) {}
    virtual void pauseBackgroundMusic() {}
    virtual void resumeBackgroundMusic() {}
    virtual void rewindBackgroundMusic() {}
    virtual bool hasPendingBackgroundMusic() { return false; }
    virtual bool isBackgroundMusicPlaying() { return false; }

    // Volumes range from 0.0 to 1.0.
    virtual float getBackgroundMusicVolume() { return 0.0f; }
    virtual void setBackgroundMusicVolume(float volume) {}
    virtual float getEffectsVolume() { return 0.0f; }
    virtual void setEffectsVolume(float volume) {}

    virtual uint32_t playEffect(String path, bool loop, float minInterval, float maxInterval) { return 0; }
    virtual void pauseEffect(uint32_t id) {}
    virtual void pauseAllEffects() {}
    virtual void resumeEffect(uint32_t id) {}
    virtual void resumeAllEffects() {}
    virtual void stopEffect(uint32_t id) {}
    virtual void stopAllEffects() {}
    virtual void preloadEffect(String path) {}
    virtual void unloadEffect(String path) {}
};

} // namespace ZELK
