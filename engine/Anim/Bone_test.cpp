#include "Anim/Bone.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Anim/Skeleton.h"
#include "Object/Exception.h"

namespace ZELK {
namespace {

TEST(Bone, BindMatrixIsScaleThenRotationThenPosition)
{
    Skeleton skeleton("s", 0);
    Bone* plain =
        skeleton.createBone(-1, "root", Quaternion(), Vector3(1, 2, 3), Vector3(1, 1, 1), false, false);
    Matrix4 expected = Matrix4::IDENTITY;
    expected.m[3][0] = 1;
    expected.m[3][1] = 2;
    expected.m[3][2] = 3;
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(plain->getBindMatrix().m[i / 4][i % 4], expected.m[i / 4][i % 4]) << i;
    // A quarter turn about z after doubling x: the x axis (row 0) becomes (0, 2, 0).
    const float h = std::sqrt(0.5f);
    Bone* turned =
        skeleton.createBone(0, "arm", Quaternion(h, 0, 0, h), Vector3(), Vector3(2, 1, 1), false, false);
    EXPECT_NEAR(turned->getBindMatrix().m[0][0], 0.0f, 1e-6f);
    EXPECT_NEAR(std::abs(turned->getBindMatrix().m[0][1]), 2.0f, 1e-6f);
}

TEST(Bone, LinkingJoinsParentsAndLeavesRootsAlone)
{
    Skeleton skeleton("s", 0);
    Bone* root = skeleton.createBone(-1, "root", Quaternion(), Vector3(), Vector3(1, 1, 1), false, false);
    Bone* child = skeleton.createBone(0, "child", Quaternion(), Vector3(), Vector3(1, 1, 1), false, false);
    Bone* stray = skeleton.createBone(7, "stray", Quaternion(), Vector3(), Vector3(1, 1, 1), false, true);
    skeleton.linkBones();
    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_EQ(child->getParent(), root);
    EXPECT_EQ(root->getChildren(), std::vector<Bone*>{child});
    EXPECT_EQ(stray->getParent(), nullptr) << "a parent id out of range marks a root";
    EXPECT_EQ(skeleton.getBone("child"), child);
    EXPECT_EQ(child->getIndex(), 1);
}

TEST(Bone, ConstructionErrorsRaiseTheEngineException)
{
    try {
        Bone bone(nullptr, 0, -1, "b", Quaternion(), Vector3(), Vector3(1, 1, 1), false, false);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.getMessage().c_str()).find("Skeleton is NULL."), std::string::npos)
            << e.getMessage().c_str();
    }
    Skeleton skeleton("s", 0);
    skeleton.createBone(-1, "root", Quaternion(), Vector3(), Vector3(1, 1, 1), false, false);
    try {
        Bone bone(&skeleton, 0, -1, "again", Quaternion(), Vector3(), Vector3(1, 1, 1), false, false);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.getMessage().c_str()).find("The Bone [0] is already exist."),
                  std::string::npos)
            << e.getMessage().c_str();
    }
}

TEST(Bone, TheSkeletonManagerCreatesSkeletonsByName)
{
    SkeletonManager* skeletons = SkeletonManager::create();
    Resource* made = skeletons->createResource("hero.skeleton", 0);
    ASSERT_NE(dynamic_cast<Skeleton*>(made), nullptr);
    EXPECT_EQ(skeletons->getByName("hero.skeleton"), made);
    SkeletonManager::destroy();
}

} // namespace
} // namespace ZELK
