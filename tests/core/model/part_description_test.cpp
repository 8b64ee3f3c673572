/*
 * Checks the step that turns a record's typed entries into a PartDescription in millimetres. Each
 * job becomes a FootprintState, readEntries parses its text against that state, and describePart
 * derives the part, taking KiCad choices where a test supplies them. The tests compare the fields
 * for rows and grids, the exposed pad's sides, the order in which bad input is refused, and the
 * choices carried over.
 */
#include "core/model/library_footprint.h"
#include "core/model/part_description.h"

#include "core/record/run_error.h"
#include "core/test_support.h"

#include <gtest/gtest.h>

#include <string>

using namespace ferrolay;
using namespace ferrolay::test;

namespace {

// Passes no KiCad choices, so what comes back rests on the entries and the state alone.
PartDescription describe(const Job& j)
{
    const FootprintState s = stateFor(j);
    return describePart(s, readEntries(s, j.entries));
}

// One job and the fields expected from it. Fields that do not apply are zero: rows for parts with
// rows, and perRow, a, b and typedB for grids, whose count holds the columns rather than the
// balls.
struct ReadCase {
    // Also the test's suffix, so it must be unique and made of letters and digits, as GoogleTest
    // requires.
    const char* name;
    Job job;
    Family family;
    int count, rows, perRow;
    double a, b, c, d;     // millimetres
    double typedB, typedC; // in the entry unit
    bool millimetres, turned;
};

// GoogleTest finds this by argument-dependent lookup, so it must share the struct's namespace;
// otherwise a failure would print the case as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class PartFromRecord : public ::testing::TestWithParam<ReadCase> {};

// The entries become numbers once, in millimetres: exactly as typed in
// millimetres, mils times 0.0254; a grid's A is its rows.
TEST_P(PartFromRecord, ReadsTheEntriesOnce)
{
    const ReadCase& c = GetParam();
    const PartDescription p = describe(c.job);
    EXPECT_EQ(p.family, c.family);
    EXPECT_EQ(p.count, c.count);
    EXPECT_EQ(p.rows, c.rows);
    EXPECT_EQ(p.pinsPerRow, c.perRow);
    EXPECT_DOUBLE_EQ(p.a, c.a);
    EXPECT_DOUBLE_EQ(p.b, c.b);
    EXPECT_DOUBLE_EQ(p.c, c.c);
    EXPECT_DOUBLE_EQ(p.d, c.d);
    // The typed values stay in the entry's unit beside the converted ones: a pitch of 50 mils
    // keeps 50 here while c holds 1.27.
    EXPECT_DOUBLE_EQ(p.typedB, c.typedB);
    EXPECT_DOUBLE_EQ(p.typedC, c.typedC);
    EXPECT_EQ(p.millimetres, c.millimetres);
    EXPECT_EQ(p.turned, c.turned);
    // The jobs leave the exposed pad's entries blank and describe gives no body, so both must stay
    // unset rather than zero.
    EXPECT_FALSE(p.exposedPad);
    EXPECT_FALSE(p.body);
}

// Pins per row come from the count: 24 / 2 = 12 for the SOJ and 100 / 4 = 25 for the QFP.
INSTANTIATE_TEST_SUITE_P(
    Families, PartFromRecord,
    ::testing::Values(
        ReadCase{"SojInMils", job(Family::Soj, false, entries("24", "330", "80", "50", "24")),
                 Family::Soj, 24, 0, 12, 330 * 0.0254, 80 * 0.0254, 50 * 0.0254, 24 * 0.0254, 80,
                 50, false, false},
        ReadCase{"QfpInMillimetres",
                 job(Family::Qfp, true, entries("100", "15.4", "1.5", "0.5", "0.25"), true),
                 Family::Qfp, 100, 0, 25, 15.4, 1.5, 0.5, 0.25, 1.5, 0.5, true, true},
        ReadCase{"BgaColumnsAndRows",
                 job(Family::Bga, false, entries("12", "10", "0", "1.0", "0.5"), true), Family::Bga,
                 12, 10, 0, 0, 0, 1.0, 0.5, 0, 1.0, true, false},
        ReadCase{"XbgaInMils", job(Family::Xbga, true, entries("9", "9", "0", "50", "25")),
                 Family::Xbga, 9, 9, 0, 0, 0, 50 * 0.0254, 25 * 0.0254, 0, 50, false, true}),
    [](const auto& test) { return std::string(test.param.name); });

// W is across the rows whatever the family; the board's x and y follow.
TEST(PartFromRecord, ExposedPadWidthIsAcrossTheRows)
{
    // Unequal sides, 2.1 and 3.3, make a swap of width and length show up in either family.
    for (Family f : {Family::Soj, Family::Qfp}) {
        Job j = job(f, false, entries("24", "3.9", "0.85", "0.5", "0.25"), true);
        j.entries.TextEpW = "2.1";
        j.entries.TextEpL = "3.3";
        const PartDescription p = describe(j);
        ASSERT_TRUE(p.exposedPad);
        EXPECT_DOUBLE_EQ(p.exposedPad->width, 2.1);
        EXPECT_DOUBLE_EQ(p.exposedPad->length, 3.3);
    }
    // In mils, exactly 0.0254 mm each, as the entries read them.
    Job j = job(Family::Soj, false, entries("24", "330", "80", "50", "24"));
    j.entries.TextEpW = "100";
    j.entries.TextEpL = "150";
    EXPECT_DOUBLE_EQ(describe(j).exposedPad->width, 100 * 0.0254);
    EXPECT_DOUBLE_EQ(describe(j).exposedPad->length, 150 * 0.0254);
}

// What the old builder refused, in the same order: the entries first, then
// the rows or the grid, then the exposed pad.
TEST(PartFromRecord, RefusesAsTheRunDoesInTheSameOrder)
{
    // Returns the refusal's text. The fallback contains none of the phrases searched for, so a job
    // that is accepted fails the test.
    auto failure = [](const Job& j) {
        try {
            describe(j);
        } catch (const RunError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    // Both B and the exposed pad's width are bad; a message naming B shows that the entries are
    // checked before the pad.
    Job negative = job(Family::Qfp, false, entries("8", "300", "-1", "50", "24"));
    negative.entries.TextEpW = "0";
    negative.entries.TextEpL = "10";
    EXPECT_NE(failure(negative).find("Comprimento  B"), std::string::npos) << failure(negative);
    // The pad's sides are valid here, so the refusal must come from a grid having an exposed pad
    // at all.
    Job grid = job(Family::Bga, false, entries("12", "10", "0", "40", "20"));
    grid.entries.TextEpW = "10";
    grid.entries.TextEpL = "10";
    EXPECT_NE(failure(grid).find("grade de esferas"), std::string::npos) << failure(grid);
    // With good entries and rows, the zero width is the only thing left to refuse.
    Job zero = job(Family::Soj, false, entries("8", "300", "80", "50", "24"));
    zero.entries.TextEpW = "0";
    zero.entries.TextEpL = "10";
    EXPECT_NE(failure(zero).find("maior que zero"), std::string::npos) << failure(zero);
}

// The window's KiCad choices belong to the part; the writer keeps the rest.
TEST(PartFromRecord, TakesTheLibrarySideOfTheWindowsChoices)
{
    const Job j = job(Family::Qfp, false, entries("24", "3.9", "0.85", "0.5", "0.25"), true);
    const FootprintState s = stateFor(j);
    // The job itself sets none of these choices, so the values found in the part below can only
    // have come through this argument.
    KicadChoices c;
    c.body = BodySize{4, 4};
    c.density = ipc::DensityLevel::A;
    c.paste = {std::pair{2, 2}, 0.5};
    c.leadForm = ipc::LeadForm::NoLead;
    c.package = "VQFN";
    const PartDescription p = describePart(s, readEntries(s, j.entries), c);
    ASSERT_TRUE(p.body);
    EXPECT_DOUBLE_EQ(p.body->width, 4);
    EXPECT_EQ(p.density, ipc::DensityLevel::A);
    // The grid and the coverage are checked apart, since both must reach the part for its paste to
    // be planned as chosen.
    EXPECT_EQ(p.paste.grid, (std::pair{2, 2}));
    EXPECT_DOUBLE_EQ(p.paste.coverage, 0.5);
    EXPECT_EQ(p.leadForm, ipc::LeadForm::NoLead);
    EXPECT_EQ(p.package, "VQFN");
}

} // namespace
