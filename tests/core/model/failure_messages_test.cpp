// A failing run names what the user typed: the entries the failing quantity
// is made from, in the window's unit, and never a quantity of the program's
// own arithmetic.

#include "core/model/land_pattern.h"
#include "core/record/run_error.h"
#include "core/test_support.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace ferrolay::test {
namespace {

// Names of the program's own arithmetic that messages used to show.
const char* const kInternal[]
    = {"marcador", "pinbase",           "qfp +", "×",       "Nx +",
       "Ny +",     "posição dos pinos", "menos", "Divisão", "pinos por fileira"};

// A job that must fail, with the texts its message has to hold. Each part is searched as a plain
// substring, so captions must match to the byte, including the two spaces in "Dimensão  A".
struct MessageCase {
    const char* name;
    Job job;
    std::vector<std::string> names; // parts the message must hold
    bool kicad = false;             // the KiCad model rather than the Tango run
};

void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

// Turns the outcome of a run into a string the tests can compare: the text of the RunError, or an
// empty string when the run went through. An exception of another type is not caught here and
// fails the test by itself.
std::string failure(const Job& j, bool kicad)
{
    FootprintState s = stateFor(j);
    try {
        if (kicad) {
            buildLandPattern(describePart(s, readEntries(s, j.entries)));
        } else {
            StringOutput out;
            generate(s, j.entries, out);
        }
    } catch (const RunError& e) {
        return e.what();
    }
    return "";
}

Job withSwell(Job j, std::string swell)
{
    j.entries.Text7 = std::move(swell);
    return j;
}

// The case that uses this types 0.0000004 mm for L. That is 0.4 nm, which rounds to zero once
// sizes are held to the nanometre, while W stays at 2 mm.
Job withExposedPad(Job j, std::string w, std::string l)
{
    j.entries.TextEpW = std::move(w);
    j.entries.TextEpL = std::move(l);
    return j;
}

class FailureMessages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(FailureMessages, NameTheEntriesAndNotTheArithmetic)
{
    const MessageCase& c = GetParam();
    const std::string message = failure(c.job, c.kicad);
    // An empty message would pass the kInternal search below without a sign that nothing had
    // failed, so the test stops here.
    ASSERT_FALSE(message.empty()) << "the run succeeded";
    for (const std::string& part : c.names)
        EXPECT_NE(message.find(part), std::string::npos) << part << "\n" << message;
    // The list holds ordinary words too, such as "menos", so a message that uses one in any sense
    // fails here.
    for (const char* internal : kInternal)
        EXPECT_EQ(message.find(internal), std::string::npos) << internal << "\n" << message;
}

// 308 nines round to 1e308, which a double still holds (its largest is about 1.8e308), so the
// entry itself is read as a finite number. Twice that is infinite, and 200 pins in two rows span
// 99 pitches each, so it is the pin places that overflow.
const std::string kHuge(308, '9'); // near the largest double, in mils

// The expected ranges follow from 16-bit numbers. The Tango drawing is centred on 2000, so a point
// may lie from -32768 - 2000 = -34768 to 32767 - 2000 = 30767 mils from the centre, or -883.109 to
// 781.483 mm at 39.37 mils to the millimetre. The swell is doubled into a 16-bit width, which
// leaves -16384 to 16383 mils, or -416.154 to 416.129 mm.
INSTANTIATE_TEST_SUITE_P(
    Causes, FailureMessages,
    ::testing::Values(
        MessageCase{"MarkerFromDimensionInMm",
                    job(Family::Qfp, false, entries("48", "99999999", "2", "0.5", "0.3"), true),
                    {"\"Dimensão  A\" (99999999 mm)", "\"Comprimento  B\"", "\"Passo  C\" (0.5 mm)",
                     "\"No. Pinos\" (48)", "arquivo Tango",
                     "-883.109 mm a 781.483 mm a partir do centro",
                     "\"Dimensão  A\" caberia até cerca de"}},
        MessageCase{"MarkerFromDimensionTurned",
                    job(Family::Qfp, true, entries("48", "100000", "80", "20", "12")),
                    {"\"Dimensão  A\" (100000 mils)", "\"Largura  D\"", "-34768 mils a 30767 mils",
                     "caberia até cerca de"}},
        MessageCase{"MarkerFromPitchAndCount",
                    job(Family::Soj, false, entries("200", "200", "80", "800", "24")),
                    {"\"Passo  C\" (800 mils)", "\"No. Pinos\" (200)", "Reduza as entradas"}},
        MessageCase{"GridMarkerFromPitch",
                    job(Family::Bga, false, entries("10", "10", "0", "10000", "20")),
                    {"\"Passo  C\" (10000 mils)", "\"No. Colunas Nx\" (10)",
                     "\"No. Linhas  Ny\" (10)", "\"Passo  C\" caberia até cerca de"}},
        MessageCase{"TurnedGridMarkerInMm",
                    job(Family::Xbga, true, entries("20", "20", "0", "100", "1"), true),
                    {"\"Passo  C\" (100 mm)", "\"No. Colunas Nx\" (20)", "mm a partir do centro"}},
        MessageCase{
            "SwellTwiceTooWide",
            withSwell(job(Family::Soj, true, entries("24", "200", "80", "50", "24")), "20000"),
            {"\"Swell Masc. Solda\" (20000 mils)", "-16384 mils a 16383 mils"}},
        MessageCase{
            "SwellBeyond16BitsInMm",
            withSwell(job(Family::Qfp, true, entries("48", "10", "2", "0.5", "0.3"), true), "1000"),
            {"\"Swell Masc. Solda\" (1000 mm)", "-416.154 mm a 416.129 mm"}},
        MessageCase{
            "KiCadSwellInMm",
            withSwell(job(Family::Qfp, true, entries("48", "10", "2", "0.5", "0.3"), true), "1000"),
            {"\"Swell Masc. Solda\" (1000 mm)"},
            true},
        MessageCase{
            "KiCadExposedPadUnderHalfANanometre",
            withExposedPad(job(Family::Soj, false, entries("8", "4.4", "1.5", "1.27", "0.6"), true),
                           "2", "0.0000004"),
            {"\"Pad exposto L\" (0.0000004 mm)", "tamanho zero no footprint KiCad"},
            true},
        MessageCase{"PadWidth",
                    job(Family::Soj, false, entries("24", "200", "80", "50", "40000")),
                    {"\"Largura  D\" (40000 mils)", "32769 mils"}},
        MessageCase{
            "PinPlacesBeyondDoubles",
            job(Family::Soj, false, entries("200", "200", "80", kHuge, "24")),
            {"\"Passo  C\"", "\"Dimensão  A\" (200 mils)", "\"No. Pinos\" (200)", "grande demais"}},
        MessageCase{"NegativeColumns",
                    job(Family::Bga, false, entries("-20000", "3", "0", "50", "20")),
                    {"\"No. Colunas Nx\" (-20000)", "-16384"}},
        MessageCase{"NegativeRows",
                    job(Family::Bga, false, entries("3", "-32768", "0", "50", "20")),
                    {"\"No. Linhas  Ny\" (-32768)"}},
        MessageCase{"CountBeyond16Bits",
                    job(Family::Soj, false, entries("40000", "200", "80", "50", "24")),
                    {"\"No. Pinos\" (40000)"}}),
    [](const auto& test) { return test.param.name; });

// The largest value a message offers must itself give a file.
struct OfferCase {
    const char* name;
    Job job;
    int entry; // 3 for A, 5 for C
};

void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.name; }

class OfferedLimits : public ::testing::TestWithParam<OfferCase> {};

TEST_P(OfferedLimits, GiveAFileWhenTyped)
{
    Job j = GetParam().job;
    const std::string message = failure(j, false);
    std::smatch m;
    // The pattern ends in " m", which fits both mils and mm, and the number is typed back in the
    // job's own unit. The match results point into message, so message must outlive m.
    ASSERT_TRUE(std::regex_search(message, m, std::regex("caberia até cerca de (-?[0-9.]+) m")))
        << message;
    (GetParam().entry == 3 ? j.entries.Text3 : j.entries.Text5) = m[1].str();
    // Only one entry has changed, so an empty result shows that the offered value alone clears the
    // failure, with the rounding the message gave it.
    EXPECT_EQ(failure(j, false), "") << m[1].str();
}

// Pad rows are brought back through A and grids through C, because a grid reads Text3 as its
// number of rows and not as a distance.
INSTANTIATE_TEST_SUITE_P(
    Cases, OfferedLimits,
    ::testing::Values(
        OfferCase{"RowsInMm",
                  job(Family::Qfp, false, entries("48", "99999999", "2", "0.5", "0.3"), true), 3},
        OfferCase{"TurnedRows", job(Family::Qfp, true, entries("48", "100000", "80", "20", "12")),
                  3},
        OfferCase{"Soj", job(Family::Soj, false, entries("24", "70000", "80", "50", "24")), 3},
        OfferCase{"Grid", job(Family::Bga, false, entries("10", "10", "0", "10000", "20")), 5},
        OfferCase{"TurnedGridInMm",
                  job(Family::Xbga, true, entries("20", "20", "0", "100", "1"), true), 5}),
    [](const auto& test) { return test.param.name; });

TEST(FailureMessages, AStoredFamilyOutsideTheTwoIsNamedAsTheStoredSetting)
{
    FootprintState s = stateFor(job(Family::Soj, false));
    // Set on the state directly, since a job can only name one of the Family values and none of
    // them gives this flag.
    s.qfp = -1;
    StringOutput out;
    try {
        generate(s, entries("4", "200", "80", "50", "24"), out);
        FAIL() << "the run succeeded";
    } catch (const RunError& e) {
        EXPECT_NE(std::string(e.what()).find("qfp = -1"), std::string::npos) << e.what();
        // This test does not pass through the kInternal loop, so it searches for the division
        // wording itself.
        EXPECT_EQ(std::string(e.what()).find("Divisão"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace ferrolay::test
