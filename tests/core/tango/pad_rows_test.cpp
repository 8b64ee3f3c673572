/*
 * Checks the pin-row footprints, two rows for Soj and four for Qfp, from entry texts to written
 * records. The usual path is a job with its entries into run, which gives the file as one string
 * for lines() to split and padNames() to read. Tests that look at values left behind keep their
 * own FootprintState and call generate. Two go below that and drive a Generator over a
 * RecordWriter directly, where the text is read after a flush. Pad 1 is record 3, behind the three
 * header records.
 */
#include "core/record/run_error.h"

#include "core/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

using namespace ferrolay;
using namespace ferrolay::test;

namespace {

// Both ends are included; a from above to gives an empty list.
std::vector<std::string> names(int from, int to)
{
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i)
        out.push_back(std::to_string(i));
    return out;
}

std::vector<std::string> concat(std::vector<std::vector<std::string>> parts)
{
    std::vector<std::string> out;
    for (auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

int count(const std::string& file, const std::string& prefix)
{
    auto ls = lines(file);
    return static_cast<int>(std::count_if(
        ls.begin(), ls.end(), [&](const std::string& l) { return l.starts_with(prefix); }));
}

} // namespace

TEST(PadRows, QfpOfEightPinsIsTheWholeFileByteForByte)
{
    // With N = 8 each side has two pins, 25 either side of 2000, and A = 300 puts the rows 150
    // from the centre. The outline lies half a pad length plus 8 inside the row: 1850 + 40 + 8 =
    // 1898. The marker block follows pad 1 at once rather than closing the file.
    EXPECT_EQ(run(job(Family::Qfp, false, entries("8", "300", "80", "50", "24"))),
              crlf(R"(;Tango-PCB PLUS V2.11a Series II
VERSION 1 3 A
BOARD 0 0  4000 4000 0 0
PAD SQ 24  80 0 TL NP "1" 1975  1850 0 0 0
ARC 10 270 360 20 8 1975  1760 0 0 0
TEXT ".REFDES" 40 0 8 8  1856  1621  1852  1617  2020  1665  0  0 
TEXT ".TYPE" 40 0 8 8  1806  1681  1802  1677  1896  1725  0  0 
PAD SQ 24  80 0 TL NP "2" 2025  1850 0 0 0
LINE 10 8 1975  1898  2025  1898 0 0 0
PAD SQ 80  24 0 TL NP "3" 2150  1975 0 0 0
PAD SQ 80  24 0 TL NP "4" 2150  2025 0 0 0
LINE 10 8 2102  1975  2102  2025 0 0 0
PAD SQ 24  80 0 TL NP "5" 2025  2150 0 0 0
PAD SQ 24  80 0 TL NP "6" 1975  2150 0 0 0
LINE 10 8 2025  2102  1975  2102 0 0 0
PAD SQ 80  24 0 TL NP "7" 1850  2025 0 0 0
PAD SQ 80  24 0 TL NP "8" 1850  1975 0 0 0
LINE 10 8 1898  2025  1898  1975 0 0 0
)"));
}

TEST(PadRows, QfpOfEightPinsAt45DegreesFirstRow)
{
    auto ls = lines(run(job(Family::Qfp, true, entries("8", "300", "80", "50", "24"))));
    // Ten records make the first row: a pad with its two lines, three marker records, the next pad
    // with its two lines, and the outline.
    std::vector<std::string> first(ls.begin() + 3, ls.begin() + 13);
    // A turned pad is a round pad with two slanted lines through its centre. They reach 19 either
    // way, the whole part of (80 - 24) / 2 × cos 45° = 19.8, so 1876 gives 1857 and 1895. The
    // second line is wider by a swell of 6 on both sides, 24 + 12 = 36.
    EXPECT_EQ(
        first,
        (std::vector<std::string>{
            R"(PAD EL 22  22 0 TL NP "1" 1876  1911 0 0 0)",
            "LINE 24  0  1857  1892  1895  1930  0 0 0",
            "LINE 36  10  1857  1892  1895  1930  0 0 0", "ARC 10 270 360 20 8 1827  1832 0 0 0",
            R"(TEXT ".REFDES" 40 0 8 8  1708  1693  1704  1689  1872  1737  0  0 )",
            R"(TEXT ".TYPE" 40 0 8 8  1658  1753  1654  1749  1748  1797  0  0 )",
            R"(PAD EL 22  22 0 TL NP "2" 1911  1876 0 0 0)",
            "LINE 24  0  1892  1857  1930  1895  0 0 0",
            "LINE 36  10  1892  1857  1930  1895  0 0 0",
            "LINE 10 8 1915  1950  1950  1915 0 0 0"}));
}

TEST(PadRows, DefaultSojLinesAtBothAngles)
{
    auto flat = lines(run(job(Family::Soj, false)));
    EXPECT_EQ(flat[3], R"(PAD SQ 24  80 0 TL NP "1" 1725  1900 0 0 0)");
    EXPECT_EQ(flat[4], "ARC 10 270 360 20 8 1725  1810 0 0 0");
    EXPECT_EQ(flat[5], R"(TEXT ".REFDES" 40 0 8 8  1606  1671  1602  1667  1770  1715  0  0 )");
    EXPECT_EQ(flat[6], R"(TEXT ".TYPE" 40 0 8 8  1556  1731  1552  1727  1646  1775  0  0 )");
    // Pin 10 sits at 1725 + 9 × 50 = 2175, so the tick stands there.
    EXPECT_NE(std::find(flat.begin(), flat.end(), "LINE 12 8  2175  1830  2175  1810 0 0 0"),
              flat.end());
    EXPECT_NE(std::find(flat.begin(), flat.end(), "LINE 10 8 1725  1948  2275  1948 0 0 0"),
              flat.end());

    auto turned = lines(run(job(Family::Soj, true)));
    EXPECT_EQ(turned[3], R"(PAD EL 22  22 0 TL NP "1" 1734  2123 0 0 0)");
    EXPECT_EQ(turned[4], "LINE 24  0  1715  2104  1753  2142  0 0 0");
    EXPECT_EQ(turned[5], "LINE 36  10  1715  2104  1753  2142  0 0 0");
}

TEST(PadRows, SojRowsLieAboveAndBelowTheCentre)
{
    auto ls = lines(run(job(Family::Soj, false, entries("4", "200", "80", "50", "24"))));
    EXPECT_EQ(ls[3], R"(PAD SQ 24  80 0 TL NP "1" 1975  1900 0 0 0)");
    // Pad 1, three marker records and pad 2 take records 3 to 7, which makes the first row's
    // outline record 8.
    EXPECT_EQ(ls[8], "LINE 10 8 1975  1948  2025  1948 0 0 0");
    EXPECT_EQ(ls[9], R"(PAD SQ 24  80 0 TL NP "3" 2025  2100 0 0 0)");
    EXPECT_EQ(ls[10], R"(PAD SQ 24  80 0 TL NP "4" 1975  2100 0 0 0)");
}

struct NumberingCase {
    Family family;
    const char* n;
    std::vector<std::string> pads;
};

void PrintTo(const NumberingCase& c, std::ostream* os) { *os << "N = " << c.n; }

class PadNumbering : public ::testing::TestWithParam<NumberingCase> {};

TEST_P(PadNumbering, FollowsTheRoundedRowsAndBases)
{
    const auto& c = GetParam();
    // The turn must not change the numbering, so both angles are held to one list.
    for (bool turned : {false, true})
        EXPECT_EQ(padNames(run(job(c.family, turned, entries(c.n, "300", "80", "50", "24")))),
                  c.pads)
            << "N = " << c.n << (turned ? " at 45 degrees" : "");
}

// Pins per row and the number before each row's first pad are rounded separately, halves to even.
// Qfp with 26 has 6.5, so 6 a row, and bases 0, 6.5, 13 and 19.5 that become 0, 6, 13 and 20:
// numbers 13 and 20 are skipped. N itself is rounded first, 24.5 to 24 and 25.5 to 26. Qfp with 2
// has half a pin a row, which rounds to none.
INSTANTIATE_TEST_SUITE_P(
    Counts, PadNumbering,
    ::testing::Values(NumberingCase{Family::Qfp, "26",
                                    concat({names(1, 6), names(7, 12), names(14, 19),
                                            names(21, 26)})},
                      NumberingCase{Family::Soj, "25", names(1, 24)},
                      NumberingCase{Family::Soj, "24.5", names(1, 24)},
                      NumberingCase{Family::Soj, "25.5", names(1, 26)},
                      NumberingCase{Family::Soj, "12,5", names(1, 12)},
                      NumberingCase{Family::Qfp, "10", {"1", "2", "3", "4", "6", "7", "9", "10"}},
                      NumberingCase{Family::Soj, "", {}}, NumberingCase{Family::Qfp, "2", {}},
                      NumberingCase{Family::Soj, "1", {}}));

TEST(PadRows, TicksFollowTheFootprintWideNumber)
{
    // Four rows of 12: ticks beside pads 10, 20, 30 and 40, right after them.
    auto ls = lines(run(job(Family::Qfp, false, entries("48", "700", "80", "50", "24"))));
    std::vector<std::string> ticked;
    // A tick is identified by the record before it, hence the start at 1; at(0) throws if that
    // record is not a pad.
    for (std::size_t i = 1; i < ls.size(); ++i)
        if (ls[i].starts_with("LINE 12"))
            ticked.push_back(padNames(ls[i - 1] + "\r\n").at(0));
    EXPECT_EQ(ticked, (std::vector<std::string>{"10", "20", "30", "40"}));

    EXPECT_EQ(count(run(job(Family::Qfp, true, entries("8", "300", "80", "50", "24"))), "LINE 12"),
              0);
}

TEST(PadRows, OneMarkerBlockRightAfterPinOne)
{
    auto ls = lines(run(job(Family::Qfp, true, entries("48", "700", "80", "50", "24"))));
    EXPECT_EQ(count(run(job(Family::Qfp, true, entries("48", "700", "80", "50", "24"))), "ARC"), 1);
    EXPECT_TRUE(ls[6].starts_with("ARC")); // after the pad and its two lines
    EXPECT_TRUE(ls[7].starts_with("TEXT \".REFDES\""));
    EXPECT_TRUE(ls[8].starts_with("TEXT \".TYPE\""));
}

// The marker goes with pin 1, so unlike an empty grid this leaves just the three header records.
TEST(PadRows, AnEmptyRowWritesNothing)
{
    // N = 2 with four rows: no pin records and no outline from stale entries.
    for (bool turned : {false, true})
        EXPECT_EQ(
            lines(run(job(Family::Qfp, turned, entries("2", "300", "80", "50", "24")))).size(), 3u);
}

TEST(PadRows, OddPadLengthFloorsTheOutlineAfterTheSum)
{
    auto ls = lines(run(job(Family::Qfp, false, entries("8", "300", "81", "50", "24"))));
    // 1850 + 40.5 + 8 = 1898.5 goes down to 1898.
    EXPECT_EQ(ls[8], "LINE 10 8 1975  1898  2025  1898 0 0 0");
}

TEST(PadRows, MillimetreEntriesConvertToMils)
{
    // A = 5 mm is 196.85 mils, C = 1.27 mm is 49.9999; B = 2 mm and D = 0.6 mm round to 79 and 24.
    FootprintState s = stateFor(job(Family::Soj, false, {}, true));
    StringOutput out;
    generate(s, entries("4", "5", "2", "1.27", "0.6"), out);
    // A and C keep their fraction, while B and D become whole mils.
    EXPECT_DOUBLE_EQ(s.d, 5 * 39.37);
    EXPECT_DOUBLE_EQ(s.st, 1.27 * 39.37);
    EXPECT_EQ(s.l, 79);
    EXPECT_EQ(s.w, 24);
    EXPECT_EQ(s.wround, 22);
    // 2000 - 196.85 / 2 = 1901.575 is floored to 1901.
    EXPECT_EQ(lines(out.text)[3], R"(PAD SQ 24  79 0 TL NP "1" 1975  1901 0 0 0)");
}

TEST(PadRows, RunLeavesItsValuesInTheRecord)
{
    FootprintState s = stateFor(job(Family::Qfp, true));
    StringOutput out;
    generate(s, entries("26", "300", "80", "50", "24"), out);
    EXPECT_EQ(s.N, 26);
    EXPECT_EQ(s.npr, 6);
    // The last row's base, 3 × 26 / 4 = 19.5, rounded to 20.
    EXPECT_EQ(s.pinbase, 20);
    EXPECT_EQ(s.ext, 19);
    EXPECT_EQ(s.pin, 7);
    EXPECT_EQ(s.ux, -1);
    EXPECT_EQ(s.uy, -1);

    FootprintState flat = stateFor(job(Family::Qfp, false));
    generate(flat, entries("8", "300", "80", "50", "1"), out);
    // (80 - 1) / 2 keeps its half at 0 degrees; the turned run above has a whole 19.
    EXPECT_EQ(flat.ext, 39.5);
    EXPECT_EQ(flat.wround, -1);
}

TEST(PadRows, TheSwellBoxDrivesTheMaskLineAt45Degrees)
{
    auto e = entries("8", "300", "80", "50", "24");
    e.Text7 = "10";
    FootprintState s = stateFor(job(Family::Qfp, true));
    StringOutput out;
    generate(s, e, out);
    EXPECT_EQ(s.swell, 10);
    // The swell counts on both sides of the pad: 24 + 2 × 10 = 44.
    EXPECT_EQ(lines(out.text)[5], "LINE 44  10  1857  1892  1895  1930  0 0 0");

    // 0.152 mm is 6 whole mils; at 0 degrees the box is not read.
    e.Text7 = "0.152";
    FootprintState mm = stateFor(job(Family::Qfp, true, {}, true));
    generate(mm, e, out);
    EXPECT_EQ(mm.swell, 6);
    FootprintState flat = stateFor(job(Family::Qfp, false));
    e.Text7 = "99";
    generate(flat, e, out);
    EXPECT_EQ(flat.swell, 6);
}

TEST(PadRows, CoordinatesAreFlooredTowardMinusInfinity)
{
    // A row centre at y = -0.5, past the board's edge, is written as -1.
    auto ls = lines(run(job(Family::Soj, false, entries("2", "4001", "80", "50", "24"))));
    EXPECT_EQ(ls[3], R"(PAD SQ 24  80 0 TL NP "1" 2000 -1 0 0 0)");
}

struct FailureCase {
    // Becomes part of the test's name, so it takes letters and digits without spaces, and no two
    // may be alike.
    const char* name;
    Family family;
    bool turned;
    EntryTexts entries;
    const char* cause; // a part of the message
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class PadRowFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(PadRowFailures, StopTheRunWithAMessageNamingTheCause)
{
    const auto& c = GetParam();
    FootprintState s = stateFor(job(c.family, c.turned));
    StringOutput out;
    try {
        generate(s, c.entries, out);
        FAIL() << "the run succeeded";
    } catch (const RunError& e) {
        EXPECT_NE(std::string(e.what()).find(c.cause), std::string::npos) << e.what();
    }
}

// 2002 over two rows and 4004 over four both make 1001 pins a row. A width of -32767 still fits 16
// bits, but two less does not. A = 70000 puts the first row at 2000 - 35000 = -33000, below
// -32768.
INSTANTIATE_TEST_SUITE_P(
    Cases, PadRowFailures,
    ::testing::Values(FailureCase{"PinCountOverflow", Family::Soj, false,
                                  entries("40000", "200", "80", "50", "24"), "No. Pinos"},
                      FailureCase{"RowOfMoreThan1000", Family::Soj, false,
                                  entries("2002", "200", "80", "50", "24"), "1000"},
                      FailureCase{"QfpRowOfMoreThan1000", Family::Qfp, true,
                                  entries("4004", "200", "80", "50", "24"), "1000"},
                      FailureCase{"NegativeRow", Family::Soj, false,
                                  entries("-8", "200", "80", "50", "24"), "negativo"},
                      FailureCase{"PadWidthMinusTwo", Family::Soj, false,
                                  entries("24", "200", "80", "50", "-32767"), "Largura  D"},
                      FailureCase{"MarkerOffTheRange", Family::Soj, false,
                                  entries("24", "70000", "80", "50", "24"),
                                  "\"Dimensão  A\" (70000 mils)"},
                      FailureCase{"DimensionBeyondDoubles", Family::Qfp, false,
                                  entries("8", std::string(400, '9'), "80", "50", "24"),
                                  "Dimensão  A"}),
    [](const auto& test) { return test.param.name; });

TEST(PadRows, DivisionByZeroFromAStoredFlag)
{
    FootprintState s = stateFor(job(Family::Soj, false));
    s.qfp = -1; // two rows, but (qfp + 1) × 4 is 0
    StringOutput out;
    EXPECT_THROW(generate(s, entries("4", "200", "80", "50", "24"), out), RunError);

    // The centring term (qfp + 1) × 2 + N leaves 16 bits above N = 32765.
    FootprintState t = stateFor(job(Family::Soj, false));
    t.N = 32766;
    t.pin = 1;
    RecordWriter w(out);
    // generate would refuse a row of 16383 pins before this sum matters, so the centring is called
    // directly.
    Generator g(t, w);
    EXPECT_THROW(g.xypcalc(), RunError);
    // 2 + 32765 lands exactly on 32767, the top of 16 bits; 32766 was one too many.
    t.N = 32765;
    EXPECT_NO_THROW(g.xypcalc());
}

TEST(PadRows, SwellOverflowAt45Degrees)
{
    Job j = job(Family::Soj, true);
    // Twice the swell goes into the mask line's width, and 40000 alone is past 32767.
    j.swell = 20000;
    FootprintState s = stateFor(j);
    StringOutput out;
    EXPECT_THROW(generate(s, j.entries, out), RunError);
}

TEST(PutBola, WritesTheMarkerAndMovesThePoint)
{
    FootprintState s;
    StringOutput out;
    RecordWriter w(out);
    Generator g(s, w);
    i16 x = 1875, y = 2100, dx = 150, dy = 150;
    // The records use the point as it comes in; afterwards x and y are moved by dx and dy for the
    // caller to see, 1875 + 150 = 2025.
    g.Put_bola(x, y, dx, dy);
    w.flush();
    EXPECT_EQ(out.text, crlf(R"(ARC 10 270 360 20 8 1875  2100 0 0 0
TEXT ".REFDES" 40 0 8 8  1906  2111  1902  2107  2070  2155  0  0 
TEXT ".TYPE" 40 0 8 8  1856  2171  1852  2167  1946  2215  0  0 
)"));
    EXPECT_EQ(x, 2025);
    EXPECT_EQ(y, 2250);
    EXPECT_EQ(dx, 150);

    i16 big = 32750, y2 = 0, zero = 0, zero2 = 0;
    EXPECT_THROW(g.Put_bola(big, y2, zero, zero2), RunError); // x + 45 overflows
}
