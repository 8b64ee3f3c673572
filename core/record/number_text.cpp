/*
 * Turns numbers into decimal text. displayText scales and floors, then hands over to plainReal,
 * which writes the sign and leaves the magnitude to appendPlain; plainNumber takes its own path
 * through fixed notation. No state is shared, and the append functions keep what the string
 * already holds.
 */
#include "number_text.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace ferrolay {

void appendDigits(std::string& out, std::uint64_t v)
{
    // Room for the 20 digits of the largest 64-bit value; putDigits adds no terminator.
    char buf[24];
    out.append(buf, putDigits(buf, v));
}

void appendPlain(std::string& out, double v)
{
    v = std::fabs(v);
    if (v == 0) {
        out += '0';
        return;
    }
    if (!std::isfinite(v)) {
        out += std::isnan(v) ? "nan" : "inf";
        return;
    }
    if (v == std::floor(v) && v < 1e15) {
        appendDigits(out, static_cast<std::uint64_t>(v));
        return;
    }
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    std::string_view sci(buf, static_cast<std::size_t>(r.ptr - buf));
    auto epos = sci.find('e');
    std::string digits;
    digits += sci[0];
    digits.append(sci.substr(2, epos - 2));
    int exp = 0;
    std::string_view es = sci.substr(epos + 1);
    // from_chars rejects a leading plus sign, which to_chars writes here.
    if (es.front() == '+')
        es.remove_prefix(1);
    std::from_chars(es.data(), es.data() + es.size(), exp);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    if (exp >= 0) {
        auto whole = static_cast<std::size_t>(exp) + 1;
        // 39.37 gives digits 3937 and exponent 1, so two precede the point; 1.5e20 gives 15 and
        // needs 19 zeros.
        if (digits.size() <= whole) {
            out += digits;
            out.append(whole - digits.size(), '0');
        } else {
            out.append(digits, 0, whole);
            out += '.';
            out.append(digits, whole);
        }
    } else {
        out += "0.";
        out.append(static_cast<std::size_t>(-exp - 1), '0');
        out += digits;
    }
}

std::string plainReal(double v)
{
    std::string out;
    // Negative zero and NaN fail this test, so neither gets a sign.
    if (v < 0)
        out += '-';
    appendPlain(out, v);
    return out;
}

std::string plainNumber(double v, int decimals)
{
    if (!std::isfinite(v))
        return v > 0 ? "infinito" : v < 0 ? "-infinito" : "?";
    char buf[64];
    // to_chars ignores the locale: the point stays ".".
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    std::string s(buf, r.ptr);
    // Without a point the zeros count: 200 at no decimals must stay 200.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
    }
    // -0.0004 at three decimals arrives here as -0.
    if (s == "-0")
        s = "0";
    return s;
}

// The result views the caller's characters, so it must not outlive them; all blanks give an empty
// view.
std::string_view trimmedText(std::string_view s)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string displayText(double mils, double unit)
{
    // At 39.37 mils per unit, 24 mils give 24000.5 / 39.37 = 609.6, floored to 609.
    return plainReal(std::floor((mils * 1000 + 0.5) / unit) / 1000);
}

} // namespace ferrolay
