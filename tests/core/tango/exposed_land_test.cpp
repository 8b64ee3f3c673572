#include "core/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

namespace ferrolay {
namespace {

struct Rect {
    double left, bottom, right, top;
};

// The file's PAD SQ records as rectangles, the exposed pad last.
std::vector<Rect> squarePads(const std::string& file)
{
    std::vector<Rect> out;
    for (const std::string& line : test::lines(file)) {
        if (line.rfind("PAD SQ", 0) != 0)
            continue;
        std::istringstream in(line.substr(6));
        double sx, sy, x, y;
        std::string skip;
        in >> sx >> sy >> skip >> skip >> skip >> skip >> x >> y;
        out.push_back({x - sx / 2, y - sy / 2, x + sx / 2, y + sy / 2});
    }
    return out;
}

struct Part {
    const char* name;
    Family family;
    bool mm;
    EntryTexts entries;
    double gap; // the exact entries' gap from the pad to the rows, mils
};

EntryTexts withPad(EntryTexts e, const char* w, const char* l)
{
    e.TextEpW = w;
    e.TextEpL = l;
    return e;
}

class ExposedLandInTheFile : public ::testing::TestWithParam<Part> {};

TEST_P(ExposedLandInTheFile, KeepsTheGapOnEverySideAndNoOutlineCrossesIt)
{
    const Part& p = GetParam();
    const std::string file = test::run(test::job(p.family, false, p.entries, p.mm));
    std::vector<Rect> pads = squarePads(file);
    ASSERT_GE(pads.size(), 2u);
    const Rect land = pads.back();
    pads.pop_back();

    // The nearest row pad on each side that faces the land.
    const double inf = std::numeric_limits<double>::infinity();
    double below = inf, above = inf, left = inf, right = inf;
    for (const Rect& r : pads) {
        if (r.right > land.left && r.left < land.right) {
            if (r.top <= land.bottom)
                below = std::min(below, land.bottom - r.top);
            if (r.bottom >= land.top)
                above = std::min(above, r.bottom - land.top);
        }
        if (r.top > land.bottom && r.bottom < land.top) {
            if (r.right <= land.left)
                left = std::min(left, land.left - r.right);
            if (r.left >= land.right)
                right = std::min(right, r.left - land.right);
        }
    }
    std::vector<double> gaps = {below, above};
    if (p.family == Family::Qfp) {
        gaps.push_back(left);
        gaps.push_back(right);
    }
    for (double g : gaps)
        EXPECT_GE(g, p.gap - 1e-9) << file;
    EXPECT_LE(*std::max_element(gaps.begin(), gaps.end())
                  - *std::min_element(gaps.begin(), gaps.end()),
              1)
        << file;

    for (const std::string& line : test::lines(file)) {
        if (line.rfind("LINE 10 8", 0) != 0)
            continue;
        std::istringstream in(line.substr(9));
        double x1, y1, x2, y2;
        in >> x1 >> y1 >> x2 >> y2;
        const bool over = std::min(x1, x2) - 5 < land.right && std::max(x1, x2) + 5 > land.left
            && std::min(y1, y2) - 5 < land.top && std::max(y1, y2) + 5 > land.bottom;
        EXPECT_FALSE(over) << line;
    }
}

// The README's QFN-24 from the calculator (A = 3.9, B = 0.85, 0.2 mm from
// a 2.65 mm pad), the same typed with its leads nearer, a DFN and a part in
// mils whose rows centre on a whole mil.
const Part kParts[] = {
    {"qfn24_calculator", Family::Qfp, true,
     withPad(test::entries("24", "3.9", "0.85", "0.5", "0.25"), "2.65", "2.65"), 0.2 * 39.37},
    {"qfn24_by_hand", Family::Qfp, true,
     withPad(test::entries("24", "3.875", "0.875", "0.5", "0.25"), "2.5", "2.5"), 0.25 * 39.37},
    {"dfn8", Family::Soj, true,
     withPad(test::entries("8", "2.9", "0.8", "0.65", "0.35"), "1.6", "2.4"),
     (2.9 - 0.8 - 1.6) / 2 * 39.37},
    {"qfn_mils", Family::Qfp, false,
     withPad(test::entries("32", "200", "30", "20", "10"), "130", "130"), 5.0},
};

INSTANTIATE_TEST_SUITE_P(Parts, ExposedLandInTheFile, ::testing::ValuesIn(kParts),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ExposedLandInTheFile, OnlyThePadThatMustGivesUpAMil)
{
    // 200 mils between row centres, 30 mils long pads, 130 mils pad: 5 mils
    // each side, all whole, so the pad keeps its size on the centre.
    const std::string file = test::run(test::job(
        Family::Qfp, false, withPad(test::entries("32", "200", "30", "20", "10"), "130", "130")));
    EXPECT_EQ(test::lines(file).back(), "PAD SQ 130  130 0 TL NP \"33\" 2000  2000 0 0 0");
}

} // namespace
} // namespace ferrolay
