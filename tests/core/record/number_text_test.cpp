/*
 * Checks the two number writers: plainReal gives a double's short decimal text and appendDigits
 * adds a whole number's digits to a string.
 */
#include "core/record/number_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using namespace ferrolay;

TEST(PlainReal, HasNoSignPositionAndUsesAPoint)
{
    EXPECT_EQ(plainReal(39.37), "39.37");
    EXPECT_EQ(plainReal(200), "200");
    EXPECT_EQ(plainReal(-0.5), "-0.5");
    EXPECT_EQ(plainReal(196.85), "196.85");
}

TEST(Digits, EveryLengthOfWholeNumber)
{
    // Stands on both sides of each new digit up to 10000, then goes to the 20-digit maximum.
    const std::uint64_t values[]
        = {0,    7,    10,    99,    100,       999,
           1000, 9999, 10000, 65535, 123456789, std::numeric_limits<std::uint64_t>::max()};
    for (std::uint64_t v : values) {
        std::string text;
        appendDigits(text, v);
        EXPECT_EQ(text, std::to_string(v));
    }
}
