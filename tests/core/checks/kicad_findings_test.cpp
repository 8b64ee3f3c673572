#include "core/checks/kicad_findings.h"
#include "core/record/entry_values.h"
#include "core/test_support.h"

#include "../figure_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

using namespace ferrolay;
using namespace ferrolay::test;

namespace {

LandPad ovalPad(double x, double y, double sx, double sy, double degrees)
{
    LandPad p;
    p.centre = {x, y};
    p.size = {sx, sy};
    p.rotation = degrees;
    p.shape = PadShape::Oval;
    p.nameLength = 1;
    p.nameChars[0] = '1';
    return p;
}

// The segment's ends, in the checks' y-up frame, as (x1, y1, x2, y2) with
// the first end to the left.
std::array<double, 4> endsOf(const CheckShape& s)
{
    EXPECT_EQ(s.corners, 2);
    if (s.corner[0].x <= s.corner[1].x)
        return {s.corner[0].x, s.corner[0].y, s.corner[1].x, s.corner[1].y};
    return {s.corner[1].x, s.corner[1].y, s.corner[0].x, s.corner[0].y};
}

struct OvalCase {
    const char* name;
    double sx, sy;
    double x1, y1, x2, y2; // the expected ends, y up
    double radius;
};

void PrintTo(const OvalCase& c, std::ostream* os) { *os << c.name; }

class OvalAdapter : public ::testing::TestWithParam<OvalCase> {};

} // namespace

// A pad turned 45 degrees in KiCad (y down) points up and to the right on
// screen, so in the checks' y-up frame its long axis runs to (+x, +y); an
// oval wider than long runs along its own y instead.
TEST_P(OvalAdapter, RunsAlongTheLongerSideAsKicadDraws)
{
    const OvalCase& c = GetParam();
    LandPattern p;
    p.pads.push_back(ovalPad(1, 2, c.sx, c.sy, 45));
    const CheckGeometry g = checkGeometryOf(p);
    ASSERT_EQ(g.copper.size(), 1u);
    const auto e = endsOf(g.copper[0]);
    const double want[4] = {1 + c.x1, -2 + c.y1, 1 + c.x2, -2 + c.y2};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(e[i], want[i], 1e-12) << i;
    EXPECT_NEAR(g.copper[0].radius, c.radius, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Ovals, OvalAdapter,
    ::testing::Values(OvalCase{"LongerThanWide", 2, 0.5, -0.75 * std::numbers::sqrt2 / 2,
                               -0.75 * std::numbers::sqrt2 / 2, 0.75 * std::numbers::sqrt2 / 2,
                               0.75 * std::numbers::sqrt2 / 2, 0.25},
                      OvalCase{"WiderThanLong", 0.5, 2, -0.75 * std::numbers::sqrt2 / 2,
                               0.75 * std::numbers::sqrt2 / 2, 0.75 * std::numbers::sqrt2 / 2,
                               -0.75 * std::numbers::sqrt2 / 2, 0.25}),
    [](const auto& named) { return std::string(named.param.name); });

TEST(LandPatternChecks, MaskGrowsByThePadsOwnMarginOnly)
{
    LandPattern p;
    p.pads.push_back(ovalPad(0, 0, 2, 0.5, 45));
    p.pads.push_back(ovalPad(5, 0, 2, 0.5, 45));
    p.pads[0].ownMaskMargin = true;
    p.pads[0].maskMargin = 0.1524;
    p.pads[1].maskMargin = 0.1524; // not its own: the board's expansion applies
    const CheckGeometry g = checkGeometryOf(p);
    EXPECT_EQ(g.unit, LengthUnit::Millimetres);
    EXPECT_NEAR(g.mask[0].radius, 0.25 + 0.1524, 1e-12);
    EXPECT_NEAR(g.mask[1].radius, 0.25, 1e-12);
    EXPECT_NEAR(endsOf(g.mask[0])[0], endsOf(g.copper[0])[0], 1e-12);
}

// A footprint made from its figures is checked as it stands: its copper
// lands (a paste aperture over one is no short), and its silk.
TEST(ModelChecks, CopperLandsAndSilkOfAFootprintMadeFromItsFigures)
{
    LibraryFootprint f = test::handMadeChip();
    EXPECT_TRUE(modelFindings(f).empty()) << messageText(modelFindings(f).front().message);

    f.pattern.lines.push_back({{0.5, 0}, {1, 0}, kSilkWidth}); // across pad 2
    std::vector<Finding> found = modelFindings(f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].kind, CheckKind::Library);
    EXPECT_EQ(messageText(found[0].message),
              "a serigrafia chega a 0 mm do cobre, menos que os "
              "0.2 mm que a biblioteca do KiCad pede");

    // Its pads are named by their places in the pattern, paste apertures
    // and all, as the preview finds them.
    f = test::handMadeChip();
    f.pattern.pads.insert(f.pattern.pads.begin(), f.pattern.pads.back());
    f.pattern.pads[2].centre.x = -0.1;
    found = modelFindings(f, {});
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0].kind, CheckKind::Short);
    EXPECT_EQ(found[0].count, 1u);
    std::vector<std::uint32_t> pads = found[0].pads;
    std::sort(pads.begin(), pads.end());
    EXPECT_EQ(pads, (std::vector<std::uint32_t>{1, 2}));
}

namespace {

struct CopperCase {
    const char* name;
    Job job;
    std::size_t shorts, close;
};

void PrintTo(const CopperCase& c, std::ostream* os) { *os << c.name; }

class ExactModelCopper : public ::testing::TestWithParam<CopperCase> {};

std::size_t countOf(const std::vector<Finding>& found, CheckKind kind)
{
    for (const Finding& f : found)
        if (f.kind == kind)
            return f.count;
    return 0;
}

Job qfp100(bool turned, const char* d)
{
    return job(Family::Qfp, turned, entries("100", "15.4", "1.5", "0.5", d), true);
}

} // namespace

// The counts KiCad's DRC gives these footprints (tests/kicad/check_drc.py).
TEST_P(ExactModelCopper, CountsEveryPairUnderTheGap)
{
    const CopperCase& c = GetParam();
    const FootprintState s = stateFor(c.job);
    const auto found
        = landPatternFindings(buildLandPattern(describePart(s, readEntries(s, c.job.entries))), s,
                              readEntries(s, c.job.entries));
    EXPECT_EQ(countOf(found, CheckKind::Short), c.shorts);
    EXPECT_EQ(countOf(found, CheckKind::Clearance), c.close);
}

INSTANTIATE_TEST_SUITE_P(
    Footprints, ExactModelCopper,
    ::testing::Values(
        CopperCase{"QfpWideGaps", qfp100(false, "0.25"), 0, 0},
        // Exactly 0.2 mm in the model, where the Tango file's whole mils
        // leave 28 pairs at 0.178 mm.
        CopperCase{"QfpGapAtTheLimit", qfp100(false, "0.3"), 0, 0},
        CopperCase{"QfpGapsOf015", qfp100(false, "0.35"), 0, 96},
        CopperCase{"QfpTouching", qfp100(false, "0.5"), 96, 0},
        CopperCase{"QfpGapsOf015At45", qfp100(true, "0.35"), 0, 96},
        CopperCase{"BallsTouching",
                   job(Family::Bga, false, entries("8", "6", "0", "1.0", "1.0"), true), 82, 0},
        CopperCase{"CheckerboardOverlapping",
                   job(Family::Xbga, true, entries("7", "7", "0", "1.0", "1.45"), true), 36, 0}),
    [](const auto& named) { return std::string(named.param.name); });

namespace {

struct OverhangCase {
    const char* name;
    const char *w, *l;   // "Pad exposto" W and L, mm
    const char* told;    // the finding's message, or nullptr for none
    double overhang = 0; // mm
};

void PrintTo(const OverhangCase& c, std::ostream* os) { *os << c.name; }

class ExposedPadCourtyard : public ::testing::TestWithParam<OverhangCase> {};

} // namespace

// An SOIC-8 of 4.4 mm between rows: the courtyard is drawn round its body
// and leads, so an exposed pad longer than the part reaches out of it.
TEST_P(ExposedPadCourtyard, AnExposedPadBeyondTheLeadsCourtyardIsToldWithItsOverhang)
{
    const OverhangCase& c = GetParam();
    Job j = job(Family::Soj, false, entries("8", "4.4", "1.5", "1.27", "0.6"), true);
    j.entries.TextEpW = c.w;
    j.entries.TextEpL = c.l;
    const FootprintState s = stateFor(j);
    const EntryValues read = readEntries(s, j.entries);
    const LibraryFootprint f = libraryFootprint(buildLandPattern(describePart(s, read)), {});
    const auto found = landPatternFindings(f, s, read);
    const auto told = std::find_if(found.begin(), found.end(), [](const Finding& x) {
        return messageText(x.message).find("courtyard") != std::string::npos;
    });
    if (!c.told) {
        EXPECT_EQ(told, found.end()) << messageText(told->message);
        return;
    }
    ASSERT_NE(told, found.end());
    EXPECT_EQ(messageText(told->message), c.told);
    EXPECT_NEAR(told->worst, c.overhang, 1e-9);
    EXPECT_EQ(told->pads, (std::vector<std::uint32_t>{8})); // after the eight leads
}

INSTANTIATE_TEST_SUITE_P(
    Pads, ExposedPadCourtyard,
    ::testing::Values(
        // Pin 1 at the top left: the rows run down, W across them. The
        // courtyard reaches 3.2 mm across (the leads' outer ends, 2.95 mm,
        // and 0.25 mm) and 2.46 mm along (the leads' ends, 2.205 mm, and
        // 0.25 mm, up to the 0.01 mm grid).
        OverhangCase{"WithinTheBody", "2", "3", nullptr},
        OverhangCase{"JustInside", "2", "4.9", nullptr},
        OverhangCase{"LongerThanThePart", "3", "20",
                     "o pad exposto 9 (3 mm x 20 mm) passa 7.54 mm além do courtyard que os "
                     "terminais sozinhos teriam",
                     7.54},
        OverhangCase{"WiderThanTheRows", "8", "2",
                     "o pad exposto 9 (8 mm x 2 mm) passa 0.8 mm além do courtyard que os "
                     "terminais sozinhos teriam",
                     0.8}),
    [](const auto& named) { return std::string(named.param.name); });
