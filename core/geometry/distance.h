#pragma once

#include "box.h"
#include "point.h"

#include <cmath>
#include <cstdint>

namespace ferrolay {

inline double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }
inline double squaredDistance(Point a, Point b) { return dot(a - b, a - b); }

// Where on the segment a–b the point nearest to p lies, from 0 at a to 1
// at b; 0 when the segment is a point.
double nearestOnSegment(Point p, Point a, Point b);
double distanceToSegment(Point p, Point a, Point b);

// Signed distances to filled shapes: negative inside, zero on the edge.
double distanceToCircle(Point p, Point centre, double radius);
// An upright rectangle of half sides `half` about `centre`, its corners
// rounded by `radius` (zero: square corners).
double distanceToRoundedRect(Point p, Point centre, Point half, double radius);

// A shape as a core (a point, a segment, a rectangle) swollen by a radius,
// and a distance to it that orders without a square root: `key` is the
// signed distance to the core times its size, negative inside the core.
struct CoreDistance {
    double key = 0, radius = 0;

    double distance() const { return (key < 0 ? -std::sqrt(-key) : std::sqrt(key)) - radius; }
    // The key of a point `d` away from the swollen shape.
    double keyAt(double d) const { return (d + radius) * std::abs(d + radius); }
};

CoreDistance circleCoreDistance(Point p, Point centre, double radius);
// A slot: the segment of half length `half` along the unit vector `axis`
// through `centre`, swollen by `radius`.
CoreDistance slotCoreDistance(Point p, Point centre, Point axis, double half, double radius);
CoreDistance roundedRectCoreDistance(Point p, Point centre, Point half, double radius);

// A convex core of one to four corners (a point, a segment, a convex
// quadrilateral in the order of its edges) swollen by a radius: so one
// distance rule serves circles, round-ended lines and turned rectangles.
struct RoundedShape {
    std::uint8_t corners = 1;
    Point corner[4] = {};
    double radius = 0;
};

Box boxOf(const RoundedShape& s);

// Edge to edge: negative when the shapes overlap (by how far they would
// have to be pushed apart along one of their edges' axes), zero when they
// touch.
double gapBetween(const RoundedShape& p, const RoundedShape& q);

} // namespace ferrolay
