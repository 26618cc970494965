#pragma once

// Plane geometry on polygons held as point lists: flattening onto a coordinate plane and lifting
// back, ordering by angle, convex overlap, containment, segment crossings and closest points.

#include <vector>

#include "Math/Vector2.h"
#include "Math/Vector3.h"

namespace ZELK {
namespace PolygonOverlap {

using Polygon2 = std::vector<Vector2>;
using Polygon3 = std::vector<Vector3>;

// Drops coordinate `axis` (0, 1, 2); an empty input leaves out untouched.
void flattenPolygon(const Polygon3& in, int axis, Polygon2& out);
void liftPolygon(const Polygon2& in, int axis, float value, Polygon3& out);
float axisComponent(int axis, const Vector3& p);
// (p0 - p1) x (p0 - p2), not normalised; zero with fewer than three points.
Vector3 polygonNormal(const Polygon3& polygon);
// By increasing angle around the centroid.
void sortByAngle(Polygon2& polygon);
// The overlap of two convex polygons, ordered by angle; out untouched when either is degenerate.
void intersectConvexPolygons(const Polygon2& a, const Polygon2& b, Polygon2& out);
// Even-odd rule.
bool pointInPolygon(const Vector2& point, const Polygon2& polygon);
bool pointInTriangle(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c);
bool segmentIntersection(const Vector2& a0, const Vector2& a1, const Vector2& b0, const Vector2& b1,
                         Vector2* out = nullptr);
Vector2 closestPointOnSegment(const Vector2& p, const Vector2& a, const Vector2& b);

} // namespace PolygonOverlap
} // namespace ZELK
