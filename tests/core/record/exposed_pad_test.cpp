/*
 * Checks how the typed W and L of an exposed pad become a size in mils along x and y, when they
 * are refused, and which number the pad gets. The helper read builds a Job by hand and takes it
 * through stateFor, readEntries and readExposedPad, so the parameterised tests exercise the whole
 * path from typed text. Accepted entries give a size or none, while refused ones throw RunError.
 */
#include "core/record/exposed_pad.h"
#include "core/record/job.h"
#include "core/record/run_error.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace ferrolay {
namespace {

struct PadCase {
    const char* name;
    Family family;
    bool millimetres;
    const char* w;
    const char* l;
    std::optional<ExposedPadSize> size; // none: no exposed pad
};

// gtest uses this to print the parameter in failure messages, which then show the case's name
// instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const PadCase& c) { return os << c.name; }

// The state comes first because both readEntries and readExposedPad work from it. A throw from any
// of the three calls reaches the test.
std::optional<ExposedPadSize> read(Family f, bool turned, bool mm, const char* w, const char* l)
{
    Job j;
    j.family = f;
    j.turned = turned;
    j.millimetres = mm;
    j.entries.TextEpW = w;
    j.entries.TextEpL = l;
    const FootprintState s = stateFor(j);
    return readExposedPad(s, readEntries(s, j.entries));
}

class ReadExposedPad : public ::testing::TestWithParam<PadCase> {};

// W is across the rows: along y for two rows (which run along x), along x
// for four.
TEST_P(ReadExposedPad, PutsWAcrossTheRowsInMils)
{
    const PadCase& c = GetParam();
    const auto size = read(c.family, false, c.millimetres, c.w, c.l);
    // Stops the test when only one side has a size, so c.size is not dereferenced while empty.
    ASSERT_EQ(size.has_value(), c.size.has_value());
    if (size) {
        EXPECT_NEAR(size->x, c.size->x, 1e-9);
        EXPECT_NEAR(size->y, c.size->y, 1e-9);
    }
}

// W 100 and L 200 give x 200, y 100 on two rows but x 100, y 200 on four. In millimetres, 2.65 by
// 1.5 on four rows becomes about 104.3 by 59.1 mils. The names become part of the test names, so
// they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Sides, ReadExposedPad,
    ::testing::Values(
        PadCase{"TwoRows", Family::Soj, false, "100", "200", ExposedPadSize{200, 100}},
        PadCase{"FourRows", Family::Qfp, false, "100", "200", ExposedPadSize{100, 200}},
        PadCase{"FourRowsInMm", Family::Qfp, true, "2.65", "1.5",
                ExposedPadSize{2.65 * kMilsPerMm, 1.5 * kMilsPerMm}},
        PadCase{"TwoRowsInMm", Family::Soj, true, "2", "4",
                ExposedPadSize{4 * kMilsPerMm, 2 * kMilsPerMm}},
        PadCase{"None", Family::Qfp, false, "", "", std::nullopt},
        PadCase{"NoneOnAGrid", Family::Bga, false, "", "", std::nullopt}),
    [](const auto& test) { return std::string(test.param.name); });

struct RefusedCase {
    const char* name;
    Family family;
    bool turned;
    const char* w;
    const char* l;
};

std::ostream& operator<<(std::ostream& os, const RefusedCase& c) { return os << c.name; }

class RefusedExposedPad : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedExposedPad, FailsTheRun)
{
    const RefusedCase& c = GetParam();
    // Entries are read as mils, and the size itself is not looked at.
    EXPECT_THROW(read(c.family, c.turned, false, c.w, c.l), RunError);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, RefusedExposedPad,
    ::testing::Values(RefusedCase{"OnABallGrid", Family::Bga, false, "100", "100"},
                      RefusedCase{"OnAnExtendedGrid", Family::Xbga, false, "100", "100"},
                      RefusedCase{"At45Degrees", Family::Qfp, true, "100", "100"},
                      RefusedCase{"WithoutL", Family::Soj, false, "100", ""},
                      RefusedCase{"WithoutW", Family::Qfp, false, "", "100"},
                      RefusedCase{"Zero", Family::Qfp, false, "0", "100"},
                      RefusedCase{"Negative", Family::Soj, false, "100", "-5"},
                      RefusedCase{"NotANumber", Family::Soj, false, "abc", "100"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ExposedPadRefusal, OnlyPadRowsAtZeroDegreesCarryOne)
{
    // Null means that the pad is allowed. Either flag alone is enough for a refusal.
    EXPECT_EQ(exposedPadRefusal(false, false), nullptr);
    EXPECT_NE(exposedPadRefusal(true, false), nullptr);
    EXPECT_NE(exposedPadRefusal(false, true), nullptr);
    EXPECT_NE(exposedPadRefusal(true, true), nullptr);
}

// The number follows the last lead as the rows number them; a count that
// does not split evenly rounds each row as the run does.
TEST(ExposedPadNumber, IsOneAboveTheLastLead)
{
    // Each expected number is pins + 1, and that holds for 30 pins in four rows too, where an even
    // split would put 7.5 in a row.
    const struct {
        int pins;
        bool fourRows;
        int number;
    } cases[] = {
        {8, false, 9},  {24, false, 25},  {2, false, 3},  {24, true, 25},
        {44, true, 45}, {100, true, 101}, {30, true, 31},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exposedPadNumber(c.pins, c.fourRows), c.number)
            << c.pins << (c.fourRows ? " in four rows" : " in two rows");
}

} // namespace
} // namespace ferrolay
