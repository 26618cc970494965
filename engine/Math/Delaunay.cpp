#include "Math/Delaunay.h"

#include <cmath>
#include <cstdlib>

namespace Graph_Geometry {
namespace {

using ZELK::Vector2;

constexpr double EPSILON = 1e-9;

// "a × b is positive", taken as the first product being greater, so zero counts as not.
bool crossPositive(float ax, float ay, float bx, float by)
{
    return ax * by > ay * bx;
}

class Triangulator
{
public:
    HalfEdgeMesh mesh;

    void createSuperTriangle(const std::vector<Vector2>& points)
    {
        float minX = points.front().x, minY = points.front().y;
        float maxX = minX + 0.001f, maxY = minY + 0.001f;
        for (const Vector2& p : points) {
            if (p.y < minY)
                minY = p.y;
            if (p.y > maxY)
                maxY = p.y;
            if (p.x > maxX)
                maxX = p.x;
            if (p.x < minX)
                minX = p.x;
        }
        const float margin = std::max((maxX - minX) * 0.1f, (maxY - minY) * 0.1f);
        const float top = maxY + margin, bottom = minY - 5.0f * margin;
        const float apexX = ((maxX + margin) + (minX - margin)) * 0.5f;
        const float apexY = top + (top - bottom) * 0.5f;
        const float slopeR = (top - apexY) / (maxX + margin - apexX);
        const float slopeL = (top - apexY) / (minX - margin - apexX);
        addVertex(apexX, apexY);
        addVertex((slopeR * apexX + (bottom - apexY)) / slopeR, bottom);
        addVertex((bottom - apexY + slopeL * apexX) / slopeL, bottom);
        for (int i = 0; i < 6; ++i)
            addEdge();
        const int32_t face = addFace();
        link(0, 0, 5, face, 1, 2);
        link(1, 1, 4, face, 2, 0);
        link(2, 2, 3, face, 0, 1);
        link(3, 0, 2, -1, 4, 5);
        link(4, 2, 1, -1, 5, 3);
        link(5, 1, 0, -1, 3, 4);
        for (int32_t v = 0; v < 3; ++v)
            mesh.vertices[size_t(v)].edge = v;
        mesh.faces[size_t(face)].halfEdge = 0;
    }

    // -1 when the walk fails.
    int32_t locateFace(const Vector2& p) const
    {
        const int32_t count = int32_t(mesh.faces.size());
        int32_t current = std::rand() % count;
        const int32_t limit = int32_t(2.0 * std::sqrt(double(count)));
        if (containsPoint(current, p))
            return current;
        int32_t twoBack = -1, oneBack = -1;
        for (int32_t steps = 1;; ++steps) {
            const Vector2 c = faceCentroid(current);
            int32_t candidate = -1;
            bool crossed = false;
            int32_t h = face(current).halfEdge;
            for (int i = 0; i < 3; ++i, h = edge(h).next) {
                const Vector2 m = vertex(edge(h).first), v = vertex(destination(h));
                const bool a = crossPositive(m.x - c.x, m.y - c.y, v.x - c.x, v.y - c.y);
                const bool b = crossPositive(m.x - p.x, m.y - p.y, v.x - p.x, v.y - p.y);
                const bool d = crossPositive(p.x - c.x, p.y - c.y, m.x - c.x, m.y - c.y);
                const bool e = crossPositive(p.x - c.x, p.y - c.y, v.x - c.x, v.y - c.y);
                if (a != b && d != e) {
                    crossed = true;
                    candidate = edge(edge(h).twin).face;
                }
            }
            if (!crossed || candidate < 0)
                return -1;
            if (steps >= 3 && candidate == twoBack)
                return -1;
            if (steps > limit)
                return -1;
            if (containsPoint(candidate, p))
                return candidate;
            twoBack = oneBack;
            oneBack = candidate;
            current = candidate;
        }
    }

    void insertPoint(const Vector2& p, int32_t f)
    {
        int32_t onEdge = -1;
        int32_t h = face(f).halfEdge;
        for (int i = 0; i < 3; ++i, h = edge(h).next) {
            const Vector2 a = vertex(edge(h).first), b = vertex(destination(h));
            const double distance = std::fabs((a.y - p.y) * (b.x - a.x) - (a.x - p.x) * (b.y - a.y)) /
                                    std::hypot(b.x - a.x, b.y - a.y);
            if (!(distance >= EPSILON)) {
                if (onEdge >= 0)
                    return; // on two edges: the point is already a vertex
                onEdge = h;
            }
        }
        if (onEdge >= 0)
            splitEdge(p, onEdge);
        else
            splitFace(p, f);
    }

    void removeSuperTriangle()
    {
        std::vector<char> faceGone(mesh.faces.size()), edgeGone(mesh.edges.size());
        std::vector<char> neighbour(mesh.vertices.size());
        for (int32_t s = 0; s < 3; ++s) {
            std::vector<Face> faces;
            mesh.getVertexFaces(mesh.vertices[size_t(s)], faces);
            for (const Face& f : faces)
                faceGone[size_t(f.id)] = 1;
            std::vector<HalfEdge> out;
            mesh.getVertexEdgeRecords(mesh.vertices[size_t(s)], out);
            for (const HalfEdge& h : out) {
                edgeGone[size_t(h.index)] = 1;
                edgeGone[size_t(h.twin)] = 1;
                const int32_t other = destination(h.index);
                if (other >= 3)
                    neighbour[size_t(other)] = 1;
            }
        }
        for (size_t v = 3; v < neighbour.size(); ++v) {
            if (!neighbour[v])
                continue;
            std::vector<int32_t> ring;
            mesh.getVertexEdges(mesh.vertices[v], ring);
            int32_t kept = -1;
            for (int32_t h : ring) {
                if (edgeGone[size_t(h)])
                    continue;
                kept = h;
                HalfEdge& e = mesh.edges[size_t(h)];
                if (e.face >= 0 && faceGone[size_t(e.face)])
                    e.face = -1;
            }
            int32_t& own = mesh.vertices[v].edge;
            if (edgeGone[size_t(own)] && kept >= 0)
                own = kept;
        }
        for (size_t h = 0; h < edgeGone.size(); ++h)
            if (edgeGone[h])
                mesh.edges[h] = reset(int32_t(h));
        for (size_t f = 0; f < faceGone.size(); ++f)
            if (faceGone[f])
                mesh.faces[f].halfEdge = -1;
        for (size_t s = 0; s < 3; ++s)
            mesh.vertices[s].edge = -1;
    }

private:
    static HalfEdge reset(int32_t id)
    {
        HalfEdge h;
        h.index = id;
        return h;
    }

    int32_t addVertex(float x, float y)
    {
        const int32_t id = int32_t(mesh.vertices.size());
        mesh.vertices.push_back({x, y, -1, id});
        return id;
    }
    int32_t addEdge()
    {
        const int32_t id = int32_t(mesh.edges.size());
        mesh.edges.push_back(reset(id));
        return id;
    }
    int32_t addFace()
    {
        Face f;
        f.id = int32_t(mesh.faces.size());
        mesh.faces.push_back(f);
        return f.id;
    }

    void link(int32_t h, int32_t origin, int32_t twin, int32_t face, int32_t next, int32_t prev)
    {
        HalfEdge& e = mesh.edges[size_t(h)];
        e.first = origin, e.twin = twin, e.face = face, e.next = next, e.fifth = prev;
    }

    // Links that leave the arrays read as absent: an all -1 record.
    HalfEdge edge(int32_t h) const { return mesh.edgeAt(h); }
    Face face(int32_t f) const
    {
        return f >= 0 && size_t(f) < mesh.faces.size() ? mesh.faces[size_t(f)] : Face();
    }
    Vector2 vertex(int32_t v) const { return vertexPosition(mesh, v); }
    int32_t destination(int32_t h) const { return edge(edge(h).next).first; }

    bool containsPoint(int32_t f, const Vector2& p) const
    {
        const int32_t h = face(f).halfEdge;
        const Vector2 a = vertex(edge(h).first), b = vertex(edge(edge(h).next).first),
                      c = vertex(edge(edge(edge(h).next).next).first);
        const float k = 1.0f / (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
        const float u = (c.x * a.y - c.y * a.x + (c.y - a.y) * p.x + (a.x - c.x) * p.y) * k;
        if (u < 0.0f)
            return false;
        const float v = (b.y * a.x - b.x * a.y + (a.y - b.y) * p.x + (b.x - a.x) * p.y) * k;
        return v >= 0.0f && 1.0f - u - v >= 0.0f;
    }

    Vector2 faceCentroid(int32_t f) const
    {
        const HalfEdge h = edge(face(f).halfEdge);
        const Vector2 a = vertex(h.first), b = vertex(edge(h.next).first), c = vertex(edge(h.fifth).first);
        return {(a.x + b.x + c.x) * 0.33333334f, (a.y + b.y + c.y) * 0.33333334f};
    }

    void splitFace(const Vector2& p, int32_t f)
    {
        const int32_t h0 = face(f).halfEdge, h1 = edge(h0).next, h2 = edge(h1).next;
        const int32_t a = edge(h0).first, b = edge(h1).first, c = edge(h2).first;
        const int32_t P = addVertex(p.x, p.y);
        const int32_t pa = addEdge(), ap = addEdge(), pb = addEdge(), bp = addEdge(), pc = addEdge(),
                      cp = addEdge();
        const int32_t f1 = addFace(), f2 = addFace();
        link(h0, a, edge(h0).twin, f, bp, pa);
        link(h1, b, edge(h1).twin, f1, cp, pb);
        link(h2, c, edge(h2).twin, f2, ap, pc);
        link(pa, P, ap, f, h0, bp);
        link(ap, a, pa, f2, pc, h2);
        link(pb, P, bp, f1, h1, cp);
        link(bp, b, pb, f, pa, h0);
        link(pc, P, cp, f2, h2, ap);
        link(cp, c, pc, f1, pb, h1);
        mesh.faces[size_t(f)].halfEdge = h0;
        mesh.faces[size_t(f1)].halfEdge = h1;
        mesh.faces[size_t(f2)].halfEdge = h2;
        mesh.vertices[size_t(P)].edge = pa;
        legalizeEdge(P, h0);
        legalizeEdge(P, h1);
        legalizeEdge(P, h2);
    }

    void splitEdge(const Vector2& p, int32_t e)
    {
        const int32_t t = edge(e).twin;
        const int32_t e1 = edge(e).next, e2 = edge(e1).next, t1 = edge(t).next, t2 = edge(t1).next;
        const int32_t fe = edge(e).face, ft = edge(t).face;
        const int32_t a = edge(e).first, b = edge(t).first, c = edge(e2).first, d = edge(t2).first;
        const int32_t P = addVertex(p.x, p.y);
        const int32_t pb = addEdge(), bp = addEdge(), pc = addEdge(), cp = addEdge(), pd = addEdge(),
                      dp = addEdge();
        const int32_t fa = addFace(), fb = addFace();
        link(e, a, t, fe, pc, e2);
        link(e1, b, edge(e1).twin, fb, cp, pb);
        link(e2, c, edge(e2).twin, fe, e, pc);
        link(t, P, e, ft, t1, dp);
        link(t1, a, edge(t1).twin, ft, dp, t);
        link(t2, d, edge(t2).twin, fa, bp, pd);
        link(pb, P, bp, fb, e1, cp);
        link(bp, b, pb, fa, pd, t2);
        link(pc, P, cp, fe, e2, e);
        link(cp, c, pc, fb, pb, e1);
        link(pd, P, dp, fa, t2, bp);
        link(dp, d, pd, ft, t, t1);
        mesh.faces[size_t(fe)].halfEdge = e2;
        mesh.faces[size_t(ft)].halfEdge = t1;
        mesh.faces[size_t(fa)].halfEdge = t2;
        mesh.faces[size_t(fb)].halfEdge = e1;
        mesh.vertices[size_t(b)].edge = e1;
        mesh.vertices[size_t(P)].edge = t;
        legalizeEdge(P, t1);
        legalizeEdge(P, t2);
        legalizeEdge(P, e1);
        legalizeEdge(P, e2);
    }

    bool isEdgeLegal(int32_t P, int32_t e) const
    {
        const HalfEdge twin = edge(edge(e).twin);
        if (twin.face == -1)
            return true;
        const Vector2 p = vertex(P), a = vertex(edge(e).first), b = vertex(twin.first),
                      d = vertex(edge(twin.fifth).first);
        const float m = (p.x - a.x) * (a.y - b.y) - (a.y - p.y) * (b.x - a.x);
        if (!(std::fabs(m) >= EPSILON))
            return false; // a flat triangle is always flipped away
        const float midX = (a.x + b.x) / 2, midY = (a.y + b.y) / 2;
        const float s = (((p.x + a.x) / 2 - midX) * (p.x - a.x) - ((a.y + p.y) / 2 - midY) * (a.y - p.y)) / m;
        const float cx = midX + s * (a.y - b.y), cy = midY + s * (b.x - a.x);
        const auto dist2 = [&](const Vector2& q) {
            return (q.x - cx) * (q.x - cx) + (q.y - cy) * (q.y - cy);
        };
        return dist2(d) >= dist2(p); // a tie on the circle keeps the edge
    }

    void legalizeEdge(int32_t P, int32_t e)
    {
        if (isEdgeLegal(P, e))
            return;
        const int32_t t = edge(e).twin;
        const int32_t eN = edge(e).next, eP = edge(e).fifth, tN = edge(t).next, tP = edge(t).fifth;
        const int32_t fe = edge(e).face, ft = edge(t).face;
        const int32_t a = edge(e).first, b = edge(t).first, d = edge(tP).first;
        link(e, P, t, ft, tP, eN);
        link(t, d, e, fe, eP, tN);
        link(eN, edge(eN).first, edge(eN).twin, ft, e, tP);
        link(eP, edge(eP).first, edge(eP).twin, edge(eP).face, tN, t);
        link(tN, edge(tN).first, edge(tN).twin, fe, t, eP);
        link(tP, edge(tP).first, edge(tP).twin, edge(tP).face, eN, e);
        mesh.faces[size_t(fe)].halfEdge = t;
        mesh.faces[size_t(ft)].halfEdge = e;
        mesh.vertices[size_t(a)].edge = tN;
        mesh.vertices[size_t(b)].edge = eN;
        mesh.vertices[size_t(d)].edge = t;
        mesh.vertices[size_t(P)].edge = e;
        legalizeEdge(P, tN);
        legalizeEdge(P, tP);
    }
};

} // namespace

HalfEdgeMesh triangulate(std::vector<Vector2>& points)
{
    Triangulator t;
    if (points.empty())
        return t.mesh;
    t.createSuperTriangle(points);
    while (!points.empty()) {
        const Vector2 p = points.back();
        points.pop_back();
        const int32_t f = t.locateFace(p);
        if (f >= 0)
            t.insertPoint(p, f);
    }
    t.removeSuperTriangle();
    return t.mesh;
}

} // namespace Graph_Geometry
