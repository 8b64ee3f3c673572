/*
 * Checks the footprints of two-terminal parts, chips by size code and one moulded tantalum,
 * against KiCad's library. The helpers chip and tantalumA first turn dimensions into lands with
 * twoTerminalLands, then add the body and the options for paste and polarity; twoTerminalFootprint
 * makes pads, courtyard, silk and fab outline from that drawing. The parts are centred on the
 * origin with pad 1 at negative x. The last test covers the text helpers that work without a
 * footprint.
 */
#include "core/ipc/chip_sizes.h"
#include "core/model/two_terminal_footprint.h"

#include <gtest/gtest.h>

#include <string>

using namespace ferrolay;
using namespace ferrolay::ipc;

namespace {

// KiCad's own courtyard of each size: its half sides.
struct KicadYard {
    // The maker is part of the key because one size code can have different courtyards: 0805 is
    // 1.68 by 0.95 for a resistor and 1.75 by 0.85 for an inductor. Each pair must be one that
    // chipSize knows, since its result is dereferenced.
    ChipMaker maker;
    const char* imperial;
    double hx, hy;
};

// clang-format off
const KicadYard kKicadYards[] = {
    {ChipMaker::Resistor, "0201", 0.7, 0.35},   {ChipMaker::Resistor, "0402", 0.93, 0.47},
    {ChipMaker::Resistor, "0603", 1.48, 0.73},  {ChipMaker::Resistor, "0805", 1.68, 0.95},
    {ChipMaker::Resistor, "1206", 2.28, 1.13},  {ChipMaker::Resistor, "1210", 2.28, 1.58},
    {ChipMaker::Resistor, "1812", 2.95, 1.95},  {ChipMaker::Resistor, "2010", 3.18, 1.58},
    {ChipMaker::Resistor, "2512", 3.83, 1.93},  {ChipMaker::Capacitor, "0201", 0.7, 0.35},
    {ChipMaker::Capacitor, "0402", 0.91, 0.46}, {ChipMaker::Capacitor, "0603", 1.48, 0.73},
    {ChipMaker::Capacitor, "0805", 1.7, 0.98},  {ChipMaker::Capacitor, "1206", 2.3, 1.15},
    {ChipMaker::Capacitor, "1210", 2.3, 1.6},   {ChipMaker::Capacitor, "1812", 3, 1.95},
    {ChipMaker::Inductor, "0201", 0.7, 0.35},   {ChipMaker::Inductor, "0402", 0.93, 0.47},
    {ChipMaker::Inductor, "0603", 1.48, 0.73},  {ChipMaker::Inductor, "0805", 1.75, 0.85},
    {ChipMaker::Inductor, "1206", 2.35, 1.2},   {ChipMaker::Inductor, "1210", 2.28, 1.58},
    {ChipMaker::Inductor, "1812", 2.95, 1.95},  {ChipMaker::Inductor, "2010", 3.18, 1.58},
    {ChipMaker::Inductor, "2512", 3.83, 1.93},
};
// clang-format on

TwoTerminalDrawing chip(const ChipSize& s)
{
    CalculatorInputs in;
    in.leadSpan = s.length;
    in.leadWidth = s.width;
    if (s.terminal)
        in.terminalLength = *s.terminal;
    in.innerSpan = s.gap;
    TwoTerminalDrawing d;
    // The nominal length picks the row of land rules for a chip, while the toleranced spans in the
    // inputs size the lands; the tantalum takes its row by class instead.
    d.lands = twoTerminalLands(chipRow(nm(s.nominalLength)), in);
    d.body = {s.nominalLength, s.nominalWidth};
    // The limit itself is excluded, so a chip exactly that long keeps the paste on its lands. An
    // 0201 falls below it and gets four pads, an 0402 does not and gets two.
    d.separatePaste = nm(s.nominalLength) < kSeparatePasteLength;
    return d;
}

TwoTerminalDrawing tantalumA()
{
    CalculatorInputs in;
    in.leadSpan = {3.0, 3.4};
    in.terminalLength = {0.5, 1.0};
    in.leadWidth = {1.1, 1.3};
    TwoTerminalDrawing d;
    d.lands = twoTerminalLands(twoTerminalRow(TwoTerminalClass::MoldedBody), in);
    d.body = {3.2, 1.6};
    // Polarity brings in the silk bar beyond pad 1 and the cut corner of the fab body; chips leave
    // it unset.
    d.polarized = true;
    return d;
}

Box boxOf(const std::vector<Point>& points)
{
    Box b;
    for (const Point& p : points)
        b.add(p);
    return b;
}

} // namespace

TEST(TwoTerminalFootprint, CourtyardsAsKicadsLibrary)
{
    for (const KicadYard& k : kKicadYards) {
        SCOPED_TRACE(std::string(k.imperial) + " maker " + std::to_string(int(k.maker)));
        const LibraryFootprint f = twoTerminalFootprint(chip(*chipSize(k.maker, k.imperial)));
        const Box yard = boxOf(f.courtyard);
        EXPECT_NEAR(yard.x1, k.hx, 1e-9);
        EXPECT_NEAR(yard.y1, k.hy, 1e-9);
        EXPECT_NEAR(yard.x0, -k.hx, 1e-9);
        EXPECT_NEAR(yard.y0, -k.hy, 1e-9);
        // Four corners mean a plain rectangle, with no steps between body and lands.
        EXPECT_EQ(f.courtyard.size(), 4u);
        EXPECT_NEAR(f.pattern.referencePlace.y, -k.hy - 0.7, 1e-9);
        EXPECT_NEAR(f.pattern.valuePlace.y, k.hy + 0.7, 1e-9);
    }
}

// R 0603: pad 1 on the left, the plain fab body, and silk lines above and
// below it ending 0.2 mm from the lands' rounded corners (KiCad's at
// y ±0.5225 and x ±0.237258; ours on the 0.001 mm grid, outwards and inwards).
TEST(TwoTerminalFootprint, ChipDrawnAsKicadsChips)
{
    const LibraryFootprint f = twoTerminalFootprint(chip(*chipSize(ChipMaker::Resistor, "0603")));
    ASSERT_EQ(f.pattern.pads.size(), 2u);
    const LandPad& one = f.pattern.pads[0];
    EXPECT_EQ(one.name(), "1");
    EXPECT_NEAR(one.centre.x, -0.825, 1e-9);
    EXPECT_EQ(f.pattern.pads[1].name(), "2");
    EXPECT_EQ(one.roles, kLandRoles);
    EXPECT_EQ(one.shape, PadShape::RoundRect);
    EXPECT_NEAR(one.cornerRadius, 0.2, 1e-9);
    EXPECT_EQ(f.fabOutline.size(), 4u);
    const Box fab = boxOf(f.fabOutline);
    EXPECT_NEAR(fab.x1, 0.8, 1e-9);
    EXPECT_NEAR(fab.y1, 0.4125, 1e-9);
    ASSERT_EQ(f.pattern.lines.size(), 2u);
    for (const SilkLine& l : f.pattern.lines) {
        EXPECT_NEAR(std::abs(l.start.y), 0.523, 1e-9);
        EXPECT_EQ(l.start.y, l.end.y);
        EXPECT_NEAR(l.start.x, -0.237, 1e-9);
        EXPECT_NEAR(l.end.x, 0.237, 1e-9);
    }
    // Moving the silk to the 0.001 mm grid may only widen the 0.2 mm gap, and by less than one
    // step.
    EXPECT_GE(f.silkClearance, 0.2);
    EXPECT_LT(f.silkClearance, 0.201);
    EXPECT_EQ(f.pattern.pinOneMarker.radius, 0);
    // The text is a quarter of the 1.6 mm body length.
    EXPECT_NEAR(f.fabReference.size, 0.4, 1e-9);
}

// The smallest chips: lands of copper and mask, the paste in apertures of
// its own; no silk fits between the lands of an 0402 or 0201.
TEST(TwoTerminalFootprint, SmallChipsPasteAndSilk)
{
    const LibraryFootprint f = twoTerminalFootprint(chip(*chipSize(ChipMaker::Capacitor, "0201")));
    ASSERT_EQ(f.pattern.pads.size(), 4u);
    EXPECT_EQ(f.pattern.pads[0].roles, kCopperRole | kMaskRole);
    // The apertures follow the two copper lands and have no name. Their positions mirror each
    // other, so the loop compares the absolute x, and the check after it fixes the left one as the
    // first.
    for (int i : {2, 3}) {
        const LandPad& p = f.pattern.pads[i];
        EXPECT_EQ(p.name(), "");
        EXPECT_EQ(p.roles, kPasteRole);
        EXPECT_NEAR(std::abs(p.centre.x), 0.345, 1e-9);
        EXPECT_NEAR(p.size.x, 0.318, 1e-9);
        EXPECT_NEAR(p.size.y, 0.36, 1e-9);
    }
    EXPECT_LT(f.pattern.pads[2].centre.x, 0);
    EXPECT_TRUE(f.pattern.lines.empty());
    // A quarter of the 0.6 mm body would be 0.15 mm, but the text stays at 0.25.
    EXPECT_NEAR(f.fabReference.size, 0.25, 1e-9);
    const LibraryFootprint r0402
        = twoTerminalFootprint(chip(*chipSize(ChipMaker::Resistor, "0402")));
    EXPECT_EQ(r0402.pattern.pads.size(), 2u);
    EXPECT_TRUE(r0402.pattern.lines.empty());
}

// The tantalum's marks as CP_EIA-3216-18_Kemet-A has them: the silk's bar
// beyond pad 1 and the lines it joins, the fab body's corner cut 0.4.
TEST(TwoTerminalFootprint, PolarityMarksAsKicadsTantalums)
{
    const LibraryFootprint f = twoTerminalFootprint(tantalumA());
    const Box yard = boxOf(f.courtyard);
    EXPECT_NEAR(yard.x1, 2.31, 1e-9);
    EXPECT_NEAR(yard.y1, 1.05, 1e-9);
    ASSERT_EQ(f.pattern.lines.size(), 3u);
    const auto& l = f.pattern.lines;
    auto near
        = [](Point a, Point b) { return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9; };
    // The three lines form one path, so order and direction count here: along the top from the
    // body's right side at 1.6, down the bar, and back along the bottom.
    EXPECT_TRUE(near(l[0].start, {1.6, -0.955}) && near(l[0].end, {-2.32, -0.955}));
    EXPECT_TRUE(near(l[1].start, {-2.32, -0.955}) && near(l[1].end, {-2.32, 0.955}));
    EXPECT_TRUE(near(l[2].start, {-2.32, 0.955}) && near(l[2].end, {1.6, 0.955}));
    ASSERT_EQ(f.fabOutline.size(), 5u);
    // The first and last corners are the two ends of the cut, each 0.4 mm from the corner at
    // (-1.6, -0.8), so closing the outline draws the cut itself.
    EXPECT_TRUE(near(f.fabOutline.front(), {-1.2, -0.8}));
    EXPECT_TRUE(near(f.fabOutline.back(), {-1.6, -0.4}));
    EXPECT_GE(f.silkClearance, 0.2 - 1e-9);
    EXPECT_NEAR(f.fabReference.size, 0.8, 1e-9);
    EXPECT_NEAR(f.pattern.pads[0].cornerRadius, 0.25, 1e-9);
}

TEST(TwoTerminalFootprint, NamesAndWords)
{
    EXPECT_EQ(bodyCode({3.2, 1.6}), "3216");
    EXPECT_EQ(bodyCode({1.05, 0.54}), "1005"); // 10.5 tenths: to the even 10
    EXPECT_EQ(bodyCode({0.6, 0.3}), "0603");
    EXPECT_EQ(bodyCode({7.3, 4.3}), "7343");
    EXPECT_EQ(bodyCode({10.0, 3.2}), "10032");
    EXPECT_EQ(tenths(1.8), "18");
    // A half goes to the even number, so 11.5 tenths gives 12 where 10.5 gave 10.
    EXPECT_EQ(tenths(1.15), "12");
    EXPECT_EQ(densityWord(DensityLevel::B), "nominal");
    // Finding the text at position 0 makes this a prefix test, which leaves the rest of the
    // sentence free to change.
    EXPECT_EQ(generatedWith("Body size from:", "").rfind(", generated with Ferrolay ", 0), 0u);
    EXPECT_EQ(
        generatedWith("Body size from:", "http://x").rfind(", (Body size from: http://x), ", 0),
        0u);
    EXPECT_EQ(lowerCase("Fuse"), "fuse");
}
