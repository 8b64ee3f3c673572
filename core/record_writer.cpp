/*
 * Renders footprint records as text lines in a block buffer and hands them to an Output. Each
 * record method appends literals, names and numbers at end_, then calls end(), which adds CR LF
 * and flushes once a block is full; whatever remains needs a flush() from the caller. Numbers
 * written by integer, real and size bring a sign position in front and a blank behind, so most
 * literals next to them have no space of their own.
 */
#include "record_writer.h"

#include "header_lines.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace ferrolay {

namespace {

constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                         "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                         "8081828384858687888990919293949596979899";

// Decimal digits of v at p; returns the end. Coordinates are short, so
// this beats a general conversion in the hot loop.
char* putDigits(char* p, std::uint64_t v)
{
    // Board coordinates have at most four digits.
    if (v < 10000) {
        const auto hi = static_cast<unsigned>(v / 100), lo = static_cast<unsigned>(v % 100);
        if (hi == 0) {
            // 7 leaves here as a single digit, while 42 falls through to the pair below. 305
            // splits into hi 3 and lo 5 and needs the pair 05 to keep its inner zero.
            if (lo < 10) {
                *p++ = static_cast<char>('0' + lo);
                return p;
            }
        } else {
            if (hi < 10) {
                *p++ = static_cast<char>('0' + hi);
            } else {
                *p++ = kPairs[hi * 2];
                *p++ = kPairs[hi * 2 + 1];
            }
        }
        *p++ = kPairs[lo * 2];
        *p++ = kPairs[lo * 2 + 1];
        return p;
    }
    // Only values from 10000 up get this far, so n starts at 5 and the loop adds one for each
    // further digit: 1234567 gives t = 12, then 1, hence 7.
    int n = v < 10 ? 1 : v < 100 ? 2 : v < 1000 ? 3 : v < 10000 ? 4 : 5;
    for (std::uint64_t t = v / 100000; t > 0; t /= 10)
        ++n;
    char* end = p + n;
    char* q = end;
    // Pairs go in from the right: 1234567 puts down 67, 45 and 23, and the lone 1 last.
    while (v >= 100) {
        auto i = (v % 100) * 2;
        v /= 100;
        *--q = kPairs[i + 1];
        *--q = kPairs[i];
    }
    if (v >= 10) {
        *--q = kPairs[v * 2 + 1];
        *--q = kPairs[v * 2];
    } else {
        *--q = static_cast<char>('0' + v);
    }
    return end;
}

void appendDigits(std::string& out, std::uint64_t v)
{
    // The largest 64-bit value has 20 digits, so 24 bytes suffice.
    char buf[24];
    out.append(buf, putDigits(buf, v));
}

// Magnitude of v as plain decimal text, 15 significant digits.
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
    // Below 1e15 a whole value has at most 15 digits and converts exactly to an integer; larger
    // ones take the scientific route and are padded with zeros.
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
    // Skips the point at index 1, leaving bare digits: 3.937e+01 becomes 3937 with exponent 1.
    digits.append(sci.substr(2, epos - 2));
    int exp = 0;
    std::string_view es = sci.substr(epos + 1);
    if (es.front() == '+')
        es.remove_prefix(1);
    std::from_chars(es.data(), es.data() + es.size(), exp);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    if (exp >= 0) {
        auto whole = static_cast<std::size_t>(exp) + 1;
        if (digits.size() <= whole) {
            out += digits;
            out.append(whole - digits.size(), '0');
        } else {
            // For 39.37 whole is 2, so the point goes between 39 and 37.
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

} // namespace

std::string plainReal(double v)
{
    std::string out;
    if (v < 0)
        out += '-';
    appendPlain(out, v);
    return out;
}

// Gives the same text as RecordWriter::integer, but as a string: 5 becomes a blank, 5 and a blank,
// while -5 has the minus in place of the first blank.
std::string integerItem(int v)
{
    std::string out;
    out += v < 0 ? '-' : ' ';
    appendDigits(out, static_cast<std::uint64_t>(v < 0 ? -static_cast<long>(v) : v));
    out += ' ';
    return out;
}

std::string realItem(double v)
{
    std::string out;
    out += v < 0 ? '-' : ' ';
    appendPlain(out, v);
    out += ' ';
    return out;
}

void RecordWriter::txt(std::string_view s)
{
    // Names are a few characters long; a plain loop beats a library call.
    for (char c : s)
        *end_++ = c;
}

void RecordWriter::integer(int v)
{
    *end_++ = v < 0 ? '-' : ' ';
    end_ = putDigits(end_, static_cast<std::uint64_t>(v < 0 ? -static_cast<long>(v) : v));
    *end_++ = ' ';
}

void RecordWriter::real(double v)
{
    *end_++ = v < 0 ? '-' : ' ';
    const double m = std::fabs(v);
    // Converting a double too large for the integer type is undefined, so the range is tested
    // first. NaN fails the comparison as well and ends up in appendPlain.
    const auto whole = m < 1e15 ? static_cast<std::uint64_t>(m) : 0;
    if (m < 1e15 && static_cast<double>(whole) == m) {
        end_ = putDigits(end_, whole);
    } else {
        std::string text;
        appendPlain(text, m);
        txt(text);
    }
    *end_++ = ' ';
}

// Grid pads repeat one size many times over; keep its rendering.
void RecordWriter::size(double v)
{
    // The signbit test tells 0.0 from -0.0, which compare equal. NaN differs from itself and is
    // rendered again on each call.
    if (v != sizeValue_ || std::signbit(v) != std::signbit(sizeValue_)) [[unlikely]] {
        sizeValue_ = v;
        const std::string item = realItem(v);
        sizeLength_ = item.size();
        std::memcpy(sizeItem_, item.data(), sizeLength_);
    }
    if (sizeLength_ <= 16) {
        // The buffer always has room past the line, so a fixed copy is safe.
        __builtin_memcpy(end_, sizeItem_, 16);
        // Advances by the true length only, so the next append overwrites the surplus bytes of the
        // fixed copy.
        end_ += sizeLength_;
    } else {
        txt(std::string_view(sizeItem_, sizeLength_));
    }
}

namespace {
constexpr std::size_t kBlock = 1 << 18;
// Room for the longest line: six reals of up to 330 characters each.
constexpr std::size_t kLongestLine = 4096;
} // namespace

// end_ is initialised from buf_, so buf_ must be declared before it in the class.
RecordWriter::RecordWriter(Output& out)
    : out_(out), buf_(new char[kBlock + kLongestLine]), end_(buf_.get())
{
}

void RecordWriter::flush()
{
    out_.write(std::string_view(buf_.get(), static_cast<std::size_t>(end_ - buf_.get())));
    end_ = buf_.get();
}

void RecordWriter::end()
{
    *end_++ = '\r';
    *end_++ = '\n';
    // Space is checked only here, between lines. A line therefore starts with fewer than kBlock
    // bytes pending and must itself fit in kLongestLine.
    if (static_cast<std::size_t>(end_ - buf_.get()) >= kBlock)
        flush();
}

void RecordWriter::header()
{
    for (std::string_view l : kHeaderLines) {
        txt(l);
        end();
    }
}

// Every pad record ends alike: the closing quote, the centre, the fixed tail.
void RecordWriter::padEnd(double x, double y)
{
    lit("\"");
    real(x);
    real(y);
    lit("0 0 0");
    end();
}

void RecordWriter::padElRow(i16 size, std::string_view name, double x, double y)
{
    lit("PAD EL");
    integer(size);
    integer(size);
    lit("0 TL NP \"");
    txt(name);
    padEnd(x, y);
}

void RecordWriter::padElGrid(double size, std::string_view row, i16 column, double x, double y)
{
    lit("PAD EL");
    this->size(size);
    this->size(size);
    lit("0 TL NP \"");
    txt(row);
    // The column follows the row name without a blank, so row A and column 12 give A12; integer()
    // would split the name. A negative column loses its sign.
    end_ = putDigits(end_, static_cast<std::uint64_t>(column < 0 ? -column : column));
    padEnd(x, y);
}

void RecordWriter::padSq(double sx, double sy, std::string_view name, double x, double y)
{
    lit("PAD SQ");
    real(sx);
    real(sy);
    lit("0 TL NP \"");
    txt(name);
    padEnd(x, y);
}

void RecordWriter::line(double width, i16 layer, double x1, double y1, double x2, double y2)
{
    lit("LINE");
    real(width);
    integer(layer);
    real(x1);
    real(y1);
    real(x2);
    real(y2);
    // Unlike the tails of line12 and line10, this one starts with a blank, so two blanks precede
    // the first 0.
    lit(" 0 0 0");
    end();
}

void RecordWriter::line12(double x1, double y1, double x2, double y2)
{
    lit("LINE 12");
    // Writes blanks on both sides of the 8, so a positive x1 follows after two blanks; line10 has
    // the 8 in its literal and gets one.
    integer(8);
    real(x1);
    real(y1);
    real(x2);
    real(y2);
    lit("0 0 0");
    end();
}

void RecordWriter::line10(double x1, double y1, double x2, double y2)
{
    lit("LINE 10 8");
    real(x1);
    real(y1);
    real(x2);
    real(y2);
    lit("0 0 0");
    end();
}

void RecordWriter::arc(i16 x, i16 y)
{
    lit("ARC 10 270 360 20 8");
    integer(x);
    integer(y);
    lit("0 0 0");
    end();
}

void RecordWriter::text(std::string_view label, const i16 (&v)[6])
{
    lit("TEXT \"");
    txt(label);
    lit("\" 40 0 8 8 ");
    for (i16 item : v)
        integer(item);
    // Two zeros follow the six caller values, and the blank after the last stays at the end of the
    // line.
    integer(0);
    integer(0);
    end();
}

} // namespace ferrolay
