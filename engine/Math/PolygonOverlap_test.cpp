#include "Math/PolygonOverlap.h"

#include <gtest/gtest.h>

namespace ZELK {
namespace {

using namespace PolygonOverlap;

Polygon2 square(float x0, float y0, float x1, float y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

TEST(PolygonOverlap, ConvexOverlapsAsWorkedByHand)
{
    Polygon2 out;
    intersectConvexPolygons(square(0, 0, 2, 2), square(1, 1, 3, 3), out);
    EXPECT_EQ(out, (Polygon2{{1, 1}, {2, 1}, {2, 2}, {1, 2}}));

    out = {{9, 9}};
    intersectConvexPolygons(square(0, 0, 1, 1), square(5, 5, 6, 6), out);
    EXPECT_TRUE(out.empty());

    intersectConvexPolygons(square(0, 0, 4, 4), square(1, 1, 2, 2), out);
    EXPECT_EQ(out, (Polygon2{{1, 1}, {2, 1}, {2, 2}, {1, 2}}));

    out = {{9, 9}};
    intersectConvexPolygons(square(0, 0, 1, 1), {{0, 0}, {1, 1}}, out); // degenerate: untouched
    EXPECT_EQ(out, (Polygon2{{9, 9}}));
}

TEST(PolygonOverlap, ContainmentFollowsTheStrictRules)
{
    const Polygon2 unit = square(0, 0, 1, 1);
    const std::pair<Vector2, bool> cases[] = {
        {{0.5f, 0.5f}, true}, {{0, 0.5f}, false}, {{0.5f, 0}, false}, // inside; left and bottom edges
        {{1, 0.5f}, true},    {{0.5f, 1}, true},  {{2, 0.5f}, false}, // right and top edges; outside
    };
    for (const auto& [p, inside] : cases)
        EXPECT_EQ(pointInPolygon(p, unit), inside) << p.x << "," << p.y;
    EXPECT_FALSE(pointInPolygon({0, 0}, {}));

    // A point on an edge is inside a clockwise triangle and outside a counter-clockwise one.
    const Vector2 a{0, 0}, b{2, 0}, c{0, 2};
    EXPECT_TRUE(pointInTriangle({0.5f, 0.5f}, a, b, c));
    EXPECT_TRUE(pointInTriangle({0.5f, 0.5f}, a, c, b));
    EXPECT_FALSE(pointInTriangle({1, 0}, a, b, c));
    EXPECT_TRUE(pointInTriangle({1, 0}, a, c, b));
    EXPECT_FALSE(pointInTriangle({3, 3}, a, b, c));
}

TEST(PolygonOverlap, SegmentsClosestPointsAndPlanes)
{
    Vector2 hit;
    EXPECT_TRUE(segmentIntersection({0, 0}, {2, 0}, {1, -1}, {1, 1}, &hit));
    EXPECT_EQ(hit, Vector2(1, 0));
    EXPECT_FALSE(segmentIntersection({0, 0}, {2, 0}, {3, -1}, {3, 1}));
    EXPECT_FALSE(segmentIntersection({0, 0}, {0, 0}, {1, -1}, {1, 1}));
    EXPECT_FALSE(segmentIntersection({0, 0}, {2, 0}, {1, 1}, {1, 2}));

    EXPECT_EQ(closestPointOnSegment({5, 5}, {1, 1}, {1, 1}), Vector2(1, 1));
    EXPECT_EQ(closestPointOnSegment({1, 5}, {0, 0}, {2, 0}), Vector2(1, 0));
    EXPECT_EQ(closestPointOnSegment({-3, 1}, {0, 0}, {2, 0}), Vector2(0, 0));

    const Polygon3 face = {{1, 0, 0}, {1, 2, 0}, {1, 2, 3}};
    Polygon2 flat = {{7, 7}};
    flattenPolygon({}, 0, flat);
    EXPECT_EQ(flat.size(), 1u);
    flattenPolygon(face, 0, flat);
    EXPECT_EQ(flat, (Polygon2{{0, 0}, {2, 0}, {2, 3}}));
    Polygon3 lifted;
    liftPolygon(flat, 0, 1, lifted);
    EXPECT_EQ(lifted, face);
    EXPECT_EQ(polygonNormal(face), Vector3(6, 0, 0));
    EXPECT_EQ(polygonNormal({{0, 0, 0}}), Vector3::ZERO);
    EXPECT_EQ(axisComponent(2, {1, 2, 3}), 3);
    EXPECT_EQ(axisComponent(5, {1, 2, 3}), 0);
}

} // namespace
} // namespace ZELK
