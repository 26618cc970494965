#include "Math/HalfEdgeMesh.h"

#include <gtest/gtest.h>

namespace ZELK {
namespace {

struct Face
{
    int id = -1;
};

// Half-edge with its own index; twin and next as given.
HalfEdge edge(int32_t index, int32_t twin, int32_t face, int32_t next)
{
    HalfEdge h;
    h.index = index, h.twin = twin, h.face = face, h.next = next;
    return h;
}

TEST(HalfEdgeMesh, AFanIsWalkedInRotationOrder)
{
    // Around the centre vertex: leaving edges 0, 2, 4; their twins 1, 3, 5 lead to the next ones.
    HalfEdgeMesh<Face> mesh;
    mesh.faces = {{10}, {11}, {12}};
    mesh.edges = {edge(0, 1, 0, -1), edge(1, 0, 2, 2),   edge(2, 3, 1, -1),
                  edge(3, 2, 0, 4),  edge(4, 5, -1, -1), edge(5, 4, 1, 0)};
    HalfEdgeVertex centre;
    centre.edge = 0;

    std::vector<int32_t> indices;
    mesh.getVertexEdges(centre, indices);
    EXPECT_EQ(indices, (std::vector<int32_t>{0, 2, 4}));
    std::vector<HalfEdge> records;
    mesh.getVertexEdgeRecords(centre, records);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_TRUE(HalfEdgeMesh<Face>::isBorderEdge(records[2]));
    std::vector<Face> faces;
    mesh.getVertexFaces(centre, faces);
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(faces[0].id, 10);
    EXPECT_EQ(faces[1].id, 11);
}

TEST(HalfEdgeMesh, ASelfClosingFanGivesOneEntryAndBrokenLinksStop)
{
    HalfEdgeMesh<Face> mesh;
    mesh.edges = {edge(0, 1, -1, -1), edge(1, 0, -1, 0)};
    HalfEdgeVertex v;
    v.edge = 0;
    std::vector<int32_t> indices;
    mesh.getVertexEdges(v, indices);
    EXPECT_EQ(indices, (std::vector<int32_t>{0}));

    mesh.edges[1].next = 99; // leaves the array
    indices.clear();
    mesh.getVertexEdges(v, indices);
    EXPECT_EQ(indices, (std::vector<int32_t>{0}));
    v.edge = -1;
    indices.clear();
    mesh.getVertexEdges(v, indices);
    EXPECT_TRUE(indices.empty());
}

} // namespace
} // namespace ZELK
