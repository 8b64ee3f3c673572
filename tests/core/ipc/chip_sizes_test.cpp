#include "core/ipc/chip_sizes.h"

#include <gtest/gtest.h>

#include <string>

using namespace ferrolay::ipc;

TEST(ChipSizes, CodesBothWays)
{
    for (const ChipCode& c : kChipCodes) {
        EXPECT_EQ(chipCodeOfImperial(c.imperial)->metric, c.metric);
        EXPECT_EQ(chipCodeOfMetric(c.metric)->imperial, c.imperial);
    }
    // The same four digits name different sizes in the two systems.
    EXPECT_EQ(chipCodeOfImperial("0603")->metric, "1608");
    EXPECT_EQ(chipCodeOfMetric("0603")->imperial, "0201");
    EXPECT_FALSE(chipCodeOfImperial("0604"));
    EXPECT_FALSE(chipCodeOfMetric(""));
}

// Each row's codes are those of the code table, its nominal body inside its
// ranges but for the inductors' own, and each maker has each size once.
TEST(ChipSizes, RowsAgreeWithTheCodes)
{
    for (const ChipSize& s : kChipSizes) {
        SCOPED_TRACE(std::string(s.imperial));
        ASSERT_TRUE(chipCodeOfImperial(s.imperial));
        EXPECT_EQ(chipCodeOfImperial(s.imperial)->metric, s.metric);
        EXPECT_NE(s.terminal.has_value(), s.gap.has_value());
        EXPECT_EQ(chipSize(s.maker, s.imperial), &s);
        EXPECT_LE(s.length.min, s.nominalLength);
        EXPECT_GE(s.length.max, s.nominalLength - 0.05);
    }
    EXPECT_EQ(chipSize(ChipMaker::Capacitor, "2512"), nullptr); // KiCad has none
    EXPECT_EQ(chipSize(ChipMaker::Resistor, "01005"), nullptr);
}

// A datasheet's ranges find their size, the maker's own row where two
// makers' rows are as near; parts of no standard size find none.
TEST(ChipSizes, DatasheetFindsItsSize)
{
    struct Case {
        ChipMaker maker;
        Span L, W;
        const char* imperial; // empty: none
    };
    const Case cases[] = {
        {ChipMaker::Resistor, {1.5, 1.7}, {0.7, 0.95}, "0603"},
        {ChipMaker::Resistor, {1.0, 1.1}, {0.48, 0.6}, "0402"},
        {ChipMaker::Inductor, {1.7, 2.3}, {0.6, 1.2}, "0805"}, // midpoint 2.0 x 0.9
        {ChipMaker::Inductor, {3.05, 3.35}, {2.34, 2.64}, "1210"},
        {ChipMaker::Capacitor, {3.0, 3.4}, {1.4, 1.8}, "1206"},
        {ChipMaker::Capacitor, {4.2, 4.8}, {3.0, 3.4}, "1812"},
        {ChipMaker::Resistor, {0.55, 0.65}, {0.25, 0.35}, "0201"},
        {ChipMaker::Resistor, {1.9, 2.1}, {1.9, 2.1}, ""},
        {ChipMaker::Resistor, {10, 11}, {5, 6}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.imperial);
        const ChipSize* s = matchingChipSize(c.maker, c.L, c.W);
        if (*c.imperial == 0) {
            EXPECT_EQ(s, nullptr);
            continue;
        }
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->imperial, c.imperial);
    }
    // 1.6 x 0.8: the capacitors' and the inductors' 0603 alike.
    const ChipSize* own = matchingChipSize(ChipMaker::Inductor, {1.45, 1.75}, {0.65, 0.95});
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->maker, ChipMaker::Inductor);
}
