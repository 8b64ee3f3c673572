/*
 * Measures how far points lie from circles, slots and rounded rectangles, and the signed gap
 * between two rounded shapes. A shape is a core (a point, a segment or a quadrilateral) swollen by
 * a radius, so distances are taken to the core and the radius comes off afterwards. The point
 * functions hand back the squared core distance with the radius, which leaves the square root to
 * whoever needs it. gapBetween first asks whether the cores meet, then uses either the overlap
 * depth or the nearest corner distance.
 */
#include "distance.h"

#include <algorithm>
#include <limits>

namespace ferrolay {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The signs must be strictly opposite, so segments that only touch or lie on one line do not
// count; gapBetween catches those through a distance of zero.
bool properlyCross(Point a, Point b, Point c, Point d)
{
    const double d1 = cross(b - a, c - a), d2 = cross(b - a, d - a);
    const double d3 = cross(d - c, a - c), d4 = cross(d - c, b - c);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// Edges of a core: none for a point, one for a segment, four for a quadrilateral.
int edgeCount(const RoundedShape& s) { return s.corners == 1 ? 0 : s.corners == 2 ? 1 : 4; }
void edge(const RoundedShape& s, int k, Point& a, Point& b)
{
    a = s.corner[k];
    b = s.corner[(k + 1) % s.corners];
}

bool inside(Point p, const RoundedShape& s)
{
    if (s.corners != 4)
        return false;
    // The point is inside a convex core when it is on the same side of all four edges, whichever
    // way the corners run. A point on an edge line sets neither flag, so the border counts as
    // inside.
    bool pos = false, neg = false;
    for (int k = 0; k < 4; ++k) {
        Point a, b;
        edge(s, k, a, b);
        const double c = cross(b - a, p - a);
        pos |= c > 0;
        neg |= c < 0;
    }
    return !(pos && neg);
}

// Covers only the corners of p against q. Between cores that do not cross, the shortest distance
// starts at a corner of one of them, so the caller runs it both ways round.
double vertexToCore(const RoundedShape& p, const RoundedShape& q)
{
    double best = kInf;
    for (int i = 0; i < p.corners; ++i) {
        const Point v = p.corner[i];
        if (q.corners == 1) {
            best = std::min(best, distance(v, q.corner[0]));
            continue;
        }
        for (int k = 0; k < edgeCount(q); ++k) {
            Point a, b;
            edge(q, k, a, b);
            best = std::min(best, distanceToSegment(v, a, b));
        }
    }
    return best;
}

bool coresMeet(const RoundedShape& p, const RoundedShape& q)
{
    for (int i = 0; i < edgeCount(p); ++i)
        for (int k = 0; k < edgeCount(q); ++k) {
            Point a, b, c, d;
            edge(p, i, a, b);
            edge(q, k, c, d);
            if (properlyCross(a, b, c, d))
                return true;
        }
    // With no edges crossing, a core is either wholly within the other or apart from it, so one
    // corner of each settles it.
    return inside(p.corner[0], q) || inside(q.corner[0], p);
}

// How far the cores overlap, as the smallest push along the axes of their
// edges that would part them; only ranks overlaps against each other.
double overlapDepth(const RoundedShape& p, const RoundedShape& q)
{
    double best = -kInf;
    auto along = [&](Point n) {
        const double len = std::sqrt(dot(n, n));
        // An edge whose ends coincide has no direction to project on.
        if (len == 0)
            return;
        n = {n.x / len, n.y / len};
        double p0 = kInf, p1 = -kInf, q0 = kInf, q1 = -kInf;
        for (int i = 0; i < p.corners; ++i) {
            const double t = dot(p.corner[i], n);
            p0 = std::min(p0, t);
            p1 = std::max(p1, t);
        }
        for (int i = 0; i < q.corners; ++i) {
            const double t = dot(q.corner[i], n);
            q0 = std::min(q0, t);
            q1 = std::max(q1, t);
        }
        // Negative when the projections overlap: 0..10 against 8..20 gives max(8 - 10, 0 - 20) =
        // -2. Keeping the largest value over the axes keeps the smallest push.
        best = std::max(best, std::max(q0 - p1, p0 - q1));
    };
    for (const RoundedShape* s : {&p, &q})
        for (int k = 0; k < edgeCount(*s); ++k) {
            Point a, b;
            edge(*s, k, a, b);
            const Point e = b - a;
            along({-e.y, e.x});
            if (s->corners == 2)
                along(e);
        }
    // Without a usable axis, as with two points, the depth is 0; the cap stops rounding from
    // turning an overlap into a positive gap.
    return best == -kInf ? 0 : std::min(best, 0.0);
}

} // namespace

double nearestOnSegment(Point p, Point a, Point b)
{
    const Point ab = b - a;
    const double len = dot(ab, ab);
    return len > 0 ? std::clamp(dot(p - a, ab) / len, 0.0, 1.0) : 0;
}

double distanceToSegment(Point p, Point a, Point b)
{
    const Point ab = b - a;
    const double t = nearestOnSegment(p, a, b);
    const Point q{a.x + t * ab.x - p.x, a.y + t * ab.y - p.y};
    return std::sqrt(dot(q, q));
}

double distanceToCircle(Point p, Point centre, double radius)
{
    return distance(p, centre) - radius;
}

double distanceToRoundedRect(Point p, Point centre, Point half, double radius)
{
    return roundedRectCoreDistance(p, centre, half, radius).distance();
}

CoreDistance circleCoreDistance(Point p, Point centre, double radius)
{
    const double dx = p.x - centre.x, dy = p.y - centre.y;
    return {dx * dx + dy * dy, radius};
}

CoreDistance slotCoreDistance(Point p, Point centre, Point axis, double half, double radius)
{
    const double dx = p.x - centre.x, dy = p.y - centre.y;
    // The axis must have unit length for this to be a distance along the slot. With half = 10, a
    // point 15 along and 0 across is held to t = 10, leaving 5, or 25 squared.
    const double t = std::clamp(dx * axis.x + dy * axis.y, -half, half);
    const double ex = dx - t * axis.x, ey = dy - t * axis.y;
    return {ex * ex + ey * ey, radius};
}

CoreDistance roundedRectCoreDistance(Point p, Point centre, Point half, double radius)
{
    const double dx = p.x - centre.x, dy = p.y - centre.y;
    // The half sizes include the radius, so the core is smaller by it. For half 10 x 5 and radius
    // 1 the core is 9 x 4, and a point at (12, 8) from the centre gives ox = 3, oy = 4 and 25
    // squared.
    const double ox = std::abs(dx) - (half.x - radius), oy = std::abs(dy) - (half.y - radius);
    if (ox <= 0 && oy <= 0) {
        // Both offsets are negative or zero here, so the larger belongs to the nearest side. The
        // square is returned negated to mark the inside: -5 and -2 give -4.
        const double depth = std::max(ox, oy);
        return {-depth * depth, radius};
    }
    const double qx = std::max(ox, 0.0), qy = std::max(oy, 0.0);
    return {qx * qx + qy * qy, radius};
}

Box boxOf(const RoundedShape& s)
{
    Box b;
    for (int i = 0; i < s.corners; ++i)
        b.add(s.corner[i]);
    return b.grown(s.radius);
}

double gapBetween(const RoundedShape& p, const RoundedShape& q)
{
    const double radii = p.radius + q.radius;
    if (p.corners == 1 && q.corners == 1)
        return distance(p.corner[0], q.corner[0]) - radii;
    if (coresMeet(p, q))
        return overlapDepth(p, q) - radii;
    const double d = std::min(vertexToCore(p, q), vertexToCore(q, p));
    // Zero means the cores touch without a strict crossing, as when a corner lies on an edge; they
    // may still overlap, so the depth is used.
    return d == 0 ? overlapDepth(p, q) - radii : d - radii;
}

} // namespace ferrolay
