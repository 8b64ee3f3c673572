/*
 * Checks how a flat list of placements is folded into rows that share patterns of offsets. The
 * helpers generate leads or balls, addInstances folds them into a group, placesOf unfolds the
 * group again, and expectSamePlaces compares the result with the input in any order. Row and
 * pattern counts are asserted as well, because the round trip alone would also pass with a row of
 * its own for each shape.
 */
#include "core/body3d/body_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace ferrolay::body3d {
namespace {

// Where each shape of a group lands: the row's place, then the offset
// along the row's own y, turned with the row.
std::vector<Placement> placesOf(const Group& g)
{
    std::vector<Placement> out;
    for (const Group::Row& r : g.rows) {
        // A row turned by t has its y axis along (-sin t, cos t), so at 90 degrees an offset v
        // moves the shape by -v in x.
        const double t = r.at.angle * std::numbers::pi / 180;
        for (double v : g.patterns[std::size_t(r.pattern)])
            out.push_back({r.at.x - v * std::sin(t), r.at.y + v * std::cos(t), r.at.z, r.at.angle});
    }
    return out;
}

// Takes copies, since both lists are rounded and sorted before they are compared pair by pair.
void expectSamePlaces(std::vector<Placement> a, std::vector<Placement> b)
{
    auto order = [](const Placement& p, const Placement& q) {
        return std::tie(p.angle, p.z, p.x, p.y) < std::tie(q.angle, q.z, q.x, q.y);
    };
    // Without rounding, noise from sin and cos would decide the sort: two leads with the same x
    // could swap places in one list only. Angle and z are left as they are, as they must match
    // exactly.
    auto round = [](std::vector<Placement>& v) {
        for (Placement& p : v) {
            p.x = std::round(p.x * 1e6) / 1e6;
            p.y = std::round(p.y * 1e6) / 1e6;
        }
    };
    round(a);
    round(b);
    std::sort(a.begin(), a.end(), order);
    std::sort(b.begin(), b.end(), order);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].x, b[i].x, 1e-6) << i;
        EXPECT_NEAR(a[i].y, b[i].y, 1e-6) << i;
        EXPECT_EQ(a[i].z, b[i].z) << i;
        EXPECT_EQ(a[i].angle, b[i].angle) << i;
    }
}

// `across` is the distance from the centre to each row, and the leads are centred on their row: 12
// at 0.5 run from -2.75 to 2.75.
std::vector<Placement> qfpLeads(int perRow, double pitch, double across)
{
    std::vector<Placement> out;
    for (double angle : {0.0, 90.0, 180.0, 270.0}) {
        const double t = angle * std::numbers::pi / 180;
        for (int i = 0; i < perRow; ++i) {
            const double v = (i - (perRow - 1) / 2.0) * pitch;
            out.push_back({across * std::cos(t) - v * std::sin(t),
                           across * std::sin(t) + v * std::cos(t), 0, angle});
        }
    }
    return out;
}

// Centred on the origin and listed column by column: 10 columns at 0.8 run from x = -3.6 to 3.6.
std::vector<Placement> ballGrid(int columns, int rows, double pitch, double z)
{
    std::vector<Placement> out;
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
            out.push_back(
                {(c - (columns - 1) / 2.0) * pitch, (r - (rows - 1) / 2.0) * pitch, z, 0});
    return out;
}

TEST(AddInstances, AQfpsFourRowsAreOnePatternPlacedFourTimes)
{
    Group g;
    const auto leads = qfpLeads(12, 0.5, 4.4);
    addInstances(g, leads);
    EXPECT_EQ(g.rows.size(), 4u);
    // Offsets are taken along each row's own axis, so four angles still share one pattern,
    // provided rounding noise does not make equal offsets differ.
    ASSERT_EQ(g.patterns.size(), 1u);
    EXPECT_EQ(g.patterns[0].size(), 12u);
    EXPECT_EQ(g.count(), 48u);
    expectSamePlaces(placesOf(g), leads);
}

TEST(AddInstances, AGridIsOneRowPerColumnOfOnePattern)
{
    Group g;
    const auto balls = ballGrid(10, 7, 0.8, 0.2);
    addInstances(g, balls);
    EXPECT_EQ(g.rows.size(), 10u);
    ASSERT_EQ(g.patterns.size(), 1u);
    EXPECT_EQ(g.patterns[0].size(), 7u);
    EXPECT_EQ(g.count(), 70u);
    expectSamePlaces(placesOf(g), balls);
}

// A row is one angle, one distance across and one height; rows of other
// offsets get their own pattern, and a later call adds to what is there.
TEST(AddInstances, KeepsApartWhatDiffersAndAddsToTheGroup)
{
    Group g;
    std::vector<Placement> places = ballGrid(2, 3, 1, 0);
    places.push_back({0.5, 0.25, 0, 0});  // a fourth ball in the second column
    places.push_back({-0.5, 0, 0.1, 0});  // the first column's place, higher
    places.push_back({-0.5, 0, 0, 45.0}); // and turned
    addInstances(g, places);
    // {-1, 0, 1}, the same with 0.25, the higher {0} and the turned one.
    EXPECT_EQ(g.rows.size(), 4u);
    // The turned ball does not share the pattern {0}: seen along an axis at 45 degrees, (-0.5, 0)
    // lies 0.5 * sin 45 = 0.354 from the centre.
    EXPECT_EQ(g.patterns.size(), 4u);
    EXPECT_EQ(g.count(), places.size());
    expectSamePlaces(placesOf(g), places);

    const auto more = qfpLeads(3, 1, 2);
    addInstances(g, more);
    EXPECT_EQ(g.count(), places.size() + more.size());
    places.insert(places.end(), more.begin(), more.end());
    expectSamePlaces(placesOf(g), places);
}

TEST(SingleGroup, HoldsOneShapeAtItsPlace)
{
    const Placement at{1.5, -2.25, 0.3, 90};
    // The angle of 90 makes the check below notice an offset applied along the wrong axis.
    const Group g = singleGroup("body", 2, Ball{0.25, 0.2, 0.3}, at);
    EXPECT_EQ(g.name, "body");
    EXPECT_EQ(g.colour, 2);
    EXPECT_TRUE(std::holds_alternative<Ball>(g.solid));
    EXPECT_EQ(g.count(), 1u);
    expectSamePlaces(placesOf(g), {at});
}

} // namespace
} // namespace ferrolay::body3d
