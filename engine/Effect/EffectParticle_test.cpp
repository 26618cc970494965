#include <gtest/gtest.h>

#include "Effect/EffectParticle.h"

namespace ZELK {
namespace {

TEST(EffectParticle, ANewParticleRestoresToItself)
{
    EffectParticle p;
    EXPECT_EQ(p.mDrawDelay, 2);
    EXPECT_EQ(p.mOrientation, Quaternion::IDENTITY);
    EXPECT_EQ(p.mDirection, Vector3(0, 0, 1));
    p.restoreOriginals();
    EXPECT_EQ(p.mPosition, Vector3());
    EXPECT_FLOAT_EQ(p.mScale, 1.0f);
    EXPECT_FLOAT_EQ(p.mColor[3], 1.0f);
}

TEST(EffectParticle, SavingColourAndScaleKeepsThemButRestoresThePosition)
{
    EffectParticle p;
    p.mColor[0] = 0.25f;
    p.mScale = 3.0f;
    p.mPosition = {1, 2, 3};
    p.saveColourAndScale();
    p.restoreOriginals();
    EXPECT_FLOAT_EQ(p.mColor[0], 0.25f);
    EXPECT_FLOAT_EQ(p.mScale, 3.0f);
    EXPECT_EQ(p.mPosition, Vector3());
    p.mPosition = {4, 5, 6};
    p.mSelfRotation = 30.0f;
    p.saveOriginals();
    p.mPosition = {};
    p.mSelfRotation = 0.0f;
    p.restoreOriginals();
    EXPECT_EQ(p.mPosition, Vector3(4, 5, 6));
    EXPECT_FLOAT_EQ(p.mSelfRotation, 30.0f);
}

TEST(EffectParticle, CopyingStateStopsAtTheTravelDirection)
{
    EffectParticle source, target;
    source.mPosition = {1, 1, 1};
    source.mOriginalScale = 5.0f;
    source.mMoveDirection = {0, 1, 0};
    source.mTime = 700;
    source.mLife = 900;
    source.mEmitOrigin = {9, 9, 9};
    target.mTime = 10;
    target.mLife = 20;
    source.copyStateTo(target);
    EXPECT_EQ(target.mPosition, Vector3(1, 1, 1));
    EXPECT_FLOAT_EQ(target.mOriginalScale, 5.0f);
    EXPECT_EQ(target.mMoveDirection, Vector3(0, 1, 0));
    EXPECT_EQ(target.mTime, 10);
    EXPECT_EQ(target.mLife, 20);
    EXPECT_EQ(target.mEmitOrigin, Vector3());
}

} // namespace
} // namespace ZELK
