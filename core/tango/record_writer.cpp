/*
 * Formats the drawing's records as text in one buffer and passes it to the Output in large blocks.
 * Each record method appends its fixed words and numbers at end_, then calls end(), which closes
 * the line and flushes once a block is full. What remains below that mark stays in the buffer
 * until flush() is called.
 */
#include "record_writer.h"

#include "core/record/number_text.h"
#include "header_lines.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace ferrolay {

// The sign has a place of its own, blank when not negative, and a space closes the item: 12 gives
// " 12 " and -5 gives "-5 ". Neighbouring items therefore stand two spaces apart unless the second
// is negative.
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
    // The bound is tested before the cast, since a huge, infinite or NaN value has no defined
    // integer conversion. Whole values print as integers; 2.5 becomes 2, differs, and goes to
    // appendPlain.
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
    // 0.0 and -0.0 compare equal, so the sign bit is compared as well.
    if (v != sizeValue_ || std::signbit(v) != std::signbit(sizeValue_)) [[unlikely]] {
        sizeValue_ = v;
        const std::string item = realItem(v);
        sizeLength_ = item.size();
        std::memcpy(sizeItem_, item.data(), sizeLength_);
    }
    if (sizeLength_ <= 16) {
        // The buffer always has room past the line, so a fixed copy is safe.
        __builtin_memcpy(end_, sizeItem_, 16);
        // Only the item's own length counts: for " 20 " that is 4 of the 16 bytes, and the next
        // item overwrites the rest.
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

RecordWriter::RecordWriter(Output& out)
    : out_(out), buf_(new char[kBlock + kLongestLine]), end_(buf_.get())
{
}

void RecordWriter::flush()
{
    // The buffer is rewound only after the write, so a write that throws leaves the text in place.
    out_.write(std::string_view(buf_.get(), static_cast<std::size_t>(end_ - buf_.get())));
    end_ = buf_.get();
}

void RecordWriter::end()
{
    *end_++ = '\r';
    *end_++ = '\n';
    // The appends themselves test no bounds. A line starts below kBlock and runs into the extra
    // kLongestLine bytes, so a longer record needs that constant raised.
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
    // integer() would put blanks inside the quoted name; bare digits give "A3".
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
    // The last real already ends in a space, so two precede this tail, against one in lineEnd.
    lit(" 0 0 0");
    end();
}

void RecordWriter::line12(double x1, double y1, double x2, double y2)
{
    lit("LINE 12");
    // Puts two spaces before a non-negative x1, where line10 has one.
    integer(8);
    lineEnd(x1, y1, x2, y2);
}

void RecordWriter::line10(double x1, double y1, double x2, double y2)
{
    lit("LINE 10 8");
    lineEnd(x1, y1, x2, y2);
}

void RecordWriter::lineEnd(double x1, double y1, double x2, double y2)
{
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
    // Two zero items end a text record in place of the "0 0 0" tail, so the line closes with a
    // space.
    integer(0);
    integer(0);
    end();
}

} // namespace ferrolay
