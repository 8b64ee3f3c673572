/*
 * Answers questions about the constant chip tables by scanning them from the top: a code by its
 * exact text, a size by maker and imperial code, or the row that fits measured ranges best.
 * Pointers handed out lead into the table itself, so a caller owns nothing, and a miss gives an
 * empty result.
 */
#include "chip_sizes.h"

#include <cmath>
#include <limits>

namespace ferrolay::ipc {

namespace {

bool meets(const Span& a, const Span& b) { return a.min <= b.max && b.min <= a.max; }

double middle(const Span& s) { return (s.min + s.max) / 2; }

} // namespace

std::optional<ChipCode> chipCodeOfImperial(std::string_view imperial)
{
    for (const ChipCode& c : kChipCodes)
        if (c.imperial == imperial)
            return c;
    return std::nullopt;
}

std::optional<ChipCode> chipCodeOfMetric(std::string_view metric)
{
    for (const ChipCode& c : kChipCodes)
        if (c.metric == metric)
            return c;
    return std::nullopt;
}

const ChipSize* chipSize(ChipMaker maker, std::string_view imperial)
{
    for (const ChipSize& s : kChipSizes)
        if (s.maker == maker && s.imperial == imperial)
            return &s;
    return nullptr;
}

const ChipSize* matchingChipSize(ChipMaker maker, const Span& length, const Span& width)
{
    const ChipSize* best = nullptr;
    double nearest = std::numeric_limits<double>::infinity();
    for (const ChipSize& s : kChipSizes) {
        if (!meets(s.length, length) || !meets(s.width, width))
            continue;
        // For 1.5 to 1.7 by 0.7 to 0.9, resistor 0603 scores 0.025 and capacitor 0603 scores 0, so
        // the capacitor row wins even for a resistor.
        const double d
            = std::abs(s.nominalLength - middle(length)) + std::abs(s.nominalWidth - middle(width));
        // A micrometre decides nothing: the maker's own row then.
        const bool own = s.maker == maker && (!best || best->maker != maker);
        if (d < nearest - 1e-3 || (d < nearest + 1e-3 && own)) {
            // An own row may win while slightly farther; the minimum stops `nearest` from creeping
            // upwards.
            nearest = std::min(nearest, d);
            best = &s;
        }
    }
    return best;
}

} // namespace ferrolay::ipc
