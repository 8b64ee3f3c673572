#include "kicad_writer.h"

#include "footprint_name.h"

#include "core/record/message_quote.h"
#include "core/record/run_error.h"
#include "core/record/version.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

namespace ferrolay {

namespace {

constexpr const char* kFormatVersion = "20241229";
constexpr const char* kGeneratorVersion = kShortVersion;
constexpr std::size_t kBlock = 64 * 1024;

// Beyond this a double no longer holds whole nanometres.
constexpr double kMaxNumber = 9e9;

void appendNumber(std::string& out, double mm)
{
    if (!(std::abs(mm) <= kMaxNumber))
        throw RunError("Um valor do footprint (" + std::to_string(mm)
                       + " mm) não cabe no formato do KiCad.");
    std::int64_t nm = std::llround(mm * 1e6);
    if (nm < 0) {
        out += '-';
        nm = -nm;
    }
    char whole[24];
    const auto end = std::to_chars(whole, whole + sizeof whole, nm / 1000000).ptr;
    out.append(whole, std::size_t(end - whole));
    std::int64_t frac = nm % 1000000;
    if (frac == 0)
        return;
    char digits[7];
    for (int i = 5; i >= 0; --i) {
        digits[i] = char('0' + frac % 10);
        frac /= 10;
    }
    int length = 6;
    while (digits[length - 1] == '0')
        --length;
    out += '.';
    out.append(digits, std::size_t(length));
}

void appendQuoted(std::string& out, std::string_view text)
{
    out += '"';
    for (char ch : text) {
        if (ch == '"' || ch == '\\')
            out += '\\';
        out += ch;
    }
    out += '"';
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
    if (name.empty())
        throw RunError("O footprint precisa de um nome: o KiCad exige que ele seja o nome do "
                       "arquivo sem a extensão .kicad_mod.");
    if (auto fault = footprintNameFault(name))
        throw RunError(*fault);
}

// A control byte would end up raw inside a quoted string, where KiCad's
// reader stops or splits the text.
void checkText(std::string_view what, std::string_view text)
{
    for (char ch : text)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f)
            throw RunError(std::string(what) + " \"" + messageExcerpt(text)
                           + "\" tem um caractere de controle, que o arquivo do KiCad não guarda.");
}

std::string description(const LibraryFootprint& f)
{
    const PatternSummary& s = f.pattern.summary;
    const char* unit = s.millimetres ? " mm" : " mils";
    std::string d = s.family + ", ";
    if (s.columns || s.rows)
        d += std::to_string(s.columns) + " x " + std::to_string(s.rows) + ", "
            + std::to_string(s.count) + " esferas";
    else
        d += std::to_string(s.count) + " pinos";
    d += ", passo ";
    appendNumber(d, s.pitch);
    d += unit;
    d += ", pad ";
    appendNumber(d, s.length);
    if (!(s.columns || s.rows)) {
        d += " x ";
        appendNumber(d, s.width);
    }
    d += unit;
    d += s.turned ? ", 45 graus" : ", 0 graus";
    d += f.bodyEstimated ? ", corpo estimado " : ", corpo ";
    appendNumber(d, std::round(f.body.width * 1000) / 1000);
    d += " x ";
    appendNumber(d, std::round(f.body.length * 1000) / 1000);
    d += " mm";
    if (!f.datasheet.empty())
        d += ", " + f.datasheet;
    return d;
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
    appendNumber(out, std::round(size * 0.15 * 1000) / 1000);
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

void appendOutline(std::string& out, const std::vector<Point>& points, double width,
                   const char* layer)
{
    out += "  (fp_poly (pts";
    for (const Point& p : points) {
        out += ' ';
        appendPoint(out, "xy", p);
    }
    out += ')';
    appendStroke(out, width);
    out += " (fill no) (layer \"";
    out += layer;
    out += "\"))\n";
}

void appendPad(std::string& out, const LandPad& pad)
{
    out += "  (pad ";
    appendQuoted(out, pad.name());
    out += " smd ";
    out += padShapeKeyword(pad.shape);
    out += " (at ";
    appendNumber(out, pad.centre.x);
    out += ' ';
    appendNumber(out, pad.centre.y);
    if (pad.rotation != 0) {
        out += ' ';
        appendNumber(out, pad.rotation);
    }
    out += ") ";
    appendPoint(out, "size", pad.size);
    if (pad.shape == PadShape::Circle)
        out += " (property pad_prop_bga)";
    out += " (layers \"F.Cu\" \"F.Mask\" \"F.Paste\")";
    if (pad.shape == PadShape::RoundRect) {
        out += " (roundrect_rratio ";
        const double shorter = std::min(pad.size.x, pad.size.y);
        appendNumber(out, std::round(pad.cornerRadius / shorter * 1e6) / 1e6);
        out += ')';
    }
    if (pad.ownMaskMargin) {
        out += " (solder_mask_margin ";
        appendNumber(out, pad.maskMargin);
        out += ')';
    }
    out += ")\n";
}

// Flushes whole lines in blocks, so the largest grid never sits in memory
// as one text.
class BlockWriter {
public:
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
        text.clear();
    }
    std::string text;

private:
    Output& out_;
};

} // namespace

const char* padShapeKeyword(PadShape shape)
{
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
    std::string s;
    appendNumber(s, mm);
    return s;
}

void writeKicadFootprint(const LibraryFootprint& f, std::string_view footprintName, Output& out)
{
    checkName(footprintName);
    checkText("O datasheet", f.datasheet);
    checkText("O caminho do modelo 3D", f.model);
    const LandPattern& p = f.pattern;
    out.open();
    BlockWriter w(out);
    std::string& t = w.text;
    t += "(footprint ";
    appendQuoted(t, footprintName);
    t += "\n  (version ";
    t += kFormatVersion;
    t += ")\n  (generator \"ferrolay\")\n  (generator_version \"";
    t += kGeneratorVersion;
    t += "\")\n  (layer \"F.Cu\")\n  (descr ";
    appendQuoted(t, description(f));
    t += ")\n  (tags ";
    appendQuoted(t, p.summary.family);
    t += ")\n";
    appendProperty(t, "Reference", "REF**", p.referencePlace, "F.SilkS");
    appendProperty(t, "Value", footprintName, p.valuePlace, "F.Fab");
    t += "  (attr smd)\n";
    for (const SilkLine& l : p.lines) {
        t += "  (fp_line ";
        appendPoint(t, "start", l.start);
        t += ' ';
        appendPoint(t, "end", l.end);
        appendStroke(t, l.width);
        t += " (layer \"F.SilkS\"))\n";
        w.lineDone();
    }
    const SilkCircle& m = p.pinOneMarker;
    t += "  (fp_circle ";
    appendPoint(t, "center", m.centre);
    t += ' ';
    appendPoint(t, "end", {m.centre.x + m.radius, m.centre.y});
    appendStroke(t, m.width);
    t += " (fill no) (layer \"F.SilkS\"))\n";
    appendOutline(t, f.fabOutline, kFabWidth, "F.Fab");
    t += "  (fp_text user \"${REFERENCE}\" ";
    appendPoint(t, "at", f.fabReference.at);
    t += " (layer \"F.Fab\")";
    appendEffects(t, f.fabReference.size);
    appendOutline(t, f.courtyard, kCourtyardWidth, "F.CrtYd");
    for (const LandPad& pad : p.pads) {
        appendPad(t, pad);
        w.lineDone();
    }
    if (p.exposedPad)
        appendExposedPad(t, *p.exposedPad, appendNumber);
    if (!f.model.empty()) {
        t += "  (model ";
        appendQuoted(t, f.model);
        t += "\n    (offset (xyz 0 0 0))\n    (scale (xyz 1 1 1))\n    (rotate (xyz 0 0 0)))\n";
    }
    t += ")\n";
    w.flush();
    out.commit();
}

} // namespace ferrolay
