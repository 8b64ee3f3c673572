#include "core/kicad/footprint_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace ferrolay {
namespace {

PatternSummary part(Family family, int count, double pitch, bool mm)
{
    PatternSummary p;
    p.family = family;
    p.count = count;
    p.pitch = pitch;
    p.millimetres = mm;
    return p;
}

PatternSummary grid(Family family, int columns, int rows, int count, double pitchMm)
{
    PatternSummary p = part(family, count, pitchMm, true);
    p.columns = columns;
    p.rows = rows;
    return p;
}

PatternSummary turned(PatternSummary p)
{
    p.turned = true;
    return p;
}

ExposedPadLand exposedPad(double sx, double sy)
{
    ExposedPadLand e;
    e.sx = sx;
    e.sy = sy;
    return e;
}

TEST(LibraryFootprintName, FollowsTheLibrarysPattern)
{
    const ExposedPadLand qfnPad = exposedPad(2.65, 2.65), roundedPad = exposedPad(3.1004, 1.9996);
    const struct {
        PatternSummary part;
        BodySize body;
        const char* package;
        const ExposedPadLand* exposedPad;
        const char* name;
    } cases[] = {
        // The pitch in mils becomes millimetres to 0.001, trailing zeros dropped.
        {part(Family::Soj, 24, 50, false),
         {7.62, 15.875},
         "",
         nullptr,
         "SOJ-24_7.62x15.875mm_P1.27mm"},
        {part(Family::Qfp, 44, 32, false), {10, 10}, "", nullptr, "QFP-44_10x10mm_P0.813mm"},
        {part(Family::Qfp, 100, 0.5, true),
         {14.0004, 13.9996},
         "",
         nullptr,
         "QFP-100_14x14mm_P0.5mm"},
        // The package word replaces the family's.
        {part(Family::Soj, 8, 1.27, true), {3.9, 4.9}, "SOIC", nullptr, "SOIC-8_3.9x4.9mm_P1.27mm"},
        {part(Family::Qfp, 24, 0.5, true),
         {4, 4},
         "QFN",
         &qfnPad,
         "QFN-24-1EP_4x4mm_P0.5mm_EP2.65x2.65mm"},
        {part(Family::Soj, 8, 1.27, true),
         {3, 3},
         "DFN",
         &roundedPad,
         "DFN-8-1EP_3x3mm_P1.27mm_EP3.1x2mm"},
        // A grid's layout, columns by rows, and its count of balls present.
        {grid(Family::Bga, 18, 18, 324, 0.8),
         {15, 15},
         "",
         nullptr,
         "BGA-324_15x15mm_Layout18x18_P0.8mm"},
        {grid(Family::Xbga, 9, 9, 41, 1.0), {9, 9}, "", nullptr, "XBGA-41_9x9mm_Layout9x9_P1mm"},
        {turned(grid(Family::Bga, 4, 6, 24, 1.27)),
         {6, 8},
         "",
         nullptr,
         "BGA-24_6x8mm_Layout4x6_P1.27mm_Rot45"},
        {turned(part(Family::Qfp, 44, 32, false)),
         {10, 10},
         "",
         nullptr,
         "QFP-44_10x10mm_P0.813mm_Rot45"},
    };
    for (const auto& c : cases) {
        const std::string name = libraryFootprintName(c.part, c.body, c.package, c.exposedPad);
        EXPECT_EQ(name, c.name);
        EXPECT_FALSE(footprintNameFault(name)) << name;
    }
}

TEST(FootprintNameFault, AllowsOnlyWhatTheLibraryLinks)
{
    const struct {
        std::string name;
        bool refused;
        const char* legal; // what legalFootprintName makes of it
    } cases[] = {
        {"QFP-44_10x10mm_P0.8mm", false, "QFP-44_10x10mm_P0.8mm"},
        {"Az09_-.,+", false, "Az09_-.,+"},
        {"", true, "_"},
        {"a b", true, "a_b"},
        {"a/b", true, "a_b"},
        {"a'b(c)", true, "a_b_c_"},
        {"a\tb", true, "a_b"},
        // One "_" for each character, however many bytes it takes.
        {"Peça", true, "Pe_a"},
        {"\xe2\x82\xac"
         "5",
         true, "_5"},                      // the euro sign, three bytes
        {"x\xf0\x9f\x99\x82", true, "x_"}, // four bytes
        // And one for each byte that is not UTF-8.
        {"x\xff", true, "x_"},
        {"\xc3", true, "_"},      // a sequence cut short
        {"\xc0\xaf", true, "__"}, // an overlong slash
        {"\xe2\x82"
         "A",
         true, "__A"}, // a sequence broken by a letter
    };
    for (const auto& c : cases) {
        EXPECT_EQ(footprintNameFault(c.name).has_value(), c.refused) << '"' << c.name << '"';
        EXPECT_EQ(legalFootprintName(c.name), c.legal) << '"' << c.name << '"';
        EXPECT_FALSE(footprintNameFault(legalFootprintName(c.name))) << '"' << c.name << '"';
    }
}

} // namespace
} // namespace ferrolay
