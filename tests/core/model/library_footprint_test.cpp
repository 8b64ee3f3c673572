/*
 * Checks the KiCad footprint made from a part's typed entries: pad positions, layers, names, body
 * size, findings and paste apertures. A job's entries pass through describePart, buildLandPattern
 * and libraryFootprint, and one KicadChoices steers both the first and the last step. The
 * parameterised tests hold rules shared by a mix of row and grid parts in two orientations, while
 * the plain tests pin exact figures for chosen parts. Footprint lengths are millimetres with y
 * growing downwards, so the top of a footprint has the smallest y.
 */
#include "core/model/library_footprint.h"

#include "core/checks/kicad_findings.h"
#include "core/kicad/footprint_name.h"
#include "core/model/body_size.h"
#include "core/record/entry_values.h"

#include "core/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace ferrolay;
using namespace ferrolay::test;

namespace {

// Runs the whole chain for one job. The choices go in twice because describePart takes the body,
// density and paste from them, while the turn to KiCad's orientation happens in libraryFootprint.
LibraryFootprint dress(const Job& j, KicadChoices c = {})
{
    const FootprintState s = stateFor(j);
    return libraryFootprint(buildLandPattern(describePart(s, readEntries(s, j.entries), c)), c);
}

// Only the orientation differs from the defaults, so a difference between dress(j, tango()) and
// dress(j) comes from the turn alone.
KicadChoices tango()
{
    KicadChoices c;
    c.orientation = KicadOrientation::Tango;
    return c;
}

// Later tests pick kJobs[0], kJobs[2] and kJobs[4] by index and rely on their figures, so
// reordering breaks them. Entries are mils unless the last argument is true; the second argument
// is the 45 degree turn.
const Job kJobs[] = {
    job(Family::Soj, false, entries("24", "330", "80", "50", "24")),
    job(Family::Soj, true, entries("24", "330", "80", "50", "24")),
    job(Family::Qfp, false, entries("100", "15.4", "1.5", "0.5", "0.25"), true),
    job(Family::Qfp, true, entries("44", "500", "80", "32", "18")),
    job(Family::Bga, false, entries("12", "10", "0", "1.0", "0.5"), true),
    job(Family::Xbga, true, entries("9", "9", "0", "50", "25")),
};

// An empty fixture: each test takes its job from GetParam() and builds its own footprints, so
// nothing is carried from one case to the next.
class Orientation : public ::testing::TestWithParam<Job> {};

// Tango keeps every pad where the layout has it; the zero orientation turns
// pad rows a quarter clockwise as seen, and leaves grids alone.
TEST_P(Orientation, TurnsTheWholeFootprintOnly)
{
    const Job& j = GetParam();
    const FootprintState s = stateFor(j);
    // Stops before libraryFootprint, so this is the unturned reference for both results below.
    const LandPattern layout = buildLandPattern(describePart(s, readEntries(s, j.entries)));
    const LibraryFootprint kept = dress(j, tango());
    const LibraryFootprint turned = dress(j);
    const bool grid = j.family == Family::Bga || j.family == Family::Xbga;
    ASSERT_EQ(kept.pattern.pads.size(), layout.pads.size());
    ASSERT_EQ(turned.pattern.pads.size(), layout.pads.size());
    for (std::size_t i = 0; i < layout.pads.size(); ++i) {
        const LandPad &was = layout.pads[i], &k = kept.pattern.pads[i], &t = turned.pattern.pads[i];
        EXPECT_EQ(k.name(), was.name());
        EXPECT_EQ(k.centre.x, was.centre.x);
        EXPECT_EQ(k.centre.y, was.centre.y);
        EXPECT_EQ(k.size.x, was.size.x);
        EXPECT_EQ(k.size.y, was.size.y);
        EXPECT_EQ(k.rotation, was.rotation);
        EXPECT_EQ(t.name(), was.name());
        // With y downwards, the quarter turn sends (x, y) to (-y, x): a pad at (1, 7), below the
        // centre, lands at (-7, 1), on the left.
        EXPECT_DOUBLE_EQ(t.centre.x, grid ? was.centre.x : -was.centre.y);
        EXPECT_DOUBLE_EQ(t.centre.y, grid ? was.centre.y : was.centre.x);
        if (was.shape == PadShape::Rect) {
            EXPECT_EQ(t.shape, PadShape::RoundRect);
            // A rectangular pad is turned by swapping its sides; an oval one, below, keeps its
            // size and changes its angle instead.
            EXPECT_EQ(t.size.x, was.size.y);
            EXPECT_EQ(t.size.y, was.size.x);
            // A quarter of the shorter side, capped at 0.25 mm: a side of 0.25 mm gives a radius
            // of 0.0625, and from 1 mm upwards the cap holds.
            EXPECT_DOUBLE_EQ(t.cornerRadius,
                             std::min(0.25, 0.25 * std::min(was.size.x, was.size.y)));
        } else {
            EXPECT_EQ(t.shape, was.shape);
            EXPECT_EQ(t.size.x, was.size.x);
            if (was.shape == PadShape::Oval) {
                // An oval looks the same after half a turn, so 135 + 90 = 225 degrees is written
                // as 45, and only two angles can occur.
                EXPECT_EQ(t.rotation, was.rotation == 45 ? 135 : 45);
            }
            EXPECT_EQ(t.maskMargin, was.maskMargin);
        }
    }
}

// Whatever the part, the layers keep the library's rules.
TEST_P(Orientation, SilkClearsCopperAndTheCourtyardHoldsPadsAndBody)
{
    for (const KicadChoices& c : {KicadChoices{}, tango()}) {
        const LibraryFootprint f = dress(GetParam(), c);
        EXPECT_GE(f.silkClearance, kSilkToCopper - 1e-9);
        ASSERT_GE(f.courtyard.size(), 4u);
        // Starting from infinities lets the first point set all four bounds; the size check above
        // ensures there are points to do so.
        double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
        for (const Point& p : f.courtyard) {
            // A coordinate on the 0.01 mm grid is a whole number once multiplied by 100; the
            // tolerance only absorbs floating-point error.
            EXPECT_NEAR(std::round(p.x * 100), p.x * 100, 1e-6);
            EXPECT_NEAR(std::round(p.y * 100), p.y * 100, 1e-6);
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        for (const Point& p : f.fabOutline) {
            EXPECT_TRUE(p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1);
        }
        EXPECT_EQ(f.fabOutline.size(), 5u); // pin 1's corner cut
        // The reference stands above the courtyard and the value below it, which with y downwards
        // means a smaller and a larger y.
        EXPECT_LT(f.pattern.referencePlace.y, y0);
        EXPECT_GT(f.pattern.valuePlace.y, y1);
    }
}

// GoogleTest applies this to the suite's tests defined further down as well, so the silk test at
// the end also runs once for each job.
INSTANTIATE_TEST_SUITE_P(Parts, Orientation, ::testing::ValuesIn(kJobs));

TEST(LibraryFootprint, QfpLikeKicadsLqfp)
{
    KicadChoices c;
    c.body = BodySize{14, 14};
    const LibraryFootprint f = dress(kJobs[2], c);
    const auto& pads = f.pattern.pads;
    // Pin 1 at the top of the left row, numbers counter-clockwise.
    EXPECT_EQ(pads[0].name(), "1");
    // Row centres 15.4 mm apart put the left row at -7.7, and 25 pads at 0.5 mm start 24 / 2 * 0.5
    // = 6 mm above the middle.
    EXPECT_DOUBLE_EQ(pads[0].centre.x, -7.7);
    EXPECT_DOUBLE_EQ(pads[0].centre.y, -6);
    EXPECT_GT(pads[1].centre.y, pads[0].centre.y);
    // Index 25 is pin 26, the first of the bottom row, since each row holds 100 / 4 = 25 pads.
    EXPECT_DOUBLE_EQ(pads[25].centre.y, 7.7);
    // Stepped courtyard: pads + 0.25 over the rows, body + 0.25 at the corners,
    // on the 0.01 mm grid.
    EXPECT_EQ(f.courtyard.size(), 20u);
    // Land ends reach 7.7 + 0.75 = 8.45, giving 8.7; the body's 7 gives 7.25; a row's side reaches
    // 6 + 0.125 = 6.125, and 6.375 goes to 6.38 on the grid. Five points at each of four corners
    // make the 20. The comparison is exact, so each coordinate must be the same double as the
    // literal.
    for (const Point& p : f.courtyard) {
        const double ax = std::abs(p.x), ay = std::abs(p.y);
        EXPECT_TRUE((ax == 8.7 || ax == 7.25 || ax == 6.38)
                    && (ay == 8.7 || ay == 7.25 || ay == 6.38))
            << p.x << " " << p.y;
    }
    EXPECT_FALSE(f.bodyEstimated);
    EXPECT_EQ(libraryFootprintName(f.pattern.summary, f.body), "QFP-100_14x14mm_P0.5mm");
}

TEST(LibraryFootprint, CourtyardExcessFollowsTheDensityLevel)
{
    // The excess, in millimetres, expected at each level for parts with rows and for ball grids.
    const struct {
        ipc::DensityLevel level;
        double rows, grid;
    } levels[] = {{ipc::DensityLevel::A, 0.5, 2.0},
                  {ipc::DensityLevel::B, 0.25, 1.0},
                  {ipc::DensityLevel::C, 0.1, 0.5}};
    for (const auto& l : levels) {
        KicadChoices c;
        c.density = l.level;
        // Half of 13 mm is 6.5, beyond the outermost ball centres at 5.5, so the body sets the
        // courtyard's edge: 8.5, 7.5 and 7 mm for levels A, B and C.
        c.body = BodySize{13, 11};
        const LibraryFootprint bga = dress(kJobs[4], c);
        double x1 = -INFINITY;
        for (const Point& p : bga.courtyard)
            x1 = std::max(x1, p.x);
        EXPECT_NEAR(x1, 6.5 + l.grid, 1e-9);
        // Passing false asks for the excess of parts with rows; the grid's figure is checked
        // through the courtyard itself.
        EXPECT_DOUBLE_EQ(courtyardExcess(l.level, false), l.rows);
    }
}

TEST(FootprintName, TheLibrarysPattern)
{
    struct Case {
        Job job;
        std::optional<BodySize> body;
        const char* name;
    };
    // Worked figures: 625 mils are 15.875 mm, and a pitch of 32 mils is 0.8128, written 0.813. The
    // full 18 by 18 grid counts 324 balls, while the XBGA's 9 by 9 counts 41, half of 81 rounded
    // up. With no body given, that XBGA is named from an estimated 9 by 9 mm. Rot45 comes from the
    // job's turn.
    const Case cases[] = {
        // Mils become millimetres to 0.001, trailing zeros dropped.
        {job(Family::Soj, false, entries("24", "330", "80", "50", "24")),
         BodySize{300 * kMmPerMil, 625 * kMmPerMil}, "SOJ-24_7.62x15.875mm_P1.27mm"},
        {job(Family::Bga, false, entries("18", "18", "0", "0.8", "0.36"), true), BodySize{15, 15},
         "BGA-324_15x15mm_Layout18x18_P0.8mm"},
        {job(Family::Xbga, false, entries("9", "9", "0", "1.0", "0.45"), true), std::nullopt,
         "XBGA-41_9x9mm_Layout9x9_P1mm"},
        {job(Family::Qfp, true, entries("44", "500", "80", "32", "18")), BodySize{10, 10},
         "QFP-44_10x10mm_P0.813mm_Rot45"},
    };
    for (const Case& c : cases) {
        KicadChoices k;
        k.body = c.body;
        const LibraryFootprint f = dress(c.job, k);
        EXPECT_EQ(f.bodyEstimated, !c.body);
        EXPECT_EQ(libraryFootprintName(f.pattern.summary, f.body), c.name);
        // A generated name must also pass the check applied to typed ones.
        EXPECT_FALSE(footprintNameFault(c.name));
    }
}

TEST(FootprintName, RefusesWhatKicadCannotLinkWithASuggestion)
{
    // One underscore replaces one character, not one byte: the two accented letters take two bytes
    // each in UTF-8 yet give two underscores in all. A stray byte that is not valid UTF-8 also
    // gives one.
    const struct {
        std::string typed, suggested;
    } cases[] = {{"a\"b", "a_b"}, {"a:b\\c", "a_b_c"}, {"Ação", "A__o"},
                 {"x\xff", "x_"}, {"a b", "a_b"},      {"", "_"}};
    for (const auto& c : cases) {
        const auto fault = footprintNameFault(c.typed);
        ASSERT_TRUE(fault) << c.typed;
        // An empty name is still refused and still becomes an underscore, but its message is not
        // required to quote the suggestion.
        if (!c.typed.empty()) {
            EXPECT_NE(fault->find("\"" + c.suggested + "\""), std::string::npos) << *fault;
        }
        EXPECT_EQ(legalFootprintName(c.typed), c.suggested);
    }
    EXPECT_FALSE(footprintNameFault("QFP-44_10x10mm_P0.8mm,+.x"));
}

TEST(BodySize, ReadsWidthByLength)
{
    // Either case of the x is accepted, and the numbers come back as typed, with no unit applied:
    // 300x615 stays 300 by 615.
    const struct {
        const char* text;
        double w, l;
    } good[] = {{"14x14", 14, 14}, {"7.62X15.875", 7.62, 15.875}, {"300x615", 300, 615}};
    for (const auto& g : good) {
        const auto b = readBodySize(g.text);
        ASSERT_TRUE(b) << g.text;
        EXPECT_DOUBLE_EQ(b->width, g.w);
        EXPECT_DOUBLE_EQ(b->length, g.l);
    }
    // Refused are a missing side, a zero or negative one, a third side, a decimal comma, and the
    // words inf and nan, which C++ number parsing can otherwise accept.
    for (const char* bad : {"14", "x14", "14x", "0x3", "-1x3", "3x3x3", "1,5x2", "inf x1", "nanx1"})
        EXPECT_FALSE(readBodySize(bad)) << bad;
}

TEST(LibraryFindings, EstimatedBodyAndABodyWiderThanTheRows)
{
    const Job& soj = kJobs[0];
    const FootprintState s = stateFor(soj);
    // Joins only the findings of kind Library, so an empty string means that no library rule
    // complained, whatever other checks report.
    auto messages = [&](const KicadChoices& c) {
        std::string all;
        for (const Finding& f : landPatternFindings(dress(soj, c), s, readEntries(s, soj.entries)))
            if (f.kind == CheckKind::Library)
                all += f.message + "\n";
        return all;
    };
    EXPECT_NE(messages({}).find("corpo estimado"), std::string::npos);
    // At 7.62 mm the body is narrower than the pad centres, 330 mils or 8.382 mm apart, and being
    // given it also silences the estimate's message.
    KicadChoices fits;
    fits.body = BodySize{7.62, 15.6};
    EXPECT_EQ(messages(fits), "");
    // J leads and no-lead terminals lie under the body: wider than the pad
    // centres (330 mils) is normal, wider than the lands' ends (410) is not.
    KicadChoices overLeads;
    // 9 mm lies between the centres' 8.382 mm and the lands' outer ends at 330 + 80 = 410 mils, or
    // 10.414 mm.
    overLeads.body = BodySize{9, 15.6};
    EXPECT_EQ(messages(overLeads), "");
    KicadChoices wide;
    // Just past the 10.414 mm between the lands' outer ends, so the finding must appear.
    wide.body = BodySize{10.5, 15.6};
    EXPECT_NE(messages(wide).find("não cabe entre as fileiras"), std::string::npos)
        << messages(wide);
}

} // namespace

// KiCad's library silk: the outline only (no ticks), every point within
// 0.4 mm of the courtyard's box and on the 0.001 mm grid, pin 1 shown by an
// arrow whose tip points at pad 1 from beyond its outer end.
TEST_P(Orientation, SilkIsTheOutlineAndAnArrowNearTheCourtyard)
{
    for (const KicadChoices& c : {KicadChoices{}, tango()}) {
        const LibraryFootprint f = dress(GetParam(), c);
        double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
        for (const Point& p : f.courtyard) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        // The largest of the four signed distances tells how far a point lies outside the box:
        // inside they are all negative or zero, and 0.3 mm beyond the left edge gives 0.3.
        auto near = [&](Point p) {
            EXPECT_LE(std::max({x0 - p.x, p.x - x1, y0 - p.y, p.y - y1}), 0.4) << p.x << " " << p.y;
            EXPECT_NEAR(std::round(p.x * 1000), p.x * 1000, 1e-6);
            EXPECT_NEAR(std::round(p.y * 1000), p.y * 1000, 1e-6);
        };
        for (const SilkLine& l : f.pattern.lines) {
            EXPECT_EQ(l.width, kSilkWidth);
            near(l.start);
            near(l.end);
        }
        for (const Point& p : f.pinOneArrow)
            near(p);
        // The tip is the arrow's point nearest pin 1.
        const Point one = f.pattern.pads.front().centre;
        auto to = [&](Point p) { return std::hypot(p.x - one.x, p.y - one.y); };
        // Index 0 must stay the tip: the test finds it by position, then shows it is closer to pad
        // 1 than the other two points.
        EXPECT_LT(to(f.pinOneArrow[0]), std::min(to(f.pinOneArrow[1]), to(f.pinOneArrow[2])));
        // Pin 1's land, and the body's corner nearest it, which the fab
        // outline's chamfer cuts: none of its points stands there.
        ASSERT_EQ(f.pinOnePad, 0);
        for (const Point& p : f.fabOutline)
            EXPECT_GT(std::hypot(p.x - f.pinOneCorner.x, p.y - f.pinOneCorner.y), 0.01);
        // Negating both coordinates gives the opposite corner, as the body is centred on the
        // origin; the marked corner must be the closer of the two.
        EXPECT_LT(to(f.pinOneCorner), to({-f.pinOneCorner.x, -f.pinOneCorner.y}));
    }
}

// The exposed pad's apertures as KiCad's library sizes them; the coverage
// is the one they reach.
TEST(LibraryFootprint, PasteAperturesOnKicadsGrid)
{
    // A square 2.65 mm exposed pad with default paste choices, which must give four apertures.
    Job j = job(Family::Qfp, false, entries("24", "3.9", "0.85", "0.5", "0.25"), true);
    j.entries.TextEpW = "2.65";
    j.entries.TextEpL = "2.65";
    const LibraryFootprint f = dress(j);
    ASSERT_TRUE(f.pattern.exposedPad);
    const ExposedPadLand& ep = *f.pattern.exposedPad;
    ASSERT_EQ(ep.paste.size(), 4u);
    double area = 0;
    for (const LandPad& a : ep.paste) {
        EXPECT_DOUBLE_EQ(a.size.x, 1.09); // 65 % would be 1.098112
        // Four apertures in two rows sit a quarter of the pad from its middle: 2.65 / 4 = 0.6625,
        // put on the 0.001 mm grid as 0.663.
        EXPECT_DOUBLE_EQ(std::abs(a.centre.x), 0.663);
        const double r = pasteCornerRatio(a) * std::min(a.size.x, a.size.y);
        // Each rounded corner loses r * r less a quarter circle, so the four together lose (4 -
        // pi) * r * r.
        area += a.size.x * a.size.y - (4 - std::numbers::pi) * r * r;
    }
    EXPECT_NEAR(ep.coverage, area / (2.65 * 2.65), 1e-12);
    // The side came down to 1.09 mm to meet the grid, so the coverage reached stays below the 65 %
    // asked for.
    EXPECT_LT(ep.coverage, 0.65);

    // A large pad in one aperture: the corner stops at 0.25 mm.
    ExposedPadLand big{6, 6, "33", {}, 0};
    // Fills big.paste in place. One aperture at 65 % of 6 by 6 mm is about 4.84 mm wide, where a
    // quarter of the side would be a radius of 1.21 mm.
    planPaste(big, {std::pair{1, 1}, 0.65});
    ASSERT_EQ(big.paste.size(), 1u);
    EXPECT_NEAR(pasteCornerRatio(big.paste[0]) * big.paste[0].size.x, 0.25, 1e-12);
    EXPECT_EQ(std::round(big.paste[0].size.x * 100), big.paste[0].size.x * 100);
}
