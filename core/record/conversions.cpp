/*
 * Turns doubles into whole numbers by two rounding rules that differ on ties, and ends the run
 * with a RunError naming the quantity when a value cannot be held.
 */
#include "conversions.h"

#include "number_text.h"
#include "run_error.h"

#include <cmath>
#include <string>

namespace ferrolay {

namespace {

[[noreturn]] void overflow16(double v, std::string_view what)
{
    throw RunError(
        MessageId::ValueOutsideInt16,
        {term(what), std::isfinite(v) ? Message(plainReal(v)) : Message(MessageId::Infinite)});
}

} // namespace

// Ties go upward: 2.5 gives 3 and -2.5 gives -2, while toInt16 gives 2 for 2.5.
double wholeMils(double v) { return std::floor(v + 0.5); }

i16 toInt16(double v, std::string_view what)
{
    double r = std::nearbyint(v); // the default rounding mode: ties to even
    // Written as a negation so that NaN, which fails every comparison, is refused as well.
    if (!(r >= -32768 && r <= 32767))
        overflow16(v, what);
    return static_cast<i16>(r);
}

void failOverflow16(long v, std::string_view what) { overflow16(static_cast<double>(v), what); }

void failNotFinite(std::string_view what)
{
    throw RunError(MessageId::ResultNotReal, {term(what)});
}

} // namespace ferrolay
