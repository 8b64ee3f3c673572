/*
 * Pins down the exact spelling of the Tango records, first the number items and then whole
 * records. integerItem and realItem put a space or a minus sign in front and a space behind, so
 * neighbouring positive numbers stand two spaces apart. The record test sends the forms through a
 * RecordWriter into a StringOutput and compares the text after flush.
 */
#include "core/tango/record_writer.h"

#include "core/test_support.h"

#include <gtest/gtest.h>

using namespace ferrolay;
using ferrolay::test::crlf;

TEST(Items, IntegersHaveASignPositionAndATrailingSpace)
{
    EXPECT_EQ(integerItem(8), " 8 ");
    EXPECT_EQ(integerItem(0), " 0 ");
    EXPECT_EQ(integerItem(-35), "-35 ");
    EXPECT_EQ(integerItem(-1), "-1 ");
    EXPECT_EQ(integerItem(-32768), "-32768 ");
}

struct RealCase {
    double value;
    const char* item;
};

// Quoted so that the leading and trailing spaces show in the output.
void PrintTo(const RealCase& c, std::ostream* os) { *os << '"' << c.item << '"'; }

class RealItems : public ::testing::TestWithParam<RealCase> {};

TEST_P(RealItems, AreWrittenInPlainDecimal)
{
    EXPECT_EQ(realItem(GetParam().value), GetParam().item);
}

INSTANTIATE_TEST_SUITE_P(
    Values, RealItems,
    ::testing::Values(RealCase{1725, " 1725 "}, RealCase{25.5, " 25.5 "}, RealCase{-3, "-3 "},
                      RealCase{0, " 0 "}, RealCase{-0.0, " 0 "}, RealCase{0.5, " 0.5 "},
                      RealCase{-0.25, "-0.25 "}, RealCase{0.6 * 39.37, " 23.622 "},
                      RealCase{1.27 * 39.37, " 49.9999 "}, RealCase{1.0 / 3, " 0.333333333333333 "},
                      RealCase{0.0000001, " 0.0000001 "}, RealCase{1e15, " 1000000000000000 "},
                      RealCase{1.5e20, " 150000000000000000000 "}, RealCase{-526, "-526 "}));

TEST(Records, EveryFormIsWrittenExactly)
{
    StringOutput out;
    RecordWriter w(out);
    w.header();
    w.padSq(24, 80, "1", 1725, 1900);
    w.line12(2175, 1830, 2175, 1810);
    w.line10(1725, 1948, 2275, 1948);
    w.arc(1725, 1810);
    w.text(".REFDES", {1606, 1671, 1602, 1667, 1770, 1715});
    w.padElRow(22, "1", 1734, 2123);
    w.line(24, 0, 1715, 2104, 1753, 2142);
    w.line(36, 10, 1715, 2104, 1753, 2142);
    w.padElGrid(25.5, "A", 1, 1950, 2025);
    // Negative values take up the sign position, so EL and the closing quote run straight into the
    // minus.
    w.padElRow(-1, "7", -1, -526);
    w.flush();
    EXPECT_EQ(out.text, crlf(R"(;Tango-PCB PLUS V2.11a Series II
VERSION 1 3 A
BOARD 0 0  4000 4000 0 0
PAD SQ 24  80 0 TL NP "1" 1725  1900 0 0 0
LINE 12 8  2175  1830  2175  1810 0 0 0
LINE 10 8 1725  1948  2275  1948 0 0 0
ARC 10 270 360 20 8 1725  1810 0 0 0
TEXT ".REFDES" 40 0 8 8  1606  1671  1602  1667  1770  1715  0  0 
PAD EL 22  22 0 TL NP "1" 1734  2123 0 0 0
LINE 24  0  1715  2104  1753  2142  0 0 0
LINE 36  10  1715  2104  1753  2142  0 0 0
PAD EL 25.5  25.5 0 TL NP "A1" 1950  2025 0 0 0
PAD EL-1 -1 0 TL NP "7"-1 -526 0 0 0
)"));
}
