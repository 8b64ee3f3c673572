#pragma once

#include "footprint_state.h"

#include <cmath>
#include <string_view>

namespace ferrolay {

// floor(v + 0.5)
double wholeMils(double v);

// Nearest whole number, ties to even; outside -32768..32767 fails the run.
i16 toInt16(double v, std::string_view what);

[[noreturn]] void failOverflow16(long v, std::string_view what);

// 16-bit arithmetic that fails the run on overflow. Inline: the grid loop
// does a few of these per pad.
inline i16 checked16(long v, std::string_view what)
{
    if (v < -32768 || v > 32767) [[unlikely]]
        failOverflow16(v, what);
    return static_cast<i16>(v);
}
inline i16 add16(int a, int b, std::string_view what) { return checked16(long(a) + b, what); }
inline i16 sub16(int a, int b, std::string_view what) { return checked16(long(a) - b, what); }
inline i16 mul16(int a, int b, std::string_view what) { return checked16(long(a) * b, what); }

[[noreturn]] void failNotFinite(std::string_view what);

// Fails the run when v is infinite or not a number.
inline double finite(double v, std::string_view what)
{
    if (!std::isfinite(v)) [[unlikely]]
        failNotFinite(what);
    return v;
}

} // namespace ferrolay
