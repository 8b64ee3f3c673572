/*
 * Runs typed entry texts through entryFindings and compares the resulting messages, word for word
 * and in order, with those each case lists. A case builds a Job, stateFor turns it into the state,
 * and the same job's entries are read against that state, so units, family and the 45 degree turn
 * all come from the case. No drawing is generated, so what is tested here depends on the texts and
 * the state alone. The box numbers are a second, optional check on the findings.
 */
#include "core/checks/entry_checks.h"
#include "core/test_support.h"

#include <gtest/gtest.h>

using namespace ferrolay;
using namespace ferrolay::test;

namespace {

struct EntryCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    Job job;
    std::vector<std::string> expected; // every message, in order
    // May be left out or shorter than the messages: a finding without a number here has its box
    // unchecked, as in FractionalCount.
    std::vector<int> boxes = {};       // the entry box of each
};

// GoogleTest finds this by argument type and prints the case's name; without it a failure would
// dump the struct's bytes.
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class Entries : public ::testing::TestWithParam<EntryCase> {};

// Takes the job by value, so the caller's job stays as it was and the changed copy is returned.
Job withSwell(Job j, std::string swell)
{
    j.entries.Text7 = std::move(swell);
    return j;
}

} // namespace

TEST_P(Entries, SayWhatWasRead)
{
    const EntryCase& c = GetParam();
    const auto got = entryFindings(stateFor(c.job), c.job.entries);
    std::vector<std::string> messages;
    for (const Finding& f : got)
        messages.push_back(messageText(f.message));
    // A mismatch here does not end the test, so the boxes below are still compared. That is why
    // their loop stops at the shorter of the two lists.
    EXPECT_EQ(messages, c.expected);
    for (std::size_t i = 0; i < c.boxes.size() && i < got.size(); ++i)
        EXPECT_EQ(got[i].entry, c.boxes[i]) << messageText(got[i].message);
}

INSTANTIATE_TEST_SUITE_P(
    Typed, Entries,
    ::testing::Values(
        EntryCase{"Defaults", job(Family::Soj, false), {}},
        EntryCase{"DefaultsInMm",
                  job(Family::Qfp, true, entries("24", "5.08", "2.032", "1.27", "0.609"), true),
                  {}},
        EntryCase{"BlanksAroundANumber",
                  job(Family::Soj, false, entries(" 24 ", "200\t", "80", "50", " 24")),
                  {}},
        EntryCase{
            "DecimalComma",
            job(Family::Qfp, false, entries("100", "15.4", "1.5", "0,5", "0.3"), true),
            {"Passo  C: \"0,5\" foi lido como 0; o texto \",5\" depois do número foi ignorado.",
             "Largura  D: 0.3 mm foi escrito como 12 mils (0.305 mm), 1.6 % a mais (arredondamento "
             "para milésimos de polegada inteiros)."},
            {5, 6}},
        EntryCase{"LettersAfterTheCount",
                  job(Family::Soj, false, entries("12abc", "200", "80", "50", "24")),
                  {"No. Pinos: \"12abc\" foi lido como 12; o texto \"abc\" depois do número foi "
                   "ignorado."},
                  {2}},
        EntryCase{"NoNumberAtAll",
                  job(Family::Soj, false, entries("24", "A", "80", "50", "24")),
                  {"Dimensão  A: \"A\" não começa com um número e foi lido como 0."},
                  {3}},
        EntryCase{"EmptyWidth",
                  job(Family::Soj, false, entries("24", "200", "80", "50", "  ")),
                  {"Largura  D está vazio e foi lido como 0."},
                  {6}},
        EntryCase{"FractionalCount",
                  job(Family::Soj, false, entries("24.5", "200", "80", "50", "24")),
                  {"No. Pinos: 24.5 foi arredondado para 24."}},
        // 1 % is the line: 2.5 mm of B is 98.425 mils, written as 98 (0.43 %).
        EntryCase{"SmallRoundingPasses",
                  job(Family::Soj, false, entries("24", "5", "2.5", "1.27", "0.6096"), true),
                  {}},
        EntryCase{
            "RoundingInMils",
            job(Family::Soj, false, entries("24", "200", "80", "50", "2.4")),
            {"Largura  D: 2.4 mils foi escrito como 2 mils, 16.7 % a menos (arredondamento para "
             "milésimos de polegada inteiros)."}},
        EntryCase{"GridCaptionsAndNoRounding",
                  job(Family::Bga, false, entries("10x", "", "junk", "1", "0.3"), true),
                  {"No. Colunas Nx: \"10x\" foi lido como 10; o texto \"x\" depois do número foi "
                   "ignorado.",
                   "No. Linhas  Ny está vazio e foi lido como 0."},
                  {2, 3}},
        EntryCase{"SwellAt45",
                  withSwell(job(Family::Soj, true), "6;"),
                  {"Swell Masc. Solda: \"6;\" foi lido como 6; o texto \";\" depois do número foi "
                   "ignorado."},
                  {7}},
        EntryCase{"SwellUnreadAt0", withSwell(job(Family::Soj, false), "6;"), {}},
        // A sign that mirrors the part rather than failing the run.
        EntryCase{"NegativeAAndC",
                  job(Family::Qfp, false, entries("8", "-300", "80", "-50", "24")),
                  {"Dimensão  A negativa: as fileiras trocam de lado e a ordem dos pinos muda.",
                   "Passo  C negativo: cada fileira é percorrida ao contrário e a ordem dos pinos "
                   "muda."},
                  {3, 5}},
        EntryCase{"NegativeGridPitch",
                  job(Family::Bga, true, entries("12", "12", "0", "-0.8", "0.4")),
                  {"Passo  C negativo: a grade sai espelhada e a bola A1 muda de canto."},
                  {5}},
        // Negative B and D are faults of the pads, told by the pad checks.
        EntryCase{"NegativePadSizesAreNoMirror",
                  job(Family::Soj, false, entries("24", "200", "-80", "50", "-24")),
                  {}}),
    [](const auto& test) { return std::string(test.param.name); });
