/*
 * Reads a height given as one number or as two joined by a colon, and takes the midpoint of two:
 * 1.0:1.2 gives 1.1.
 */
#include "heights.h"

#include <charconv>

namespace ferrolay::body3d {

namespace {

std::optional<double> length(std::string_view t, bool zeroAllowed)
{
    double d = -1;
    auto r = std::from_chars(t.data(), t.data() + t.size(), d, std::chars_format::fixed);
    // Text left after the number is refused, and the negated comparisons also turn away NaN, which
    // compares false.
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !(d <= 1e6)
        || !(zeroAllowed ? d >= 0 : d > 0))
        return std::nullopt;
    return d;
}

} // namespace

std::optional<double> nominalHeight(std::string_view text, bool zeroAllowed)
{
    const auto colon = text.find(':');
    const auto lo = length(text.substr(0, colon), zeroAllowed);
    if (colon == std::string_view::npos || !lo)
        return lo;
    const auto hi = length(text.substr(colon + 1), zeroAllowed);
    if (!hi)
        return std::nullopt;
    return (*lo + *hi) / 2;
}

} // namespace ferrolay::body3d
