#pragma once

// 2-D Delaunay triangulation by incremental insertion into a half-edge mesh that starts as one
// enclosing super triangle; the super triangle is cut away at the end. Records are only ever
// appended: removed ones stay in their arrays with their links set to -1.

#include "Math/HalfEdgeMesh.h"
#include "Math/Vector2.h"

#include <cstdint>
#include <vector>

namespace Graph_Geometry {

struct Vertex
{
    float x = 0.0f, y = 0.0f;
    int32_t edge = -1; // one half-edge leaving the vertex
    int32_t id = -1;
};

struct Face
{
    int32_t halfEdge = -1; // -1 once removed
    std::vector<int32_t> indices;
    int32_t id = -1;
};

// Half-edge fields in order: origin (first), twin, face, next, prev (fifth), id (index).
using HalfEdge = ZELK::HalfEdge;
using HalfEdgeMesh = ZELK::HalfEdgeMesh<Face, Vertex>;

// A link that leaves the vertex array reads as (0, 0).
inline ZELK::Vector2 vertexPosition(const HalfEdgeMesh& mesh, int32_t v)
{
    if (v < 0 || size_t(v) >= mesh.vertices.size())
        return {};
    return {mesh.vertices[size_t(v)].x, mesh.vertices[size_t(v)].y};
}

// Consumes the points from the back (last point inserted first); the array is empty afterwards.
// Points the walk cannot locate, or that coincide with a vertex, are dropped.
HalfEdgeMesh triangulate(std::vector<ZELK::Vector2>& points);

} // namespace Graph_Geometry
