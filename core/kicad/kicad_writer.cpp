#include "kicad_writer.h"

#include "core/record/run_error.h"
#include "core/record/version.h"

#include <cmath>
#include <cstdint>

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
    out += std::to_string(nm / 1000000);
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
    for (char ch : name)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f)
            throw RunError("O nome do footprint \"" + std::string(name)
                           + "\" contém um caractere de controle, que o KiCad não aceita.");
}

std::string description(const PatternSummary& s)
{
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
    return d;
}

const char* shapeName(PadShape shape)
{
    switch (shape) {
    case PadShape::Rect:
        return "rect";
    case PadShape::Oval:
        return "oval";
    case PadShape::Circle:
        return "circle";
    }
    return "rect";
}

void appendStroke(std::string& out, double width)
{
    out += " (stroke (width ";
    appendNumber(out, width);
    out += ") (type solid))";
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
    out += "\")\n    (effects (font (size 1 1) (thickness 0.15))))\n";
}

void appendPad(std::string& out, const LandPad& pad)
{
    out += "  (pad ";
    appendQuoted(out, pad.name());
    out += " smd ";
    out += shapeName(pad.shape);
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
    out += " (layers \"F.Cu\" \"F.Mask\" \"F.Paste\")";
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

std::string kicadNumber(double mm)
{
    std::string s;
    appendNumber(s, mm);
    return s;
}

void writeKicadFootprint(const LandPattern& p, std::string_view footprintName, Output& out)
{
    checkName(footprintName);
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
    appendQuoted(t, description(p.summary));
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
    t += "  (fp_rect ";
    appendPoint(t, "start", p.courtyard.min);
    t += ' ';
    appendPoint(t, "end", p.courtyard.max);
    appendStroke(t, 0.05);
    t += " (fill no) (layer \"F.CrtYd\"))\n";
    for (const LandPad& pad : p.pads) {
        appendPad(t, pad);
        w.lineDone();
    }
    t += ")\n";
    w.flush();
    out.commit();
}

} // namespace ferrolay
