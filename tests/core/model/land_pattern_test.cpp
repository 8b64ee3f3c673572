#include "core/model/land_pattern.h"

#include "core/record/run_error.h"
#include "core/tango/drawing_reader.h"

#include "core/test_support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ferrolay;
using namespace ferrolay::test;

namespace {

LandPattern build(const FootprintState& s, const EntryTexts& e)
{
    return buildLandPattern(describePart(s, readEntries(s, e)));
}

LandPattern build(const Job& j) { return build(stateFor(j), j.entries); }

void expectPoint(Point p, double x, double y)
{
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
}

// The QFP of eight pins that the Tango run lays out at (1975, 1850) and so
// on, turned to millimetres about the centre with y downward.
TEST(LandPattern, QfpOfEightPinsFollowsTheTangoLayoutExactly)
{
    const LandPattern p = build(job(Family::Qfp, false, entries("8", "300", "80", "50", "24")));
    ASSERT_EQ(p.pads.size(), 8u);
    const LandPad& one = p.pads[0];
    EXPECT_EQ(one.name(), "1");
    EXPECT_EQ(one.shape, PadShape::Rect);
    expectPoint(one.centre, -0.635, 3.81);
    expectPoint(one.size, 0.6096, 2.032); // D along the row, B across
    EXPECT_FALSE(one.ownMaskMargin);
    expectPoint(p.pads[2].centre, 3.81, 0.635);
    expectPoint(p.pads[2].size, 2.032, 0.6096);
    EXPECT_EQ(p.pads[7].name(), "8");

    // Four outlines, 48 mils inside the pad centres; no ticks below pin 10.
    ASSERT_EQ(p.lines.size(), 4u);
    expectPoint(p.lines[0].start, -0.635, 102 * 0.0254);
    expectPoint(p.lines[0].end, 0.635, 102 * 0.0254);
    EXPECT_DOUBLE_EQ(p.lines[0].width, 0.254);

    expectPoint(p.pinOneMarker.centre, -0.635, 240 * 0.0254);
    EXPECT_DOUBLE_EQ(p.pinOneMarker.radius, 0.508);
    // The first pairs of the two TEXT records: (1856, 1621) and (1806, 1681).
    expectPoint(p.referencePlace, -144 * 0.0254, 379 * 0.0254);
    expectPoint(p.valuePlace, -194 * 0.0254, 319 * 0.0254);

    // Pads reach 4.826 mm, the marker 6.731 mm; plus 0.25 mm, out to 0.01 mm.
    expectPoint({p.courtyard.x0, p.courtyard.y0}, -5.08, -5.08);
    expectPoint({p.courtyard.x1, p.courtyard.y1}, 5.08, 6.99);
}

// A hand-edited store may hold any unit; the model reads it as the Tango
// run does, not as mils because it is not exactly 39.37.
TEST(LandPattern, AnOddStoredUnitMeansWhatTheTangoRunReads)
{
    const Job j = job(Family::Soj, false, entries("24", "200", "40", "25", "12"));
    FootprintState s = stateFor(j);
    s.Unit = 2;
    const LandPattern p = build(s, j.entries);
    EXPECT_TRUE(p.summary.millimetres);
    // D = 12 units of 2 mils, B = 40 units: the Tango file's 24 and 80 mils.
    expectPoint(p.pads[0].size, 24 * 0.0254, 80 * 0.0254);
    DrawingOutput out;
    generate(s, j.entries, out);
    EXPECT_EQ(out.drawing.pads[0].sx, 24);
    EXPECT_EQ(out.drawing.pads[0].sy, 80);
}

// A hand-edited grid flag other than 0 or 1: the Tango run leaves every
// other position empty, and the model lays out the same pads.
TEST(LandPattern, AHandEditedCheckerboardFlagGivesTheTangoFilesPads)
{
    const Job j = job(Family::Xbga, false, entries("6", "5", "0", "50", "25"));
    FootprintState s = stateFor(j);
    s.xbga = 2;
    const LandPattern p = build(s, j.entries);
    DrawingOutput out;
    generate(s, j.entries, out);
    ASSERT_EQ(p.pads.size(), out.drawing.pads.size());
    EXPECT_EQ(p.pads.size(), 15u);
    for (std::size_t i = 0; i < p.pads.size(); ++i)
        EXPECT_EQ(p.pads[i].name(), out.drawing.pads[i].name()) << i;
}

TEST(LandPattern, MillimetreEntriesStayExactMillimetres)
{
    const LandPattern p
        = build(job(Family::Qfp, false, entries("100", "15.4", "1.5", "0.5", "0.25"), true));
    ASSERT_EQ(p.pads.size(), 100u);
    for (int i = 0; i + 1 < 25; ++i)
        EXPECT_NEAR(p.pads[i + 1].centre.x - p.pads[i].centre.x, 0.5, 1e-12) << i;
    EXPECT_DOUBLE_EQ(p.pads[0].size.x, 0.25);
    EXPECT_DOUBLE_EQ(p.pads[0].size.y, 1.5);
    EXPECT_NEAR(p.pads[0].centre.y - p.pads[50].centre.y, 15.4, 1e-12);
    // Pin 10 has a tick, 30 to 50 mils beyond the pad's outer end.
    ASSERT_FALSE(p.lines.empty());
    expectPoint(p.lines[0].start, p.pads[9].centre.x, 7.7 + 0.75 + 30 * 0.0254);
    expectPoint(p.lines[0].end, p.pads[9].centre.x, 7.7 + 0.75 + 50 * 0.0254);
    EXPECT_DOUBLE_EQ(p.lines[0].width, 0.3048);
    EXPECT_EQ(p.summary.family, Family::Qfp);
    EXPECT_DOUBLE_EQ(p.summary.pitch, 0.5);
}

TEST(LandPattern, TurnedPadsAreOvalsAcrossTheRowWithTheSwellAsMaskMargin)
{
    Job j = job(Family::Qfp, true, entries("8", "300", "80", "50", "24"));
    const LandPattern p = build(j);
    ASSERT_EQ(p.pads.size(), 8u);
    const double rotations[4] = {45, 135, 45, 135};
    for (int row = 0; row < 4; ++row) {
        const LandPad& pad = p.pads[row * 2];
        EXPECT_EQ(pad.shape, PadShape::Oval);
        expectPoint(pad.size, 2.032, 0.6096);
        EXPECT_DOUBLE_EQ(pad.rotation, rotations[row]) << row;
        EXPECT_TRUE(pad.ownMaskMargin);
        EXPECT_NEAR(pad.maskMargin, 0.1524, 1e-12);
    }
    // Row 1 runs toward +x and down on screen, its pads C apart.
    const Point a = p.pads[0].centre, b = p.pads[1].centre;
    EXPECT_NEAR(b.x - a.x, 1.27 / std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(b.y - a.y, 1.27 / std::sqrt(2.0), 1e-12);

    // A typed swell is brought to whole mils as the Tango run holds it.
    j.millimetres = true;
    j.entries = entries("8", "7.62", "2", "1.27", "0.6");
    j.entries.Text7 = "0.15";
    EXPECT_NEAR(build(j).pads[0].maskMargin, 0.1524, 1e-12);
}

TEST(LandPattern, GridsAreCirclesNamedAndPlacedAsTheTangoGrid)
{
    const LandPattern bga = build(job(Family::Bga, false, entries("3", "2", "0", "50", "25.5")));
    ASSERT_EQ(bga.pads.size(), 6u);
    EXPECT_EQ(bga.pads[0].name(), "A1");
    EXPECT_EQ(bga.pads[5].name(), "B3");
    EXPECT_EQ(bga.pads[0].shape, PadShape::Circle);
    expectPoint(bga.pads[0].centre, -1.27, -0.635);
    expectPoint(bga.pads[0].size, 25.5 * 0.0254, 25.5 * 0.0254);
    ASSERT_EQ(bga.lines.size(), 4u);
    expectPoint(bga.lines[0].start, -2.54, 1.905);
    expectPoint(bga.lines[0].end, -2.54, -1.905);
    // The marker half a pitch beyond the corner, the labels 150 mils on.
    expectPoint(bga.pinOneMarker.centre, -125 * 0.0254, -100 * 0.0254);
    expectPoint(bga.referencePlace, -94 * 0.0254, -111 * 0.0254);

    const LandPattern turned = build(job(Family::Bga, true, entries("3", "2", "0", "50", "20")));
    expectPoint(turned.pads[0].centre, -25 / std::sqrt(2.0) * 0.0254,
                -75 / std::sqrt(2.0) * 0.0254);

    const LandPattern xbga = build(job(Family::Xbga, false, entries("3", "3", "0", "50", "20")));
    std::vector<std::string> names;
    for (const LandPad& pad : xbga.pads)
        names.emplace_back(pad.name());
    EXPECT_EQ(names, (std::vector<std::string>{"A1", "A3", "B2", "C1", "C3"}));

    const LandPattern tall = build(job(Family::Bga, false, entries("1", "420", "0", "50", "20")));
    EXPECT_EQ(tall.pads[20].name(), "AA1");
    EXPECT_EQ(tall.pads[419].name(), "YY1");
}

// The model and the Tango file have the same pads in the same order, and
// for whole-mil entries each Tango centre is the model's floored.
class SameAsTango : public ::testing::TestWithParam<Job> {};

TEST_P(SameAsTango, PadsNameForNameWithinOneMil)
{
    const Job& j = GetParam();
    const LandPattern p = build(j);
    const Drawing d = readDrawing(run(j));
    ASSERT_EQ(p.pads.size(), d.pads.size());
    for (std::size_t i = 0; i < p.pads.size(); ++i) {
        EXPECT_EQ(p.pads[i].name(), d.pads[i].name()) << i;
        const double x = p.pads[i].centre.x / 0.0254 + 2000;
        const double y = 2000 - p.pads[i].centre.y / 0.0254;
        EXPECT_LE(std::abs(x - d.pads[i].x), 1 + 1e-9) << p.pads[i].name();
        EXPECT_LE(std::abs(y - d.pads[i].y), 1 + 1e-9) << p.pads[i].name();
    }
    EXPECT_EQ(p.lines.size(),
              d.lines.size() - (j.turned && j.family <= Family::Qfp ? 2 * d.pads.size() : 0));
}

INSTANTIATE_TEST_SUITE_P(
    Families, SameAsTango,
    ::testing::Values(job(Family::Soj, false), job(Family::Soj, true),
                      job(Family::Qfp, false, entries("26", "500", "80", "32", "18")),
                      job(Family::Qfp, true, entries("208", "1200", "60", "20", "12")),
                      job(Family::Bga, false, entries("12", "10", "0", "40", "20")),
                      job(Family::Bga, true, entries("12", "10", "0", "40", "20")),
                      job(Family::Xbga, true, entries("9", "9", "0", "50", "25"))));

struct Refusal {
    Job job;
    const char* names; // what the message must name
};

class Refused : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refused, WithAMessageNamingTheCause)
{
    try {
        build(GetParam().job);
        FAIL() << "no error";
    } catch (const RunError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().names), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, Refused,
    ::testing::Values(
        Refusal{job(Family::Soj, false, entries("24", "200", "0", "50", "24")),
                "\"Comprimento  B\" vale 0 mils"},
        Refusal{job(Family::Qfp, true, entries("24", "200", "80", "50", "-0.1"), true),
                "\"Largura  D\" vale -0.1 mm"},
        Refusal{job(Family::Soj, false, entries("24", "200", "80", "50", "abc")), "Largura  D"},
        Refusal{job(Family::Bga, false, entries("3", "3", "1", "50", "0")), "Largura  D"},
        Refusal{job(Family::Bga, false, entries("1001", "3", "1", "50", "20")), "1001 colunas"},
        Refusal{job(Family::Soj, false, entries("2002", "200", "80", "50", "24")), "1001 pinos"},
        Refusal{job(Family::Bga, false, entries("1000", "420", "1", "10", "5"), true), "1000 mm"}));

TEST(LandPattern, GridPadsNeedNoLengthAndEmptyRowsWriteNoOutline)
{
    EXPECT_EQ(build(job(Family::Bga, false, entries("2", "2", "0", "50", "20"))).pads.size(), 4u);
    const LandPattern empty = build(job(Family::Soj, false, entries("1", "200", "80", "50", "24")));
    EXPECT_TRUE(empty.pads.empty());
    EXPECT_TRUE(empty.lines.empty());
}

TEST(LandPattern, CourtyardEnclosesTurnedPadsOnTheGrid)
{
    const LandPattern p
        = build(job(Family::Qfp, true, entries("100", "15.4", "1.5", "0.5", "0.25"), true));
    for (const LandPad& pad : p.pads) {
        // The far ends of the slot, mask margin included.
        const double reach = (pad.size.x / 2) / std::sqrt(2.0) + pad.maskMargin;
        EXPECT_LE(p.courtyard.x0 + 0.25, pad.centre.x - reach + 1e-9);
        EXPECT_GE(p.courtyard.x1 - 0.25, pad.centre.x + reach - 1e-9);
        EXPECT_LE(p.courtyard.y0 + 0.25, pad.centre.y - reach + 1e-9);
        EXPECT_GE(p.courtyard.y1 - 0.25, pad.centre.y + reach - 1e-9);
    }
    for (double v : {p.courtyard.x0, p.courtyard.y0, p.courtyard.x1, p.courtyard.y1})
        EXPECT_NEAR(std::round(v * 100), v * 100, 1e-6) << v;
}

// A point's gap to each pad shape as the footprint draws it: the oval's long
// axis turned counter-clockwise as seen, y down.
TEST(LandPattern, RoundedShapesOfEveryPadShape)
{
    auto pad = [](PadShape shape, Point centre, Point size, double rotation, double radius) {
        LandPad p;
        p.shape = shape;
        p.centre = centre;
        p.size = size;
        p.rotation = rotation;
        p.cornerRadius = radius;
        return p;
    };
    const double k = std::sqrt(0.5);
    struct Case {
        LandPad pad;
        Point at;
        double gap;
    };
    const Case cases[] = {
        {pad(PadShape::RoundRect, {1, 2}, {2, 1}, 0, 0.25), {1, 3}, 0.5},
        {pad(PadShape::RoundRect, {1, 2}, {2, 1}, 0, 0.25), {2.5, 3}, 0.75 * std::sqrt(2.0) - 0.25},
        {pad(PadShape::Rect, {0, 0}, {2, 1}, 0, 0), {2, 1.5}, std::sqrt(2.0)},
        {pad(PadShape::Circle, {0, 0}, {1, 1}, 0, 0), {3, 4}, 4.5},
        {pad(PadShape::Oval, {0, 0}, {2, 0.5}, 45, 0), {3 * k, -3 * k}, 2},
        {pad(PadShape::Oval, {0, 0}, {2, 0.5}, 45, 0), {2 * k, 2 * k}, 1.75},
        {pad(PadShape::Oval, {0, 0}, {0.5, 2}, 0, 0), {0, 3}, 2},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(gapBetween(RoundedShape{1, {c.at}, 0}, roundedShapeOf(c.pad)), c.gap, 1e-9)
            << c.at.x << ", " << c.at.y;
}

} // namespace
