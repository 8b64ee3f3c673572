/*
 * Works through the land pattern calculator from datasheet figures to the texts of the entry
 * boxes. Spans of lead, terminal and width go through calculate, which picks a fillet table by
 * lead form and pitch and gives rounded lands Z, G and X; balls take their land from a table
 * instead. entriesFor turns the result into A, B, C and D in the user's unit, and entriesLine
 * prints them for comparison. Further tests cover refusals with their exact messages, reading
 * numbers, changing units and the remembered text. Inputs carry no unit of their own, so the flag
 * passed beside them must match.
 */
#include "core/ipc/ipc7351.h"
#include "core/record/run_error.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <optional>
#include <string>

using namespace ferrolay;
using namespace ferrolay::ipc;

namespace {

// The spans go in the order lead span, terminal length, lead width. The lead form is left unset,
// and the calculation then takes the family's own: J leads for Soj, gull wings for Qfp.
CalculatorInputs rows(Span L, Span T, Span W, double pitch, DensityLevel level)
{
    CalculatorInputs in;
    in.leadSpan = L;
    in.terminalLength = T;
    in.leadWidth = W;
    in.pitch = pitch;
    in.level = level;
    return in;
}

// Fills just what a ball grid needs. The spans keep their defaults, as grids take the land from
// the ball's table row.
CalculatorInputs balls(double ball, BallKind kind, double pitch, DensityLevel level)
{
    CalculatorInputs in;
    in.ballDiameter = ball;
    in.ballKind = kind;
    in.pitch = pitch;
    in.level = level;
    return in;
}

// The base case of many tests below. Those that change a figure work on a copy, so the order of
// the tests does not matter.
const CalculatorInputs kQfp100
    = rows({15.80, 16.20}, {0.45, 0.75}, {0.17, 0.27}, 0.5, DensityLevel::B);

// Gives back the message of a RunError for comparison. Other exceptions pass through and fail the
// test, and the text for no failure differs from the expected messages, so a missing refusal shows
// up.
std::string failure(const std::function<void()>& f)
{
    try {
        f();
    } catch (const RunError& e) {
        return e.what();
    }
    return "(no failure)";
}

} // namespace

TEST(IpcWorkedCase, HundredPinQfpAtLevelB)
{
    LandSizes r = calculate(Family::Qfp, kQfp100, true);
    // 15.8 + 2 × 0.35 + √(0.4² + 0.1² + 0.05²) = 16.915, rounded to the nearest 0.05 mm. The root
    // joins the lead span's tolerance with those of fabrication and placement.
    EXPECT_EQ(r.Z, nm(16.90));
    // The inner span's tolerance is taken as √(0.4² + 2 × 0.3²) = 0.583, not the worst case of
    // 1.0, which brings its maximum from 15.3 down to 15.09. Less 0.7 and a root of 0.594 that is
    // 13.80.
    EXPECT_EQ(r.G, nm(13.80));
    // 0.17 - 0.04 + √(0.1² + 0.1² + 0.05²) = 0.28, rounded up to 0.30. The side fillet of this
    // table is negative.
    EXPECT_EQ(r.X, nm(0.30));
    EXPECT_EQ(r.table, &kFilletTables[1]); // the fine-pitch gull-wing table
    // A is the distance between the row centres, (16.9 + 13.8) / 2 = 15.35, and B the land's
    // length, (16.9 - 13.8) / 2 = 1.55. C is the pitch and D the width X.
    EXPECT_EQ(entriesLine(entriesFor(r, kQfp100, true)), "A=15.35 B=1.55 C=0.5 D=0.3");
}

TEST(IpcWorkedCase, CollapsibleHalfMillimetreBallAtLevelB)
{
    // Grids have neither fillets nor spans: the 0.50 row gives 0.40 at this level, and the entries
    // hold C and D alone.
    CalculatorInputs in = balls(0.50, BallKind::Collapsible, 0.8, DensityLevel::B);
    LandSizes r = calculate(Family::Bga, in, true);
    EXPECT_EQ(r.D, nm(0.40));
    EXPECT_EQ(entriesLine(entriesFor(r, in, true)), "C=0.8 D=0.4");
}

// One calculation with the results expected at each stage: the table chosen, the three lands as
// shown, and the final entries. A failure therefore tells whether the choice, the sum or the
// conversion went wrong.
struct PadRowCase {
    const char* name;
    Family family;
    // Tells the unit of the inputs and of the expected texts alike. No conversion is made between
    // the two in the test.
    bool millimetres;
    CalculatorInputs in;
    const char* table;
    const char* Z; // as the dialog shows them, in the unit
    const char* G;
    const char* X;
    const char* line;
};

void PrintTo(const PadRowCase& c, std::ostream* os) { *os << c.name; }

class IpcPadRows : public ::testing::TestWithParam<PadRowCase> {};

TEST_P(IpcPadRows, GiveTheLandsAndTheEntries)
{
    const PadRowCase& c = GetParam();
    LandSizes r = calculate(c.family, c.in, c.millimetres);
    // Must stop the test if it fails, because the next line reads through the pointer.
    ASSERT_NE(r.table, nullptr);
    EXPECT_STREQ(r.table->name, c.table);
    EXPECT_EQ(displayLength(r.Z, c.millimetres), c.Z);
    EXPECT_EQ(displayLength(r.G, c.millimetres), c.G);
    EXPECT_EQ(displayLength(r.X, c.millimetres), c.X);
    EXPECT_EQ(entriesLine(entriesFor(r, c.in, c.millimetres)), c.line);
}

constexpr Span kL08{11.75, 12.25}, kT08{0.45, 0.75}, kW08{0.30, 0.45};
// J-lead figures, for the cases that name no form and so show what the Soj family takes by itself.
constexpr Span kLsoj{8.26, 8.76}, kTsoj{0.60, 1.00}, kWsoj{0.38, 0.51};
constexpr auto A = DensityLevel::A, B = DensityLevel::B, C = DensityLevel::C;
// These must equal the names in the fillet tables letter for letter, as the test compares the
// texts.
const char* const kFine = "asa de gaivota, passo ≤ 0.625 mm";
const char* const kCoarse = "asa de gaivota, passo > 0.625 mm";
const char* const kJ = "terminal em J";

// From level A to C the lands shrink from both ends: for the fine QFP, Z goes 17.3, 16.9, 16.5 and
// G 13.6, 13.8, 14. In mils the lands are still rounded in millimetres first, so Z shows as
// 665.354, which is 16.9 mm, and A is (665.354 + 543.307) / 2 = 604.33, written as 604. The names
// here are plain letters because they become part of the test names.
INSTANTIATE_TEST_SUITE_P(
    Levels, IpcPadRows,
    ::testing::Values(
        PadRowCase{"QfpFineA", Family::Qfp, true,
                   rows({15.8, 16.2}, {0.45, 0.75}, {0.17, 0.27}, 0.5, A), kFine, "17.3", "13.6",
                   "0.35", "A=15.45 B=1.85 C=0.5 D=0.35"},
        PadRowCase{"QfpFineC", Family::Qfp, true,
                   rows({15.8, 16.2}, {0.45, 0.75}, {0.17, 0.27}, 0.5, C), kFine, "16.5", "14",
                   "0.25", "A=15.25 B=1.25 C=0.5 D=0.25"},
        PadRowCase{"QfpCoarseA", Family::Qfp, true, rows(kL08, kT08, kW08, 0.8, A), kCoarse,
                   "13.35", "9.55", "0.6", "A=11.45 B=1.9 C=0.8 D=0.6"},
        PadRowCase{"QfpCoarseB", Family::Qfp, true, rows(kL08, kT08, kW08, 0.8, B), kCoarse,
                   "12.95", "9.75", "0.55", "A=11.35 B=1.6 C=0.8 D=0.55"},
        PadRowCase{"QfpCoarseC", Family::Qfp, true, rows(kL08, kT08, kW08, 0.8, C), kCoarse,
                   "12.55", "9.95", "0.5", "A=11.25 B=1.3 C=0.8 D=0.5"},
        // 0.625 itself still takes the fine-pitch side fillet, 0.65 no longer.
        PadRowCase{"QfpPitchAtTheLimit", Family::Qfp, true, rows(kL08, kT08, kW08, 0.625, B), kFine,
                   "12.95", "9.75", "0.45", "A=11.35 B=1.6 C=0.625 D=0.45"},
        PadRowCase{"QfpPitchAboveTheLimit", Family::Qfp, true, rows(kL08, kT08, kW08, 0.65, B),
                   kCoarse, "12.95", "9.75", "0.55", "A=11.35 B=1.6 C=0.65 D=0.55"},
        PadRowCase{"SojA", Family::Soj, true, rows(kLsoj, kTsoj, kWsoj, 1.27, A), kJ, "8.95", "5.4",
                   "0.65", "A=7.175 B=1.775 C=1.27 D=0.65"},
        PadRowCase{"SojB", Family::Soj, true, rows(kLsoj, kTsoj, kWsoj, 1.27, B), kJ, "8.75", "5.8",
                   "0.6", "A=7.275 B=1.475 C=1.27 D=0.6"},
        PadRowCase{"SojC", Family::Soj, true, rows(kLsoj, kTsoj, kWsoj, 1.27, C), kJ, "8.55", "6.2",
                   "0.55", "A=7.375 B=1.175 C=1.27 D=0.55"},
        // Typed in mils: A, B and D come back in whole mils, C as typed.
        PadRowCase{"QfpInMils", Family::Qfp, false, rows({622, 638}, {18, 30}, {7, 11}, 19.685, B),
                   kFine, "665.354", "543.307", "11.811", "A=604 B=61 C=19.685 D=12"},
        PadRowCase{"SojInMils", Family::Soj, false, rows({325, 345}, {24, 39}, {15, 20}, 50, B), kJ,
                   "346.457", "230.315", "23.622", "A=288 B=58 C=50 D=24"},
        // 25 mils is 0.635 mm: coarse.
        PadRowCase{"QfpInMilsCoarse", Family::Qfp, false,
                   rows({462.6, 482.3}, {17.7, 29.5}, {11.8, 17.7}, 25, B), kCoarse, "509.843",
                   "383.858", "21.654", "A=447 B=63 C=25 D=22"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(IpcRounding, DecimalHalvesGoAwayFromZero)
{
    // W 0.245-0.315 with F = P = 0 gives X = 0.245 - 0.04 + 0.07 = 0.275 exactly,
    // which binary doubles put a hair below the half.
    CalculatorInputs in = kQfp100;
    // The difference of 0.07 is the whole root term once the other two tolerances are zero, which
    // is what puts the sum exactly on a half. Rounded from the raw double it would come out as
    // 0.25.
    in.leadWidth = {0.245, 0.315};
    in.fabricationTolerance = 0;
    in.placementTolerance = 0;
    EXPECT_EQ(calculate(Family::Qfp, in, true).X, nm(0.30));
    // Z = 15.8 + 0.7 + 0.4 = 16.9 on the dot stays.
    EXPECT_EQ(calculate(Family::Qfp, in, true).Z, nm(16.90));
}

TEST(IpcRounding, TolerancesLeftOutAreTheDefaults)
{
    CalculatorInputs given = kQfp100;
    given.fabricationTolerance = 0.10;
    given.placementTolerance = 0.05;
    CalculatorInputs left = kQfp100;
    // An empty tolerance is not a zero one: it stands for 0.10 here and 0.05 on the next line, as
    // the equal lands show. A user who wants none has to give 0.
    left.fabricationTolerance.reset();
    left.placementTolerance.reset();
    LandSizes a = calculate(Family::Qfp, given, true);
    LandSizes b = calculate(Family::Qfp, left, true);
    EXPECT_EQ(a.Z, b.Z);
    EXPECT_EQ(a.G, b.G);
    EXPECT_EQ(a.X, b.X);
    // Larger tolerances widen the outer span and narrow the inner one.
    given.fabricationTolerance = 0.3;
    // The root in Z grows from 0.415 to 0.502, so Z goes from 16.90 to 17.00. G loses by the same
    // kind of root and drops to 13.75. Smaller changes could vanish in the rounding.
    LandSizes c = calculate(Family::Qfp, given, true);
    EXPECT_GT(c.Z, a.Z);
    EXPECT_LT(c.G, a.G);
}

// Takes its inputs by value so that it can wrap a call of rows inside a table. Without a third
// argument the pull-back stays empty, which the pulled-back form refuses.
CalculatorInputs formed(CalculatorInputs in, LeadForm form, std::optional<double> pullback = {})
{
    in.leadForm = form;
    in.pullback = pullback;
    return in;
}

// Datasheet figures: SOIC-8, TSSOP-20, QFN-24 4 × 4 mm, DFN-8 3 × 3 mm,
// PLCC-44, and a flat-lead two-terminal part.
constexpr Span kLsoic{5.8, 6.2}, kTsoic{0.4, 1.27}, kWsoic{0.31, 0.51};
// Used at 0.65 and at 0.625 to show that two-row parts change tables at the same limit as four-row
// ones, with 0.625 still on the fine side.
constexpr Span kLtssop{6.2, 6.6}, kTtssop{0.45, 0.75}, kWtssop{0.19, 0.30};
// For parts without leads the body takes the place of the lead span. A pull-back of 0.1 turns
// these limits into 3.7 and 3.9 before the sum starts, which is why such a part gets a smaller Z
// than the plain QFN.
constexpr Span kBodyQfn{3.9, 4.1}, kTqfn{0.3, 0.5}, kWqfn{0.18, 0.30};
constexpr Span kBodyDfn{2.9, 3.1}, kWdfn{0.25, 0.35};
constexpr Span kLplcc{17.4, 17.65}, kTplcc{0.6, 1.0}, kWplcc{0.33, 0.53};
constexpr Span kLflat{3.5, 3.9}, kTflat{0.4, 0.8}, kWflat{0.3, 0.5};
constexpr auto kGull = LeadForm::GullWing, kNoLead = LeadForm::NoLead;
const char* const kQfn = "sem terminais (QFN, DFN, SON)";
const char* const kPullback = "sem terminais, recuados";
const char* const kFlat = "terminal plano";

// Each form takes its own table, at every level; two-row gull wings switch
// tables at the same pitch as four-row ones.
INSTANTIATE_TEST_SUITE_P(
    LeadForms, IpcPadRows,
    ::testing::Values(
        PadRowCase{"SoicA", Family::Soj, true, formed(rows(kLsoic, kTsoic, kWsoic, 1.27, A), kGull),
                   kCoarse, "7.3", "2.8", "0.65", "A=5.05 B=2.25 C=1.27 D=0.65"},
        PadRowCase{"SoicB", Family::Soj, true, formed(rows(kLsoic, kTsoic, kWsoic, 1.27, B), kGull),
                   kCoarse, "6.9", "3", "0.6", "A=4.95 B=1.95 C=1.27 D=0.6"},
        PadRowCase{"SoicC", Family::Soj, true, formed(rows(kLsoic, kTsoic, kWsoic, 1.27, C), kGull),
                   kCoarse, "6.5", "3.2", "0.55", "A=4.85 B=1.65 C=1.27 D=0.55"},
        PadRowCase{"TssopAboveTheLimit", Family::Soj, true,
                   formed(rows(kLtssop, kTtssop, kWtssop, 0.65, B), kGull), kCoarse, "7.3", "4.2",
                   "0.4", "A=5.75 B=1.55 C=0.65 D=0.4"},
        PadRowCase{"TssopAtTheLimitA", Family::Soj, true,
                   formed(rows(kLtssop, kTtssop, kWtssop, 0.625, A), kGull), kFine, "7.7", "4",
                   "0.35", "A=5.85 B=1.85 C=0.625 D=0.35"},
        PadRowCase{"TssopAtTheLimitC", Family::Soj, true,
                   formed(rows(kLtssop, kTtssop, kWtssop, 0.625, C), kGull), kFine, "6.9", "4.4",
                   "0.25", "A=5.65 B=1.25 C=0.625 D=0.25"},
        PadRowCase{"QfnA", Family::Qfp, true, formed(rows(kBodyQfn, kTqfn, kWqfn, 0.5, A), kNoLead),
                   kQfn, "4.95", "3", "0.25", "A=3.975 B=0.975 C=0.5 D=0.25"},
        PadRowCase{"QfnB", Family::Qfp, true, formed(rows(kBodyQfn, kTqfn, kWqfn, 0.5, B), kNoLead),
                   kQfn, "4.75", "3", "0.25", "A=3.875 B=0.875 C=0.5 D=0.25"},
        PadRowCase{"QfnC", Family::Qfp, true, formed(rows(kBodyQfn, kTqfn, kWqfn, 0.5, C), kNoLead),
                   kQfn, "4.55", "3", "0.25", "A=3.775 B=0.775 C=0.5 D=0.25"},
        PadRowCase{"DfnB", Family::Soj, true,
                   formed(rows(kBodyDfn, kTqfn, kWdfn, 0.65, B), kNoLead), kQfn, "3.75", "2", "0.3",
                   "A=2.875 B=0.875 C=0.65 D=0.3"},
        // The span the method takes is the body less twice the pull-back.
        PadRowCase{"PullbackA", Family::Qfp, true,
                   formed(rows(kBodyQfn, kTqfn, kWqfn, 0.5, A), LeadForm::PullBack, 0.1), kPullback,
                   "4.05", "2.7", "0.45", "A=3.375 B=0.675 C=0.5 D=0.45"},
        PadRowCase{"PullbackB", Family::Qfp, true,
                   formed(rows(kBodyQfn, kTqfn, kWqfn, 0.5, B), LeadForm::PullBack, 0.1), kPullback,
                   "3.95", "2.8", "0.35", "A=3.375 B=0.575 C=0.5 D=0.35"},
        PadRowCase{"PullbackC", Family::Qfp, true,
                   formed(rows(kBodyQfn, kTqfn, kWqfn, 0.5, C), LeadForm::PullBack, 0.1), kPullback,
                   "3.85", "2.9", "0.25", "A=3.375 B=0.475 C=0.5 D=0.25"},
        PadRowCase{"PlccB", Family::Qfp, true,
                   formed(rows(kLplcc, kTplcc, kWplcc, 1.27, B), LeadForm::JLead), kJ, "17.65",
                   "14.9", "0.6", "A=16.275 B=1.375 C=1.27 D=0.6"},
        PadRowCase{"FlatA", Family::Soj, true,
                   formed(rows(kLflat, kTflat, kWflat, 2.5, A), LeadForm::Flat), kFlat, "4.5",
                   "2.15", "0.65", "A=3.325 B=1.175 C=2.5 D=0.65"},
        PadRowCase{"FlatC", Family::Soj, true,
                   formed(rows(kLflat, kTflat, kWflat, 2.5, C), LeadForm::Flat), kFlat, "4.1",
                   "2.15", "0.45", "A=3.125 B=0.975 C=2.5 D=0.45"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(IpcExposedPad, InnerEndsMoveOutOnlyWhenTheGapWouldBeShort)
{
    CalculatorInputs qfn = formed(rows(kBodyQfn, kTqfn, kWqfn, 0.5, B), kNoLead);
    // The gap wanted on each side is 0.2 unless another is given, so G must be at least 2.65 + 2 ×
    // 0.2 = 3.05. The outer ends stay where they were, and the land gets shorter by 0.025 at each
    // row.
    qfn.exposedPadAcross = 2.65; // G = 3.0 leaves 0.175 mm
    LandSizes r = calculate(Family::Qfp, qfn, true);
    EXPECT_TRUE(r.clearedForExposedPad);
    EXPECT_EQ(r.G, nm(3.05));
    EXPECT_EQ(r.Z, nm(4.75));
    EXPECT_EQ(entriesLine(entriesFor(r, qfn, true)), "A=3.9 B=0.85 C=0.5 D=0.25");
    // The user is told of the moved ends, with the new value in the note.
    EXPECT_NE(messageText(clearanceNote(r, true)).find("3.05 mm"), std::string::npos);

    qfn.exposedPadAcross = 2.5; // 0.25 mm: enough
    r = calculate(Family::Qfp, qfn, true);
    EXPECT_FALSE(r.clearedForExposedPad);
    EXPECT_EQ(r.G, nm(3.0));

    // Now 2.5 + 2 × 0.3 = 3.1 is needed, more than the 3.0 that the fillets give.
    qfn.exposedPadGap = 0.3; // a stricter gap moves them again
    EXPECT_EQ(calculate(Family::Qfp, qfn, true).G, nm(3.1));
}

TEST(IpcExposedPad, TheDatasheetsLargestSizeIsTheLand)
{
    CalculatorInputs qfn = formed(rows(kBodyQfn, kTqfn, kWqfn, 0.5, B), kNoLead);
    // The pad comes as a range for each side here, not as the single size across used above. The
    // maximum becomes the land, so the range's lower end has no effect on it.
    qfn.exposedPadW = Span{2.5, 2.65};
    qfn.exposedPadL = Span{2.4, 2.7};
    LandSizes r = calculate(Family::Qfp, qfn, true);
    EXPECT_EQ(r.exposedW, nm(2.65));
    EXPECT_EQ(r.exposedL, nm(2.7));
    // Rows stand on all four sides, so the 2.7 side decides: 2.7 + 2 × 0.2 = 3.1.
    EXPECT_EQ(r.G, nm(3.1)); // four rows: the larger side
    // Two rows face only the side across them.
    CalculatorInputs dfn = formed(rows(kBodyDfn, kTqfn, kWdfn, 0.65, B), kNoLead);
    dfn.exposedPadW = Span{1.5, 1.6};
    dfn.exposedPadL = Span{2.3, 2.4};
    // With 1.6 across, 1.6 + 0.4 = 2.0 is what the part has already. Had the 2.4 side counted, G
    // would have become 2.8.
    EXPECT_EQ(calculate(Family::Soj, dfn, true).G, nm(2.0));
    // One side alone is refused, even though the two-row sum would need just the side across.
    dfn.exposedPadL.reset();
    EXPECT_EQ(failure([&] { calculate(Family::Soj, dfn, true); }),
              "Pad exposto: indique os dois lados do pad exposto.");
}

TEST(IpcLeadForms, DefaultsAreTheFamilysOldTablesAndNamesReadBack)
{
    EXPECT_EQ(defaultLeadForm(Family::Soj), LeadForm::JLead);
    EXPECT_EQ(defaultLeadForm(Family::Qfp), LeadForm::GullWing);
    // Reading each listed name back catches a table row whose name finds another row. The lookup
    // wants the name as it is written in the table, so a near spelling finds nothing.
    for (const LeadFormName& f : kLeadForms)
        EXPECT_EQ(leadFormNamed(f.name), f.form) << f.name;
    EXPECT_FALSE(leadFormNamed("gullwing"));
}

// Like PadRowCase but for balls, which have no Z, G, X or fillet table to compare. The entries
// line says it all.
struct GridCase {
    const char* name;
    Family family;
    bool millimetres;
    CalculatorInputs in;
    const char* line;
};

void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

class IpcGrids : public ::testing::TestWithParam<GridCase> {};

TEST_P(IpcGrids, TakeTheLandOfTheLevel)
{
    const GridCase& c = GetParam();
    LandSizes r = calculate(c.family, c.in, c.millimetres);
    // The flag tells entriesFor to leave out A and B.
    EXPECT_TRUE(r.grid);
    EXPECT_EQ(entriesLine(entriesFor(r, c.in, c.millimetres)), c.line);
}

constexpr auto kCol = BallKind::Collapsible, kNon = BallKind::NonCollapsible;

// The level picks the column of the ball's row: a collapsible 0.5 ball gets 0.45 at A and 0.35 at
// C. In mils the land is converted after the lookup and rounded whole, so 0.90 mm is 35.43 and
// becomes 35.
INSTANTIATE_TEST_SUITE_P(
    Balls, IpcGrids,
    ::testing::Values(
        GridCase{"CollapsibleA", Family::Bga, true, balls(0.5, kCol, 0.8, A), "C=0.8 D=0.45"},
        GridCase{"CollapsibleC", Family::Bga, true, balls(0.5, kCol, 0.8, C), "C=0.8 D=0.35"},
        GridCase{"NonCollapsibleA", Family::Bga, true, balls(0.75, kNon, 1.27, A), "C=1.27 D=0.9"},
        GridCase{"NonCollapsibleB", Family::Xbga, true, balls(0.75, kNon, 1.27, B),
                 "C=1.27 D=0.85"},
        GridCase{"NonCollapsibleC", Family::Bga, true, balls(0.15, kNon, 0.4, C), "C=0.4 D=0.13"},
        GridCase{"SmallestCollapsible", Family::Xbga, true, balls(0.15, kCol, 0.3, B),
                 "C=0.3 D=0.13"},
        // 19.685 mils is 0.499999 mm and still finds the 0.50 row;
        // 0.40 mm is 15.75 mils.
        GridCase{"InMils", Family::Bga, false, balls(19.685, kCol, 31.5, B), "C=31.5 D=16"},
        GridCase{"InMilsNonCollapsible", Family::Xbga, false, balls(29.528, kNon, 50, A),
                 "C=50 D=35"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(IpcTables, EveryPitchFindsOneGullWingTableAndLandsAreOrdered)
{
    // The values sit on the limit and just past it, where a gap or an overlap between two rows
    // would show first.
    for (Nanometres pitch : {nm(0.3), nm(0.625), nm(0.626), nm(2.54)}) {
        int found = 0;
        // The lower bound is outside the range and the upper bound inside, so 0.625 belongs to the
        // fine row and not to the coarse one. Each match adds one, and the sum must be exactly
        // one.
        for (const FilletTable& t : kFilletTables)
            found += t.form == LeadForm::GullWing && pitch > t.pitchAbove && pitch <= t.pitchUpTo;
        EXPECT_EQ(found, 1) << pitch;
    }
    // A generic lambda lets the two ball tables have different types, as they do not hold the same
    // number of balls.
    auto ordered = [](const auto& table) {
        for (std::size_t i = 0; i < table.size(); ++i) {
            EXPECT_LE(table[i].smallest, table[i].nominal) << table[i].ball;
            EXPECT_LE(table[i].nominal, table[i].largest) << table[i].ball;
            if (i > 0) {
                // Strictly falling also means that no ball appears twice, so a lookup by diameter
                // has one answer.
                EXPECT_LT(table[i].ball, table[i - 1].ball) << "balls in falling order";
            }
        }
    };
    ordered(kCollapsibleBallLands);
    ordered(kNonCollapsibleBallLands);
}

// A sound part spoilt in one way, with the whole message expected. The message names the field to
// correct and shows the value in the unit it was typed in.
struct BadInput {
    const char* name;
    Family family;
    bool millimetres;
    std::function<void(CalculatorInputs&)> change;
    const char* message;
};

void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

class IpcBadInputs : public ::testing::TestWithParam<BadInput> {};

TEST_P(IpcBadInputs, NameTheField)
{
    const BadInput& c = GetParam();
    // Soj cases start from the QFP figures too, since those are sound for both families of rows.
    CalculatorInputs in = c.family == Family::Bga ? balls(0.5, kCol, 0.8, B) : kQfp100;
    // Converted before the change is made, so the change is written in the case's own unit: a
    // width of 12 to 11 in a mils case really means mils.
    if (!c.millimetres)
        in = fromMillimetres(in, false);
    c.change(in);
    EXPECT_EQ(failure([&] { calculate(c.family, in, c.millimetres); }), c.message);
}

// The checks run from single values to results: first each range by itself, then ranges against
// each other, and last the lands that come out. A case meant for a late check must therefore pass
// the earlier ones. A span of 1e300 is refused as too large instead of being turned into whole
// nanometres, which it would overflow.
INSTANTIATE_TEST_SUITE_P(
    Messages, IpcBadInputs,
    ::testing::Values(
        BadInput{"MinAboveMax", Family::Qfp, true,
                 [](auto& in) {
                     in.leadSpan = {16.2, 15.8};
                 },
                 "Largura total L: o mínimo (16.2 mm) é maior que o máximo (15.8 mm)."},
        BadInput{"MinAboveMaxInMils", Family::Soj, false,
                 [](auto& in) {
                     // The same check as above, but in mils, so a message with a fixed unit would
                     // fail here.
                     in.leadWidth = {12, 11};
                 },
                 "Largura do terminal W: o mínimo (12 mils) é maior que o máximo (11 mils)."},
        BadInput{"NegativeTerminal", Family::Qfp, true,
                 [](auto& in) { in.terminalLength.min = -0.45; },
                 "Comprimento do terminal T: o mínimo deve ser maior que zero (-0.45 mm)."},
        BadInput{"ZeroWidth", Family::Qfp, true, [](auto& in) { in.leadWidth.max = 0; },
                 "Largura do terminal W: o máximo deve ser maior que zero (0 mm)."},
        BadInput{"NegativePitch", Family::Qfp, true, [](auto& in) { in.pitch = -0.5; },
                 "Passo: o valor deve ser maior que zero (-0.5 mm)."},
        BadInput{"NegativeFabrication", Family::Qfp, true,
                 [](auto& in) { in.fabricationTolerance = -0.1; },
                 "Tolerância de fabricação F: não pode ser negativa (-0.1 mm)."},
        BadInput{"NegativePlacement", Family::Qfp, false,
                 [](auto& in) { in.placementTolerance = -2; },
                 "Tolerância de montagem P: não pode ser negativa (-2 mils)."},
        BadInput{"HugeSpan", Family::Qfp, true, [](auto& in) { in.leadSpan.max = 1e300; },
                 "Largura total L: o máximo é grande demais para um componente."},
        BadInput{"TerminalTooLong", Family::Qfp, true,
                 [](auto& in) {
                     // 15.8 - 2 × 7.9 is exactly 0. The limit itself is refused, because nothing
                     // would be left between the rows.
                     in.terminalLength = {0.45, 7.9};
                 },
                 "Comprimento do terminal T: o máximo (7.9 mm) é longo demais para a largura "
                 "total L: L mínimo − 2 × T máximo = 0 mm não deixa espaço entre as fileiras."},
        BadInput{"InnerSpanNotPositive", Family::Qfp, true,
                 [](auto& in) {
                     // Chosen to pass the check above, with 2.0 - 2 × 0.9 = 0.2 left over. The
                     // fillets and tolerances then use up the space, and G comes out at -0.35.
                     in.leadSpan = {2.0, 2.2};
                     in.terminalLength = {0.6, 0.9};
                 },
                 "Vão interno G: o resultado (-0.35 mm) não é positivo: as ilhas das fileiras "
                 "opostas se tocariam. Confira a largura total L e o comprimento do terminal T."},
        BadInput{"LandWiderThanPitch", Family::Qfp, true,
                 [](auto& in) {
                     // 0.45 - 0.04 + √(0.05² + 0.1² + 0.05²) = 0.532, rounded to 0.55. It is the
                     // land that must fit the pitch, even where the lead would.
                     in.leadWidth = {0.45, 0.5};
                 },
                 "Largura do terminal W: a largura da ilha X resultante (0.55 mm) não cabe no "
                 "passo (0.5 mm): ilhas vizinhas se tocariam."},
        BadInput{"LandNotPositive", Family::Qfp, true,
                 [](auto& in) {
                     // With so thin a lead and no tolerances to add, the negative side fillet
                     // outweighs the width. The least level is set below because it takes off more
                     // than level B.
                     in.leadWidth = {0.01, 0.01};
                     in.fabricationTolerance = 0;
                     in.placementTolerance = 0;
                     in.level = DensityLevel::C;
                 },
                 "Largura do terminal W: a largura da ilha X resultante (-0.05 mm) não é "
                 "positiva."},
        BadInput{"PullbackMissing", Family::Qfp, true,
                 [](auto& in) { in.leadForm = LeadForm::PullBack; },
                 "Recuo D: falta o valor, que os terminais recuados precisam."},
        BadInput{"PullbackEatsTheBody", Family::Qfp, true,
                 [](auto& in) {
                     in.leadForm = LeadForm::PullBack;
                     // Twice 7.9 uses up the smallest body of 15.8 exactly, and zero is refused
                     // here as well.
                     in.pullback = 7.9;
                 },
                 "Recuo D: o recuo (7.9 mm) não deixa corpo: Corpo D/E mínimo − 2 × D = 0 mm."},
        BadInput{"NoLeadNamesTheBody", Family::Qfp, true,
                 [](auto& in) {
                     // The ranges are wrong in the same way as in the first case, but the form
                     // changes the caption to that of the body, which is what the user sees beside
                     // the box.
                     in.leadForm = LeadForm::NoLead;
                     in.leadSpan = {16.2, 15.8};
                 },
                 "Corpo D/E: o mínimo (16.2 mm) é maior que o máximo (15.8 mm)."},
        BadInput{"BallNotInTable", Family::Bga, true, [](auto& in) { in.ballDiameter = 0.52; },
                 "Diâmetro da esfera: 0.52 mm não está na tabela de esferas colapsáveis (0.75, "
                 "0.65, 0.6, 0.55, 0.5, 0.45, 0.4, 0.35, 0.3, 0.25, 0.2, 0.17, 0.15 mm)."},
        BadInput{"BallNotInNonCollapsibleTable", Family::Bga, true,
                 [](auto& in) {
                     // Shows that the two kinds have lists of their own. The message prints the
                     // list searched, which lacks this size.
                     in.ballDiameter = 0.65; // only collapsible balls come in 0.65
                     in.ballKind = BallKind::NonCollapsible;
                 },
                 "Diâmetro da esfera: 0.65 mm não está na tabela de esferas não colapsáveis "
                 "(0.75, 0.6, 0.55, 0.5, 0.45, 0.4, 0.3, 0.25, 0.2, 0.17, 0.15 mm)."},
        BadInput{"BallInMilsNotInTable", Family::Bga, false, [](auto& in) { in.ballDiameter = 20; },
                 "Diâmetro da esfera: 20 mils não está na tabela de esferas colapsáveis (0.75, "
                 "0.65, 0.6, 0.55, 0.5, 0.45, 0.4, 0.35, 0.3, 0.25, 0.2, 0.17, 0.15 mm)."},
        BadInput{"ZeroBall", Family::Bga, true, [](auto& in) { in.ballDiameter = 0; },
                 "Diâmetro da esfera: o valor deve ser maior que zero (0 mm)."},
        BadInput{"PitchNotAboveTheBallLand", Family::Bga, true, [](auto& in) { in.pitch = 0.4; },
                 "Passo: 0.4 mm não é maior que a ilha da esfera (0.4 mm): ilhas vizinhas se "
                 "tocariam."}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(IpcNumbers, ReadWholeTextsWithAPoint)
{
    // Blanks round the number are ignored, but the rest of the text must be read to its end, so a
    // unit typed after the number is refused. A comma gets a message of its own, since it is the
    // likely slip.
    EXPECT_DOUBLE_EQ(readNumber(" 15.8 ", "Passo"), 15.8);
    EXPECT_DOUBLE_EQ(readNumber(".5", "Passo"), 0.5);
    EXPECT_DOUBLE_EQ(readNumber("-2", "Passo"), -2);
    EXPECT_EQ(failure([] { readNumber("", "Passo"); }), "Passo: falta o valor.");
    EXPECT_EQ(failure([] { readNumber("0,5", "Passo"); }),
              "Passo: “0,5” não é um número; use o ponto como separador decimal.");
    EXPECT_EQ(failure([] { readNumber("0.5mm", "Passo"); }), "Passo: “0.5mm” não é um número.");
    // An exponent is a number too, so a huge one is told as too large.
    EXPECT_DOUBLE_EQ(readNumber("1e3", "Passo"), 1000);
    // An exponent needs digits after the letter, as the next line shows, and one too large for a
    // double is told apart from text that is not a number.
    EXPECT_DOUBLE_EQ(readNumber("2.5E-1", "Passo"), 0.25);
    EXPECT_EQ(failure([] { readNumber("1e", "Passo"); }), "Passo: “1e” não é um número.");
    EXPECT_EQ(failure([] { readNumber("1e999", "Passo"); }), "Passo: “1e999” é grande demais.");
    Span s = readSpan("15.8:16.2", kLeadSpanField.caption);
    EXPECT_DOUBLE_EQ(s.min, 15.8);
    EXPECT_DOUBLE_EQ(s.max, 16.2);
    // A single number is not taken as a range of no width. In the case after this one just the bad
    // half is quoted, not the whole text.
    EXPECT_EQ(failure([] { readSpan("15.8", "Largura total L"); }),
              "Largura total L: “15.8” não está na forma MÍN:MÁX (por exemplo 15.8:16.2).");
    EXPECT_EQ(failure([] { readSpan("15.8:x", "Largura total L"); }),
              "Largura total L: “x” não é um número.");
}

TEST(IpcNumbers, IgnoreTheLocaleDecimalSeparator)
{
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because the pointer from setlocale may refer to storage that a later call overwrites.
    std::string saved = old ? old : "C";
    // A failed setlocale changes nothing, so when neither name is known the test can leave without
    // putting the locale back.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "pt_BR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    EXPECT_DOUBLE_EQ(readNumber("0.45", "T"), 0.45);
    // Worked out while the comma locale is still in force, so that both reading and writing of
    // numbers are covered. The comparison waits until the old locale is back.
    std::string line
        = entriesLine(entriesFor(calculate(Family::Qfp, kQfp100, true), kQfp100, true));
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(line, "A=15.35 B=1.55 C=0.5 D=0.3");
}

TEST(IpcNames, LevelsAndBallKinds)
{
    // Levels are read in either case, as the small c shows. The text must be a single letter, so
    // AB does not pass as A.
    EXPECT_EQ(densityLevelNamed("A"), DensityLevel::A);
    EXPECT_EQ(densityLevelNamed("c"), DensityLevel::C);
    EXPECT_EQ(densityLevelNamed("D"), std::nullopt);
    EXPECT_EQ(densityLevelNamed("AB"), std::nullopt);
    EXPECT_EQ(ballKindNamed("non-collapsible"), BallKind::NonCollapsible);
    EXPECT_EQ(ballKindNamed("collapsable"), std::nullopt);
}

TEST(IpcEntries, GoIntoTheirBoxes)
{
    EntryTexts texts;
    // A, B, C and D go to Text3, Text4, Text5 and Text6. The pin count in Text2 is not one of the
    // results.
    applyEntries(entriesFor(calculate(Family::Qfp, kQfp100, true), kQfp100, true), texts);
    EXPECT_EQ(texts.Text2, "24");
    EXPECT_EQ(texts.Text3, "15.35");
    EXPECT_EQ(texts.Text4, "1.55");
    EXPECT_EQ(texts.Text5, "0.5");
    EXPECT_EQ(texts.Text6, "0.3");

    // A grid keeps its rows in Text3 and its hidden B.
    EntryTexts grid;
    // Set beforehand to show that it survives. A grid's result has no A, so writing the box anyway
    // would wipe out the row count the user typed.
    grid.Text3 = "12";
    CalculatorInputs in = balls(0.5, kCol, 0.8, B);
    applyEntries(entriesFor(calculate(Family::Bga, in, true), in, true), grid);
    EXPECT_EQ(grid.Text3, "12");
    EXPECT_EQ(grid.Text4, kDefaultLengthB);
    EXPECT_EQ(grid.Text5, "0.8");
    EXPECT_EQ(grid.Text6, "0.4");
}

TEST(IpcUnits, RoundTripsThroughMillimetresAreExact)
{
    CalculatorInputs mm = defaultInputs(Family::Qfp);
    CalculatorInputs mils = fromMillimetres(mm, false);
    // 0.5 / 0.0254 goes on without end, so the value is compared loosely here, while the way back
    // below must give the typed figures exactly.
    EXPECT_NEAR(mils.pitch, 19.685039, 1e-6);
    EXPECT_EQ(inputText(*mils.fabricationTolerance, false), "3.937");
    CalculatorInputs back = toMillimetres(mils, false);
    // Exact comparison of doubles is meant: a plain multiplication there and back could leave 15.8
    // off in the last digit, and that would show in the boxes.
    EXPECT_EQ(back.leadSpan.min, 15.8);
    EXPECT_EQ(back.terminalLength.max, 0.75);
    EXPECT_EQ(*back.fabricationTolerance, 0.1);
    EXPECT_EQ(*back.placementTolerance, 0.05);
    // The same part typed in mils gives the same lands as in millimetres.
    LandSizes a = calculate(Family::Qfp, mm, true);
    LandSizes b = calculate(Family::Qfp, mils, false);
    EXPECT_EQ(a.Z, b.Z);
    EXPECT_EQ(a.G, b.G);
    EXPECT_EQ(a.X, b.X);
    // The lands are equal in nanometres, but the entries are not the millimetre ones converted: A,
    // B and D are whole mils, and the pitch stays as typed.
    EXPECT_EQ(entriesLine(entriesFor(b, mils, false)), "A=604 B=61 C=19.685 D=12");
}

TEST(IpcRemembered, TextRoundTripsAndBadItemsKeepDefaults)
{
    CalculatorInputs in = rows({8.1, 8.3}, {0.5, 0.9}, {0.35, 0.5}, 1.27, DensityLevel::C);
    in.ballDiameter = 0.6;
    in.ballKind = BallKind::NonCollapsible;
    in.fabricationTolerance = 0.08;
    in.placementTolerance = 0.03;
    std::string text = rememberedText(in);
    // Lengths are stored in millimetres as name=value items parted by blanks. Values that were
    // never set leave no item, which is why neither form nor pad appears here.
    EXPECT_EQ(text,
              "L=8.1:8.3 T=0.5:0.9 W=0.35:0.5 ball=0.6 kind=non-collapsible pitch=1.27 "
              "level=C F=0.08 P=0.03");
    CalculatorInputs back = readRemembered(text, Family::Soj);
    // Comparing the texts covers all the stored fields at once, without a comparison for the
    // inputs themselves.
    EXPECT_EQ(rememberedText(back), text);

    in.leadForm = LeadForm::PullBack;
    in.pullback = 0.1;
    in.exposedPadW = Span{2.5, 2.65};
    in.exposedPadL = Span{2.4, 2.7};
    text = rememberedText(in);
    EXPECT_NE(text.find("form=pullback pullback=0.1 epW=2.5:2.65 epL=2.4:2.7"), std::string::npos);
    EXPECT_EQ(rememberedText(readRemembered(text, Family::Soj)), text);

    // Each item stands alone: the comma, the letters, the unknown level and the stray word cost
    // just their own item, and F = 0.2 is still taken. What is missing comes from the defaults of
    // the family passed in.
    CalculatorInputs fallback = readRemembered("L=1,2:3 pitch=abc level=Q F=0.2 junk", Family::Qfp);
    CalculatorInputs expected = defaultInputs(Family::Qfp);
    expected.fabricationTolerance = 0.2;
    EXPECT_EQ(rememberedText(fallback), rememberedText(expected));
    EXPECT_EQ(rememberedText(readRemembered("", Family::Bga)),
              rememberedText(defaultInputs(Family::Bga)));
}

TEST(IpcRemembered, BodyRoundTripsAndOlderTextsHaveNone)
{
    CalculatorInputs in = defaultInputs(Family::Qfp);
    // The two sides differ so that a swap of width and length would be noticed.
    in.bodyW = 14;
    in.bodyL = 13.9;
    const std::string text = rememberedText(in);
    EXPECT_NE(text.find(" body=14x13.9"), std::string::npos);
    const CalculatorInputs back = readRemembered(text, Family::Qfp);
    EXPECT_EQ(back.bodyW, 14);
    EXPECT_EQ(back.bodyL, 13.9);

    // Texts stored before the body existed, and bodies that do not read.
    for (const char* stored :
         {"L=8.1:8.3 T=0.5:0.9 W=0.35:0.5 ball=0.6 kind=non-collapsible pitch=1.27 level=C "
          "F=0.08 P=0.03",
          "pitch=0.5 body=14", "pitch=0.5 body=0x14", "pitch=0.5 body=14x-1",
          "pitch=0.5 body=14,0x14"}) {
        const CalculatorInputs old = readRemembered(stored, Family::Soj);
        // A body needs both sides above zero. When one is missing or bad, the other is dropped
        // too, and the text written from it has no body item.
        EXPECT_FALSE(old.bodyW || old.bodyL) << stored;
        EXPECT_EQ(rememberedText(old).find("body="), std::string::npos) << stored;
    }
    // A text cut short before its last items is read as far as it goes.
    EXPECT_EQ(readRemembered("L=8.1:8.3 T=0.5:0.9 W=0.35:0.5 pitch=1.27", Family::Soj).pitch, 1.27);
}

TEST(IpcRemembered, HeightsRoundTripInEitherUnitAndBadOnesAreDropped)
{
    CalculatorInputs in = defaultInputs(Family::Qfp);
    in.height = Span{1.4, 1.6};
    // A range with equal ends is valid; it stands for a figure without tolerance and must not be
    // dropped.
    in.standoff = Span{0.05, 0.05};
    const std::string text = rememberedText(in);
    EXPECT_NE(text.find(" A=1.4:1.6 A1=0.05:0.05"), std::string::npos) << text;
    const CalculatorInputs back = readRemembered(text, Family::Qfp);
    EXPECT_EQ(rememberedText(back), text);
    // Shown in mils and back, the millimetres are those typed.
    EXPECT_EQ(rememberedText(toMillimetres(fromMillimetres(back, false), false)), text);
    // The bad values are a minimum above its maximum, text that is no range, a negative minimum
    // and a single number. They leave the height and the standoff empty, not at some default.
    for (const char* stored : {"pitch=0.5", "pitch=0.5 A=1.6:1.4 A1=x", "pitch=0.5 A=-1:1 A1=2"}) {
        const CalculatorInputs old = readRemembered(stored, Family::Qfp);
        EXPECT_FALSE(old.height || old.standoff) << stored;
    }
}

TEST(IpcBody, InMilsGoesToMillimetresAndBadBodiesAreRefused)
{
    CalculatorInputs in = fromMillimetres(defaultInputs(Family::Qfp), false);
    in.bodyW = 551.181;
    in.bodyL = 551.181;
    const CalculatorInputs mm = toMillimetres(in, false);
    // 551.181 is 14 mm cut to three decimals of a mil, so it comes back a few millionths short.
    EXPECT_NEAR(*mm.bodyW, 14, 1e-5);
    EXPECT_NO_THROW(calculate(Family::Qfp, in, false));

    // The body is checked although the other figures are sound, and the message keeps to mils.
    in.bodyL = 0;
    EXPECT_EQ(failure([&] { calculate(Family::Qfp, in, false); }),
              "Corpo L: o valor deve ser maior que zero (0 mils).");
}

TEST(IpcDefaults, EveryFamilyComputes)
{
    // The default figures are held in millimetres and converted for the second round. They have to
    // pass the checks in both units, since a user may press the button without typing anything.
    for (Family f : {Family::Soj, Family::Qfp, Family::Bga, Family::Xbga})
        for (bool mm : {true, false})
            EXPECT_NO_THROW(calculate(f, fromMillimetres(defaultInputs(f), mm), mm));
}

// KiCad's PLCC-44 and MSOP-8, from the datasheet figures its library
// generator uses.
TEST(IpcInnerSpan, WinsOverTheTerminalLengthWithItsOwnTolerance)
{
    // The terminal length of zero would be refused by itself. It passes here because the inner
    // span, set below, replaces it in the sum.
    CalculatorInputs plcc = rows({685, 695}, {0, 0}, {13, 21}, 50, DensityLevel::B);
    plcc.leadForm = LeadForm::JLead;
    plcc.innerSpan = Span{590, 630};
    LandSizes r = calculate(Family::Qfp, plcc, false);
    EXPECT_EQ(r.Z, nm(17.70));
    // The range of 590 to 630 mils is 1.016 mm wide, and that width enters the root as given, not
    // reduced as it is when the inner span is derived from the terminal length. The sum of 14.28
    // rounds to 14.30.
    EXPECT_EQ(r.G, nm(14.30)); // 16.002 − 0.7 − √(1.016² + 0.1² + 0.05²)
    EXPECT_EQ(r.X, nm(0.60));
    // A quarter of Z + G is the distance from the part's centre to the middle of a row; half of Z
    // - G is the land's length.
    EXPECT_EQ((r.Z + r.G) / 4, nm(8.0));
    EXPECT_EQ((r.Z - r.G) / 2, nm(1.7));

    // A terminal length given beside it changes nothing.
    plcc.terminalLength = {10, 20};
    EXPECT_EQ(calculate(Family::Qfp, plcc, false).G, nm(14.30));

    // An inner span reaching to 700 would pass the outer one, which ends at 695. The message names
    // S, so the user is not sent to the terminal length.
    plcc.innerSpan = Span{590, 700};
    EXPECT_NE(failure([&] { calculate(Family::Qfp, plcc, false); }).find("Vão interno S"),
              std::string::npos);
    plcc.innerSpan = Span{630, 590};
    EXPECT_NE(failure([&] { calculate(Family::Qfp, plcc, false); }).find("Vão interno S: o mínimo"),
              std::string::npos);
}

TEST(IpcFinePitchFillets, TakeTheFinePitchSideFilletAboveItsPitch)
{
    CalculatorInputs msop = rows({4.65, 5.15}, {0.4, 0.8}, {0.22, 0.38}, 0.65, DensityLevel::B);
    msop.leadForm = LeadForm::GullWing;
    // At 0.65 mm the coarse table adds its side fillet: 0.22 + 0.06 + √(0.16² + 0.1² + 0.05²) =
    // 0.475, just over the half and rounded to 0.50.
    EXPECT_EQ(calculate(Family::Soj, msop, true).X, nm(0.50));
    // Asks for the fine table whatever the pitch. The same sum with -0.04 gives 0.375, so D
    // becomes 0.4, while the pitch entry stays 0.65.
    msop.finePitchFillets = true;
    LandSizes r = calculate(Family::Soj, msop, true);
    EXPECT_EQ(r.table, &kFilletTables[1]);
    EXPECT_EQ(entriesLine(entriesFor(r, msop, true)), "A=4.225 B=1.625 C=0.65 D=0.4");
    // Other forms have one row for every pitch.
    msop.leadForm = LeadForm::JLead;
    // With J leads the flag is still set but has nothing to choose between, so the usual table
    // must come back and not the fine gull-wing one.
    EXPECT_EQ(calculate(Family::Soj, msop, true).table, &kFilletTables[2]);
}

TEST(IpcRemembered, InnerSpanAndFinePitchRoundTrip)
{
    CalculatorInputs in = defaultInputs(Family::Qfp);
    in.innerSpan = Span{14.99, 16.0};
    in.finePitchFillets = true;
    const std::string text = rememberedText(in);
    // 16.0 is written as 16, without a trailing zero. The flag is stored as 1.
    EXPECT_NE(text.find(" S=14.99:16 fine=1"), std::string::npos);
    EXPECT_EQ(rememberedText(readRemembered(text, Family::Qfp)), text);
    // A text without the item leaves the inner span empty, so the terminal length is used as
    // before.
    EXPECT_FALSE(readRemembered("L=1:2", Family::Qfp).innerSpan);
}
