/*
 * Checks how a typed text becomes a number. readEntry parses the text once and keeps the typed
 * text, the value, the ignored rest and any failure, and value(), mils(), fileMils() and count()
 * then answer from that one reading. readEntries does the same for a job's whole set of entries
 * and picks their captions by family.
 */
#include "core/record/entry_values.h"
#include "core/record/job.h"
#include "core/record/run_error.h"

#include <gtest/gtest.h>

#include <string>

using namespace ferrolay;

struct EntryCase {
    const char* text;
    double value;
    // Stays empty also for a text with no number in front, such as "abc" or "x12": that reads as 0
    // and reports nothing as ignored.
    const char* ignored = "";
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class EntryReading : public ::testing::TestWithParam<EntryCase> {};

TEST_P(EntryReading, ReadsTheLeadingNumberAndKeepsWhatItIgnored)
{
    const EntryValue v = readEntry(GetParam().text, "x");
    EXPECT_DOUBLE_EQ(v.value(), GetParam().value) << GetParam().text;
    EXPECT_EQ(v.ignored, GetParam().ignored) << GetParam().text;
    EXPECT_EQ(v.typed, GetParam().text);
}

// Blanks drop out, so "1 2" is 12, while a comma or an exponent ends the number: "12,5" gives 12
// and "1e3" gives 1.
INSTANTIATE_TEST_SUITE_P(
    Texts, EntryReading,
    ::testing::Values(EntryCase{"24", 24}, EntryCase{"12,5", 12, ",5"}, EntryCase{"12.5", 12.5},
                      EntryCase{"", 0}, EntryCase{"abc", 0}, EntryCase{"x12", 0},
                      EntryCase{"  7", 7}, EntryCase{"1 2", 12}, EntryCase{"-3.5mm", -3.5, "mm"},
                      EntryCase{"+4", 4}, EntryCase{".5", 0.5}, EntryCase{"5.", 5},
                      EntryCase{"1.2.3", 1.2, ".3"}, EntryCase{"1e3", 1, "e3"}, EntryCase{"-", 0},
                      EntryCase{".", 0}, EntryCase{"0.6", 0.6}, EntryCase{"25 mils ", 25, "mils"}));

TEST(EntryReading, ANumberBeyondTheDoubleRangeFailsNamingTheEntryWhenUsed)
{
    // 400 nines are about 1e400, past the largest double of about 1.8e308. Reading only records
    // the failure; value() throws it.
    std::string huge(400, '9');
    const EntryValue v = readEntry(huge, "Passo  C");
    ASSERT_TRUE(v.failure);
    try {
        v.value();
        FAIL() << "no failure";
    } catch (const RunError& e) {
        EXPECT_NE(std::string(e.what()).find("Passo  C"), std::string::npos) << e.what();
    }
    // An underflow is only a very small number.
    EXPECT_EQ(readEntry("0." + std::string(400, '0') + "1", "x").value(), 0);
}

TEST(EntryReading, OneReadingGivesTheUnitsEveryOutputUses)
{
    const EntryValue v = readEntry("0.6", "Largura  D", kMilsPerMm);
    // 0.6 mm x 39.37 = 23.622 mils, which goes to the file as 24.
    EXPECT_DOUBLE_EQ(v.mils(), 23.622);
    EXPECT_EQ(v.fileMils(), 24);
    EXPECT_EQ(readEntry("24.5", "No. Pinos").count(), 24);
    EXPECT_THROW(readEntry("40000", "No. Pinos").count(), RunError);
}

TEST(EntryReading, CaptionsFollowTheFamily)
{
    Job grid;
    grid.family = Family::Bga;
    grid.entries.Text7 = "3";
    const EntryValues g = readEntries(stateFor(grid), grid.entries);
    EXPECT_STREQ(g.count.caption, "No. Colunas Nx");
    EXPECT_STREQ(g.a.caption, "No. Linhas  Ny");
    // swell is there for the grid family and absent for a default Job.
    ASSERT_TRUE(g.swell);
    const EntryValues rows = readEntries(stateFor(Job{}), Job{}.entries);
    EXPECT_STREQ(rows.count.caption, "No. Pinos");
    EXPECT_STREQ(rows.a.caption, "Dimensão  A");
    EXPECT_FALSE(rows.swell);
}
