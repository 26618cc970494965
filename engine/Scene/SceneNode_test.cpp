#include "Scene/SceneNode.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ZELK {
namespace {

Quaternion aboutY(float degrees)
{
    Quaternion q;
    q.fromAngleAxis(degrees * 0.01745329f, Vector3(0, 1, 0));
    return q;
}

void expectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A parent at (10, 0, 0), scaled by 2 and turned 90 degrees about y, under the root.
SceneNode* scaledTurnedParent(SceneNode& root)
{
    SceneNode* parent = root.createChild();
    parent->setLocalPosition(Vector3(10, 0, 0));
    parent->setLocalScaling(Vector3(2, 2, 2));
    parent->setLocalOrientation(aboutY(90));
    return parent;
}

TEST(SceneNode, ChildInheritsScalingOrientationAndPositionOfItsParent)
{
    SceneNode root;
    SceneNode* child = scaledTurnedParent(root)->createChild();
    child->setLocalPosition(Vector3(1, 0, 0));
    child->setLocalScaling(Vector3(1, 3, 1));

    const Matrix4& m = child->getWorldMatrix();
    // (1, 0, 0) scaled by 2 and turned 90 degrees about y points along -z.
    expectNear(child->getWorldPosition(), Vector3(10, 0, -2));
    expectNear(child->getWorldScaling(), Vector3(2, 6, 2));
    EXPECT_NEAR(m[3][0], 10, 1e-4);
    EXPECT_NEAR(m[3][2], -2, 1e-4);
    // Row 1 is the y axis scaled by 6.
    EXPECT_NEAR(m[1][1], 6, 1e-4);
    const Matrix4& it = child->getInverseTransposeWorldMatrix();
    Matrix4 product = m * it.transpose();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(product[i][j], i == j ? 1 : 0, 1e-4);
}

TEST(SceneNode, IgnoringParentRotationKeepsOrientationButNotPosition)
{
    SceneNode root;
    SceneNode* parent = root.createChild();
    parent->setLocalOrientation(aboutY(90));
    parent->setLocalScaling(Vector3(3, 3, 3));
    SceneNode* child = parent->createChild();
    child->setIgnoreParentRotation(true);
    child->setIgnoreParentScale(true);
    child->setLocalPosition(Vector3(1, 0, 0));
    child->update(false);
    EXPECT_EQ(child->getWorldOrientation(), Quaternion::IDENTITY);
    expectNear(child->getWorldScaling(), Vector3(1, 1, 1));
    expectNear(child->getWorldPosition(), Vector3(0, 0, -3));
}

TEST(SceneNode, FreshChildReportsItsParentsWorldMatrix)
{
    SceneNode root;
    root.setLocalPosition(Vector3(4, 5, 6));
    const Matrix4 parentMatrix = root.getWorldMatrix();
    SceneNode* child = root.createChild();
    EXPECT_EQ(child->getWorldMatrix(), parentMatrix);
}

TEST(SceneNode, UpdateOnACleanNodeLeavesChangedChildrenAlone)
{
    SceneNode root;
    SceneNode* child = root.createChild();
    root.update(true);
    ASSERT_FALSE(child->isDirty());
    child->setLocalPosition(Vector3(1, 2, 3));
    root.update(true);
    EXPECT_TRUE(child->isDirty()) << "a clean node does not visit its children";
    child->update(false);
    EXPECT_FALSE(child->isDirty());
    expectNear(child->getWorldPosition(), Vector3(1, 2, 3));
    child->setLocalPosition(Vector3(1, 2, 3));
    EXPECT_FALSE(child->isDirty()) << "an unchanged value marks nothing";
}

TEST(SceneNode, WorldPositionUnderAScaledTurnedParentComesBackExactly)
{
    SceneNode root;
    SceneNode* parent = scaledTurnedParent(root);
    SceneNode* child = parent->createChild();
    parent->update(true);
    child->setWorldPosition(Vector3(3, 4, 5));
    child->update(false);
    expectNear(child->getWorldPosition(), Vector3(3, 4, 5));
    child->setWorldScaling(Vector3(4, 4, 4));
    child->setWorldOrientation(aboutY(30));
    child->update(false);
    expectNear(child->getWorldScaling(), Vector3(4, 4, 4));
    const Quaternion q = child->getWorldOrientation(), expected = aboutY(30);
    EXPECT_NEAR(std::fabs(q.dot(expected)), 1.0f, 1e-5);
}

TEST(SceneNode, TreeOperations)
{
    SceneNode root, other;
    SceneNode* a = root.createChild();
    SceneNode* b = root.createChild();
    root.destroyChild(&other);
    EXPECT_EQ(root.getChildren().size(), 2u) << "a node that is not a child is ignored";
    b->update(false);
    b->setParent(a);
    EXPECT_EQ(root.getChildren().size(), 1u);
    EXPECT_EQ(a->getChildren().count(b), 1u);
    EXPECT_TRUE(b->isDirty());
    root.destroyChild(a);
    EXPECT_TRUE(root.getChildren().empty());
}

TEST(SceneNode, SetWorldMatrixIgnoresChangesWithinTheTolerance)
{
    SceneNode root;
    root.setLocalScaling(Vector3(2, 4, 8));
    root.update(false);
    Matrix4 m = root.getWorldMatrix();
    m[3][0] += 5e-5f;
    root.setWorldMatrix(m);
    EXPECT_EQ(root.getWorldMatrix()[3][0], 0.0f);
    m[3][0] = 7.0f;
    root.setWorldMatrix(m);
    EXPECT_EQ(root.getWorldMatrix()[3][0], 7.0f);
    // The normal matrix undoes the derived scaling.
    EXPECT_FLOAT_EQ(root.getNormalMatrix()[1][1], 0.25f);
    EXPECT_TRUE(nearlyEqual(1000.0f, 1000.05f));
    EXPECT_FALSE(nearlyEqual(1.0f, 1.001f));
}

} // namespace
} // namespace ZELK
