#include "Anim/AnimBlender.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Anim/AnimState.h"
#include "Anim/Animation.h"
#include "Anim/Skeleton.h"
#include "MathExpect.h"
#include "SampledAnimations.h"

namespace ZELK {
namespace {

const float kHalf = std::sqrt(0.5f);
// A quarter turn about z.
const Quaternion kTurn(kHalf, 0, 0, kHalf);

// A chain root(0) - spine(1) - arm(2) - extra(3); extra is an appended bone that follows its
// parent when animations do not cover it. Every bone's pivot is at its own index along x.
struct Rig
{
    Skeleton skeleton{"rig.skel", 0};
    Rig()
    {
        skeleton.createBone(-1, "root", Quaternion(), Vector3(0, 0, 0), Vector3(1, 1, 1), false, false);
        skeleton.createBone(0, "spine", Quaternion(), Vector3(1, 0, 0), Vector3(1, 1, 1), false, false);
        skeleton.createBone(1, "arm", Quaternion(), Vector3(2, 0, 0), Vector3(1, 1, 1), false, false);
        skeleton.createBone(2, "extra", Quaternion(), Vector3(3, 0, 0), Vector3(1, 1, 1), false, true);
        skeleton.linkBones();
    }
};

// Sets one bone of every key frame of an animation.
void pose(Animation& anim, uint32_t bone, const Quaternion& r, const Vector3& t)
{
    for (const auto& k : anim.getAnimKeyFrameList()) {
        k->getRotations()[bone] = r;
        k->getTranslations()[bone] = t;
    }
}

void expectQuat(const Quaternion& a, const Quaternion& b)
{
    // q and -q are the same rotation.
    const float sign = a.dot(b) < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(a.w, sign * b.w, 1e-4f);
    EXPECT_NEAR(a.x, sign * b.x, 1e-4f);
    EXPECT_NEAR(a.y, sign * b.y, 1e-4f);
    EXPECT_NEAR(a.z, sign * b.z, 1e-4f);
}

TEST(AnimBlender, TheFirstStateShowsAtOnceAndFollowersCopyTheirParent)
{
    Rig rig;
    testing::SampledAnimations anims;
    Animation& anim = anims.make(10, 10, 3); // covers bones 0..2 only
    pose(anim, 2, kTurn, Vector3(0, 5, 0));
    AnimState state(&anim);
    AnimBlender blender(&rig.skeleton);
    EXPECT_EQ(blender.getBoneScale(3), Vector3(1, 1, 1));
    ASSERT_TRUE(blender.setAnimState(&state, 200));
    EXPECT_EQ(blender.getAnimState(), &state);
    expectQuat(blender.getBoneRotation(2), kTurn);
    // The appended bone takes its parent's entry.
    expectQuat(blender.getBoneRotation(3), kTurn);
    testing::expectNear(blender.getBonePosition(3), Vector3(0, 5, 0));
    EXPECT_NEAR(blender.getBoneMatrix(2).m[3][1], 5.0f, 1e-6f);
    EXPECT_NEAR(blender.getBoneMatrix(2).m[0][1], 1.0f, 1e-6f) << "x turns onto y";

    EXPECT_FALSE(blender.setAnimState(nullptr, 0));
    EXPECT_EQ(blender.getAnimState(), nullptr);
    Animation& empty = anims.make(10, 0, 0);
    AnimState none(&empty);
    EXPECT_FALSE(blender.setAnimState(&none, 0)) << "a first state without key frames";
}

TEST(AnimBlender, ACrossFadeLastsItsBlendTimeOnBothPaths)
{
    for (bool async : {false, true}) {
        Rig rig;
        testing::SampledAnimations anims;
        Animation& a = anims.make(10, 10, 4);
        Animation& b = anims.make(10, 10, 4);
        AnimState sa(&a), sb(&b);
        sa.setEnable(true);
        sb.setEnable(true);
        AnimBlender blender(&rig.skeleton);
        blender.setAnimState(&sa, 0);
        ASSERT_TRUE(blender.setAnimState(&sb, 100));
        const auto step = [&] { async ? blender.frameMoveAsync(30) : blender.frameMove(30); };
        for (int frame = 1; frame <= 3; ++frame) {
            step();
            EXPECT_TRUE(blender.isBlending()) << async << frame;
            EXPECT_EQ(blender.getAnimState(), &sa);
        }
        step();
        EXPECT_FALSE(blender.isBlending()) << async;
        EXPECT_EQ(blender.getAnimState(), &sb);

        // A blend time of 0 switches on the next frame.
        Animation& c = anims.make(10, 10, 4);
        AnimState sc(&c);
        blender.setAnimState(&sc, 0);
        EXPECT_EQ(blender.getAnimState(), &sb);
        step();
        EXPECT_EQ(blender.getAnimState(), &sc) << async;
    }
}

TEST(AnimBlender, ModeZeroSwitchesAtOnce)
{
    Rig rig;
    testing::SampledAnimations anims;
    Animation& a = anims.make(10, 10, 4);
    Animation& b = anims.make(10, 10, 4);
    AnimState sa(&a), sb(&b);
    AnimBlender blender(&rig.skeleton);
    blender.setBlendMode(0);
    blender.setAnimState(&sa, 0);
    blender.setAnimState(&sb, 500);
    EXPECT_EQ(blender.getAnimState(), &sb);
    EXPECT_FALSE(blender.isBlending());
}

TEST(AnimBlender, KeyFramesInterpolateAboutThePivot)
{
    Rig rig;
    // Ten key frames over 1000 ms: key 0 has the arm straight, key 1 a quarter turn.
    testing::SampledAnimations anims;
    Animation& anim = anims.make(10, 10, 4);
    anim.getAnimKeyFrameByIdx(1)->getRotations()[2] = kTurn;
    AnimState state(&anim);
    state.setEnable(true);
    AnimBlender blender(&rig.skeleton);
    blender.setAnimState(&state, 0);
    blender.frameMove(50); // halfway between key 0 and key 1
    const Quaternion half = Quaternion::slerp(Quaternion(), kTurn, 0.5f, true);
    expectQuat(blender.getBoneRotation(2), half);
    // The pivot (2, 0, 0) moves linearly from where key 0 puts it, (2, 0, 0), to where key 1 puts
    // it, (0, 2, 0), while the bone turns about it.
    const Vector3 pivot(2, 0, 0);
    testing::expectNear(blender.getBonePosition(2) + half * pivot, Vector3(1, 1, 0), 1e-4f);
    expectQuat(blender.getBoneRotation(0), Quaternion());
    // A weight below 1e-5 takes the first pose exactly.
    state.setTimePosition(0);
    blender.frameMove(0);
    EXPECT_EQ(blender.getBoneRotation(2), Quaternion());
}

TEST(AnimBlender, BonesBeyondTheKeyFramesFollowTheirParentOrKeepTheirPose)
{
    Rig rig;
    testing::SampledAnimations anims;
    Animation& anim = anims.make(10, 10, 2); // bones 0 and 1 only
    pose(anim, 1, kTurn, Vector3(0, 0, 7));
    AnimState state(&anim);
    state.setEnable(true);
    AnimBlender blender(&rig.skeleton);
    blender.setAnimState(&state, 0);
    blender.getBoneRotation(2) = Quaternion(0, 1, 0, 0);
    blender.frameMove(10);
    // The arm has no follow flag and keeps its pose; the extra bone follows the arm.
    expectQuat(blender.getBoneRotation(2), Quaternion(0, 1, 0, 0));
    expectQuat(blender.getBoneRotation(3), Quaternion(0, 1, 0, 0));
}

TEST(AnimBlender, PartialStatesChooseTheirBonesFromTheListOrTheUpperBody)
{
    Rig rig;
    rig.skeleton.setUpperRootBone("spine");
    EXPECT_EQ(rig.skeleton.getUpperRootBoneIndex(), 1);
    EXPECT_TRUE(rig.skeleton.getBone(3)->isUpperBody());
    EXPECT_FALSE(rig.skeleton.getBone(0)->isUpperBody());
    testing::SampledAnimations anims;
    Animation& main = anims.make(10, 10, 4);
    Animation& upper = anims.make(10, 10, 4);
    pose(upper, 2, kTurn, Vector3());
    pose(upper, 3, kTurn, Vector3());
    AnimState sm(&main), su(&upper);
    sm.setEnable(true);

    struct Case
    {
        std::vector<int32_t> bones;
        bool armTurns;
        bool extraTurns;
    } cases[] = {{{}, true, true}, {{2}, false, false}, {{1, 2, 3}, true, true}, {{1, 3}, false, true}};
    for (const Case& c : cases) {
        AnimBlender blender(&rig.skeleton);
        blender.setAnimState(&sm, 0);
        ASSERT_TRUE(blender.setPartialAnimState(&su, true, 2.0f, c.bones));
        EXPECT_TRUE(su.isEnable());
        EXPECT_TRUE(su.isLoop());
        EXPECT_EQ(su.getTimePosition(), 0u);
        blender.frameMove(10);
        EXPECT_EQ(su.getTimePosition(), 20u);
        const auto turned = [&](uint32_t bone) { return std::fabs(blender.getBoneRotation(bone).z) > 0.5f; };
        EXPECT_EQ(turned(2), c.armTurns) << c.bones.size();
        EXPECT_EQ(turned(3), c.extraTurns) << c.bones.size();
        EXPECT_FALSE(turned(0));
    }
}

TEST(AnimBlender, APartialAnchorIsCarriedOntoTheMainPose)
{
    Rig rig;
    rig.skeleton.setUpperRootBone("spine");
    testing::SampledAnimations anims;
    Animation& main = anims.make(10, 10, 4);
    Animation& upper = anims.make(10, 10, 4);
    pose(main, 1, Quaternion(), Vector3(0, 3, 0)); // the main pose lifts the spine
    pose(upper, 1, kTurn, Vector3(9, 9, 9));       // the partial pose turns and moves it
    AnimState sm(&main), su(&upper);
    sm.setEnable(true);
    AnimBlender blender(&rig.skeleton);
    blender.setAnimState(&sm, 0);
    blender.setPartialAnimState(&su, true, 1.0f, {});
    blender.frameMove(10);
    // The anchor ends where the main pose has it.
    expectQuat(blender.getBoneRotation(1), Quaternion());
    testing::expectNear(blender.getBonePosition(1), Vector3(0, 3, 0), 1e-4f);
}

TEST(AnimBlender, ABoneOverrideTurnsTheBoneAboutItsPivotUntilSwitchedOff)
{
    Rig rig;
    testing::SampledAnimations anims;
    Animation& anim = anims.make(10, 10, 4);
    AnimState state(&anim);
    state.setEnable(true);
    AnimBlender blender(&rig.skeleton);
    blender.setAnimState(&state, 0);
    blender.setBoneOverride(2, kTurn);
    blender.frameMove(10);
    expectQuat(blender.getBoneRotation(2), kTurn);
    const Vector3 pivot(2, 0, 0);
    testing::expectNear(blender.getBonePosition(2) + kTurn * pivot, pivot, 1e-4f);
    blender.setBoneOverride(-1, kTurn);
    blender.frameMove(10);
    expectQuat(blender.getBoneRotation(2), Quaternion());
}

TEST(AnimBlender, TheEventComputesThePoseUntilItsBlenderDetaches)
{
    Rig rig;
    testing::SampledAnimations anims;
    Animation& anim = anims.make(10, 10, 4);
    pose(anim, 2, kTurn, Vector3(1, 2, 3));
    AnimState state(&anim);
    auto blender = std::make_unique<AnimBlender>(&rig.skeleton);
    blender->setAnimState(&state, 0);
    blender->getBoneRotation(2) = Quaternion();
    blender->setBoneOverride(2, kTurn);
    BlenderEvent event(blender.get());
    EXPECT_TRUE(event.ProcessEvent());
    // The key frames' pose times the override.
    expectQuat(blender->getBoneRotation(2), kTurn * kTurn);
    testing::expectNear(blender->getBonePosition(2), Vector3(1, 2, 3));
    event.detach();
    EXPECT_FALSE(event.ProcessEvent());
}

} // namespace
} // namespace ZELK
