/*
 * Checks boxes held as two corners: how pairs of them meet, join and overlap, and how one box
 * grows from nothing. The pairs sit in a table, and one parameterised test takes each pair in both
 * orders, since none of the three operations may depend on which box comes first. Edges count as
 * part of a box, so touching boxes meet and may share a box of no size, which is not the same as
 * an empty one.
 */
#include "core/geometry/box.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ferrolay;

namespace {

struct PairCase {
    const char* name;
    Box a, b;
    bool meet;
    Box together; // the union
    Box common;   // the intersection; empty when they do not meet
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on failure,
// instead of the raw bytes of the struct.
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

class BoxPairs : public ::testing::TestWithParam<PairCase> {};

// Coordinates are compared exactly, but not for an empty box: many corner values can stand for
// empty, so there emptiness alone is asked.
void expectBox(const Box& got, const Box& want)
{
    if (want.empty()) {
        EXPECT_TRUE(got.empty());
        return;
    }
    EXPECT_EQ(got.x0, want.x0);
    EXPECT_EQ(got.y0, want.y0);
    EXPECT_EQ(got.x1, want.x1);
    EXPECT_EQ(got.y1, want.y1);
}

} // namespace

TEST_P(BoxPairs, UnionAndIntersection)
{
    const PairCase& c = GetParam();
    EXPECT_EQ(c.a.intersects(c.b), c.meet);
    EXPECT_EQ(c.b.intersects(c.a), c.meet);
    expectBox(unionOf(c.a, c.b), c.together);
    expectBox(unionOf(c.b, c.a), c.together);
    expectBox(intersection(c.a, c.b), c.common);
    expectBox(intersection(c.b, c.a), c.common);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoxPairs,
    ::testing::Values(
        PairCase{"overlapping", {0, 0, 2, 2}, {1, 1, 3, 3}, true, {0, 0, 3, 3}, {1, 1, 2, 2}},
        PairCase{
            "one inside the other", {0, 0, 4, 4}, {1, 1, 2, 2}, true, {0, 0, 4, 4}, {1, 1, 2, 2}},
        PairCase{
            "touching along an edge", {0, 0, 1, 1}, {1, 0, 2, 1}, true, {0, 0, 2, 1}, {1, 0, 1, 1}},
        PairCase{
            "touching at a corner", {0, 0, 1, 1}, {1, 1, 2, 2}, true, {0, 0, 2, 2}, {1, 1, 1, 1}},
        PairCase{"apart across", {0, 0, 1, 1}, {1.5, 0, 2, 1}, false, {0, 0, 2, 1}, {}},
        PairCase{"apart along y only", {0, 0, 1, 1}, {0, 2, 1, 3}, false, {0, 0, 1, 3}, {}},
        PairCase{
            "a point on an edge", {0, 0, 2, 2}, {2, 1, 2, 1}, true, {0, 0, 2, 2}, {2, 1, 2, 1}},
        PairCase{"an empty box", {0, 0, 1, 1}, {}, false, {0, 0, 1, 1}, {}},
        PairCase{"two empty boxes", {}, {}, false, {}, {}}));

TEST(Box, GrowsFromEmptyByWhatIsAdded)
{
    Box b;
    EXPECT_TRUE(b.empty());
    EXPECT_FALSE(b.contains({0, 0}));
    b.add(Point{1, 2});
    EXPECT_FALSE(b.empty()); // a point is a box of no size
    EXPECT_EQ(b.width(), 0);
    // Adds a box round (-1, 0) reaching 0.5 across and 2 up and down, so x -1.5 to -0.5 and y -2
    // to 2. Joined to the point (1, 2) it gives the corners below, with the middle at (-1.5 + 1) /
    // 2 = -0.25.
    b.add({-1, 0}, 0.5, 2);
    EXPECT_EQ(b.x0, -1.5);
    EXPECT_EQ(b.y0, -2);
    EXPECT_EQ(b.x1, 1);
    EXPECT_EQ(b.y1, 2);
    EXPECT_EQ(b.centre().x, -0.25);
    EXPECT_TRUE(b.contains({1, 2}));
    EXPECT_FALSE(b.contains({1.01, 2}));
    // Growing an empty box leaves it empty; shrinking past nothing empties one.
    EXPECT_TRUE(Box{}.grown(5).empty());
    // The width is 2.5. Taking 1.5 off both sides leaves -0.5, hence empty; taking 1 off leaves
    // 0.5, and the height of 4 still leaves 2.
    EXPECT_TRUE(b.grown(-1.5).empty());
    EXPECT_FALSE(b.grown(-1).empty());
    // A box that is not a number is empty and meets nothing.
    const Box nan{NAN, 0, 1, 1};
    EXPECT_TRUE(nan.empty());
    EXPECT_FALSE(nan.intersects(b));
}
