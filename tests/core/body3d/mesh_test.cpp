/*
 * Checks meshes by their geometry instead of by listed faces. One helper shows that a surface is
 * closed and wound consistently, the other measures its signed volume; both are needed, since a
 * mesh turned inside out is still closed but has a negative volume. Lofts, strips and balls go
 * through both, a dimple is a single open face measured by its area, and the last test covers the
 * boxes around groups and models.
 */
#include "core/body3d/mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <utility>

namespace ferrolay::body3d {
namespace {

// A closed surface wound one way: every edge is walked once in each
// direction.
void expectClosedAndConsistent(const Mesh& m)
{
    // Keyed by direction, so 3-4 and 4-3 are separate entries and a closed surface has both, once
    // each.
    std::map<std::pair<int, int>, int> edges;
    for (const auto& f : m.faces) {
        // A fatal failure leaves only this helper; the calling test goes on.
        ASSERT_GE(f.size(), 3u);
        for (std::size_t i = 0; i < f.size(); ++i) {
            ASSERT_LT(std::size_t(f[i]), m.points.size());
            ++edges[{f[i], f[(i + 1) % f.size()]}];
        }
    }
    for (const auto& [e, n] : edges) {
        EXPECT_EQ(n, 1) << e.first << "-" << e.second << " walked twice the same way";
        EXPECT_EQ(edges.count({e.second, e.first}), 1u)
            << e.first << "-" << e.second << " has no face on its other side";
    }
}

// Positive when the faces are wound counter-clockwise seen from outside.
double signedVolume(const Mesh& m)
{
    // Sums a . (b x c) over the triangles of each face, which is six times the signed tetrahedron
    // each makes with the origin. On a closed mesh the parts outside the solid cancel, so it does
    // not matter where the origin lies.
    double v = 0;
    for (const auto& f : m.faces) {
        const auto& a = m.points[std::size_t(f[0])];
        // Cuts the face into a fan around its first corner; a face of n corners gives n - 2
        // triangles.
        for (std::size_t i = 1; i + 1 < f.size(); ++i) {
            const auto& b = m.points[std::size_t(f[i])];
            const auto& c = m.points[std::size_t(f[i + 1])];
            v += a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0])
                + a[2] * (b[0] * c[1] - b[1] * c[0]);
        }
    }
    return v / 6;
}

TEST(MeshOf, ALoftIsClosedOutwardAndHoldsItsVolume)
{
    // A moulded body: a plain block, then a chamfered top, off the origin.
    Loft l;
    l.x = 1;
    l.y = -2;
    // Each level is a height and two half sizes, so the block is 4 x 6 and 0.5 high.
    l.levels = {{0.1, 2, 3}, {0.6, 2, 3}, {1.0, 1.8, 2.8}};
    const Mesh m = meshOf(l);
    // Three levels of four corners make 12 points; two caps and four sides for each of the two
    // steps make 10 faces.
    EXPECT_EQ(m.points.size(), 12u);
    EXPECT_EQ(m.faces.size(), 10u);
    expectClosedAndConsistent(m);
    // Each step between two levels is a prismatoid: h/6 (A0 + 4 Amid + A1).
    const double block = 0.5 * 4 * 6;
    // The middle section has the mean sides, (4 + 3.6) / 2 = 3.8 and (6 + 5.6) / 2 = 5.8.
    const double top = 0.4 / 6 * (4 * 6 + 4 * (3.8 * 5.8) + 3.6 * 5.6);
    EXPECT_NEAR(signedVolume(m), block + top, 1e-9);
    for (const auto& p : m.points) {
        EXPECT_LE(std::fabs(p[0] - 1), 2 + 1e-12);
        EXPECT_LE(std::fabs(p[1] + 2), 3 + 1e-12);
    }
}

TEST(MeshOf, AStripIsItsProfileExtrudedOverItsWidth)
{
    // A gull-wing lead's profile: up from the foot, out along the board.
    Strip s;
    s.width = 0.3;
    s.left = {{0, 0.5}, {0.4, 0.5}, {0.6, 0.15}, {1.0, 0.15}};
    s.right = {{0, 0.35}, {0.35, 0.35}, {0.55, 0}, {1.0, 0}};
    const Mesh m = meshOf(s);
    // Four points on each of two edges, on both sides of the width, make 16.
    EXPECT_EQ(m.points.size(), 16u);
    expectClosedAndConsistent(m);
    // The profile's area: the quadrilaterals between the two edges.
    double area = 0;
    // Shoelace sum over each quadrilateral, out along the left edge and back along the right. They
    // all turn the same way, so their signs agree and one fabs at the end is enough: 0.335 / 2 =
    // 0.1675.
    for (std::size_t i = 0; i + 1 < s.left.size(); ++i) {
        const ProfilePoint q[4] = {s.left[i], s.left[i + 1], s.right[i + 1], s.right[i]};
        for (int k = 0; k < 4; ++k)
            area += q[k].x * q[(k + 1) % 4].z - q[(k + 1) % 4].x * q[k].z;
    }
    area = std::fabs(area) / 2;
    EXPECT_NEAR(std::fabs(signedVolume(m)), area * s.width, 1e-9);
    EXPECT_GT(signedVolume(m), 0);
}

TEST(MeshOf, ABallIsCutFlatByTheBoardAndTheBody)
{
    // The whole sphere would reach from -0.05 to 0.45, so both cuts, at 0 and at 0.38, take
    // something off.
    const Ball b{0.25, 0.2, 0.38};
    const Mesh m = meshOf(b);
    expectClosedAndConsistent(m);
    const double v = signedVolume(m);
    EXPECT_GT(v, 0);
    EXPECT_LT(v, 4.0 / 3 * std::numbers::pi * 0.25 * 0.25 * 0.25);
    double lowest = INFINITY, highest = -INFINITY;
    for (const auto& p : m.points) {
        lowest = std::min(lowest, p[2]);
        highest = std::max(highest, p[2]);
        const double r = std::hypot(p[0], p[1], p[2] - b.centreZ);
        EXPECT_LE(r, b.radius + 1e-12);
    }
    EXPECT_DOUBLE_EQ(lowest, 0);
    EXPECT_DOUBLE_EQ(highest, 0.38);
}

TEST(DimpleMark, IsADiscOnTheTopFacingUp)
{
    const Mesh m = dimpleMark(Dimple{-1, 2, 0.5, 0.1}, 1.2);
    ASSERT_EQ(m.faces.size(), 1u);
    double area = 0;
    const auto& f = m.faces[0];
    for (std::size_t i = 0; i < f.size(); ++i) {
        const auto& p = m.points[std::size_t(f[i])];
        const auto& q = m.points[std::size_t(f[(i + 1) % f.size()])];
        EXPECT_DOUBLE_EQ(p[2], 1.2);
        EXPECT_NEAR(std::hypot(p[0] + 1, p[1] - 2), 0.5, 1e-12);
        area += p[0] * q[1] - q[0] * p[1];
    }
    // The corners lie on the circle, so the area falls short of it; a regular polygon needs at
    // least 12 corners to pass 0.95.
    EXPECT_GT(area / 2, 0.95 * std::numbers::pi * 0.25); // counter-clockwise, nearly round
}

TEST(ModelBox, HoldsEveryShapeAtEveryPlace)
{
    Loft cube;
    cube.levels = {{0, 0.5, 0.5}, {1, 0.5, 0.5}};
    Group g;
    g.solid = cube;
    // The third cube, raised by 2, sets the top at 3 and the lowest y at -4.5; the second sets the
    // highest y at 3.5.
    addInstances(g, {{10, 0, 0, 0}, {10, 3, 0, 0}, {0, -4, 2, 90}});
    const auto box = groupBox(g);
    const std::array<double, 6> expected{-0.5, -4.5, 0, 10.5, 3.5, 3};
    for (std::size_t k = 0; k < 6; ++k)
        EXPECT_NEAR(box[k], expected[k], 1e-9) << k;

    BodyModel model;
    model.groups.push_back(g);
    model.groups.push_back(singleGroup("ball", 0, Ball{1, 1, 2}, {-20, 0, 0, 0}));
    const auto all = modelBox(model);
    // The ball alone reaches this far, -20 less its radius of 1, while the upper ends still come
    // from the cubes.
    EXPECT_NEAR(all[0], -21, 1e-9);
    EXPECT_NEAR(all[3], 10.5, 1e-9);
    EXPECT_NEAR(all[5], 3, 1e-9);
}

} // namespace
} // namespace ferrolay::body3d
