#include "conversions.h"

#include "number_text.h"
#include "run_error.h"

#include <charconv>
#include <cmath>
#include <string>

namespace ferrolay {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string named(std::string_view what) { return std::string(what); }

[[noreturn]] void overflow16(double v, std::string_view what)
{
    std::string shown = std::isfinite(v) ? plainReal(v) : std::string("infinito");
    throw RunError("O valor de \"" + named(what) + "\" (" + shown
                   + ") está fora da faixa de -32768 a 32767.");
}

} // namespace

double entryValue(std::string_view text, std::string_view what)
{
    // Blanks may stand anywhere, as the platform's text-to-number reading allows.
    std::string number;
    std::size_t i = 0;
    auto skip = [&] {
        while (i < text.size() && isBlank(text[i]))
            ++i;
    };
    skip();
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        if (text[i] == '-')
            number += '-';
        ++i;
    }
    bool digits = false;
    bool point = false;
    for (;;) {
        skip();
        if (i >= text.size())
            break;
        char c = text[i];
        if (isDigit(c)) {
            number += c;
            digits = true;
        } else if (c == '.' && !point) {
            number += c;
            point = true;
        } else {
            break;
        }
        ++i;
    }
    if (!digits)
        return 0;
    if (number.back() == '.')
        number.pop_back();
    double v = 0;
    auto r = std::from_chars(number.data(), number.data() + number.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        // A whole part that is not all zeros overflowed; otherwise the value underflowed.
        auto whole = number.substr(0, number.find('.'));
        if (whole.find_first_of("123456789") != std::string::npos)
            throw RunError("O valor de \"" + named(what)
                           + "\" está fora da faixa dos números reais.");
        return 0;
    }
    return v;
}

double floorD(double v) { return std::floor(v); }

double wholeMils(double v) { return std::floor(v + 0.5); }

i16 toInt16(double v, std::string_view what)
{
    double r = std::nearbyint(v); // the default rounding mode: ties to even
    if (!(r >= -32768 && r <= 32767))
        overflow16(v, what);
    return static_cast<i16>(r);
}

void failOverflow16(long v, std::string_view what) { overflow16(static_cast<double>(v), what); }

void failNotFinite(std::string_view what)
{
    throw RunError("O resultado de \"" + named(what) + "\" está fora da faixa dos números reais.");
}

} // namespace ferrolay
