/*
 * Checks how stateFor turns a Job into the FootprintState a run starts from, and how familyNamed
 * reads a family from its name. The first test crosses the four families with both units and both
 * orientations. The second starts from a default Job and looks at fields that must still be empty.
 * The name table mixes exact names with near misses that must give nothing.
 */
#include "core/record/board.h"
#include "core/record/job.h"
#include "core/record/record_meaning.h"

#include <gtest/gtest.h>

#include <optional>

namespace ferrolay {
namespace {

// The record's flags for each family, as the window's option buttons set
// them: a grid is bga, an extended grid bga and xbga.
TEST(StateFor, SetsTheFlagsTheUnitAndTheOrientationOfTheChoices)
{
    const struct {
        Family family;
        i16 qfp, bga, xbga;
    } cases[] = {
        {Family::Soj, 0, 0, 0},
        {Family::Qfp, 1, 0, 0},
        {Family::Bga, 0, 1, 0},
        {Family::Xbga, 0, 1, 1},
    };
    // Four families, two units and two orientations make 16 jobs, so a flag that leaked from one
    // choice into another would show.
    for (const auto& c : cases)
        for (const bool mm : {false, true})
            for (const bool turned : {false, true}) {
                Job j;
                j.family = c.family;
                j.millimetres = mm;
                j.turned = turned;
                j.swell = -7;
                const FootprintState s = stateFor(j);
                SCOPED_TRACE(testing::Message()
                             << static_cast<int>(c.family) << " mm " << mm << " turned " << turned);
                EXPECT_EQ(s.qfp, c.qfp);
                EXPECT_EQ(s.bga, c.bga);
                EXPECT_EQ(s.xbga, c.xbga);
                // The two overloads must agree: one reads the flags of the state, the other the
                // family itself.
                EXPECT_EQ(isGrid(s), isGrid(c.family));
                EXPECT_EQ(s.Unit, mm ? kMilsPerMm : 1.0);
                EXPECT_EQ(s.angle, turned ? 1 : 0);
                EXPECT_EQ(isTurned(s), turned);
                EXPECT_EQ(s.swell, -7);
                EXPECT_EQ(s.xc, kBoardCentre);
                EXPECT_EQ(s.yc, kBoardCentre);
                EXPECT_EQ(s.rowletters[1], "A");
            }
}

TEST(StateFor, LeavesTheRunsResultsEmpty)
{
    const FootprintState s = stateFor(Job{});
    EXPECT_EQ(s.N, 0);
    EXPECT_EQ(s.pin, 0);
    EXPECT_EQ(s.filename, "");
    EXPECT_EQ(s.X[1], 0);
    EXPECT_EQ(s.swell, kDefaultSwell);
}

TEST(FamilyNamed, KnowsTheFourNamesAsTheOptionsSpellThem)
{
    const struct {
        const char* name;
        std::optional<Family> family;
    } cases[] = {
        {"soj", Family::Soj},    {"qfp", Family::Qfp},   {"bga", Family::Bga},
        {"xbga", Family::Xbga},  {"SOJ", std::nullopt},  {"Qfp", std::nullopt},
        {"", std::nullopt},      {"qfp ", std::nullopt}, {"bg", std::nullopt},
        {"xbgaa", std::nullopt},
    };
    // The match is on the whole name and its case: "qfp " with a blank, the prefix "bg" and
    // "xbgaa" all give nullopt.
    for (const auto& c : cases)
        EXPECT_EQ(familyNamed(c.name), c.family) << '"' << c.name << '"';
}

} // namespace
} // namespace ferrolay
