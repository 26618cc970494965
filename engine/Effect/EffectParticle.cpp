#include "Effect/EffectParticle.h"

#include <algorithm>

namespace ZELK {

void EffectParticle::copyStateTo(EffectParticle& other) const
{
    other.mPosition = mPosition;
    other.mOrientation = mOrientation;
    other.mSelfRotation = mSelfRotation;
    std::copy(mColor, mColor + 4, other.mColor);
    other.mScale = mScale;
    other.mDirection = mDirection;
    other.mOriginalPosition = mOriginalPosition;
    other.mOriginalOrientation = mOriginalOrientation;
    other.mOriginalSelfRotation = mOriginalSelfRotation;
    std::copy(mOriginalColor, mOriginalColor + 4, other.mOriginalColor);
    other.mOriginalScale = mOriginalScale;
    other.mSpeed = mSpeed;
    other.mOriginalDirection = mOriginalDirection;
    other.mMoveDirection = mMoveDirection;
}

void EffectParticle::saveOriginals()
{
    mOriginalPosition = mPosition;
    mOriginalOrientation = mOrientation;
    mOriginalSelfRotation = mSelfRotation;
    saveColourAndScale();
}

void EffectParticle::restoreOriginals()
{
    mPosition = mOriginalPosition;
    mOrientation = mOriginalOrientation;
    mSelfRotation = mOriginalSelfRotation;
    std::copy(mOriginalColor, mOriginalColor + 4, mColor);
    mScale = mOriginalScale;
}

void EffectParticle::saveColourAndScale()
{
    std::copy(mColor, mColor + 4, mOriginalColor);
    mOriginalScale = mScale;
}

} // namespace ZELK
