/*
 * Checks the number handling that the record depends on: reading and printing reals, rounding to
 * 16-bit integers, 16-bit arithmetic and rounding to whole mils. Two rounding rules coexist, half
 * to even for 16-bit values and half up for mils, and they must not be swapped. Values that do not
 * fit raise RunError.
 */
#include "core/record/conversions.h"
#include "core/record/entry_values.h"
#include "core/record/number_text.h"
#include "core/record/run_error.h"
#include "core/tango/record_writer.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

using namespace ferrolay;

TEST(Numbers, IgnoreTheLocaleDecimalSeparator)
{
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "pt_BR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    EXPECT_DOUBLE_EQ(readEntry("1.27", "C").value(), 1.27);
    // Reading stops at the comma even where the locale uses it as the decimal point.
    EXPECT_DOUBLE_EQ(readEntry("1,27", "C").value(), 1);
    EXPECT_EQ(realItem(25.5), " 25.5 ");
    // The product must print without a tail of binary rounding digits.
    EXPECT_EQ(plainReal(0.6 * 39.37), "23.622");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

struct RoundCase {
    double in;
    int out;
};

// GoogleTest finds this by argument lookup and shows the input in place of raw bytes.
void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.in; }

class ToInt16 : public ::testing::TestWithParam<RoundCase> {};

TEST_P(ToInt16, RoundsHalfToEven)
{
    EXPECT_EQ(toInt16(GetParam().in, "x"), GetParam().out) << GetParam().in;
}

// The range applies after rounding: -32768.5 goes to the even -32768 and fits.
INSTANTIATE_TEST_SUITE_P(Values, ToInt16,
                         ::testing::Values(RoundCase{6.5, 6}, RoundCase{7.5, 8},
                                           RoundCase{24.5, 24}, RoundCase{25.5, 26},
                                           RoundCase{-2.5, -2}, RoundCase{-0.4, 0},
                                           RoundCase{19.5, 20}, RoundCase{32767.4, 32767},
                                           RoundCase{-32768.5, -32768}));

TEST(ToInt16, OutOfRangeFailsNamingTheValue)
{
    // 32767.5 rounds to 32768, one too many.
    for (double v : {32767.5, -32769.0, 1e9, double(NAN), double(INFINITY)}) {
        try {
            toInt16(v, "No. Pinos");
            FAIL() << v << " was accepted";
        } catch (const RunError& e) {
            EXPECT_NE(std::string(e.what()).find("No. Pinos"), std::string::npos) << e.what();
        }
    }
}

TEST(Arithmetic16, FailsOnlyOutsideTheRange)
{
    EXPECT_EQ(add16(32760, 7, "x"), 32767);
    EXPECT_EQ(sub16(-32760, 8, "x"), -32768);
    // The range is lopsided: -32768 fits, but the same product with a positive sign does not.
    EXPECT_EQ(mul16(2, -16384, "x"), -32768);
    EXPECT_THROW(add16(32760, 8, "x"), RunError);
    EXPECT_THROW(sub16(-32760, 9, "x"), RunError);
    EXPECT_THROW(mul16(2, 16384, "x"), RunError);
}

TEST(Rounding, WholeMilsGoHalfUp)
{
    EXPECT_EQ(wholeMils(78.74), 79);  // 2 mm
    EXPECT_EQ(wholeMils(23.622), 24); // 0.6 mm
    // Half up means towards positive infinity, so -0.5 becomes 0 and not -1.
    EXPECT_EQ(wholeMils(-0.5), 0);
    EXPECT_EQ(wholeMils(2.5), 3); // half up, not to even
    EXPECT_THROW(finite(INFINITY, "x"), RunError);
    EXPECT_THROW(finite(NAN, "x"), RunError);
}
