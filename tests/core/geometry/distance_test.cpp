/*
 * Measures known distances between points, segments, circles, rounded rectangles, slots and convex
 * outlines, and compares them with values worked out by hand, many of them from 3-4-5 triangles. A
 * rounded shape is a core of one, two or four corners swollen by a radius, so the gap between two
 * shapes is the distance of their cores less both radii. Distances to filled shapes go below zero
 * inside, by the depth. Three tables feed one parameterised test; the tests after them cover the
 * sortable keys and the box round a shape.
 */
#include "core/geometry/distance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace ferrolay;

namespace {

// One hand-worked distance. The measurement is kept as a function so that calls of quite different
// signatures can share a table and a test.
struct DistanceCase {
    const char* name;
    std::function<double()> measure;
    double want;
};

void PrintTo(const DistanceCase& c, std::ostream* os) { *os << c.name; }

class Distances : public ::testing::TestWithParam<DistanceCase> {};

// One corner and a radius make a disc; with radius 0 it is a bare point. The leading number in
// these helpers is the count of corners in use.
RoundedShape point(Point p, double radius) { return {1, {p}, radius}; }
RoundedShape segment(Point a, Point b, double radius) { return {2, {a, b}, radius}; }
// Corners in the order of the edges.
RoundedShape quad(Point a, Point b, Point c, Point d, double radius = 0)
{
    return {4, {a, b, c, d}, radius};
}
// The corners go round from the lower left in x and y, so neighbours in the list are joined by an
// edge. With a radius the shape reaches past half: half 1 and radius 0.5 reach 1.5 from the
// centre.
RoundedShape square(Point centre, double half, double radius = 0)
{
    const double x = centre.x, y = centre.y;
    return quad({x - half, y - half}, {x + half, y - half}, {x + half, y + half},
                {x - half, y + half}, radius);
}
// A square of half side `half` turned 45 degrees: its corners on the axes.
RoundedShape diamond(Point centre, double half)
{
    // The half diagonal of the square, which is where its corners land once it is turned. For half
    // 1 they lie 1.414 from the centre.
    const double r = half * std::sqrt(2.0), x = centre.x, y = centre.y;
    return quad({x - r, y}, {x, y - r}, {x + r, y}, {x, y + r});
}

} // namespace

TEST_P(Distances, AreKnown)
{
    const DistanceCase& c = GetParam();
    // Some cases pass through square roots and turned axes, so a difference in the last binary
    // digits is allowed.
    EXPECT_NEAR(c.measure(), c.want, 1e-12);
}

// The case names hold spaces and commas, which GoogleTest does not take in test names, so no name
// function is given and the cases are numbered; PrintTo still shows the name.
INSTANTIATE_TEST_SUITE_P(
    PointsAndSegments, Distances,
    ::testing::Values(DistanceCase{"point to point, 3-4-5",
                                   [] {
                                       return distance({1, 1}, {4, 5});
                                   },
                                   5},
                      DistanceCase{"squared",
                                   [] {
                                       return squaredDistance({1, 1}, {4, 5});
                                   },
                                   25},
                      DistanceCase{"point beside a segment's middle",
                                   [] {
                                       // The foot of the perpendicular is (1, 0), inside the
                                       // segment, so the distance is the plain height of 2.
                                       return distanceToSegment({1, 2}, {0, 0}, {2, 0});
                                   },
                                   2},
                      DistanceCase{"point past a segment's end",
                                   [] {
                                       // Here the foot would fall at x = 5, past the end at 2. The
                                       // end itself is nearest: 3 across and 4 up give 5.
                                       return distanceToSegment({5, 4}, {0, 0}, {2, 0});
                                   },
                                   5},
                      DistanceCase{"point on the segment",
                                   [] {
                                       return distanceToSegment({1, 1}, {0, 0}, {2, 2});
                                   },
                                   0},
                      DistanceCase{"segment of no length",
                                   [] {
                                       // Both ends are the same point, so the length to divide by
                                       // is zero. The answer must still be the distance to that
                                       // point, not NaN.
                                       return distanceToSegment({3, 4}, {0, 0}, {0, 0});
                                   },
                                   5},
                      DistanceCase{"the foot's place along",
                                   [] {
                                       // The result is a fraction of the segment, not a length: x
                                       // = 3 lies 1 along a segment 4 long, so 0.25. The height of
                                       // 9 plays no part.
                                       return nearestOnSegment({3, 9}, {2, 0}, {6, 0});
                                   },
                                   0.25},
                      DistanceCase{"the foot clamped to the start",
                                   [] {
                                       return nearestOnSegment({-3, 1}, {0, 0}, {6, 0});
                                   },
                                   0}));

INSTANTIATE_TEST_SUITE_P(
    FilledShapes, Distances,
    ::testing::Values(
        DistanceCase{"outside a circle",
                     [] {
                         return distanceToCircle({5, 0}, {0, 0}, 2);
                     },
                     3},
        DistanceCase{"inside a circle",
                     [] {
                         // Negative inside: the point is 0.5 from the centre of a circle of radius
                         // 2, so 1.5 deep.
                         return distanceToCircle({0, 0.5}, {0, 0}, 2);
                     },
                     -1.5},
        DistanceCase{"beside a rectangle",
                     [] {
                         // The third argument holds half sizes, so the rectangle spans x -2 to 2
                         // and the point at x = 4 is 2 away.
                         return distanceToRoundedRect({4, 0.5}, {0, 0}, {2, 1}, 0);
                     },
                     2},
        DistanceCase{"off a square corner",
                     [] {
                         // From the corner (2, 1) to (5, 5) is 3 across and 4 up.
                         return distanceToRoundedRect({5, 5}, {0, 0}, {2, 1}, 0);
                     },
                     5},
        DistanceCase{"off a rounded corner",
                     // The corner's centre at (1.5, 0.5), its radius 0.5.
                     [] {
                         return distanceToRoundedRect({4.5, 4.5}, {0, 0}, {2, 1}, 0.5);
                     },
                     4.5},
        DistanceCase{"inside a rectangle, nearer its long side",
                     [] {
                         // The depth is counted to the nearest side: 2 - 0.5 = 1.5 across but 1 -
                         // 0.25 = 0.75 up. The corner radius does not matter this far from a
                         // corner.
                         return distanceToRoundedRect({0.5, 0.25}, {0, 0}, {2, 1}, 0.25);
                     },
                     -0.75},
        DistanceCase{"on a rectangle's edge",
                     [] {
                         return distanceToRoundedRect({1, 3}, {1, 2}, {2, 1}, 0.25);
                     },
                     0},
        DistanceCase{"off a turned slot's end",
                     [] {
                         // Both components of a unit vector at 45 degrees. The slot's core runs 1
                         // each way along it and is swollen by 0.5, so a point 3 out along the
                         // axis is 3 - 1 - 0.5 = 1.5 away.
                         const double s = std::sqrt(0.5);
                         return slotCoreDistance({3 * s, 3 * s}, {0, 0}, {s, s}, 1, 0.5).distance();
                     },
                     1.5},
        DistanceCase{
            "beside a turned slot",
            [] {
                // Now the point lies 2 out at right angles to the axis, where the core's length
                // does not count: 2 - 0.5 = 1.5.
                const double s = std::sqrt(0.5);
                return slotCoreDistance({-2 * s, 2 * s}, {0, 0}, {s, s}, 1, 0.5).distance();
            },
            1.5}));

INSTANTIATE_TEST_SUITE_P(
    ShapeToShape, Distances,
    ::testing::Values(
        DistanceCase{"two discs",
                     [] {
                         // Centres 5 apart less the radii 1 and 1.5.
                         return gapBetween(point({0, 0}, 1), point({5, 0}, 1.5));
                     },
                     2.5},
        DistanceCase{"discs overlapping",
                     [] {
                         // Overlap comes out as a negative gap: 1 - 1 - 1 = -1, the push that
                         // would just part the discs.
                         return gapBetween(point({0, 0}, 1), point({1, 0}, 1));
                     },
                     -1},
        DistanceCase{"disc beside a square's side",
                     [] {
                         return gapBetween(point({4, 0}, 1), square({0, 0}, 1));
                     },
                     2},
        DistanceCase{"disc off a square's corner",
                     [] {
                         return gapBetween(point({4, 5}, 0), square({0, 0}, 1));
                     },
                     5},
        DistanceCase{"squares side by side",
                     [] {
                         return gapBetween(square({0, 0}, 1), square({3, 0.5}, 1));
                     },
                     1},
        DistanceCase{"squares touching",
                     [] {
                         return gapBetween(square({0, 0}, 1), square({2, 0}, 1));
                     },
                     0},
        DistanceCase{"squares overlapping by their push apart",
                     [] {
                         // The squares overlap by 0.5 across and by 1.75 up. The smaller push
                         // parts them, so the gap is -0.5.
                         return gapBetween(square({0, 0}, 1), square({1.5, 0.25}, 1));
                     },
                     -0.5},
        DistanceCase{"rounded squares",
                     [] {
                         // The cores are 5 - 1 - 1 = 3 apart, and the radii 0.5 and 0.25 come off
                         // that.
                         return gapBetween(square({0, 0}, 1, 0.5), square({5, 0}, 1, 0.25));
                     },
                     2.25},
        DistanceCase{"diamond's corner to a square's side",
                     [] {
                         // The diamond's corner is at √2 and the square's near side at 2 + √2, so
                         // the irrational parts cancel.
                         return gapBetween(diamond({0, 0}, 1), square({3 + std::sqrt(2.0), 0}, 1));
                     },
                     2},
        DistanceCase{
            "parallel round-ended lines",
            [] {
                return gapBetween(segment({0, 0}, {10, 0}, 1), segment({2, 3}, {8, 3}, 0.5));
            },
            1.5},
        DistanceCase{
            "crossing lines overlap",
            [] {
                // That push is 1, the half length of a line, and the two radii of 0.1 add to it.
                return gapBetween(segment({-1, 0}, {1, 0}, 0.1), segment({0, -1}, {0, 1}, 0.1));
            },
            // The smallest push that parts the cores: one along the other's axis.
            -1.2},
        DistanceCase{"line end to a disc",
                     [] {
                         return gapBetween(segment({0, 0}, {4, 0}, 0.5), point({7, 4}, 0.5));
                     },
                     4},
        DistanceCase{"a disc inside a square",
                     [] {
                         // The disc's centre is 1 - 0.2 = 0.8 inside the nearest side, and its own
                         // radius must be pushed out as well.
                         return gapBetween(point({0.2, 0}, 0.1), square({0, 0}, 1));
                     },
                     -0.9}));

TEST(CoreDistance, KeysOrderAsTheDistancesDo)
{
    // Inside, on the edge and outside a rounded rectangle: the keys sort as
    // the distances, and keyAt gives the key of a distance back.
    const Point centre{1, 1}, half{2, 1};
    const double r = 0.4;
    double lastKey = -INFINITY, lastDistance = -INFINITY;
    // The distances run -1, -0.8, -0.5, 0, 0.2, 1 and 6. No x is taken between 1 and 2: there the
    // long side, 1 away, stays nearest, so the distance would stand still and the strict
    // comparisons below would fail.
    for (double x : {1.0, 2.2, 2.5, 3.0, 3.2, 4.0, 9.0}) {
        const CoreDistance d = roundedRectCoreDistance({x, 1.0}, centre, half, r);
        EXPECT_GT(d.key, lastKey) << x;
        EXPECT_GT(d.distance(), lastDistance) << x;
        EXPECT_NEAR(d.keyAt(d.distance()), d.key, 1e-12) << x;
        lastKey = d.key;
        lastDistance = d.distance();
    }
    // The straight part of the right side runs to y = 1 + 1 - 0.4 = 1.6, so at y = 1.3 the point
    // is on the edge and not yet on the corner's arc.
    EXPECT_NEAR(roundedRectCoreDistance({3.0, 1.3}, centre, half, r).distance(), 0, 1e-12);
    EXPECT_NEAR(circleCoreDistance({4, 5}, {1, 1}, 2).distance(), 3, 1e-12);
}

TEST(BoxOf, ARoundedShapeIsItsCornersSwollen)
{
    // The ends are given with the larger x first, so the box must sort them: x -3 to 1 and y 2 to
    // 4, then 0.5 more on each side.
    const Box b = boxOf(segment({1, 2}, {-3, 4}, 0.5));
    EXPECT_EQ(b.x0, -3.5);
    EXPECT_EQ(b.y0, 1.5);
    EXPECT_EQ(b.x1, 1.5);
    EXPECT_EQ(b.y1, 4.5);
}
