#include "core/model/exposed_pad.h"
#include "core/model/land_pattern.h"
#include "core/model/library_footprint.h"

#include "core/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace ferrolay;
using namespace ferrolay::test;

namespace {

// One aperture as KiCad's grid holds it: centre to 0.001 mm, size to 0.01 mm.
struct Aperture {
    double x, y, sx, sy;
};

struct PasteCase {
    const char* name;
    double sx, sy;
    PastePlan plan;
    std::vector<Aperture> apertures; // row by row, top first
    double coverage;                 // that the rounded apertures reach
};

void PrintTo(const PasteCase& c, std::ostream* os) { *os << c.name; }

class PasteLayout : public ::testing::TestWithParam<PasteCase> {};

TEST_P(PasteLayout, AperturesAndTheCoverageTheyReach)
{
    const PasteCase& c = GetParam();
    ExposedPadLand pad{c.sx, c.sy, "9", {}, 0};
    planPaste(pad, c.plan);
    ASSERT_EQ(pad.paste.size(), c.apertures.size());
    for (std::size_t i = 0; i < c.apertures.size(); ++i) {
        const LandPad& a = pad.paste[i];
        const Aperture& e = c.apertures[i];
        EXPECT_DOUBLE_EQ(a.centre.x, e.x) << i;
        EXPECT_DOUBLE_EQ(a.centre.y, e.y) << i;
        EXPECT_DOUBLE_EQ(a.size.x, e.sx) << i;
        EXPECT_DOUBLE_EQ(a.size.y, e.sy) << i;
        // Paste alone, its corner a quarter of the shorter side, at most
        // 0.25 mm, as the ratio KiCad holds gives it back.
        EXPECT_EQ(a.roles, kPasteRole) << i;
        EXPECT_EQ(a.shape, PadShape::RoundRect) << i;
        const double shorter = std::min(a.size.x, a.size.y);
        EXPECT_DOUBLE_EQ(a.cornerRadius, std::min(0.25 * shorter, 0.25)) << i;
        EXPECT_DOUBLE_EQ(a.cornerRadius / shorter, pasteCornerRatio(a)) << i;
    }
    EXPECT_NEAR(pad.coverage, c.coverage, 5e-7);
}

INSTANTIATE_TEST_SUITE_P(
    Plans, PasteLayout,
    ::testing::Values(
        // One more aperture every 1.5 mm of side; 65 % would be 1.098 mm.
        PasteCase{"DefaultSquare",
                  2.65,
                  2.65,
                  {},
                  {{-0.663, -0.663, 1.09, 1.09},
                   {0.663, -0.663, 1.09, 1.09},
                   {-0.663, 0.663, 1.09, 1.09},
                   {0.663, 0.663, 1.09, 1.09}},
                  0.646180},
        PasteCase{"DefaultOblong",
                  4.1,
                  2.6,
                  {},
                  {{-1.367, -0.65, 1.13, 1.07},
                   {0, -0.65, 1.13, 1.07},
                   {1.367, -0.65, 1.13, 1.07},
                   {-1.367, 0.65, 1.13, 1.07},
                   {0, 0.65, 1.13, 1.07},
                   {1.367, 0.65, 1.13, 1.07}},
                  0.650347},
        // Cells of 1 mm scaled by sqrt(0.5 / 0.94635) to 0.7269, down to 0.72.
        PasteCase{"UsersGridAndCoverage",
                  3,
                  3,
                  {std::pair{3, 3}, 0.5},
                  {{-1, -1, 0.72, 0.72},
                   {0, -1, 0.72, 0.72},
                   {1, -1, 0.72, 0.72},
                   {-1, 0, 0.72, 0.72},
                   {0, 0, 0.72, 0.72},
                   {1, 0, 0.72, 0.72},
                   {-1, 1, 0.72, 0.72},
                   {0, 1, 0.72, 0.72},
                   {1, 1, 0.72, 0.72}},
                  0.490588},
        PasteCase{"SmallPadOneAperture", 1.0, 0.5, {}, {{0, 0, 0.81, 0.40}}, 0.630832},
        // The corner stops at 0.25 mm, so the aperture covers more than asked.
        PasteCase{
            "LargePadCornerCapped", 6, 6, {std::pair{1, 1}, 0.65}, {{0, 0, 4.97, 4.97}}, 0.684646},
        PasteCase{"MoreRowsThanColumns",
                  5.3,
                  5.3,
                  {std::pair{2, 3}, 0.9},
                  {{-1.325, -1.767, 2.56, 1.70},
                   {1.325, -1.767, 2.56, 1.70},
                   {-1.325, 0, 2.56, 1.70},
                   {1.325, 0, 2.56, 1.70},
                   {-1.325, 1.767, 2.56, 1.70},
                   {1.325, 1.767, 2.56, 1.70}},
                  0.918124}),
    [](const auto& test) { return std::string(test.param.name); });

LibraryFootprint withPad(KicadOrientation o, PastePlan plan)
{
    // Two rows along x in the Tango frame: W (2) across them, L (4.1) along.
    Job j = job(Family::Soj, false, entries("16", "6", "1.5", "0.65", "0.4"), true);
    j.entries.TextEpW = "2";
    j.entries.TextEpL = "4.1";
    const FootprintState s = stateFor(j);
    KicadChoices c;
    c.orientation = o;
    c.paste = plan;
    return libraryFootprint(buildLandPattern(describePart(s, readEntries(s, j.entries), c)), c);
}

// The paste is laid out once, in the footprint's own frame: the user's
// columns run along x whichever way the footprint faces, and the land pattern
// itself carries none.
TEST(ExposedPadPaste, LaidOutOnceAfterTheTurn)
{
    Job j = job(Family::Soj, false, entries("16", "6", "1.5", "0.65", "0.4"), true);
    j.entries.TextEpW = "2";
    j.entries.TextEpL = "4.1";
    const FootprintState s = stateFor(j);
    const LandPattern layout = buildLandPattern(describePart(s, readEntries(s, j.entries)));
    ASSERT_TRUE(layout.exposedPad);
    EXPECT_DOUBLE_EQ(layout.exposedPad->sx, 4.1);
    EXPECT_DOUBLE_EQ(layout.exposedPad->sy, 2);
    EXPECT_TRUE(layout.exposedPad->paste.empty());

    const LibraryFootprint kept = withPad(KicadOrientation::Tango, {});
    const LibraryFootprint turned = withPad(KicadOrientation::Ipc, {});
    ASSERT_EQ(kept.pattern.exposedPad->paste.size(), 6u); // 3 along x, 2 down
    ASSERT_EQ(turned.pattern.exposedPad->paste.size(), 6u);
    EXPECT_DOUBLE_EQ(turned.pattern.exposedPad->sx, 2);
    for (std::size_t i = 0; i < 6; ++i) {
        // Row by row, so the turned pad's apertures are the kept ones read by columns.
        const LandPad& a = kept.pattern.exposedPad->paste[i];
        const LandPad& b = turned.pattern.exposedPad->paste[(i % 3) * 2 + i / 3];
        EXPECT_DOUBLE_EQ(a.centre.x, b.centre.y) << i;
        EXPECT_DOUBLE_EQ(a.centre.y, b.centre.x) << i;
        EXPECT_DOUBLE_EQ(a.size.x, b.size.y) << i;
    }

    const LibraryFootprint planned = withPad(KicadOrientation::Ipc, {std::pair{1, 4}, 0.5});
    const auto& paste = planned.pattern.exposedPad->paste;
    ASSERT_EQ(paste.size(), 4u);
    for (std::size_t i = 1; i < paste.size(); ++i) {
        EXPECT_DOUBLE_EQ(paste[i].centre.x, 0);
        EXPECT_GT(paste[i].centre.y, paste[i - 1].centre.y);
    }
    EXPECT_NEAR(planned.pattern.exposedPad->coverage, 0.5, 0.03);
}

} // namespace
