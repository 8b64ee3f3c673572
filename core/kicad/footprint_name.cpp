/*
 * Builds a library-style footprint name from a part's figures, and judges or repairs a name that
 * was typed. Judging goes byte by byte against one small ASCII set, while repairing walks whole
 * UTF-8 sequences; both use the same test of a legal character. A refused name comes back with its
 * repaired form as the suggestion.
 */
#include "footprint_name.h"

#include "kicad_writer.h"

#include "core/record/message_quote.h"

#include <cmath>

namespace ferrolay {

namespace {

bool legal(char ch)
{
    // Compared by ranges and not with isalnum, whose answer follows the locale and which is
    // undefined for negative char values.
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9')
        || ch == '_' || ch == '-' || ch == '.' || ch == ',' || ch == '+';
}

// Length of the UTF-8 sequence at `i`, or 0 if it is not one.
std::size_t sequenceAt(std::string_view s, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(s[i]);
    const std::size_t n = lead < 0x80 ? 1
        : (lead >> 5) == 6            ? 2
        : (lead >> 4) == 14           ? 3
        : (lead >> 3) == 30           ? 4
                                      : 0;
    // 0xC0 and 0xC1 could only begin overlong forms of ASCII, so they count as no sequence, and
    // neither does one cut off by the end of the text.
    if (n == 0 || i + n > s.size() || (n == 2 && lead < 0xc2))
        return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2)
            return 0;
    return n;
}

bool validUtf8(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = sequenceAt(s, i);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

// Millimetres to 0.001, trailing zeros dropped.
std::string size(double mm) { return kicadNumber(std::round(mm * 1000) / 1000); }

} // namespace

std::string libraryFootprintName(const PatternSummary& part, const BodySize& body,
                                 std::string_view package, const ExposedPadLand* exposedPad)
{
    // A pitch held in mils is converted first, 50 mil giving 1.27, since the name states
    // millimetres.
    const double pitch = part.pitch * (part.millimetres ? 1.0 : kMmPerMil);
    std::string name
        = (package.empty() ? std::string(familyName(part.family)) : std::string(package)) + "-"
        + std::to_string(part.count) + (exposedPad ? "-1EP" : "") + "_" + size(body.width) + "x"
        + size(body.length) + "mm";
    if (part.columns || part.rows)
        name += "_Layout" + std::to_string(part.columns) + "x" + std::to_string(part.rows);
    name += "_P" + size(pitch) + "mm";
    if (part.turned)
        name += "_Rot45";
    if (exposedPad)
        name += "_EP" + size(exposedPad->sx) + "x" + size(exposedPad->sy) + "mm";
    return name;
}

std::string legalFootprintName(std::string_view name)
{
    std::string out;
    // A whole character becomes one underscore, so the two bytes of "é" give "_" and not "__". A
    // stray byte has length 0 and is stepped over singly, which keeps the loop moving.
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t n = sequenceAt(name, i);
        if (n == 1 && legal(name[i]))
            out += name[i];
        else
            out += '_';
        i += n == 0 ? 1 : n;
    }
    return out.empty() ? std::string("_") : out;
}

std::optional<std::string> footprintNameFault(std::string_view name)
{
    if (name.empty())
        return std::string("O footprint precisa de um nome.");
    const bool utf8 = validUtf8(name);
    bool fine = true;
    // A byte above 0x7F is not legal, so a name that passes is plain ASCII; `utf8` only decides
    // which message a refused name gets.
    for (char ch : name)
        fine = fine && legal(ch);
    if (fine)
        return std::nullopt;
    // As long as the name, so shown as any value is.
    const std::string suggestion = messageExcerpt(legalFootprintName(name));
    if (!utf8)
        return "O nome do footprint não é UTF-8 válido, e o KiCad recusaria a biblioteca "
               "inteira. Sugestão: \""
            + suggestion + "\".";
    return "O nome do footprint \"" + messageExcerpt(name)
        + "\" tem caracteres que a biblioteca do KiCad não aceita (só A-Z a-z 0-9 _ - . , +). "
          "Sugestão: \""
        + suggestion + "\".";
}

} // namespace ferrolay
