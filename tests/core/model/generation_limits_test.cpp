#include "core/model/generation_limits.h"
#include "core/record/run_error.h"

#include <gtest/gtest.h>

namespace ferrolay {
namespace {

TEST(GridLimits, AreTheRecordsArraysAndTheRowNames)
{
    EXPECT_NO_THROW(checkGridLimits(kMaxGridColumns, kMaxGridRows));
    EXPECT_NO_THROW(checkGridLimits(1, 1));
    EXPECT_THROW(checkGridLimits(kMaxGridColumns + 1, 1), RunError);
    EXPECT_THROW(checkGridLimits(1, kMaxGridRows + 1), RunError);
}

TEST(RowPins, FitTheCoordinateArrays)
{
    EXPECT_NO_THROW(checkRowPins(0));
    EXPECT_NO_THROW(checkRowPins(kMaxRowPins));
    EXPECT_THROW(checkRowPins(kMaxRowPins + 1), RunError);
    EXPECT_THROW(checkRowPins(-1), RunError);
}

// Twice the swell must still be a 16-bit width.
TEST(DoubledSwell, FitsSixteenBits)
{
    const struct {
        i16 swell;
        int doubled;
    } cases[] = {{6, 12}, {0, 0}, {-4, -8}, {16383, 32766}, {-16384, -32768}};
    for (const auto& c : cases)
        EXPECT_EQ(doubledSwell(c.swell, 1), c.doubled) << c.swell;
    EXPECT_THROW(doubledSwell(16384, 1), RunError);
    EXPECT_THROW(doubledSwell(-16385, kMilsPerMm), RunError);
}

// The labels reach from 173 mils left to 45 right of the moved point and
// from 143 to 35 mils below it; the arc stays where the point was.
TEST(MarkerSpill, IsHowFarTheMarkerLiesPastTheFile)
{
    const struct {
        double v;
        int move;
        bool xAxis;
        double spill;
    } cases[] = {
        {0, 0, true, 0},
        {-32768 + 173, 0, true, 0},
        {-32768 + 172, 0, true, -1},
        {-32768 + 172.5, 0, true, -1}, // the point's whole mils
        {32767 - 45, 0, true, 0},
        {32767 - 44, 0, true, 1},
        {32767, -100, true, 0}, // moved back inside, the arc still at the edge
        {32768, -100, true, 1},
        {-32768 + 143, 0, false, 0},
        {-32768 + 140, 0, false, -3},
        {32767, 0, false, 0}, // nothing rises above the point
        {32767, 50, false, 50},
        {1000, -40000, true, 1000 - 40000 - 173 + 32768},
    };
    for (const auto& c : cases)
        EXPECT_EQ(markerSpill(c.v, c.move, c.xAxis), c.spill)
            << c.v << " moved " << c.move << (c.xAxis ? " on x" : " on y");
}

} // namespace
} // namespace ferrolay
