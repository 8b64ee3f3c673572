/*
 * Checks the warnings given about a finished footprint: pads that touch or overlap, parts off the
 * board, and pin counts that do not divide by the rows. A case's job runs through generate into a
 * DrawingOutput, and designWarnings gets the collected drawing together with the row split taken
 * from the same state. Expected texts are compared by their beginnings and in order, so a case
 * with an empty list demands silence.
 */
#include "core/design_warnings.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace ferrolay;
using namespace ferrolay::test;

namespace {

struct Case {
    const char* name;
    Job job;
    std::vector<std::string> expected; // each warning starts so, in order
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The row split is taken after generate, because the run sets the pin count and the pins per row
// in the record.
std::vector<std::string> warningsOf(const Job& j)
{
    FootprintState s = stateFor(j);
    DrawingOutput out;
    generate(s, j.entries, out);
    return designWarnings(out.drawing, rowSplitOf(s));
}

class Warnings : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(Warnings, PointAtRealProblems)
{
    const auto got = warningsOf(GetParam().job);
    const auto& want = GetParam().expected;
    // The counts must agree first: an extra warning fails the case, and the loop can then index
    // both lists.
    ASSERT_EQ(got.size(), want.size()) << ::testing::PrintToString(got);
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(got[i].substr(0, want[i].size()), want[i]) << got[i];
}

// Pads 24 wide touch at pitch 24 and overlap at 20. Balls of 60 overlap at pitch 50, but on the
// checkerboard the nearest are 50 × √2 = 70.7 apart. A grid of 100 columns starts at 2000 - 49.5 ×
// 50 = -475, so ten columns lie off either side: 20 × 10 rows = 200 pads. Rows 4000 apart sit on y
// = 0 and 4000, where half of each pad is outside. CrowdedGrid expects a single message for its
// 90000 balls.
INSTANTIATE_TEST_SUITE_P(
    Footprints, Warnings,
    ::testing::Values(
        Case{"DefaultSoj", job(Family::Soj, false), {}},
        Case{"DefaultSojAt45", job(Family::Soj, true), {}},
        Case{"PadsEdgeToEdge", job(Family::Soj, false, entries("24", "200", "80", "24", "24")),
             {"Pads 1 e 2 se tocam"}},
        Case{"PitchBelowWidth", job(Family::Soj, false, entries("24", "200", "80", "20", "24")),
             {"Pads 1 e 2 se sobrepõem"}},
        Case{"RowsCloserThanPadLength", job(Family::Soj, false, entries("24", "50", "80", "50", "24")),
             {"Pads 1 e 24 se sobrepõem"}},
        // At 45 degrees the copper lines of the corner pads run into each other.
        Case{"QfpCornersAt45", job(Family::Qfp, true, entries("48", "400", "80", "50", "24")),
             {"Pads 2 e 46 se sobrepõem"}},
        Case{"QfpClearAt45", job(Family::Qfp, true, entries("48", "900", "80", "50", "24")), {}},
        Case{"BallsTouch", job(Family::Bga, false, entries("3", "2", "0", "50", "50")), {"Pads A1 e A2 se tocam"}},
        Case{"BallsOverlap", job(Family::Bga, false, entries("3", "2", "0", "50", "60")),
             {"Pads A1 e A2 se sobrepõem"}},
        // Floored centres at 45 degrees: A2 and B2 end up 49.5 mils apart,
        // the others 50.2 or more.
        Case{"BallsAt45AreFloored", job(Family::Bga, true, entries("3", "2", "0", "50", "50")),
             {"Pads A2 e B2 se sobrepõem"}},
        Case{"BallsAt45Clear", job(Family::Bga, true, entries("3", "2", "0", "50", "49")), {}},
        Case{"CheckerboardLeavesRoom", job(Family::Xbga, false, entries("3", "3", "0", "50", "60")), {}},
        // Every ball overlaps every neighbour: the search must stay quick.
        Case{"CrowdedGrid", job(Family::Bga, false, entries("300", "300", "0", "1", "50")),
             {"Pads A1 e A2 se sobrepõem"}},
        Case{"RowsOnTheBoardEdge", job(Family::Soj, false, entries("24", "4000", "80", "50", "24")),
             {"Partes do footprint ficam fora da placa de 4000 × 4000 mils: 24 pads (o primeiro é 1), 2 linhas, "
              "o marcador do pino 1 e 2 rótulos."}},
        Case{"GridWiderThanTheBoard", job(Family::Bga, false, entries("100", "10", "0", "50", "20")),
             {"Partes do footprint ficam fora da placa de 4000 × 4000 mils: 200 pads (o primeiro é A1)"}},
        Case{"QfpOfTen", job(Family::Qfp, false, entries("10", "300", "80", "50", "24")),
             {"No. Pinos 10 não é múltiplo de 4 fileiras: cada fileira tem 2 pinos (8 ao todo)"}},
        Case{"SojOfTwentyFive", job(Family::Soj, true, entries("25", "200", "80", "50", "24")),
             {"No. Pinos 25 não é múltiplo de 2 fileiras: cada fileira tem 12 pinos (24 ao todo)"}},
        Case{"AllThree", job(Family::Qfp, false, entries("10", "4000", "80", "20", "24")),
             {"Pads 1 e 2 se sobrepõem", "Partes do footprint", "No. Pinos 10"}},
        Case{"OddGridIsCentred", job(Family::Bga, false, entries("5", "3", "0", "50", "20")), {}}),
    [](const auto& test) { return std::string(test.param.name); });
