#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ferrolay {

// Numbers as text, for the files and the settings store alike: always "."
// as the point and never an exponent, whatever the locale.

// Two digits for each of 0 to 99.
inline constexpr char kDigitPairs[]
    = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";

// Decimal digits of v at p; returns the end. Coordinates are short, so
// this beats a general conversion in the record writer's hot loop.
inline char* putDigits(char* p, std::uint64_t v)
{
    // Board coordinates have at most four digits.
    if (v < 10000) {
        const auto hi = static_cast<unsigned>(v / 100), lo = static_cast<unsigned>(v % 100);
        if (hi == 0) {
            if (lo < 10) {
                *p++ = static_cast<char>('0' + lo);
                return p;
            }
        } else {
            if (hi < 10) {
                *p++ = static_cast<char>('0' + hi);
            } else {
                *p++ = kDigitPairs[hi * 2];
                *p++ = kDigitPairs[hi * 2 + 1];
            }
        }
        *p++ = kDigitPairs[lo * 2];
        *p++ = kDigitPairs[lo * 2 + 1];
        return p;
    }
    int n = v < 10 ? 1 : v < 100 ? 2 : v < 1000 ? 3 : v < 10000 ? 4 : 5;
    for (std::uint64_t t = v / 100000; t > 0; t /= 10)
        ++n;
    char* end = p + n;
    char* q = end;
    while (v >= 100) {
        auto i = (v % 100) * 2;
        v /= 100;
        *--q = kDigitPairs[i + 1];
        *--q = kDigitPairs[i];
    }
    if (v >= 10) {
        *--q = kDigitPairs[v * 2 + 1];
        *--q = kDigitPairs[v * 2];
    } else {
        *--q = static_cast<char>('0' + v);
    }
    return end;
}

void appendDigits(std::string& out, std::uint64_t v);

// Magnitude of v as plain decimal text, 15 significant digits.
void appendPlain(std::string& out, double v);

// A real as plain decimal text, 15 significant digits, no trailing zeros,
// no sign position: "39.37", "200", "-0.5".
std::string plainReal(double v);

// A number for a message or a page: at most `decimals` decimals, trailing
// zeros dropped, never "-0".
std::string plainNumber(double v, int decimals = 3);

// A dimension held in mils as an entry shows it in the entry unit: rounded
// half up to a thousandth of the unit before the division, so millimetres
// are in effect cut to three decimals (24 mils -> "0.609"). Always ".".
std::string displayText(double mils, double unit);

// Without the blanks (space, tab, CR, LF) at either end.
std::string_view trimmedText(std::string_view s);

} // namespace ferrolay
