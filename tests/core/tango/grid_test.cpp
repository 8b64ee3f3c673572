/*
 * Runs the generator on ball grids and compares the records it writes, the values it leaves in the
 * state and the errors it throws. Tests of the output go through grid(), which turns a few texts
 * into a job, runs it in memory and gives back the whole file; lines() and padNames() then pick
 * out what is checked. Tests of the state or of failures make a FootprintState with stateFor and
 * call generate themselves. Three header records come first, so the first pad is record 3.
 */
#include "core/record/run_error.h"

#include "core/test_support.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

using namespace ferrolay;
using namespace ferrolay::test;

namespace {

// nx and ny are the column and row counts, c the pitch and d the ball diameter, all as entry
// texts.
std::string grid(Family f, bool turned, const char* nx, const char* ny, const char* c = "50",
                 const char* d = "20", bool mm = false)
{
    return run(job(f, turned, entries(nx, ny, "80", c, d), mm));
}

} // namespace

TEST(Grid, ThreeByTwoAt0DegreesByteForByte)
{
    // Pads lie one pitch apart and centred on 2000, 2000, so three columns fall at 1950, 2000 and
    // 2050 and two rows at 2025 and 1975. The outline runs one pitch outside the outer pads: 1950
    // - 50 = 1900.
    EXPECT_EQ(grid(Family::Bga, false, "3", "2", "50", "25.5"),
              crlf(R"(;Tango-PCB PLUS V2.11a Series II
VERSION 1 3 A
BOARD 0 0  4000 4000 0 0
PAD EL 25.5  25.5 0 TL NP "A1" 1950  2025 0 0 0
PAD EL 25.5  25.5 0 TL NP "A2" 2000  2025 0 0 0
PAD EL 25.5  25.5 0 TL NP "A3" 2050  2025 0 0 0
PAD EL 25.5  25.5 0 TL NP "B1" 1950  1975 0 0 0
PAD EL 25.5  25.5 0 TL NP "B2" 2000  1975 0 0 0
PAD EL 25.5  25.5 0 TL NP "B3" 2050  1975 0 0 0
LINE 10 8 1900  1925  1900  2075 0 0 0
LINE 10 8 1900  2075  2100  2075 0 0 0
LINE 10 8 2100  2075  2100  1925 0 0 0
LINE 10 8 2100  1925  1900  1925 0 0 0
ARC 10 270 360 20 8 1875  2100 0 0 0
TEXT ".REFDES" 40 0 8 8  1906  2111  1902  2107  2070  2155  0  0 
TEXT ".TYPE" 40 0 8 8  1856  2171  1852  2167  1946  2215  0  0 
)"));
}

TEST(Grid, ThreeByTwoAt45Degrees)
{
    // The turn takes an offset x, y to (x + y) and (y - x) times cos 45°, and the sum with the
    // centre is floored: A1 at -50, 25 gives -17.7 and 53.0, hence 1982 and 2053.
    EXPECT_EQ(grid(Family::Bga, true, "3", "2"), crlf(R"(;Tango-PCB PLUS V2.11a Series II
VERSION 1 3 A
BOARD 0 0  4000 4000 0 0
PAD EL 20  20 0 TL NP "A1" 1982  2053 0 0 0
PAD EL 20  20 0 TL NP "A2" 2017  2017 0 0 0
PAD EL 20  20 0 TL NP "A3" 2053  1982 0 0 0
PAD EL 20  20 0 TL NP "B1" 1946  2017 0 0 0
PAD EL 20  20 0 TL NP "B2" 1982  1982 0 0 0
PAD EL 20  20 0 TL NP "B3" 2017  1946 0 0 0
LINE 10 8 1876  2017  1982  2123 0 0 0
LINE 10 8 1982  2123  2123  1982 0 0 0
LINE 10 8 2123  1982  2017  1876 0 0 0
LINE 10 8 2017  1876  1876  2017 0 0 0
ARC 10 270 360 20 8 1982  2159 0 0 0
TEXT ".REFDES" 40 0 8 8  2013  2170  2009  2166  2177  2214  0  0 
TEXT ".TYPE" 40 0 8 8  1963  2230  1959  2226  2053  2274  0  0 
)"));
}

TEST(Grid, TickOfEveryTenthColumnOnRowA)
{
    auto flat = lines(grid(Family::Bga, false, "10", "1"));
    EXPECT_EQ(flat[12], R"(PAD EL 20  20 0 TL NP "A10" 2225  2000 0 0 0)");
    EXPECT_EQ(flat[13], "LINE 12 8  2225  2050  2225  2075 0 0 0");
    auto turned = lines(grid(Family::Bga, true, "10", "1"));
    // Tick ends are turned like pads: 225, 50 from the centre becomes 194.5, -123.7, written as
    // 2194 and 1876.
    EXPECT_EQ(turned[13], "LINE 12 8  2194  1876  2212  1893 0 0 0");

    // Only row A is ticked, also where the checkerboard leaves the pad out.
    auto ls = lines(grid(Family::Xbga, false, "20", "3"));
    int ticks = 0;
    for (const auto& l : ls)
        ticks += l.starts_with("LINE 12");
    // Columns 10 and 20 give a tick each although A10 and A20 fall on empty positions.
    EXPECT_EQ(ticks, 2);
    auto names = padNames(grid(Family::Xbga, false, "20", "3"));
    EXPECT_EQ(std::count(names.begin(), names.end(), "A10"), 0);
}

TEST(Grid, MillimetrePadSizeKeepsItsFraction)
{
    auto ls = lines(grid(Family::Bga, false, "1", "1", "1", "0.6", true));
    EXPECT_EQ(ls[3], R"(PAD EL 23.622  23.622 0 TL NP "A1" 2000  2000 0 0 0)");
}

struct CheckerCase {
    const char* nx;
    const char* ny;
    std::vector<std::string> pads;
};

void PrintTo(const CheckerCase& c, std::ostream* os) { *os << c.nx << " by " << c.ny; }

class Checkerboard : public ::testing::TestWithParam<CheckerCase> {};

TEST_P(Checkerboard, LeavesEveryOtherPositionEmpty)
{
    // A position is filled when row plus column is even, both counted from 1, so A1 and B2 are
    // filled and A2 is not.
    EXPECT_EQ(padNames(grid(Family::Xbga, false, GetParam().nx, GetParam().ny)), GetParam().pads);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Checkerboard,
                         ::testing::Values(CheckerCase{"3", "3", {"A1", "A3", "B2", "C1", "C3"}},
                                           CheckerCase{"4", "2", {"A1", "A3", "B2", "B4"}},
                                           CheckerCase{"2", "3", {"A1", "B2", "C1"}},
                                           CheckerCase{"1", "1", {"A1"}}));

TEST(Grid, RowNames)
{
    // Rows count in 20 letters, A to Y without I, O, Q, S and X. Y is row 20, AA follows at 21,
    // and 420 = 20 × 20 + 20 is YY, the last name of two letters.
    const std::pair<int, const char*> expected[]
        = {{1, "A"},   {20, "Y"},  {21, "AA"}, {22, "AB"},
           {39, "AW"}, {40, "AY"}, {41, "BA"}, {420, "YY"}};
    auto names = padNames(grid(Family::Bga, false, "1", "420"));
    ASSERT_EQ(names.size(), 420u);
    for (auto [row, name] : expected)
        EXPECT_EQ(names[row - 1], std::string(name) + "1") << "row " << row;
    std::set<std::string> unique(names.begin(), names.end());
    EXPECT_EQ(unique.size(), names.size());
    for (const auto& n : names)
        EXPECT_EQ(n.find_first_of("IOQSXZ"), std::string::npos) << n;
}

TEST(Grid, EmptyGridsStillWriteOutlineAndMarker)
{
    for (auto [nx, ny] : {std::pair{"0", "3"}, {"3", "0"}, {"-2", "-2"}}) {
        auto ls = lines(grid(Family::Bga, false, nx, ny));
        EXPECT_EQ(ls.size(), 3u + 4 + 3) << nx << " by " << ny;
        EXPECT_TRUE(padNames(grid(Family::Bga, false, nx, ny)).empty());
    }
    // With no columns the outline is one pitch wide.
    auto ls = lines(grid(Family::Bga, false, "0", "1"));
    // (0 + 1) × 50 mils around 2000, by the same rule that makes three columns 200 wide.
    EXPECT_EQ(ls[4], "LINE 10 8 1975  2050  2025  2050 0 0 0");
}

TEST(Grid, ColumnCountsRoundHalfToEven)
{
    EXPECT_EQ(padNames(grid(Family::Bga, false, "2.5", "1")).size(), 2u);
    EXPECT_EQ(padNames(grid(Family::Bga, false, "3.5", "1")).size(), 4u);
}

TEST(Grid, WiderThanTheBoardGivesNegativeCoordinates)
{
    // 80 columns at 51.5 mils: column 1 sits at 2000 - 39.5 × 51.5 = -34.25.
    auto ls = lines(grid(Family::Bga, false, "80", "1", "51.5"));
    // -34.25 is floored to -35, not cut to -34. The minus sign stands where a positive number has
    // its leading space, so it touches the quote.
    EXPECT_EQ(ls[3], R"(PAD EL 20  20 0 TL NP "A1"-35  2000 0 0 0)");
}

TEST(Grid, ThousandColumnsAreWrittenInFull)
{
    auto names = padNames(grid(Family::Bga, false, "1000", "1", "1"));
    ASSERT_EQ(names.size(), 1000u);
    EXPECT_EQ(names.back(), "A1000");
}

TEST(Grid, RunLeavesTheColumnCountInN)
{
    FootprintState s = stateFor(job(Family::Bga, false));
    StringOutput out;
    generate(s, entries("6", "4", "80", "50", "0.6"), out);
    EXPECT_EQ(s.N, 6);
    EXPECT_EQ(s.npr, 6);
    EXPECT_EQ(s.qfp, 0);
    EXPECT_DOUBLE_EQ(s.w, 0.6); // unrounded
    // 0.6 rounds to 1, and wround is two less.
    EXPECT_EQ(s.wround, -1);    // from the whole-mil read of the run
}

TEST(Grid, LimitsAreRefusedBeforeAnythingIsOpened)
{
    // Notes whether open was called and drops what is written, so a refusal can be shown to come
    // before the output is touched.
    struct Opened : Output {
        void open() override { opened = true; }
        void write(std::string_view) override {}
        bool opened = false;
    };
    for (auto [nx, ny] : {std::pair{"1001", "1"}, {"1", "421"}}) {
        FootprintState s = stateFor(job(Family::Bga, false));
        Opened out;
        try {
            generate(s, entries(nx, ny, "80", "50", "20"), out);
            FAIL() << nx << " by " << ny << " was accepted";
        } catch (const RunError& e) {
            EXPECT_NE(std::string(e.what()).find("1000 colunas e 420 linhas"), std::string::npos)
                << e.what();
        }
        EXPECT_FALSE(out.opened);
    }
}

TEST(Grid, OverflowsFail)
{
    // Counts and sums must fit 16 bits: 40000 is past 32767, while 2 × -16385 = -32770 and -32768
    // - 1 are below -32768. 400 nines are beyond the range of a double.
    for (auto e : {entries("40000", "1", "80", "50", "20"),  // columns
                   entries("-16385", "1", "80", "50", "20"), // 2 × columns
                   entries("1", "-32768", "80", "50", "20"), // rows - 1
                   entries("1", "1", "80", "30000", "20"),   // marker point
                   entries("1", "1", "80", std::string(400, '9'), "20")}) {
        FootprintState s = stateFor(job(Family::Bga, false));
        StringOutput out;
        EXPECT_THROW(generate(s, e, out), RunError) << e.Text2 << " " << e.Text3 << " " << e.Text5;
    }
}

TEST(Grid, AngleOtherThanOneIsUnturned)
{
    Job j = job(Family::Bga, false, entries("3", "2", "80", "50", "20"));
    FootprintState s = stateFor(j);
    s.angle = 2;
    StringOutput out;
    generate(s, j.entries, out);
    EXPECT_EQ(out.text, grid(Family::Bga, false, "3", "2"));
}
