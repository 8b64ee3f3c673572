/*
 * Generates Tango drawings from typed jobs and checks what is then said about them, in three
 * tables. The first goes through designWarnings, which keeps one touching pair and two kinds of
 * finding; the second takes the whole list from designFindings, including what was misread or
 * rounded in the entries; the third adds up the counts of close and touching pairs. Each starts
 * from a Job, makes its state, runs generate and only then asks for findings. Message tables
 * compare only the beginning of each message, but the number of messages must match exactly.
 */
#include "core/checks/first_short.h"
#include "core/checks/tango_findings.h"
#include "core/record/entry_values.h"
#include "core/tango/drawing_reader.h"
#include "core/test_support.h"

#include <gtest/gtest.h>

using namespace ferrolay;
using namespace ferrolay::test;

namespace {

// Name, input and expected warnings of one run; the name ends up in the test's name, so it must be
// unique and free of spaces and punctuation.
struct Case {
    const char* name;
    Job job;
    std::vector<std::string> expected; // each warning starts so, in order
};

// Makes GoogleTest show the case by name in place of its raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Runs the generator and returns the short warning list. The order of the calls matters:
// designWarnings is given the drawing that generate has filled and the state as it stands after
// that run, so a state made afresh for the second call would not be the same check.
std::vector<std::string> warningsOf(const Job& j)
{
    FootprintState s = stateFor(j);
    DrawingOutput out;
    generate(s, j.entries, out);
    return designWarnings(out.drawing, s, j.entries);
}

class Warnings : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(Warnings, PointAtRealProblems)
{
    const auto got = warningsOf(GetParam().job);
    const auto& want = GetParam().expected;
    // Must stop the test on a mismatch, because the loop below indexes got by the length of want.
    // The whole list is printed, since a surplus warning would otherwise go unseen.
    ASSERT_EQ(got.size(), want.size()) << ::testing::PrintToString(got);
    // Cutting the message to the expected length makes this a test of its beginning. A message
    // shorter than expected is left whole by substr and so fails the comparison.
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(got[i].substr(0, want[i].size()), want[i]) << got[i];
}

// Lengths are in mils here. With D = 24, a pitch of 24 leaves a gap of 0 and reads "se tocam",
// while a pitch of 20 gives -4 and reads "se sobrepõem". Rows 50 apart with pads 80 long overlap
// by 30, and pad 1 meets pad 24 first because the search goes by the lowest first pad. In the
// checkerboard the nearest balls are 50 x 1.414 = 70.7 apart, so a diameter of 60 leaves 10.7.
// AllThree fixes the order: the pair, then the board, then the centring.
INSTANTIATE_TEST_SUITE_P(
    Footprints, Warnings,
    ::testing::Values(
        Case{"DefaultSoj", job(Family::Soj, false), {}},
        Case{"DefaultSojAt45", job(Family::Soj, true), {}},
        Case{"PadsEdgeToEdge",
             job(Family::Soj, false, entries("24", "200", "80", "24", "24")),
             {"Pads 1 e 2 se tocam"}},
        Case{"PitchBelowWidth",
             job(Family::Soj, false, entries("24", "200", "80", "20", "24")),
             {"Pads 1 e 2 se sobrepõem"}},
        Case{"RowsCloserThanPadLength",
             job(Family::Soj, false, entries("24", "50", "80", "50", "24")),
             {"Pads 1 e 24 se sobrepõem"}},
        // At 45 degrees the copper lines of the corner pads run into each other.
        Case{"QfpCornersAt45",
             job(Family::Qfp, true, entries("48", "400", "80", "50", "24")),
             {"Pads 2 e 46 se sobrepõem"}},
        Case{"QfpClearAt45", job(Family::Qfp, true, entries("48", "900", "80", "50", "24")), {}},
        Case{"BallsTouch",
             job(Family::Bga, false, entries("3", "2", "0", "50", "50")),
             {"Pads A1 e A2 se tocam"}},
        Case{"BallsOverlap",
             job(Family::Bga, false, entries("3", "2", "0", "50", "60")),
             {"Pads A1 e A2 se sobrepõem"}},
        // Floored centres at 45 degrees: A2 and B2 end up 49.5 mils apart,
        // the others 50.2 or more.
        Case{"BallsAt45AreFloored",
             job(Family::Bga, true, entries("3", "2", "0", "50", "50")),
             {"Pads A2 e B2 se sobrepõem"}},
        Case{"BallsAt45Clear", job(Family::Bga, true, entries("3", "2", "0", "50", "49")), {}},
        Case{"CheckerboardLeavesRoom",
             job(Family::Xbga, false, entries("3", "3", "0", "50", "60")),
             {}},
        // Every ball overlaps every neighbour: the search must stay quick.
        Case{"CrowdedGrid",
             job(Family::Bga, false, entries("300", "300", "0", "1", "50")),
             {"Pads A1 e A2 se sobrepõem"}},
        Case{"RowsOnTheBoardEdge",
             job(Family::Soj, false, entries("24", "4000", "80", "50", "24")),
             {"Partes do footprint ficam fora da placa de 4000 × 4000 mils: 24 pads (o primeiro é "
              "1), 2 linhas, "
              "o marcador do pino 1 e 2 rótulos."}},
        Case{"GridWiderThanTheBoard",
             job(Family::Bga, false, entries("100", "10", "0", "50", "20")),
             {"Partes do footprint ficam fora da placa de 4000 × 4000 mils: 200 pads (o primeiro é "
              "A1)"}},
        Case{"QfpOfTen",
             job(Family::Qfp, false, entries("10", "300", "80", "50", "24")),
             {"No. Pinos 10 não é múltiplo de 4 fileiras: cada fileira tem 2 pinos (8 ao todo)"}},
        Case{"SojOfTwentyFive",
             job(Family::Soj, true, entries("25", "200", "80", "50", "24")),
             {"No. Pinos 25 não é múltiplo de 2 fileiras: cada fileira tem 12 pinos (24 ao todo)"}},
        Case{"AllThree",
             job(Family::Qfp, false, entries("10", "4000", "80", "20", "24")),
             {"Pads 1 e 2 se sobrepõem", "Partes do footprint", "No. Pinos 10"}},
        Case{"OddGridIsCentred", job(Family::Bga, false, entries("5", "3", "0", "50", "20")), {}}),
    [](const auto& test) { return std::string(test.param.name); });

namespace {

// Same layout as Case, but expected covers the entire findings list, so entry readings, roundings
// and pitch notes have to be listed too.
struct RunCase {
    const char* name;
    Job job;
    std::vector<std::string> expected; // each finding starts so, in order
};

// Names the case in failure output.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

// Like warningsOf, but returns the findings themselves, unfiltered, so that callers can read kind
// and count as well as the message.
std::vector<Finding> findingsOf(const Job& j)
{
    FootprintState s = stateFor(j);
    DrawingOutput out;
    generate(s, j.entries, out);
    return designFindings(out.drawing, s, readEntries(s, j.entries));
}

// A 100 pin part in millimetres, 25 pins to a row at a 0.5 mm pitch, with only the pad width D and
// the turn left to vary. That gives 4 x 24 = 96 neighbouring pairs, the figure that recurs in the
// tables below.
Job qfp100(const char* d, bool turned = false)
{
    return job(Family::Qfp, turned, entries("100", "15.4", "1.5", "0.5", d), true);
}

class Findings : public ::testing::TestWithParam<RunCase> {};

} // namespace

TEST_P(Findings, TellWhatTheFileHolds)
{
    std::vector<std::string> got;
    for (const Finding& f : findingsOf(GetParam().job))
        got.push_back(messageText(f.message));
    const auto& want = GetParam().expected;
    // Guards the indexing below and rejects extra findings, which the comparison of beginnings
    // alone would let through.
    ASSERT_EQ(got.size(), want.size()) << ::testing::PrintToString(got);
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(got[i].substr(0, want[i].size()), want[i]) << got[i];
}

// In Qfp100At05 the 24 steps of a row must add up to 473 mils, so 17 are 20 and 7 are 19. With 12
// mil pads the short steps leave 7 mils, 0.178 mm, and the long ones 8 mils, 0.203 mm; four rows
// of 7 short steps make the 28 pairs. In CommaInThePitch the pitch is read as 0, so the 25 pads of
// each row lie on one another: 25 x 24 / 2 = 300 pairs a row, 600 in both.
INSTANTIATE_TEST_SUITE_P(
    Runs, Findings,
    ::testing::Values(
        RunCase{"DefaultSoj", job(Family::Soj, false), {}},
        RunCase{"DefaultSojAt45", job(Family::Soj, true), {}},
        // Whole-mil centres leave 7 and 8 mil gaps by turns.
        RunCase{"Qfp100At05",
                qfp100("0.3"),
                {"Largura  D: 0.3 mm foi escrito como 12 mils",
                 "28 pares de pads a menos de 0.2 mm; o menor: pads 3 e 4, 0.178 mm.",
                 "Passo  C: 0.5 mm (19.685 mils) fica em mils inteiros no arquivo Tango: os "
                 "centros vizinhos ficam a 19 e 20 mils; a fileira vai de 473 mils do primeiro "
                 "ao último pad, contra 472.44 mils de (25 - 1) x C."}},
        // At 45 degrees the default swell leaves no mask between neighbours.
        RunCase{"Qfp100At45MasksMerge",
                qfp100("0.25", true),
                {"Largura  D: 0.25 mm",
                 "96 pares de aberturas da máscara de solda se fundem (sem ponte de máscara entre "
                 "elas); o pior: "
                 "pads 5 e 6, sobrepostas em 0.074 mm."}},
        RunCase{"CommaInThePitch",
                job(Family::Soj, false, entries("50", "200", "80", "0,5", "24")),
                {"Passo  C: \"0,5\" foi lido como 0",
                 "600 pares de pads se tocam ou se sobrepõem (curto); o pior: "
                 "pads 1 e 2, sobrepostos em 24 mils."}},
        RunCase{"EmptyWidth",
                job(Family::Soj, false, entries("24", "200", "80", "50", "")),
                {"Largura  D está vazio",
                 "24 pads de tamanho zero ou negativo; o menor: pad 1, 0 mils."}},
        RunCase{"NegativeWidth",
                job(Family::Soj, false, entries("24", "5.08", "2.032", "1.27", "-0.3"), true),
                {"Largura  D: -0.3 mm foi escrito como -12 mils",
                 "24 pads de tamanho zero ou negativo; o menor: pad 1, -0.305 mm.",
                 // 1.27 mm is a hair under 50 mils: floored, one step is 49.
                 "Passo  C: 1.27 mm (50 mils) fica em mils inteiros no arquivo Tango: os centros "
                 "vizinhos ficam a 49 e 50 mils; a fileira vai de 549 mils"}},
        RunCase{"NoPins",
                job(Family::Qfp, false, entries("0", "300", "80", "50", "24")),
                {"O footprint não tem nenhum pad."}},
        RunCase{"QfpOf26",
                job(Family::Qfp, false, entries("26", "400", "80", "50", "24")),
                {"A numeração dos pads de 1 a 26 tem falhas: faltam os números 13 e 20.",
                 "No. Pinos 26 não é múltiplo de 4 fileiras"}},
        RunCase{"OffTheBoard",
                job(Family::Bga, false, entries("100", "10", "0", "50", "20")),
                {"Partes do footprint ficam fora da placa"}}),
    [](const auto& test) { return std::string(test.param.name); });

namespace {

// One footprint with the total number of pairs expected under the clearance, however that total
// divides between touching and merely close.
struct DrcCase {
    const char* name;
    Job job;
    std::size_t under; // pairs of pads under 0.2 mm, touching and overlapping ones included
};

// Names the case in failure output.
void PrintTo(const DrcCase& c, std::ostream* os) { *os << c.name; }

class PairsUnderKiCadClearance : public ::testing::TestWithParam<DrcCase> {};

} // namespace

// The counts KiCad's DRC must give for the same footprints once they are
// exported, pads one net each: clearance plus shorting_items.
TEST_P(PairsUnderKiCadClearance, CountsEveryPair)
{
    // Stays 0 when neither kind of finding is present, which is how the clear cases pass.
    std::size_t under = 0;
    for (const Finding& f : findingsOf(GetParam().job)) {
        if (f.kind == CheckKind::Short || f.kind == CheckKind::Clearance) {
            // The total is only comparable when the count is exact; a finding that stopped
            // counting early would give a smaller number without saying why.
            EXPECT_FALSE(f.countIsLowerBound);
            under += f.count;
        }
    }
    EXPECT_EQ(under, GetParam().under);
}

// The totals follow from the layout. The 8 by 6 grid has 7 x 6 neighbours along its rows and 8 x 5
// along its columns, 82 in all. The 7 by 7 checkerboard has 6 x 6 = 36 cells with one diagonal
// pair each; the diagonal is 1.414 mm, under the 1.45 mm ball, while balls in the same row are 2
// mm apart and stay clear. For 14 mil pads, gaps of 5 and 6 mils are 0.127 and 0.152 mm, so each
// of the 96 pairs counts.
INSTANTIATE_TEST_SUITE_P(
    Footprints, PairsUnderKiCadClearance,
    ::testing::Values(
        // 10 mil pads: gaps of 9 and 10 mils, all clear.
        DrcCase{"Qfp100Pads025", qfp100("0.25"), 0},
        // 14 mil pads: 5 and 6 mils, every neighbour in a row.
        DrcCase{"Qfp100Pads035", qfp100("0.35"), 96},
        // 20 mil pads: touching or overlapping neighbours.
        DrcCase{"Qfp100Pads05", qfp100("0.5"), 96},
        // Balls as wide as the pitch touch their row and column neighbours.
        DrcCase{"BgaDEqualsC", job(Family::Bga, false, entries("8", "6", "0", "1", "1"), true),
                7 * 6 + 8 * 5},
        // Checkerboard balls just wider than the diagonal pitch touch their
        // diagonal neighbours, and nothing else: 18 pairs along each diagonal.
        DrcCase{"XbgaDAboveCTimesRoot2",
                job(Family::Xbga, false, entries("7", "7", "0", "1", "1.45"), true), 2 * 18}),
    [](const auto& test) { return std::string(test.param.name); });
