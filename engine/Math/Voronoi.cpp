#include "Math/Voronoi.h"

#include <cmath>
#include <utility>

namespace Graph_Geometry {
namespace {

using ZELK::Vector2;

// A flat triangle puts its centre on its first corner.
Vector2 circumcenter(const HalfEdgeMesh& mesh, const Face& face)
{
    const HalfEdge h = mesh.edgeAt(face.halfEdge);
    const Vector2 a = vertexPosition(mesh, h.first), b = vertexPosition(mesh, mesh.edgeAt(h.next).first),
                  c = vertexPosition(mesh, mesh.edgeAt(h.fifth).first);
    const float m = (a.x - b.x) * (b.y - c.y) - (b.y - a.y) * (c.x - b.x);
    if (!(std::fabs(m) >= 1e-9))
        return a;
    const float m1x = (a.x + b.x) / 2, m1y = (a.y + b.y) / 2, m2x = (b.x + c.x) / 2, m2y = (b.y + c.y) / 2;
    const float s = ((m1x - m2x) * (a.x - b.x) - (m1y - m2y) * (b.y - a.y)) / m;
    return {m2x + s * (b.y - c.y), m2y + s * (c.x - b.x)};
}

// A site is interior when the ring of half-edges leaving it closes through faces.
bool isBoundaryVertex(const HalfEdgeMesh& mesh, const Vertex& v)
{
    const HalfEdge start = mesh.edgeAt(v.edge);
    if (start.index < 0)
        return true;
    HalfEdge h = start;
    for (size_t steps = 0; steps <= mesh.edges.size(); ++steps) {
        if (h.face == -1)
            return true;
        h = mesh.edgeAt(mesh.edgeAt(h.twin).next);
        if (h.index < 0)
            return true;
        if (h.index == start.index)
            return false;
    }
    return true;
}

// For each diagram vertex: (destination vertex, half-edge id) of the half-edges leaving it.
class EdgeMap
{
public:
    explicit EdgeMap(size_t vertices) : lists_(vertices)
    {
        for (auto& list : lists_)
            list.reserve(3);
    }
    void add(int32_t from, int32_t to, int32_t edge)
    {
        if (from >= 0 && size_t(from) < lists_.size())
            lists_[size_t(from)].emplace_back(to, edge);
    }
    // The last half-edge from -> to, or -1.
    int32_t find(int32_t from, int32_t to) const
    {
        int32_t found = -1;
        if (from >= 0 && size_t(from) < lists_.size())
            for (const auto& [destination, edge] : lists_[size_t(from)])
                if (destination == to)
                    found = edge;
        return found;
    }
    int32_t firstEdge(int32_t from) const
    {
        const auto& list = lists_[size_t(from)];
        return list.empty() ? -1 : list.front().second;
    }

private:
    std::vector<std::vector<std::pair<int32_t, int32_t>>> lists_;
};

int32_t appendEdge(HalfEdgeMesh& mesh, int32_t origin, int32_t twin)
{
    HalfEdge h;
    h.first = origin, h.twin = twin, h.index = int32_t(mesh.edges.size());
    mesh.edges.push_back(h);
    return h.index;
}

} // namespace

HalfEdgeMesh Voronoi::computeDiagram(std::vector<Vector2>& points) const
{
    if (points.empty())
        return {};
    return buildFromTriangulation(triangulate(points));
}

HalfEdgeMesh Voronoi::buildFromTriangulation(const HalfEdgeMesh& delaunay)
{
    HalfEdgeMesh out;
    std::vector<int32_t> faceToVertex(delaunay.faces.size(), -1);
    for (size_t f = 0; f < delaunay.faces.size(); ++f) {
        if (delaunay.faces[f].halfEdge == -1)
            continue;
        const Vector2 c = circumcenter(delaunay, delaunay.faces[f]);
        faceToVertex[f] = int32_t(out.vertices.size());
        out.vertices.push_back({c.x, c.y, -1, faceToVertex[f]});
    }

    // Each interior site's ring of triangles: from = its k-th face's centre, to = the previous one.
    const auto forEachRingStep = [&](const Vertex& site, auto step) {
        std::vector<Face> faces;
        delaunay.getVertexFaces(site, faces);
        for (size_t k = 0; k < faces.size(); ++k) {
            const Face& previous = faces[(k + faces.size() - 1) % faces.size()];
            step(faceToVertex[size_t(faces[k].id)], faceToVertex[size_t(previous.id)]);
        }
    };

    EdgeMap map(out.vertices.size());
    for (const Vertex& site : delaunay.vertices)
        if (!isBoundaryVertex(delaunay, site))
            forEachRingStep(site,
                            [&](int32_t from, int32_t to) { map.add(from, to, appendEdge(out, from, -1)); });
    for (size_t v = 0; v < out.vertices.size(); ++v)
        out.vertices[v].edge = map.firstEdge(int32_t(v));

    for (const Vertex& site : delaunay.vertices) {
        if (isBoundaryVertex(delaunay, site))
            continue;
        std::vector<HalfEdge> cell;
        forEachRingStep(site,
                        [&](int32_t from, int32_t to) { cell.push_back(out.edgeAt(map.find(from, to))); });
        Face face;
        face.id = int32_t(out.faces.size());
        face.halfEdge = cell.empty() ? -1 : cell.front().index;
        out.faces.push_back(face);
        const size_t n = cell.size();
        for (size_t i = 0; i < n; ++i) {
            const HalfEdge& e = cell[i];
            const HalfEdge& before = cell[(i + n - 1) % n];
            const HalfEdge& after = cell[(i + 1) % n];
            const int32_t a = e.first, b = before.first;
            if (a < 0 || b < 0)
                continue; // a missing half-edge has nothing to join
            int32_t twin = map.find(b, a);
            if (twin < 0) {
                // The outer side of an edge that borders a hull site.
                twin = appendEdge(out, b, e.index);
                map.add(b, a, twin);
            }
            if (e.index >= 0) {
                HalfEdge& target = out.edges[size_t(e.index)];
                target.first = a, target.twin = twin, target.face = face.id;
                target.next = before.index, target.fifth = after.index;
            }
        }
    }
    return out;
}

} // namespace Graph_Geometry
