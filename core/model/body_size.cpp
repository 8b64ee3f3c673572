/*
 * Reads a typed body size by splitting it at the first x and holding both halves to one strict
 * number reader, so a fault in either refuses the whole text.
 */
#include "body_size.h"

#include <charconv>
#include <cmath>

namespace ferrolay {

namespace {

std::optional<double> length(std::string_view t)
{
    double v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::fixed);
    // The number must use up its whole half, so "14 x14", "1e3x2" and "14x14x1" are refused.
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size() || !(v > 0)
        || !std::isfinite(v) || v > 1e6)
        return std::nullopt;
    return v;
}

} // namespace

std::optional<BodySize> readBodySize(std::string_view text)
{
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos)
        return std::nullopt;
    const auto w = length(text.substr(0, x)), l = length(text.substr(x + 1));
    if (!w || !l)
        return std::nullopt;
    return BodySize{*w, *l};
}

} // namespace ferrolay
