/*
 * Streams a check page out as a complete one-page PDF made of eight numbered objects. The bytes
 * pass through PdfStream, which buffers them and keeps a running offset; those offsets give both
 * the length of the content stream and the cross-reference table, so nothing may reach the output
 * around it. ContentWriter turns the marks that forEachMark hands over into PDF operators,
 * converting millimetres measured from the top into points measured from the bottom and
 * remembering the colour and width last set. The closing flush is required, because no destructor
 * sends the last partial chunk.
 */
#include "page_pdf.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <vector>

namespace ferrolay {

namespace {

// 72 points and 25.4 mm both make an inch, so 1 mm is about 2.835 points and a 210 mm side becomes
// 595.276.
constexpr double kPointsPerMm = 72 / 25.4;
// A hairline as thin as the printer's dot: 1/1200 inch.
constexpr double kThinnest = 72.0 / 1200;
// Four Béziers of this reach make a circle to within 0.03 %.
constexpr double kKappa = 0.5522847498;
constexpr std::size_t kChunk = 1 << 16;

double greyOf(Ink ink)
{
    switch (ink) {
    case Ink::Black:
        return 0;
    case Ink::Silk:
        return 0x80 / 255.0;
    case Ink::Mask:
        return 0xd4 / 255.0;
    case Ink::Rule:
        return 0x90 / 255.0;
    case Ink::White:
        return 1;
    }
    // Reached only by a value that matches no case; it prints black.
    return 0;
}

// The Windows-1252 byte of a code point, for the few the Latin-1 range
// lacks; Portuguese needs none of them but quotes and dashes do.
constexpr std::array<std::pair<char32_t, std::uint8_t>, 27> kWinAnsiExtras{{
    {0x20ac, 0x80}, {0x201a, 0x82}, {0x0192, 0x83}, {0x201e, 0x84}, {0x2026, 0x85}, {0x2020, 0x86},
    {0x2021, 0x87}, {0x02c6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8a}, {0x2039, 0x8b}, {0x0152, 0x8c},
    {0x017d, 0x8e}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201c, 0x93}, {0x201d, 0x94}, {0x2022, 0x95},
    {0x2013, 0x96}, {0x2014, 0x97}, {0x02dc, 0x98}, {0x2122, 0x99}, {0x0161, 0x9a}, {0x203a, 0x9b},
    {0x0153, 0x9c}, {0x017e, 0x9e}, {0x0178, 0x9f},
}};

std::uint8_t winAnsi(char32_t c)
{
    // These ranges have the same value in Windows-1252 and pass straight through. 0x80 to 0x9f is
    // left out because those bytes stand for other characters there; such code points are not in
    // the table either and come out as '?'.
    if (c < 0x80 || (c >= 0xa0 && c <= 0xff))
        return static_cast<std::uint8_t>(c);
    for (const auto& [code, byte] : kWinAnsiExtras)
        if (code == c)
            return byte;
    return '?';
}

// UTF-8 as the code points it holds; a broken sequence is one '?'.
template <typename F> void eachCodePoint(std::string_view s, F f)
{
    for (std::size_t i = 0; i < s.size();) {
        const auto lead = static_cast<std::uint8_t>(s[i]);
        // The lead byte gives the length of the sequence; 0 marks a continuation byte (0x80 to
        // 0xbf), which cannot start one.
        const std::size_t n = lead < 0x80 ? 1
            : lead >= 0xf0                ? 4
            : lead >= 0xe0                ? 3
            : lead >= 0xc0                ? 2
                                          : 0;
        if (n == 0 || i + n > s.size()) {
            f(U'?');
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte. For é, bytes c3 a9, n is 2 and the mask 0x1f
        // leaves 3; the loop then makes (3 << 6) | 0x29 = 0xe9.
        char32_t c = n == 1 ? lead : lead & (0x7f >> n);
        bool ok = true;
        for (std::size_t k = 1; k < n; ++k) {
            const auto b = static_cast<std::uint8_t>(s[i + k]);
            ok = ok && (b & 0xc0) == 0x80;
            c = (c << 6) | (b & 0x3f);
        }
        f(ok ? c : U'?');
        // After a bad sequence only the lead byte is consumed, so a valid character right behind
        // it is still read.
        i += ok ? n : 1;
    }
}

// Collects the file in chunks for the output and counts every byte, for
// the cross-reference table.
class PdfStream {
public:
    explicit PdfStream(Output& out) : out_(out) { buffer_.reserve(kChunk + 256); }

    // Flushing moves bytes from the buffer to the written count, so the sum is the position in the
    // file whatever has been sent so far.
    std::uint64_t offset() const { return written_ + buffer_.size(); }
    void put(std::string_view s)
    {
        buffer_.append(s);
        spill();
    }
    // Skips the size check; the bytes leave with a later string put, spill() or flush().
    void put(char c) { buffer_ += c; }
    // Points with three decimals: a third of a micrometre.
    void number(double v)
    {
        // Rounding to whole thousandths first lets the carry reach the whole part and avoids a
        // "-0": 12.34 becomes 12340 and prints "12.34", 1.9996 becomes 2000 and prints "2", and
        // -0.0002 becomes 0 with no sign.
        long long thousandths = std::llround(v * 1000);
        if (thousandths < 0) {
            buffer_ += '-';
            thousandths = -thousandths;
        }
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, thousandths / 1000).ptr;
        buffer_.append(digits, end);
        if (int frac = static_cast<int>(thousandths % 1000)) {
            char tail[4]
                = {static_cast<char>('0' + frac / 100), static_cast<char>('0' + frac / 10 % 10),
                   static_cast<char>('0' + frac % 10), 0};
            // The fraction is not zero here, so some digit stops the loop before len reaches 0.
            int len = 3;
            while (tail[len - 1] == '0')
                --len;
            buffer_ += '.';
            buffer_.append(tail, static_cast<std::size_t>(len));
        }
        // The blank separates operands, which is why callers write the operator straight after a
        // number.
        buffer_ += ' ';
    }
    void spill()
    {
        if (buffer_.size() < kChunk)
            return;
        flush();
    }
    // Sends whatever is buffered, even less than a chunk. It must be the last call on the stream,
    // or the tail of the file is lost.
    void flush()
    {
        out_.write(buffer_);
        written_ += buffer_.size();
        buffer_.clear();
    }

private:
    Output& out_;
    std::string buffer_;
    std::uint64_t written_ = 0;
};

// A string operand, WinAnsi bytes, with what would end it escaped.
void putText(PdfStream& s, std::string_view utf8)
{
    s.put('(');
    eachCodePoint(utf8, [&](char32_t c) {
        const std::uint8_t b = winAnsi(c);
        if (b == '(' || b == ')' || b == '\\') {
            s.put('\\');
            s.put(static_cast<char>(b));
        } else if (b < 0x20 || b >= 0x7f) {
            // Three octal digits are written even for small values, so a digit that follows in the
            // text cannot be taken as part of the escape. é is 0xe9 and becomes \351.
            const char octal[5]
                = {'\\', static_cast<char>('0' + (b >> 6)), static_cast<char>('0' + ((b >> 3) & 7)),
                   static_cast<char>('0' + (b & 7)), 0};
            s.put(std::string_view(octal, 4));
        } else {
            s.put(static_cast<char>(b));
        }
    });
    s.put(')');
}

// Counts code points, not bytes. Since putText writes one WinAnsi byte for each code point, this
// is also the number of glyphs printed.
std::size_t columns(std::string_view s)
{
    std::size_t n = 0;
    eachCodePoint(s, [&](char32_t) { ++n; });
    return n;
}

// The marks, in PDF's points with y upward. Colours and widths are set
// only when they change: most of a dense page is pads of one ink.
class ContentWriter {
public:
    ContentWriter(PdfStream& s, double pageHeightMm) : s_(s), height_(pageHeightMm) {}

    void item(const PageItem& i)
    {
        switch (i.kind) {
        case PageItem::Kind::Rect:
            fill(i.ink);
            rectangle(i);
            s_.put("re f\n");
            break;
        case PageItem::Kind::Frame:
            stroke(i);
            rectangle(i);
            s_.put("re S\n");
            break;
        case PageItem::Kind::Disc:
            // A round-capped stroke of no length is a filled circle, in a
            // fifth of the bytes of its outline.
            pen(i.ink, 2 * i.radius * kPointsPerMm);
            point(i.x1, i.y1);
            s_.put("m ");
            point(i.x1, i.y1);
            s_.put("l S\n");
            break;
        case PageItem::Kind::Ring:
            stroke(i);
            circle(i);
            s_.put("S\n");
            break;
        case PageItem::Kind::Line:
            stroke(i);
            point(i.x1, i.y1);
            s_.put("m ");
            point(i.x2, i.y2);
            s_.put("l S\n");
            break;
        case PageItem::Kind::Text:
            text(i);
            break;
        }
        // number() only grows the buffer, so the size is checked once more after each mark.
        s_.spill();
    }

private:
    void point(double xMm, double yMm)
    {
        s_.number(xMm * kPointsPerMm);
        s_.number((height_ - yMm) * kPointsPerMm);
    }
    void rectangle(const PageItem& i)
    {
        // PDF wants the lower left corner. The page's y runs downward, so the larger y is the
        // lower edge: with y of 10 and 30 on a 297 mm page, the corner is at 267 mm and the height
        // is 20.
        const double x = std::min(i.x1, i.x2), y = std::max(i.y1, i.y2);
        point(x, y);
        s_.number(std::fabs(i.x2 - i.x1) * kPointsPerMm);
        s_.number(std::fabs(i.y2 - i.y1) * kPointsPerMm);
    }
    void circle(const PageItem& i)
    {
        const double r = i.radius, k = r * kKappa, x = i.x1, y = i.y1;
        point(x + r, y);
        s_.put("m ");
        // Each row is one quarter: two control points, then the end point. The path starts at the
        // right, goes over the top, the left and the bottom, and ends where it began, so it needs
        // no closing operator.
        const double c[4][6] = {{x + r, y - k, x + k, y - r, x, y - r},
                                {x - k, y - r, x - r, y - k, x - r, y},
                                {x - r, y + k, x - k, y + r, x, y + r},
                                {x + k, y + r, x + r, y + k, x + r, y}};
        for (const auto& q : c) {
            point(q[0], q[1]);
            point(q[2], q[3]);
            point(q[4], q[5]);
            s_.put("c ");
        }
    }
    void fill(Ink ink)
    {
        const double g = greyOf(ink);
        // An exact comparison is enough, as greyOf returns the same double for the same ink. The
        // remembered value must follow the operators written, so colours may be set only through
        // fill() and pen().
        if (g == fillGrey_)
            return;
        fillGrey_ = g;
        s_.number(g);
        s_.put("g\n");
    }
    // Raises a line thinner than 0.06 points (about 0.021 mm), zero included, to that width. Discs
    // call pen() directly and keep their true diameter.
    void stroke(const PageItem& i) { pen(i.ink, std::max(i.width * kPointsPerMm, kThinnest)); }
    void pen(Ink ink, double w)
    {
        const double g = greyOf(ink);
        if (g != strokeGrey_) {
            strokeGrey_ = g;
            s_.number(g);
            s_.put("G\n");
        }
        if (w != width_) {
            width_ = w;
            s_.number(w);
            s_.put("w\n");
        }
    }
    void text(const PageItem& i)
    {
        fill(i.ink);
        const double size = i.size;
        // Td places the start of the baseline, so centred text is moved left by half its width: 10
        // characters at a size of 3 mm are 10 * 0.6 * 3 = 18 mm wide and start 9 mm to the left.
        double x = i.x1;
        if (i.anchor == Anchor::Middle)
            x -= static_cast<double>(columns(i.text)) * 0.6 * size / 2;
        s_.put(i.bold ? "BT /F2 " : "BT /F1 ");
        s_.number(size * kPointsPerMm);
        s_.put("Tf ");
        point(x, i.y1);
        s_.put("Td ");
        putText(s_, i.text);
        s_.put(" Tj ET\n");
    }

    PdfStream& s_;
    double height_;
    double fillGrey_ = 0; // PDF's initial state
    double strokeGrey_ = 0;
    double width_ = 1;
};

} // namespace

void writeCheckPagePdf(const CheckPage& page, Output& out)
{
    PdfStream s(out);
    std::vector<std::uint64_t> at(9, 0); // objects 1 to 8
    // Notes where the object starts, so it must be called immediately before the object's own
    // bytes. Slot 0 stays unused, which lets object numbers index the table directly.
    auto object = [&](int n) {
        at[static_cast<std::size_t>(n)] = s.offset();
        s.put(std::to_string(n) + " 0 obj\n");
    };
    s.put("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
    object(1);
    s.put("<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
    object(2);
    s.put("<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n");
    object(3);
    s.put("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ");
    s.number(page.paper.width * kPointsPerMm);
    s.number(page.paper.height * kPointsPerMm);
    s.put("] /Resources << /Font << /F1 5 0 R /F2 6 0 R >> >> /Contents 4 0 R >>\nendobj\n");
    object(4);
    // The length is a reference to object 7, because it is known only after the marks are written,
    // when earlier chunks may already have gone to the output.
    s.put("<< /Length 7 0 R >>\nstream\n");
    const std::uint64_t start = s.offset();
    // Round caps and joins for the whole page. Discs depend on the caps: without them a stroke of
    // no length would not print as a circle.
    s.put("1 J 1 j\n");
    ContentWriter content(s, page.paper.height);
    forEachMark(page, [&](const PageItem& i) { content.item(i); });
    const std::uint64_t length = s.offset() - start;
    s.put("endstream\nendobj\n");
    object(5);
    s.put("<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>\n"
          "endobj\n");
    object(6);
    s.put("<< /Type /Font /Subtype /Type1 /BaseFont /Courier-Bold /Encoding /WinAnsiEncoding "
          ">>\nendobj\n");
    object(7);
    s.put(std::to_string(length) + "\nendobj\n");
    object(8);
    // PDFDocEncoding and WinAnsi agree on the Latin-1 letters a title holds.
    s.put("<< /Title ");
    putText(s, page.title);
    s.put(" /Creator (Ferrolay) /Producer (Ferrolay)");
    // Dated only at SOURCE_DATE_EPOCH's moment: otherwise the bytes depend
    // on the page alone.
    if (const auto epoch = sourceDateEpoch()) {
        std::tm utc{};
        gmtime_r(&*epoch, &utc);
        // With a four-digit year the text takes 34 characters and its terminator, which fits.
        char stamp[40];
        std::strftime(stamp, sizeof stamp, " /CreationDate (D:%Y%m%d%H%M%SZ)", &utc);
        s.put(stamp);
    }
    s.put(" >>\nendobj\n");
    const std::uint64_t xref = s.offset();
    // The 9 here and in the trailer's /Size counts the free entry 0 and the eight objects; a new
    // object means changing both and the size of `at`.
    s.put("xref\n0 9\n0000000000 65535 f \n");
    for (std::size_t n = 1; n < at.size(); ++n) {
        char line[24];
        // Each entry must be exactly 20 bytes, because readers find one by multiplying; the blank
        // before the line feed makes up the count.
        std::snprintf(line, sizeof line, "%010llu 00000 n \n",
                      static_cast<unsigned long long>(at[n]));
        s.put(line);
    }
    s.put("trailer\n<< /Size 9 /Root 1 0 R /Info 8 0 R >>\nstartxref\n" + std::to_string(xref)
          + "\n%%EOF\n");
    s.flush();
}

} // namespace ferrolay
