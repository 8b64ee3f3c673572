/*
 * Runs nominalHeight over a table of texts and checks both the value returned and the texts
 * refused. A single number stands for itself, a low:high pair gives its mean, and an empty
 * optional means refusal. The flag decides whether 0 is a valid lower end.
 */
#include "core/body3d/heights.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace ferrolay::body3d {
namespace {

struct HeightCase {
    const char* text;
    // Applies to the sides, not to the mean: 0:1 is refused when this is false, although its mean
    // is 0.5.
    bool zeroAllowed;
    std::optional<double> nominal; // none: refused
};

// GoogleTest prints a failing parameter through this operator, so the report shows the text
// instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const HeightCase& c)
{
    return os << '"' << c.text << '"' << (c.zeroAllowed ? " from 0" : " above 0");
}

class NominalHeight : public ::testing::TestWithParam<HeightCase> {};

TEST_P(NominalHeight, IsTheMeanOfTwoPlainLengthsOrTheOneGiven)
{
    const HeightCase& c = GetParam();
    const auto h = nominalHeight(c.text, c.zeroAllowed);
    // Compared first and fatally, so that both optionals hold a value when they are dereferenced.
    ASSERT_EQ(h.has_value(), c.nominal.has_value());
    if (h) {
        EXPECT_DOUBLE_EQ(*h, *c.nominal);
    }
}

// The upper limit is inclusive: 1000000 passes, 1000000.5 does not.
INSTANTIATE_TEST_SUITE_P(
    Texts, NominalHeight,
    ::testing::Values(
        HeightCase{"1.25:1.75", false, 1.5}, HeightCase{"1.5", false, 1.5},
        HeightCase{"0.5:1.5", true, 1.0}, HeightCase{".5", false, 0.5},
        HeightCase{"1000000", false, 1e6},
        // A standoff may be nothing; a height may not.
        HeightCase{"0", true, 0.0}, HeightCase{"0:0.1", true, 0.05},
        HeightCase{"0", false, std::nullopt}, HeightCase{"0:1", false, std::nullopt},
        HeightCase{"1:0", false, std::nullopt}, HeightCase{"-0.1", true, std::nullopt},
        HeightCase{"1000000.5", false, std::nullopt},
        // Only plain numbers with a point, whatever the locale.
        HeightCase{"1,5", false, std::nullopt}, HeightCase{"1e3", false, std::nullopt},
        HeightCase{"+1", false, std::nullopt}, HeightCase{" 1", false, std::nullopt},
        HeightCase{"1 ", false, std::nullopt}, HeightCase{"1mm", false, std::nullopt},
        HeightCase{"nan", true, std::nullopt}, HeightCase{"inf", true, std::nullopt},
        // Two sides, each whole.
        HeightCase{"", true, std::nullopt}, HeightCase{":", true, std::nullopt},
        HeightCase{"1:", false, std::nullopt}, HeightCase{":1", false, std::nullopt},
        HeightCase{"1:2:3", false, std::nullopt}, HeightCase{"1:x", false, std::nullopt}));

} // namespace
} // namespace ferrolay::body3d
