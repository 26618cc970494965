#pragma once

#include <cstdint>

#include "Math/Quaternion.h"
#include "Math/Vector3.h"
#include "Memory/AllocPolicy.h"

namespace ZELK {

// The state of one animated element of an effect: a particle, or an effect layer's own record.
// The current block is what controllers change and renderers draw; the saved block is what the
// current one is restored from before the controllers run each frame.
class EffectParticle : public AllocatedObject<CategorisedAllocPolicy>
{
public:
    EffectParticle() = default;
    virtual ~EffectParticle() = default;
    EffectParticle(const EffectParticle&) = default;
    EffectParticle& operator=(const EffectParticle&) = default;

    // Both blocks and everything between them, up to the travel direction; nothing after it.
    virtual void copyStateTo(EffectParticle& other) const;
    // Saved block <- current block (position, orientation, self rotation, colour, scale).
    void saveOriginals();
    // Current block <- saved block.
    void restoreOriginals();
    // Saved colour and scale <- current ones.
    void saveColourAndScale();

    void* mOwner = nullptr;
    // Current block.
    Vector3 mPosition;
    Quaternion mOrientation;
    float mSelfRotation = 0.0f;
    float mColor[4] = {1, 1, 1, 1};
    float mScale = 1.0f;
    Vector3 mDirection{0, 0, 1};
    // Saved block, the same fields in the same order.
    Vector3 mOriginalPosition;
    Quaternion mOriginalOrientation;
    float mOriginalSelfRotation = 0.0f;
    float mOriginalColor[4] = {1, 1, 1, 1};
    float mOriginalScale = 1.0f;
    float mSpeed = 0.0f;
    Vector3 mOriginalDirection{0, 0, 1};
    Vector3 mMoveDirection;
    // Age and life in milliseconds, set at emission.
    int32_t mTime = 0;
    int32_t mLife = 0;
    Vector3 mEmitOrigin;
    Quaternion mEmitOrientation;
    Vector3 mLastPosition;
    // Frames left before the particle is drawn; the particle layer counts it down.
    int32_t mDrawDelay = 2;
    bool mControllersStarted = false;
    void* mUserData = nullptr;
    float mFactors[2] = {1.0f, 1.0f};
    // Minimum u, v then maximum u, v.
    float mUVRect[4] = {0, 0, 1, 1};
};

} // namespace ZELK
