/*
 * Turns a finished footprint into the S-expression text of a KiCad footprint and hands it to an
 * output in blocks. The name and the datasheet and model texts are checked first; then the output
 * is opened, one shared buffer is filled and emptied as it grows, and the commit comes last.
 * Lengths and angles go through one formatter that rounds to six decimals. Each pad is assembled
 * in a fixed buffer on the stack before it joins the shared one.
 */
#include "kicad_writer.h"

#include "footprint_name.h"

#include "core/record/message_quote.h"
#include "core/record/run_error.h"
#include "core/record/version.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

namespace ferrolay {

namespace {

constexpr const char* kFormatVersion = "20241229";
constexpr const char* kGeneratorVersion = kShortVersion;
constexpr std::size_t kBlock = 64 * 1024;

// Beyond this a double no longer holds whole nanometres.
constexpr double kMaxNumber = 9e9;

// The two digits of each value from 00 to 99 in order, so the pair for n starts at 2 * n.
constexpr char kDigitPairs[]
    = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";

// Writes `mm` to whole nanometres at `to` and returns the end: the largest
// grid has millions of them.
char* writeNumber(char* to, double mm)
{
    // The comparison is negated so that NaN, which compares false with everything, is refused
    // along with infinities and values too large.
    if (!(std::abs(mm) <= kMaxNumber))
        throw RunError(MessageId::ValueBeyondKicad, {std::to_string(mm)});
    // Rounding comes before the sign is looked at, so -0.0000001 becomes 0 and gets no minus.
    const std::int64_t nm = std::llround(mm * 1e6);
    if (nm < 0)
        *to++ = '-';
    const std::uint64_t v = nm < 0 ? std::uint64_t(-nm) : std::uint64_t(nm);
    // With mm at most 9e9 the whole part has at most ten digits, so the full text takes up to 18
    // characters: sign, ten digits, point and six decimals.
    to = std::to_chars(to, to + 24, v / 1000000).ptr;
    const auto frac = unsigned(v % 1000000);
    if (frac == 0)
        return to;
    // For 1.27 the fraction is 270000, split into the pairs 27, 00 and 00; dropping the zeros at
    // the end leaves "27".
    char digits[6];
    std::memcpy(digits, kDigitPairs + 2 * (frac / 10000), 2);
    std::memcpy(digits + 2, kDigitPairs + 2 * (frac / 100 % 100), 2);
    std::memcpy(digits + 4, kDigitPairs + 2 * (frac % 100), 2);
    std::size_t length = 6;
    // This stops before the digits run out, because a fraction of zero has already returned.
    while (digits[length - 1] == '0')
        --length;
    *to++ = '.';
    std::memcpy(to, digits, length);
    return to + length;
}

void appendNumber(std::string& out, double mm)
{
    char text[32];
    out.append(text, std::size_t(writeNumber(text, mm) - text));
}

// A quoted string's characters, escapes included, handed one by one.
template <class Put> void quotedChars(std::string_view text, Put put)
{
    put('"');
    for (char ch : text) {
        if (ch == '"' || ch == '\\')
            put('\\');
        put(ch);
    }
    put('"');
}

void appendQuoted(std::string& out, std::string_view text)
{
    quotedChars(text, [&](char ch) { out += ch; });
}

void appendPoint(std::string& out, const char* keyword, Point p)
{
    out += '(';
    out += keyword;
    out += ' ';
    appendNumber(out, p.x);
    out += ' ';
    appendNumber(out, p.y);
    out += ')';
}

void checkName(std::string_view name)
{
    // Caught before footprintNameFault, which has its own text for an empty name, so that
    // KicadNameMissing is the message raised.
    if (name.empty())
        throw RunError(MessageId::KicadNameMissing);
    if (auto fault = footprintNameFault(name))
        throw RunError(*fault);
}

// A control byte would end up raw inside a quoted string, where KiCad's
// reader stops or splits the text.
void checkText(MessageId what, std::string_view text)
{
    // The cast keeps UTF-8 bytes above 0x7F, negative where char is signed, from being taken for
    // control characters.
    for (char ch : text)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f)
            throw RunError(MessageId::ControlCharacter, {what, messageExcerpt(text)});
}

// As KiCad's library generator describes a part, in English beside KiCad's
// own footprints: "SOIC, 8 Pin (URL), ..., generated with ...".
std::string description(const LibraryFootprint& f)
{
    const PatternSummary& s = f.pattern.summary;
    const bool grid = s.columns || s.rows;
    std::string d = f.package + ", " + std::to_string(s.count) + (grid ? " Ball" : " Pin");
    // Both lambdas append straight to `d`, so they must be called in the order of the words.
    // Rounding to 0.001 mm keeps converted pitches short: 19.7 mil is 0.50038 mm and reads as 0.5.
    auto mm = [&](double v) { appendNumber(d, std::round(v * 1000) / 1000); };
    auto pair = [&](double a, double b) {
        mm(a);
        d += 'x';
        mm(b);
        d += "mm";
    };
    if (!f.datasheet.empty())
        d += " (" + f.datasheet + ")";
    if (grid)
        d += ", " + std::to_string(s.columns) + "x" + std::to_string(s.rows) + " Layout";
    d += f.bodyEstimated ? ", estimated " : ", ";
    pair(f.body.width, f.body.length);
    d += " body, ";
    mm(s.pitch * (s.millimetres ? 1.0 : kMmPerMil));
    d += "mm pitch";
    if (const auto& ep = f.pattern.exposedPad) {
        d += ", exposed pad ";
        pair(ep->sx, ep->sy);
    }
    if (s.turned)
        d += grid ? ", grid at 45 degrees" : ", rows at 45 degrees";
    return d + ", generated with Ferrolay " + kShortVersion;
}

void appendStroke(std::string& out, double width)
{
    out += " (stroke (width ";
    appendNumber(out, width);
    out += ") (type solid))";
}

void appendEffects(std::string& out, double size)
{
    out += "\n    (effects (font (size ";
    appendNumber(out, size);
    out += ' ';
    appendNumber(out, size);
    out += ") (thickness ";
    appendNumber(out, std::round(size * 0.15 * 100) / 100); // KiCad's library: 0.75 → 0.11
    // The last of the four parentheses closes the caller's property or fp_text, which must
    // therefore still be open when this is called.
    out += "))))\n";
}

void appendProperty(std::string& out, const char* key, std::string_view value, Point at,
                    const char* layer)
{
    out += "  (property ";
    appendQuoted(out, key);
    out += ' ';
    appendQuoted(out, value);
    out += " (at ";
    appendNumber(out, at.x);
    out += ' ';
    appendNumber(out, at.y);
    out += " 0) (layer \"";
    out += layer;
    out += "\")";
    appendEffects(out, 1);
}

void appendLine(std::string& out, const SilkLine& l, const char* layer)
{
    out += "  (fp_line ";
    appendPoint(out, "start", l.start);
    out += ' ';
    appendPoint(out, "end", l.end);
    appendStroke(out, l.width);
    out += " (layer \"";
    out += layer;
    out += "\"))\n";
}

void appendOutline(std::string& out, std::span<const Point> points, double width, const char* layer,
                   bool filled = false)
{
    // fp_poly joins the last point to the first by itself, so `points` need not repeat the first.
    out += "  (fp_poly (pts";
    for (const Point& p : points) {
        out += ' ';
        appendPoint(out, "xy", p);
    }
    out += ')';
    appendStroke(out, width);
    out += filled ? " (fill yes) (layer \"" : " (fill no) (layer \"";
    out += layer;
    out += "\"))\n";
}

// A pad's line, made in place and appended whole.
class PadLine {
public:
    PadLine& operator<<(std::string_view text)
    {
        std::memcpy(at_, text.data(), text.size());
        at_ += text.size();
        return *this;
    }
    PadLine& operator<<(double mm)
    {
        at_ = writeNumber(at_, mm);
        return *this;
    }
    PadLine& quoted(std::string_view text)
    {
        // The escapes are written too, so a quote or backslash in the text takes two places in the
        // line.
        quotedChars(text, [this](char ch) { *at_++ = ch; });
        return *this;
    }
    std::string_view text() const { return {line_, std::size_t(at_ - line_)}; }

private:
    char line_[512]; // a name of 7 characters, 7 numbers and the keywords
    // Points into this object's own `line_`, so a PadLine must not be copied: the copy would go on
    // writing into the original. Whatever is added to a pad's line has to fit `line_` together
    // with the longest name and numbers.
    char* at_ = line_;
};

// The order here is the order of the layers in the file, and each text brings its own leading
// space.
constexpr std::pair<PadRole, std::string_view> kLayerOfRole[]
    = {{kCopperRole, " \"F.Cu\""}, {kMaskRole, " \"F.Mask\""}, {kPasteRole, " \"F.Paste\""}};

// Serves the ordinary lands as well as the exposed pad's land and its paste apertures; the roles
// alone decide which layers a pad is on, so an aperture is simply a pad with the paste role.
void appendPad(std::string& out, const LandPad& pad)
{
    PadLine l;
    l << "  (pad ";
    l.quoted(pad.name()) << " smd " << padShapeKeyword(pad.shape) << " (at " << pad.centre.x << " "
                         << pad.centre.y;
    if (pad.rotation != 0)
        l << " " << pad.rotation;
    l << ") (size " << pad.size.x << " " << pad.size.y << ")";
    if (pad.shape == PadShape::Circle)
        l << " (property pad_prop_bga)";
    // Kept in a variable because the role shows in two places: as a property ahead of the layers
    // and as the zone connection at the end.
    const bool heatSink = pad.roles & kHeatSinkRole;
    if (heatSink)
        l << " (property pad_prop_heatsink)";
    l << " (layers";
    for (const auto& [role, layer] : kLayerOfRole)
        if (pad.roles & role)
            l << layer;
    l << ")";
    if (pad.shape == PadShape::RoundRect) {
        // An aperture too small for KiCad's grid has no side to measure by:
        // it keeps the quarter.
        const double shorter = std::min(pad.size.x, pad.size.y);
        // The file holds the corner as a share of the shorter side: a radius of 0.125 on a pad of
        // 0.5 by 1.5 gives 0.25.
        const double ratio = shorter > 0 ? pad.cornerRadius / shorter : kRoundRectRatio;
        l << " (roundrect_rratio " << std::round(ratio * 1e6) / 1e6 << ")";
    }
    // Written only for a pad with a margin of its own; without the token KiCad falls back on the
    // footprint's or the board's setting.
    if (pad.ownMaskMargin)
        l << " (solder_mask_margin " << pad.maskMargin << ")";
    if (heatSink)
        l << " (zone_connect 2)"; // solid to the zone, for the heat
    l << ")\n";
    out += l.text();
}

// Flushes whole lines in blocks, so the largest grid never sits in memory
// as one text.
class BlockWriter {
public:
    // The size is looked at only after a line is complete, so the text can pass kBlock by one
    // line. The extra 512, as long as a PadLine can get, spare that line a reallocation.
    explicit BlockWriter(Output& out) : out_(out) { text.reserve(kBlock + 512); }
    void lineDone()
    {
        if (text.size() >= kBlock)
            flush();
    }
    void flush()
    {
        if (!text.empty())
            out_.write(text);
        // The reserved capacity stays after clear, so the next block fills the same memory.
        text.clear();
    }
    std::string text;

private:
    Output& out_;
};

} // namespace

const char* padShapeKeyword(PadShape shape)
{
    // There is no default case, so a compiler can warn when PadShape gains a value; the return
    // after the switch covers a value outside the enumerators.
    switch (shape) {
    case PadShape::Rect:
        return "rect";
    case PadShape::Oval:
        return "oval";
    case PadShape::Circle:
        return "circle";
    case PadShape::RoundRect:
        return "roundrect";
    }
    return "rect";
}

std::string kicadNumber(double mm)
{
    // Shares the file's formatter, so a size inside a footprint name is spelled as the same number
    // is in the file.
    std::string s;
    appendNumber(s, mm);
    return s;
}

void writeKicadFootprint(const LibraryFootprint& f, std::string_view footprintName, Output& out)
{
    checkName(footprintName);
    checkText(MessageId::TheDatasheet, f.datasheet);
    checkText(MessageId::TheModelPath, f.model);
    const LandPattern& p = f.pattern;
    out.open();
    BlockWriter w(out);
    // The append helpers fill this buffer and lineDone may empty it, so no position or view into
    // it may be kept from one line to the next.
    std::string& t = w.text;
    t += "(footprint ";
    appendQuoted(t, footprintName);
    t += "\n  (version ";
    t += kFormatVersion;
    t += ")\n  (generator \"ferrolay\")\n  (generator_version \"";
    t += kGeneratorVersion;
    t += "\")\n  (layer \"F.Cu\")\n  (descr ";
    appendQuoted(t, f.description.empty() ? description(f) : f.description);
    t += ")\n  (tags ";
    appendQuoted(t, f.tags);
    t += ")\n";
    appendProperty(t, "Reference", "REF**", p.referencePlace, "F.SilkS");
    // The value repeats the footprint's name, while REF** is KiCad's usual placeholder for a
    // reference not yet assigned.
    appendProperty(t, "Value", footprintName, p.valuePlace, "F.Fab");
    t += "  (attr smd)\n";
    // Silk lines and lands are the parts whose number grows with the part, so these two loops are
    // the ones that offer the buffer for flushing.
    for (const SilkLine& l : p.lines) {
        appendLine(t, l, "F.SilkS");
        w.lineDone();
    }
    // Chips carry no arrow, and a tantalum its bar among the silk lines.
    const auto& arrow = f.pinOneArrow;
    // Three identical corners stand for no arrow, hence the exact comparison; one differing
    // coordinate is enough for it to be drawn.
    if (arrow[0].x != arrow[1].x || arrow[0].y != arrow[1].y || arrow[0].x != arrow[2].x
        || arrow[0].y != arrow[2].y)
        appendOutline(t, arrow, kSilkWidth, "F.SilkS", true);
    appendOutline(t, f.fabOutline, kFabWidth, "F.Fab");
    for (const SilkLine& l : f.fabLines)
        appendLine(t, l, "F.Fab");
    // KiCad replaces ${REFERENCE} with the part's reference, so the fabrication layer follows the
    // designator on the board.
    t += "  (fp_text user \"${REFERENCE}\" ";
    t += "(at ";
    appendNumber(t, f.fabReference.at.x);
    t += ' ';
    appendNumber(t, f.fabReference.at.y);
    if (f.fabReference.angle != 0) {
        t += ' ';
        appendNumber(t, f.fabReference.angle);
    }
    t += ')';
    t += " (layer \"F.Fab\")";
    appendEffects(t, f.fabReference.size);
    appendOutline(t, f.courtyard, kCourtyardWidth, "F.CrtYd");
    for (const LandPad& pad : p.pads) {
        appendPad(t, pad);
        w.lineDone();
    }
    // Paste only where the apertures are: the exposed pad itself takes none.
    if (p.exposedPad) {
        // The land goes first and its apertures follow, each as a pad of its own.
        appendPad(t, p.exposedPad->land());
        for (const LandPad& aperture : p.exposedPad->paste)
            appendPad(t, aperture);
    }
    if (!f.model.empty()) {
        t += "  (model ";
        appendQuoted(t, f.model);
        // KiCad's 3D frame has y upward.
        t += "\n    (offset (xyz ";
        appendNumber(t, f.bodyCentre.x);
        t += ' ';
        // A centre at y = 1.5 is written as -1.5; at 0 the negation gives -0.0, which writeNumber
        // still writes as 0.
        appendNumber(t, -f.bodyCentre.y);
        t += " 0))\n    (scale (xyz 1 1 1))\n    (rotate (xyz 0 0 ";
        appendNumber(t, f.modelRotation);
        t += ")))\n";
    }
    t += ")\n";
    // What has gathered since the last full block is still in the buffer, so it must be written
    // before the commit; a small footprint is written entirely here.
    w.flush();
    out.commit();
}

} // namespace ferrolay
