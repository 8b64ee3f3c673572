/*
 * Builds surface meshes from the three kinds of solid and measures bounding boxes from the same
 * points. meshOf picks a builder by the kind the variant holds; each builder adds its points ring
 * by ring or cut by cut, then hands index lists to addFace, which settles the winding. groupBox
 * meshes a group's shape once and moves its points through the row placements, and modelBox joins
 * the group boxes. Nothing is kept between calls.
 */
#include "mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ferrolay::body3d {

namespace {

using P3 = std::array<double, 3>;
constexpr int kRoundSteps = 16;

// Returns the new point's index, which is what faces store. Equal points are not merged, so
// indices follow the order of the calls.
int addPoint(Mesh& m, P3 p)
{
    m.points.push_back(p);
    return int(m.points.size()) - 1;
}

// A flat face of a convex piece, turned to face away from `inside`.
void addFace(Mesh& m, std::vector<int> face, P3 inside)
{
    const P3& a = m.points[std::size_t(face[0])];
    const P3& b = m.points[std::size_t(face[1])];
    const P3& c = m.points[std::size_t(face[2])];
    const P3 u{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    // The normal comes from the first three corners, so they must not lie on one line: a zero
    // normal leaves the order as given. Example: (0,0,0), (1,0,0), (1,1,0), (0,1,0) gives n =
    // (0,0,1); with `inside` at z = 0.5, out is -0.5 and the face is reversed to look down.
    const P3 n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    P3 mid{0, 0, 0};
    for (int i : face)
        for (int k = 0; k < 3; ++k)
            mid[std::size_t(k)] += m.points[std::size_t(i)][std::size_t(k)] / double(face.size());
    const double out
        = n[0] * (mid[0] - inside[0]) + n[1] * (mid[1] - inside[1]) + n[2] * (mid[2] - inside[2]);
    if (out < 0)
        std::reverse(face.begin(), face.end());
    m.faces.push_back(std::move(face));
}

P3 centroid(const Mesh& m, const std::vector<int>& ids)
{
    P3 c{0, 0, 0};
    for (int i : ids)
        for (int k = 0; k < 3; ++k)
            c[std::size_t(k)] += m.points[std::size_t(i)][std::size_t(k)] / double(ids.size());
    return c;
}

// Needs at least one level, since the first and last rings become the end faces. Three levels give
// 12 points and 10 faces: two ends and two bands of four sides. One inner point serves for every
// face, which holds only while the whole loft is convex.
Mesh loftMesh(const Loft& l)
{
    Mesh m;
    std::vector<std::array<int, 4>> rings;
    for (const Level& lv : l.levels) {
        std::array<int, 4> ring{};
        const double sx[4] = {-1, 1, 1, -1}, sy[4] = {-1, -1, 1, 1};
        for (int k = 0; k < 4; ++k)
            ring[std::size_t(k)]
                = addPoint(m, {l.x + sx[k] * lv.halfX, l.y + sy[k] * lv.halfY, lv.z});
        rings.push_back(ring);
    }
    std::vector<int> all;
    for (const auto& r : rings)
        all.insert(all.end(), r.begin(), r.end());
    const P3 inside = centroid(m, all);
    addFace(m, {rings.front()[0], rings.front()[1], rings.front()[2], rings.front()[3]}, inside);
    addFace(m, {rings.back()[0], rings.back()[1], rings.back()[2], rings.back()[3]}, inside);
    for (std::size_t i = 0; i + 1 < rings.size(); ++i)
        for (std::size_t k = 0; k < 4; ++k) {
            const std::size_t j = (k + 1) % 4;
            // Up one edge and back along the other, so the four corners follow the outline without
            // crossing.
            addFace(m, {rings[i][k], rings[i][j], rings[i + 1][j], rings[i + 1][k]}, inside);
        }
    return m;
}

// A bent strip is not convex as a whole, so each stretch between two cuts is treated as a convex
// piece with its own inner point. `right` must have as many points as `left`. Four profile points
// give 16 mesh points, three pieces and 14 faces.
Mesh stripMesh(const Strip& s)
{
    Mesh m;
    const std::size_t n = s.left.size();
    std::vector<std::array<int, 4>> cut; // left -y, left +y, right +y, right -y
    for (std::size_t i = 0; i < n; ++i) {
        const double h = s.width / 2;
        cut.push_back({addPoint(m, {s.left[i].x, -h, s.left[i].z}),
                       addPoint(m, {s.left[i].x, h, s.left[i].z}),
                       addPoint(m, {s.right[i].x, h, s.right[i].z}),
                       addPoint(m, {s.right[i].x, -h, s.right[i].z})});
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const auto &a = cut[i], &b = cut[i + 1];
        std::vector<int> piece(a.begin(), a.end());
        piece.insert(piece.end(), b.begin(), b.end());
        const P3 inside = centroid(m, piece);
        for (std::size_t k = 0; k < 4; ++k) {
            const std::size_t j = (k + 1) % 4;
            addFace(m, {a[k], a[j], b[j], b[k]}, inside);
        }
        // Only the strip's two ends are closed; a face at an inner cut would lie inside the solid.
        // With just two cuts the same piece gets both ends.
        if (i == 0)
            addFace(m, {a[0], a[1], a[2], a[3]}, inside);
        if (i + 2 == n)
            addFace(m, {b[0], b[1], b[2], b[3]}, inside);
    }
    return m;
}

Mesh ballMesh(const Ball& b)
{
    Mesh m;
    // The ball is cut flat at the board (z = 0) and at `top`. Radius 0.25, centre 0.15 and top 0.3
    // give z0 = 0 and z1 = 0.3, and the bottom ring's radius is sqrt(0.0625 - 0.0225) = 0.2.
    const double z0 = std::max(0.0, b.centreZ - b.radius);
    const double z1 = std::min(b.top, b.centreZ + b.radius);
    // Rings from the bottom cut to the top cut, one through the equator.
    std::vector<double> zs;
    constexpr int kRings = 4;
    for (int k = 0; k <= kRings; ++k)
        zs.push_back(z0 + (b.centreZ - z0) * k / kRings);
    // Starts at 1 because the first loop already ended on the equator; a second ring there would
    // add a band of no height.
    for (int k = 1; k <= kRings; ++k)
        zs.push_back(b.centreZ + (z1 - b.centreZ) * k / kRings);
    std::vector<std::vector<int>> rings;
    for (double z : zs) {
        // Near a pole rounding can push the difference just below zero, and the square root would
        // then be NaN.
        const double rr
            = std::sqrt(std::max(0.0, b.radius * b.radius - (z - b.centreZ) * (z - b.centreZ)));
        std::vector<int> ring;
        for (int k = 0; k < kRoundSteps; ++k) {
            const double t = 2 * std::numbers::pi * k / kRoundSteps;
            ring.push_back(addPoint(m, {rr * std::cos(t), rr * std::sin(t), z}));
        }
        rings.push_back(std::move(ring));
    }
    const P3 inside{0, 0, b.centreZ};
    addFace(m, rings.front(), inside);
    addFace(m, rings.back(), inside);
    for (std::size_t i = 0; i + 1 < rings.size(); ++i)
        for (int k = 0; k < kRoundSteps; ++k) {
            const int j = (k + 1) % kRoundSteps;
            addFace(m,
                    {rings[i][std::size_t(k)], rings[i][std::size_t(j)],
                     rings[i + 1][std::size_t(j)], rings[i + 1][std::size_t(k)]},
                    inside);
        }
    return m;
}

// The lower corner sits in box[0..2] and the upper in box[3..5]. Starting from +infinity and
// -infinity lets the first point set both.
void grow(std::array<double, 6>& box, P3 p)
{
    for (std::size_t k = 0; k < 3; ++k) {
        box[k] = std::min(box[k], p[k]);
        box[k + 3] = std::max(box[k + 3], p[k]);
    }
}

} // namespace

Mesh meshOf(const Solid& solid)
{
    if (const auto* l = std::get_if<Loft>(&solid))
        return loftMesh(*l);
    if (const auto* s = std::get_if<Strip>(&solid))
        return stripMesh(*s);
    // The last alternative is taken without a test: a further kind of solid would make std::get
    // throw until it has its own branch above.
    return ballMesh(std::get<Ball>(solid));
}

Mesh dimpleMark(const Dimple& d, double top)
{
    Mesh m;
    std::vector<int> disc;
    // Twice the steps at half the angle still make one full turn: 32 points, 11.25 degrees apart.
    for (int k = 0; k < kRoundSteps * 2; ++k) {
        const double t = std::numbers::pi * k / kRoundSteps;
        disc.push_back(
            addPoint(m, {d.x + d.radius * std::cos(t), d.y + d.radius * std::sin(t), top}));
    }
    m.faces.push_back(disc); // counter-clockwise seen from above
    return m;
}

std::array<double, 6> groupBox(const Group& g)
{
    std::array<double, 6> box{INFINITY, INFINITY, INFINITY, -INFINITY, -INFINITY, -INFINITY};
    const Mesh shape = meshOf(g.solid);
    for (const Group::Row& row : g.rows) {
        const double t = row.at.angle * std::numbers::pi / 180;
        const double c = std::cos(t), s = std::sin(t);
        for (double v : g.patterns[std::size_t(row.pattern)])
            for (const P3& p : shape.points) {
                // The pattern offset shifts the shape along the row's own y before the turn; the
                // row's position is added after it. Swapping the two would place the shapes
                // elsewhere on any turned row. The VRML writer nests its transforms in the same
                // order, so the two must change together.
                const double x = p[0], y = p[1] + v;
                grow(box, {row.at.x + x * c - y * s, row.at.y + x * s + y * c, row.at.z + p[2]});
            }
    }
    return box;
}

std::array<double, 6> modelBox(const BodyModel& m)
{
    std::array<double, 6> box{INFINITY, INFINITY, INFINITY, -INFINITY, -INFINITY, -INFINITY};
    for (const Group& g : m.groups) {
        const auto b = groupBox(g);
        // The two opposite corners are enough, as both boxes are aligned to the same axes.
        grow(box, {b[0], b[1], b[2]});
        grow(box, {b[3], b[4], b[5]});
    }
    return box;
}

} // namespace ferrolay::body3d
