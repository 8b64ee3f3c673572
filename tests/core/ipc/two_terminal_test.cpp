#include "core/ipc/chip_sizes.h"
#include "core/ipc/two_terminal.h"
#include "core/record/run_error.h"

#include <gtest/gtest.h>

#include <string>

using namespace ferrolay;
using namespace ferrolay::ipc;

namespace {

// Pad 2 of KiCad's own footprint of each size: its centre, its length
// along the part and its width.
struct KicadLands {
    ChipMaker maker;
    const char* imperial;
    double centre, length, width;
};

// clang-format off
const KicadLands kKicadChips[] = {
    {ChipMaker::Resistor, "0201", 0.32, 0.46, 0.4},
    {ChipMaker::Resistor, "0402", 0.51, 0.54, 0.64},
    {ChipMaker::Resistor, "0603", 0.825, 0.8, 0.95},
    {ChipMaker::Resistor, "0805", 0.9125, 1.025, 1.4},
    {ChipMaker::Resistor, "1206", 1.4625, 1.125, 1.75},
    {ChipMaker::Resistor, "1210", 1.4625, 1.125, 2.65},
    {ChipMaker::Resistor, "1812", 2.1375, 1.125, 3.4},
    {ChipMaker::Resistor, "2010", 2.3125, 1.225, 2.65},
    {ChipMaker::Resistor, "2512", 2.9625, 1.225, 3.35},
    {ChipMaker::Capacitor, "0201", 0.32, 0.46, 0.4},
    {ChipMaker::Capacitor, "0402", 0.48, 0.56, 0.62},
    {ChipMaker::Capacitor, "0603", 0.775, 0.9, 0.95},
    {ChipMaker::Capacitor, "0805", 0.95, 1, 1.45},
    {ChipMaker::Capacitor, "1206", 1.475, 1.15, 1.8},
    {ChipMaker::Capacitor, "1210", 1.475, 1.15, 2.7},
    {ChipMaker::Capacitor, "1812", 2.05, 1.4, 3.4},
    {ChipMaker::Inductor, "0201", 0.32, 0.46, 0.4},
    {ChipMaker::Inductor, "0402", 0.485, 0.59, 0.64},
    {ChipMaker::Inductor, "0603", 0.7875, 0.875, 0.95},
    {ChipMaker::Inductor, "0805", 1.0625, 0.875, 1.2},
    {ChipMaker::Inductor, "1206", 1.575, 1.05, 1.9},
    {ChipMaker::Inductor, "1210", 1.4, 1.25, 2.65},
    {ChipMaker::Inductor, "1812", 2.1375, 1.125, 3.4},
    {ChipMaker::Inductor, "2010", 2.25, 1.35, 2.65},
    {ChipMaker::Inductor, "2512", 2.9, 1.35, 3.35},
};
// clang-format on

CalculatorInputs inputsOf(const ChipSize& s)
{
    CalculatorInputs in;
    in.leadSpan = s.length;
    in.leadWidth = s.width;
    if (s.terminal)
        in.terminalLength = *s.terminal;
    in.innerSpan = s.gap;
    return in;
}

CalculatorInputs molded(Span L, Span T, Span W)
{
    CalculatorInputs in;
    in.leadSpan = L;
    in.terminalLength = T;
    in.leadWidth = W;
    return in;
}

double mm(Nanometres v) { return static_cast<double>(v) / 1e6; }

std::string failure(const TwoTerminalRow& row, const CalculatorInputs& in)
{
    try {
        twoTerminalLands(row, in);
    } catch (const RunError& e) {
        return e.what();
    }
    return "(no failure)";
}

} // namespace

// Every size of the table, by the row its nominal length picks, lands
// where KiCad's library has its lands: the T rows through S from L and T
// with the RMS tolerance, the S rows with S's own, each rounded half to
// even on its row's grid.
TEST(TwoTerminalLands, EveryStandardChipAsKicadsLibrary)
{
    for (const KicadLands& k : kKicadChips) {
        SCOPED_TRACE(std::string(k.imperial) + " maker " + std::to_string(int(k.maker)));
        const ChipSize* size = chipSize(k.maker, k.imperial);
        ASSERT_NE(size, nullptr);
        const TwoTerminalRow& row = chipRow(nm(size->nominalLength));
        const TwoTerminalLands lands = twoTerminalLands(row, inputsOf(*size));
        EXPECT_NEAR(mm(lands.centre()), k.centre, 1e-6);
        EXPECT_NEAR(mm(lands.length()), k.length, 1e-6);
        EXPECT_NEAR(mm(lands.X), k.width, 1e-6);
        EXPECT_EQ(mm(lands.courtyardExcess), size->nominalLength < 1.3 ? 0.15 : 0.25);
    }
}

TEST(TwoTerminalLands, RowsSplitBelowSixteenHundredths)
{
    EXPECT_EQ(chipRow(nm(1.05)).kind, TwoTerminalClass::SmallChip);
    EXPECT_EQ(chipRow(nm(1.3)).kind, TwoTerminalClass::Chip);
    EXPECT_EQ(chipRow(nm(1.6)).kind, TwoTerminalClass::Chip);
}

// R 0402: Z is exactly 1.55, half of the 0.02 grid; half to even gives 1.56
// as KiCad's generator does, where half away from zero would too, and
// 1.57 would be wrong either way. G = 0.48 is exact on the grid.
TEST(TwoTerminalLands, ExactHalvesGoToTheEvenStep)
{
    const TwoTerminalLands r0402
        = twoTerminalLands(twoTerminalRow(TwoTerminalClass::SmallChip),
                           inputsOf(*chipSize(ChipMaker::Resistor, "0402")));
    EXPECT_EQ(r0402.Z, nm(1.56));
    EXPECT_EQ(r0402.G, nm(0.48));
    // 0.05 grid, L 1.45:1.55 at level B: Z = 1.45 + 0.7 + 0.15 = 2.30 exactly
    // on the grid; with L 1.475:1.575 it is 2.325, a half, to the even 2.30.
    CalculatorInputs in = molded({1.475, 1.575}, {0.2, 0.4}, {0.7, 0.8});
    EXPECT_EQ(twoTerminalLands(twoTerminalRow(TwoTerminalClass::Chip), in).Z, nm(2.30));
    in.leadSpan = {1.525, 1.625}; // 2.375: to the even 2.40
    EXPECT_EQ(twoTerminalLands(twoTerminalRow(TwoTerminalClass::Chip), in).Z, nm(2.40));
}

// The tantalum cases of KiCad's library: the molded-body row on its
// 0.01 mm grid, the terminal's width for X.
TEST(TwoTerminalLands, TantalumCasesAsKicadsLibrary)
{
    struct Case {
        const char* name;
        Span L, T, W;
        double centre, length, width;
    };
    const Case cases[] = {
        {"Kemet-A", {3.0, 3.4}, {0.5, 1.0}, {1.1, 1.3}, 1.3525, 1.415, 1.39},
        {"Kemet-B", {3.3, 3.7}, {0.5, 0.9}, {2.1, 2.3}, 1.54, 1.34, 2.39},
        {"Kemet-C", {5.7, 6.3}, {1.0, 1.6}, {2.1, 2.3}, 2.47, 2.07, 2.39},
        {"Kemet-D", {7.0, 7.6}, {1.0, 1.6}, {2.3, 2.5}, 3.12, 2.07, 2.59},
    };
    const TwoTerminalRow& row = twoTerminalRow(TwoTerminalClass::MoldedBody);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TwoTerminalLands lands = twoTerminalLands(row, molded(c.L, c.T, c.W));
        EXPECT_NEAR(mm(lands.centre()), c.centre, 1e-6);
        EXPECT_NEAR(mm(lands.length()), c.length, 1e-6);
        EXPECT_NEAR(mm(lands.X), c.width, 1e-6);
        EXPECT_EQ(lands.courtyardExcess, nm(0.25));
    }
}

// Levels A and C take their own goals and courtyard excess; the inner
// goal of a molded body at A pulls the lands' inner ends out.
TEST(TwoTerminalLands, DensityLevels)
{
    CalculatorInputs in = molded({3.0, 3.4}, {0.5, 1.0}, {1.1, 1.3});
    const TwoTerminalRow& row = twoTerminalRow(TwoTerminalClass::MoldedBody);
    const TwoTerminalLands b = twoTerminalLands(row, in);
    in.level = DensityLevel::A;
    const TwoTerminalLands a = twoTerminalLands(row, in);
    in.level = DensityLevel::C;
    const TwoTerminalLands c = twoTerminalLands(row, in);
    EXPECT_EQ(a.Z - b.Z, nm(0.4));
    EXPECT_EQ(b.G - a.G, nm(0.2));
    EXPECT_EQ(b.G, c.G);
    EXPECT_EQ(b.Z - c.Z, nm(0.4));
    EXPECT_EQ(a.X - b.X, nm(0.04));
    EXPECT_EQ(a.courtyardExcess, nm(0.5));
    EXPECT_EQ(c.courtyardExcess, nm(0.1));
}

TEST(TwoTerminalLands, RefusesWhatMakesNoLands)
{
    const TwoTerminalRow& row = twoTerminalRow(TwoTerminalClass::Chip);
    // Terminals longer than half the body: refused naming T.
    EXPECT_NE(failure(row, molded({1.5, 1.7}, {0.8, 0.9}, {0.7, 0.9})).find("terminal T"),
              std::string::npos);
    // A gap as wide as the part.
    CalculatorInputs in = molded({1.5, 1.7}, {0.2, 0.4}, {0.7, 0.9});
    in.innerSpan = Span{1.6, 1.8};
    EXPECT_NE(failure(row, in).find("Vão interno S"), std::string::npos);
    // Terminals so short that the lands' inner ends cross.
    in.innerSpan = Span{0.01, 0.02};
    EXPECT_NE(failure(row, in).find("Vão interno G"), std::string::npos);
    in = molded({1.5, 1.7}, {0.2, 0.4}, {-0.7, 0.9});
    EXPECT_NE(failure(row, in).find("Largura do terminal W"), std::string::npos);
}

// 0201 paste as KiCad's library has it: 0.318 × 0.36 at ±0.345 on lands of
// 0.46 × 0.4 at ±0.32.
TEST(SeparatePaste, TenPercentInAndTheGapWidened)
{
    const PasteAperture p = separatePaste(0.32, 0.46, 0.4);
    EXPECT_NEAR(p.centre, 0.345, 1e-9);
    EXPECT_NEAR(p.length, 0.318, 1e-9);
    EXPECT_NEAR(p.width, 0.36, 1e-9);
    const PasteAperture q = separatePaste(0.25, 0.4, 0.3); // 01005
    EXPECT_NEAR(q.centre, 0.275, 1e-9);
    EXPECT_NEAR(q.length, 0.27, 1e-9);
    EXPECT_NEAR(q.width, 0.27, 1e-9);
}
