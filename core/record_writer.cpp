#include "record_writer.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace ferrolay {

namespace {

void appendDigits(std::string& out, std::uint64_t v)
{
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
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

void RecordWriter::integer(int v)
{
    line_ += v < 0 ? '-' : ' ';
    appendDigits(line_, static_cast<std::uint64_t>(v < 0 ? -static_cast<long>(v) : v));
    line_ += ' ';
}

void RecordWriter::real(double v)
{
    line_ += v < 0 ? '-' : ' ';
    appendPlain(line_, v);
    line_ += ' ';
}

void RecordWriter::end()
{
    line_ += "\r\n";
    out_.write(line_);
    line_.clear();
}

void RecordWriter::header()
{
    txt(";Tango-PCB PLUS V2.11a Series II");
    end();
    txt("VERSION 1 3 A");
    end();
    txt("BOARD 0 0  4000 4000 0 0");
    end();
}

void RecordWriter::padElRow(i16 size, std::string_view name, double x, double y)
{
    txt("PAD EL");
    integer(size);
    integer(size);
    txt("0 TL NP \"");
    txt(name);
    txt("\"");
    real(x);
    real(y);
    txt("0 0 0");
    end();
}

void RecordWriter::padElGrid(double size, std::string_view row, i16 column, double x, double y)
{
    txt("PAD EL");
    real(size);
    real(size);
    txt("0 TL NP \"");
    txt(row);
    appendDigits(line_, static_cast<std::uint64_t>(column < 0 ? -column : column));
    txt("\"");
    real(x);
    real(y);
    txt("0 0 0");
    end();
}

void RecordWriter::padSq(double sx, double sy, std::string_view name, double x, double y)
{
    txt("PAD SQ");
    real(sx);
    real(sy);
    txt("0 TL NP \"");
    txt(name);
    txt("\"");
    real(x);
    real(y);
    txt("0 0 0");
    end();
}

void RecordWriter::line(double width, i16 layer, double x1, double y1, double x2, double y2)
{
    txt("LINE");
    real(width);
    integer(layer);
    real(x1);
    real(y1);
    real(x2);
    real(y2);
    txt(" 0 0 0");
    end();
}

void RecordWriter::line12(double x1, double y1, double x2, double y2)
{
    txt("LINE 12");
    integer(8);
    real(x1);
    real(y1);
    real(x2);
    real(y2);
    txt("0 0 0");
    end();
}

void RecordWriter::line10(double x1, double y1, double x2, double y2)
{
    txt("LINE 10 8");
    real(x1);
    real(y1);
    real(x2);
    real(y2);
    txt("0 0 0");
    end();
}

void RecordWriter::arc(i16 x, i16 y)
{
    txt("ARC 10 270 360 20 8");
    integer(x);
    integer(y);
    txt("0 0 0");
    end();
}

void RecordWriter::text(std::string_view label, const i16 (&v)[6])
{
    txt("TEXT \"");
    txt(label);
    txt("\" 40 0 8 8 ");
    for (i16 item : v)
        integer(item);
    integer(0);
    integer(0);
    end();
}

} // namespace ferrolay
