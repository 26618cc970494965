#pragma once

// Walks around a vertex of a half-edge mesh: the half-edges leaving it, their records, the faces
// around it, and the border test. Links are indices; -1 means none.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ZELK {

struct HalfEdgeVertex
{
    int32_t a = -1, b = -1;
    int32_t edge = -1; // one half-edge leaving the vertex
    int32_t c = -1;
};

struct HalfEdge
{
    int32_t first = -1;
    int32_t twin = -1;
    int32_t face = -1; // -1 on the border
    int32_t next = -1;
    int32_t fifth = -1;
    int32_t index = -1; // its own index
};

// Vertex records need an `edge` link; the default carries no position.
template <class Face, class Vertex = HalfEdgeVertex> struct HalfEdgeMesh
{
    std::vector<Vertex> vertices;
    std::vector<HalfEdge> edges;
    std::vector<Face> faces;

    // Out of range gives the all -1 record.
    HalfEdge edgeAt(int32_t i) const
    {
        return i >= 0 && size_t(i) < edges.size() ? edges[size_t(i)] : HalfEdge();
    }

    // Visits every half-edge leaving v in fan order (twin, then next), the first once. A fan
    // whose links leave the arrays stops there.
    template <class Visit> void walkVertex(const Vertex& v, Visit visit) const
    {
        const HalfEdge start = edgeAt(v.edge);
        if (start.index < 0)
            return;
        HalfEdge h = start;
        for (size_t steps = 0; steps <= edges.size(); ++steps) {
            visit(h);
            h = edgeAt(edgeAt(h.twin).next);
            if (h.index < 0 || h.index == start.index)
                return;
        }
    }

    void getVertexEdges(const Vertex& v, std::vector<int32_t>& out) const
    {
        walkVertex(v, [&](const HalfEdge& h) { out.push_back(h.index); });
    }
    void getVertexEdgeRecords(const Vertex& v, std::vector<HalfEdge>& out) const
    {
        walkVertex(v, [&](const HalfEdge& h) { out.push_back(h); });
    }
    void getVertexFaces(const Vertex& v, std::vector<Face>& out) const
    {
        walkVertex(v, [&](const HalfEdge& h) {
            if (h.face >= 0 && size_t(h.face) < faces.size())
                out.push_back(faces[size_t(h.face)]);
        });
    }
    static bool isBorderEdge(const HalfEdge& h) { return h.face == -1; }
};

} // namespace ZELK
