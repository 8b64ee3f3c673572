/*
 * Checks the reader of a body size typed as width, "x" and length. Each case pairs a text with the
 * size expected or with nothing when the text must be refused.
 */
#include "core/model/body_size.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace ferrolay {
namespace {

struct BodyCase {
    const char* text;
    std::optional<BodySize> body; // none: refused
};

// GoogleTest prints a failing parameter through this, and finds it because it shares BodyCase's
// namespace.
std::ostream& operator<<(std::ostream& os, const BodyCase& c) { return os << '"' << c.text << '"'; }

class ReadBodySize : public ::testing::TestWithParam<BodyCase> {};

TEST_P(ReadBodySize, TakesTwoPlainLengthsAboveZero)
{
    const BodyCase& c = GetParam();
    const auto body = readBodySize(c.text);
    // Stops here if only one side has a value, so c.body can be dereferenced below.
    ASSERT_EQ(body.has_value(), c.body.has_value());
    if (body) {
        EXPECT_EQ(body->width, c.body->width);
        EXPECT_EQ(body->length, c.body->length);
    }
}

// A million is the largest length taken. "0x1" is zero by one, not a hexadecimal number, and
// exponents, inf and nan are refused although strtod would read them.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadBodySize,
    ::testing::Values(BodyCase{"14x14", BodySize{14, 14}},
                      BodyCase{"7.625x15.875", BodySize{7.625, 15.875}},
                      BodyCase{"3.5X4.5", BodySize{3.5, 4.5}}, // the width first either way
                      BodyCase{"0.5x1000000", BodySize{0.5, 1e6}}, BodyCase{"0x1", std::nullopt},
                      BodyCase{"1x0", std::nullopt}, BodyCase{"-1x2", std::nullopt},
                      BodyCase{"1x1000001", std::nullopt}, BodyCase{"14", std::nullopt},
                      BodyCase{"", std::nullopt}, BodyCase{"x14", std::nullopt},
                      BodyCase{"14x", std::nullopt}, BodyCase{"1x2x3", std::nullopt},
                      BodyCase{"1,5x2", std::nullopt}, BodyCase{"1e1x2", std::nullopt},
                      BodyCase{" 1x2", std::nullopt}, BodyCase{"1 x 2", std::nullopt},
                      BodyCase{"1mmx2mm", std::nullopt}, BodyCase{"infx1", std::nullopt},
                      BodyCase{"nanx1", std::nullopt}));

} // namespace
} // namespace ferrolay
