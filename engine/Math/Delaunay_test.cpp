#include "Math/Delaunay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <tuple>

namespace Graph_Geometry {
namespace {

using ZELK::Vector2;
using Triangle = std::array<Vector2, 3>;

std::vector<Triangle> liveTriangles(const HalfEdgeMesh& mesh)
{
    std::vector<Triangle> out;
    for (const Face& f : mesh.faces) {
        if (f.halfEdge == -1)
            continue;
        Triangle t;
        int32_t h = f.halfEdge;
        for (Vector2& corner : t) {
            const Vertex& v = mesh.vertices[size_t(mesh.edges[size_t(h)].first)];
            corner = {v.x, v.y};
            h = mesh.edges[size_t(h)].next;
        }
        EXPECT_EQ(h, f.halfEdge) << "face " << f.id << " is not a triangle";
        out.push_back(t);
    }
    return out;
}

bool hasCorner(const Triangle& t, const Vector2& p)
{
    return std::find(t.begin(), t.end(), p) != t.end();
}

// No site lies strictly inside the circumcircle of a triangle.
void expectEmptyCircles(const std::vector<Triangle>& triangles, const std::vector<Vector2>& sites)
{
    for (const Triangle& t : triangles) {
        const double ax = t[0].x, ay = t[0].y, bx = t[1].x, by = t[1].y, cx = t[2].x, cy = t[2].y;
        const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
        ASSERT_GT(std::abs(d), 1e-9) << "flat triangle";
        const double ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) +
                           (cx * cx + cy * cy) * (ay - by)) /
                          d;
        const double uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) +
                           (cx * cx + cy * cy) * (bx - ax)) /
                          d;
        const double r2 = (ax - ux) * (ax - ux) + (ay - uy) * (ay - uy);
        for (const Vector2& s : sites)
            EXPECT_GE((s.x - ux) * (s.x - ux) + (s.y - uy) * (s.y - uy), r2 - 1e-5);
    }
}

TEST(Delaunay, ThreePointsLeaveOneTriangleInsideBoundaryEdges)
{
    std::vector<Vector2> points{{0, 0}, {1, 0}, {0, 1}};
    const HalfEdgeMesh mesh = triangulate(points);
    EXPECT_TRUE(points.empty());

    // The super triangle worked by hand for bounds (0, 0)..(1, 1): margin 0.1, top 1.1, bottom -0.5.
    const std::array<Vector2, 3> super{Vector2(0.5f, 1.9f), Vector2(2.3f, -0.5f), Vector2(-1.3f, -0.5f)};
    ASSERT_EQ(mesh.vertices.size(), 6u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(mesh.vertices[i].x, super[i].x, 1e-5f);
        EXPECT_NEAR(mesh.vertices[i].y, super[i].y, 1e-5f);
        EXPECT_EQ(mesh.vertices[i].edge, -1);
    }

    const std::vector<Triangle> triangles = liveTriangles(mesh);
    ASSERT_EQ(triangles.size(), 1u);
    for (const Vector2& p : {Vector2(0, 0), Vector2(1, 0), Vector2(0, 1)})
        EXPECT_TRUE(hasCorner(triangles[0], p));
    int32_t h = mesh.faces[size_t(std::find_if(mesh.faces.begin(), mesh.faces.end(),
                                               [](const Face& f) { return f.halfEdge != -1; })
                                      ->id)]
                    .halfEdge;
    for (int i = 0; i < 3; ++i, h = mesh.edges[size_t(h)].next) {
        const HalfEdge twin = mesh.edgeAt(mesh.edges[size_t(h)].twin);
        EXPECT_EQ(twin.face, -1);
        EXPECT_EQ(twin.twin, h);
    }
    for (size_t v = 3; v < 6; ++v)
        EXPECT_EQ(mesh.edgeAt(mesh.vertices[v].edge).first, int32_t(v))
            << "vertex " << v << " keeps a live half-edge";
}

TEST(Delaunay, OnePointLeavesNothingLive)
{
    std::vector<Vector2> points{{3, 4}};
    const HalfEdgeMesh mesh = triangulate(points);
    EXPECT_EQ(mesh.vertices.size(), 4u);
    EXPECT_EQ(mesh.edges.size(), 12u);
    EXPECT_EQ(mesh.faces.size(), 3u);
    EXPECT_TRUE(liveTriangles(mesh).empty());
    for (size_t i = 0; i < mesh.edges.size(); ++i) {
        const HalfEdge& h = mesh.edges[i];
        EXPECT_EQ(h.index, int32_t(i));
        EXPECT_EQ(std::make_tuple(h.first, h.twin, h.face, h.next, h.fifth),
                  std::make_tuple(-1, -1, -1, -1, -1));
    }

    std::vector<Vector2> none;
    const HalfEdgeMesh empty = triangulate(none);
    EXPECT_TRUE(empty.vertices.empty() && empty.edges.empty() && empty.faces.empty());
}

TEST(Delaunay, PointSetsGiveEmptyCircleTriangles)
{
    struct Case
    {
        const char* name;
        std::vector<Vector2> points; // inserted last first
        size_t triangles;
        size_t vertices; // super corners included; duplicates are dropped
    };
    const std::vector<Case> cases{
        {"repeated point", {{0, 0}, {1, 0}, {0, 1}, {0, 1}}, 1, 6},
        {"square (cocircular)", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 2, 7},
        // The centre goes in last, onto the diagonal: an edge split, four triangles around it.
        {"centre on a diagonal", {{0.5f, 0.5f}, {0, 0}, {1, 0}, {1, 1}, {0, 1}}, 4, 8},
        {"rectangle with one inside", {{0, 0}, {4, 0}, {4, 3}, {0, 3}, {1, 1}}, 4, 8},
        {"two inside", {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {1.6f, 2}, {2.4f, 2.1f}}, 6, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Vector2> points = c.points;
        const HalfEdgeMesh mesh = triangulate(points);
        EXPECT_EQ(mesh.vertices.size(), c.vertices);
        const std::vector<Triangle> triangles = liveTriangles(mesh);
        EXPECT_EQ(triangles.size(), c.triangles);
        expectEmptyCircles(triangles, c.points);
    }
}

TEST(Delaunay, APointOnADiagonalIsACornerOfEveryTriangle)
{
    std::vector<Vector2> points{{0.5f, 0.5f}, {0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const HalfEdgeMesh mesh = triangulate(points);
    for (const Triangle& t : liveTriangles(mesh))
        EXPECT_TRUE(hasCorner(t, {0.5f, 0.5f}));
}

} // namespace
} // namespace Graph_Geometry
