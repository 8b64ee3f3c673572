/*
 * Compares a spatial index with a plain search through all the boxes. The index is built from a
 * count and a function giving each box, then asked for the boxes near an area or near a segment,
 * and it calls back with their numbers. It may name boxes that are not near, but must not miss one
 * that is, so the tests check that the true answers are contained in the visited ones. The random
 * fields come from fixed seeds, which keeps a failure repeatable.
 */
#include "core/geometry/nearby_index.h"

#include "core/geometry/distance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

using namespace ferrolay;

namespace {

// Boxes scattered over a field with a few large ones among them, as pads
// of different sizes are.
std::vector<Box> scattered(std::size_t n, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> at(-50, 50), size(0.1, 2), large(5, 12);
    std::vector<Box> boxes;
    for (std::size_t i = 0; i < n; ++i) {
        // The braces fix the order of the two draws, x before y. The factor 0.3 flattens the field
        // to y -15 to 15, so it is much wider than high.
        const Point c{at(random), at(random) * 0.3};
        // One box in 97, starting with the first, is 5 to 12 wide; the rest stay under 2. A grid
        // suited to the small ones must still find the wide ones from afar.
        const double w = i % 97 == 0 ? large(random) : size(random), h = size(random);
        boxes.push_back({c.x - w / 2, c.y - h / 2, c.x + w / 2, c.y + h / 2});
    }
    return boxes;
}

NearbyIndex indexOf(const std::vector<Box>& boxes, double leastCell = 0)
{
    NearbyIndex index;
    index.build(
        boxes.size(), [&](std::size_t i) { return boxes[i]; }, leastCell);
    return index;
}

} // namespace

TEST(NearbyIndex, FindsEveryBoxThatMeetsAnArea)
{
    for (std::uint32_t seed : {1u, 2u, 3u})
        for (double leastCell : {0.0, 3.0, 40.0}) {
            const std::vector<Box> boxes = scattered(3000, seed);
            const NearbyIndex index = indexOf(boxes, leastCell);
            std::mt19937 random(seed + 100);
            std::uniform_real_distribution<double> at(-55, 55), reach(0, 4);
            for (int q = 0; q < 300; ++q) {
                const Point c{at(random), at(random) * 0.3};
                const Box area = Box{c.x, c.y, c.x, c.y}.grown(reach(random));
                std::set<std::size_t> visited, meeting;
                // insert fails on a number seen before, so this also demands that a box lying in
                // several cells is reported once per query.
                index.near(area, [&](std::size_t i) { EXPECT_TRUE(visited.insert(i).second); });
                for (std::size_t i = 0; i < boxes.size(); ++i)
                    if (boxes[i].intersects(area))
                        meeting.insert(i);
                for (std::size_t i : meeting) {
                    ASSERT_TRUE(visited.count(i)) << "seed " << seed << " box " << i;
                }
                // Only the cells around the area are asked.
                if (leastCell < 10) {
                    // Fewer than 750 of the 3000 boxes may be visited. Cells of at least 40 are
                    // let off, because a few of them cover the whole field of about 100 by 30.
                    EXPECT_LT(visited.size(), boxes.size() / 4);
                }
            }
        }
}

TEST(NearbyIndex, FindsEveryBoxWithinReachOfASegment)
{
    const std::vector<Box> boxes = scattered(3000, 7);
    const NearbyIndex index = indexOf(boxes);
    std::mt19937 random(8);
    std::uniform_real_distribution<double> at(-60, 60), reach(0, 3);
    // The distance from a segment to a box, as the distance rules measure it.
    auto apart = [](Point a, Point b, const Box& box) {
        const RoundedShape line{2, {a, b}, 0};
        const RoundedShape rect{
            4, {{box.x0, box.y0}, {box.x1, box.y0}, {box.x1, box.y1}, {box.x0, box.y1}}, 0};
        return gapBetween(line, rect);
    };
    for (int q = 0; q < 300; ++q) {
        const Point a{at(random), at(random) * 0.3};
        // Every fifth segment has no length, so the search must also work when there is no
        // direction to follow.
        const Point b = q % 5 == 0 ? a : Point{at(random), at(random) * 0.3};
        const double r = reach(random);
        std::set<std::size_t> visited;
        index.nearSegment(a, b, r, [&](std::size_t i) { visited.insert(i); });
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            // Boxes exactly at the reach count as near. Visits beyond it are not checked here,
            // since the caller is expected to measure for itself.
            if (apart(a, b, boxes[i]) <= r) {
                ASSERT_TRUE(visited.count(i)) << "query " << q << " box " << i;
            }
        }
    }
}

TEST(NearbyIndex, LeavesOutEmptyBoxesAndCopesWithSpansNoGridHolds)
{
    // The second box is empty and the third has a NaN corner. They are left out of the index, yet
    // the others keep their numbers, 0 and 3.
    const std::vector<Box> boxes{{0, 0, 1, 1}, {}, {NAN, 0, 1, 1}, {2, 2, 3, 3}};
    std::set<std::size_t> visited;
    indexOf(boxes).near({-10, -10, 10, 10}, [&](std::size_t i) { visited.insert(i); });
    EXPECT_EQ(visited, (std::set<std::size_t>{0, 3}));

    // A box reaching to infinity: everything is near everything.
    const std::vector<Box> wild{{0, 0, 1, 1}, {-INFINITY, 0, INFINITY, 1}, {5, 5, 6, 6}};
    visited.clear();
    // The first box is nowhere near (5, 5) and is still expected: with an infinite span no grid
    // can be laid, and the index then reports all its boxes.
    indexOf(wild).near({5, 5, 5, 5}, [&](std::size_t i) { visited.insert(i); });
    EXPECT_EQ(visited, (std::set<std::size_t>{0, 1, 2}));

    // An index of nothing must answer both kinds of query without a callback, and without a grid
    // to look in.
    NearbyIndex none;
    none.build(0, [](std::size_t) { return Box{}; });
    bool any = false;
    none.near({-1, -1, 1, 1}, [&](std::size_t) { any = true; });
    none.nearSegment({0, 0}, {1, 1}, 5, [&](std::size_t) { any = true; });
    EXPECT_FALSE(any);
}
