#include "Math/Ray.h"

#include <gtest/gtest.h>

#include "MathExpect.h"

namespace ZELK {
namespace {

const Box kUnit({0, 0, 0}, {1, 1, 1});

using testing::expectNear;

TEST(Ray, ZeroDirectionComponentsBecomeTinyAndAssignmentClearsTheTag)
{
    Ray ray({-1, 0.5f, 0.5f}, {1, 0, 0});
    EXPECT_EQ(ray.direction.y, 1e-27f);
    EXPECT_EQ(ray.direction.z, 1e-27f);
    ray.tag = 7;
    Ray copy;
    copy.tag = 9;
    copy = ray;
    EXPECT_EQ(copy.tag, 0u);
    expectNear(copy.getPoint(2), {1, 0.5f, 0.5f});
}

TEST(Ray, BoxHitsReportTheEntryOrExitFace)
{
    struct Case
    {
        Vector3 origin, direction;
        bool hit;
        float distance;
        Vector3 normal;
    } cases[] = {
        {{-1, 0.5f, 0.5f}, {1, 0, 0}, true, 1, {-1, 0, 0}},     // enters through x = 0
        {{0.5f, 2, 0.5f}, {0, -1, 0}, true, 1, {0, 1, 0}},      // enters through y = 1
        {{0.5f, 0.5f, 0.5f}, {0, 0, 1}, true, 0.5f, {0, 0, 1}}, // from inside: exit face
        {{1, 0.5f, 0.5f}, {1, 0, 0}, false, 0, {}},             // on the surface, pointing away
        {{-1, -1, 0.5f}, {1, 1, 0}, true, 1, {0, -1, 0}},       // equal x and y entries: the y face
        {{-1, 2, 0.5f}, {1, 0, 0}, false, 0, {}},               // passes above
    };
    for (const Case& c : cases) {
        const Ray ray(c.origin, c.direction);
        float distance = -1;
        RayHitRecord record;
        EXPECT_EQ(ray.hitBox(kUnit), c.hit);
        ASSERT_EQ(ray.hitBox(kUnit, distance, record), c.hit);
        if (!c.hit)
            continue;
        EXPECT_NEAR(distance, c.distance, 1e-6f);
        EXPECT_TRUE(record.hit);
        expectNear(record.normal, c.normal);
        expectNear(record.point, ray.getPoint(c.distance));
    }
    EXPECT_FALSE(Ray({0, 0, -1}, {0, 0, 1}).hitBox(Box()));
}

TEST(Ray, PlaneAndSphereHits)
{
    const Plane ground({0, 1, 0}, 2); // y = 2
    float distance = -5;
    EXPECT_TRUE(Ray({0, 0, 0}, {0, 1, 0}).hitPlane(ground, distance));
    EXPECT_FLOAT_EQ(distance, 2);
    distance = -5;
    EXPECT_FALSE(Ray({0, 0, 0}, {1, 0, 0}).hitPlane(ground, distance)); // parallel
    EXPECT_EQ(distance, -5);
    EXPECT_FALSE(Ray({0, 3, 0}, {0, 1, 0}).hitPlane(ground, distance)); // behind
    RayHitRecord record;
    EXPECT_TRUE(Ray({1, 0, 0}, {0, 2, 0}).hitPlane(ground, distance, record));
    EXPECT_FLOAT_EQ(distance, 1);
    expectNear(record.point, {1, 2, 0});

    const Sphere ball{{0, 0, 5}, 1};
    EXPECT_TRUE(Ray({0, 0, 0}, {0, 0, 1}).hitSphere(ball, distance));
    EXPECT_FLOAT_EQ(distance, 4);
    EXPECT_TRUE(Ray({0, 0, 5}, {0, 0, 1}).hitSphere(ball, distance)); // from inside: the far side
    EXPECT_FLOAT_EQ(distance, 1);
    EXPECT_FALSE(Ray({0, 2, 0}, {0, 0, 1}).hitSphere(ball, distance));
    EXPECT_FALSE(Ray({0, 0, 7}, {0, 0, 1}).hitSphere(ball, distance));
}

TEST(Ray, TransformMovesTheOriginAndNormalisesTheDirection)
{
    Matrix4 m; // scale 2 and translate (1, 2, 3)
    m[0][0] = m[1][1] = m[2][2] = 2;
    m[3][0] = 1, m[3][1] = 2, m[3][2] = 3;
    Ray ray({1, 1, 1}, {0, 0, 3});
    ray.transformBy(m);
    expectNear(ray.origin, {3, 4, 5});
    expectNear(ray.direction, {0, 0, 1});
}

TEST(ViewMatrices, LookAtOrthoAndPerspectiveAsWorkedByHand)
{
    Matrix4 view;
    Matrix4::makeLookAtRH(view, {0, 0, 5}, {0, 0, 0}, {0, 1, 0});
    const Matrix4 expected(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -5, 1);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_FLOAT_EQ(view[r][c], expected[r][c]) << r << c;

    // Up along the line of sight: the side axis has no direction and the first two columns are 0.
    Matrix4::makeLookAtRH(view, {0, 5, 0}, {0, 0, 0}, {0, 1, 0});
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(view[r][0], 0.0f);
        EXPECT_EQ(view[r][1], 0.0f);
    }

    Matrix4 ortho;
    Matrix4::makeOrthoRH(ortho, 800, 600, 1, 1001);
    EXPECT_FLOAT_EQ(ortho[0][0], 0.0025f);
    EXPECT_FLOAT_EQ(ortho[1][1], 1.0f / 300.0f);
    EXPECT_FLOAT_EQ(ortho[2][2], -0.001f);
    EXPECT_FLOAT_EQ(ortho[3][2], -0.001f);
    EXPECT_FLOAT_EQ(ortho[3][3], 1.0f);
    EXPECT_TRUE(std::signbit(ortho[3][0]));

    Matrix4 perspective;
    Matrix4::makePerspectiveFovRH(perspective, 0.52359873f, 1.0f, 1, 100);
    EXPECT_NEAR(perspective[0][0], 3.73205f, 1e-4f);
    EXPECT_NEAR(perspective[1][1], 3.73205f, 1e-4f);
    EXPECT_FLOAT_EQ(perspective[2][2], 100.0f / -99.0f);
    EXPECT_EQ(perspective[2][3], -1.0f);
    EXPECT_FLOAT_EQ(perspective[3][2], 100.0f / -99.0f);
    EXPECT_EQ(perspective[3][3], 0.0f);
}

} // namespace
} // namespace ZELK
