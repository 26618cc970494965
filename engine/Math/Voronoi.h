#pragma once

// The Voronoi diagram of 2-D sites as the dual of their Delaunay triangulation: one vertex per
// triangle at its circumcentre, one cell per interior site. Sites on the hull have unbounded cells
// and get none; the edges bordering them have an outer half-edge with no cell.

#include "Math/Delaunay.h"

namespace Graph_Geometry {

class Voronoi
{
public:
    virtual ~Voronoi() = default;

    // Consumes the points like triangulate; no point gives an empty mesh.
    HalfEdgeMesh computeDiagram(std::vector<ZELK::Vector2>& points) const;
    static HalfEdgeMesh buildFromTriangulation(const HalfEdgeMesh& delaunay);
};

} // namespace Graph_Geometry
