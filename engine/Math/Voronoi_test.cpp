#include "Math/Voronoi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace Graph_Geometry {
namespace {

using ZELK::Vector2;

Vector2 at(const HalfEdgeMesh& mesh, int32_t v)
{
    return {mesh.vertices[size_t(v)].x, mesh.vertices[size_t(v)].y};
}

// The corners of a cell, from its first half-edge along next until it closes.
std::vector<Vector2> cellCorners(const HalfEdgeMesh& mesh, const Face& cell)
{
    std::vector<Vector2> corners;
    int32_t h = cell.halfEdge;
    do {
        const HalfEdge e = mesh.edgeAt(h);
        EXPECT_EQ(e.face, cell.id);
        if (e.index < 0 || corners.size() > mesh.edges.size())
            break;
        corners.push_back(at(mesh, e.first));
        h = e.next;
    } while (h != cell.halfEdge);
    return corners;
}

// Every cell half-edge has a twin running the other way, bordering another cell or nothing.
void expectTwins(const HalfEdgeMesh& mesh)
{
    for (const HalfEdge& e : mesh.edges) {
        if (e.face < 0)
            continue;
        const HalfEdge twin = mesh.edgeAt(e.twin);
        ASSERT_GE(twin.index, 0);
        EXPECT_EQ(twin.twin, e.index);
        EXPECT_NE(twin.face, e.face);
        EXPECT_EQ(twin.first, mesh.edgeAt(e.next).first);
    }
}

TEST(Voronoi, HullSitesOnlyGiveVerticesAndNoCells)
{
    Voronoi voronoi;
    std::vector<Vector2> none;
    const HalfEdgeMesh empty = voronoi.computeDiagram(none);
    EXPECT_TRUE(empty.vertices.empty() && empty.edges.empty() && empty.faces.empty());

    std::vector<Vector2> points{{0, 0}, {1, 0}, {0, 1}};
    const HalfEdgeMesh mesh = voronoi.computeDiagram(points);
    EXPECT_TRUE(points.empty());
    ASSERT_EQ(mesh.vertices.size(), 1u);
    EXPECT_NEAR(mesh.vertices[0].x, 0.5f, 1e-6f);
    EXPECT_NEAR(mesh.vertices[0].y, 0.5f, 1e-6f);
    EXPECT_EQ(mesh.vertices[0].edge, -1);
    EXPECT_TRUE(mesh.edges.empty());
    EXPECT_TRUE(mesh.faces.empty());
}

TEST(Voronoi, AnInteriorSiteGetsTheCellOfItsRingOfTriangles)
{
    // The four triangles around the centre have their circumcentres on the square's edge midpoints.
    std::vector<Vector2> points{{0.5f, 0.5f}, {0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const HalfEdgeMesh mesh = Voronoi().computeDiagram(points);
    ASSERT_EQ(mesh.vertices.size(), 4u);
    ASSERT_EQ(mesh.faces.size(), 1u);
    EXPECT_EQ(mesh.edges.size(), 8u); // four cell sides and their outer twins

    std::vector<Vector2> corners = cellCorners(mesh, mesh.faces[0]);
    ASSERT_EQ(corners.size(), 4u);
    for (const Vector2& expected : {Vector2(0.5f, 0), Vector2(1, 0.5f), Vector2(0.5f, 1), Vector2(0, 0.5f)})
        EXPECT_NE(std::find_if(corners.begin(), corners.end(),
                               [&](const Vector2& c) {
                                   return std::abs(c.x - expected.x) + std::abs(c.y - expected.y) < 1e-5f;
                               }),
                  corners.end())
            << expected.x << ", " << expected.y;
    expectTwins(mesh);
    for (const HalfEdge& e : mesh.edges) {
        if (e.face < 0) {
            EXPECT_EQ(std::make_tuple(e.next, e.fifth), std::make_tuple(-1, -1));
        }
    }
}

TEST(Voronoi, NeighbouringCellsShareOppositeHalfEdges)
{
    std::vector<Vector2> points{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {1.6f, 2}, {2.4f, 2.1f}};
    const HalfEdgeMesh mesh = Voronoi().computeDiagram(points);
    ASSERT_EQ(mesh.faces.size(), 2u);
    expectTwins(mesh);
    size_t shared = 0;
    for (const HalfEdge& e : mesh.edges)
        shared += e.face >= 0 && mesh.edgeAt(e.twin).face >= 0;
    EXPECT_EQ(shared, 2u); // one Voronoi edge between the two sites, one half-edge each way
    for (const Face& cell : mesh.faces)
        EXPECT_GE(cellCorners(mesh, cell).size(), 3u);
}

} // namespace
} // namespace Graph_Geometry
