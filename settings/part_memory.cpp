/*
 * Keeps the export choices of many parts in a single text. Reading splits that text at the
 * separators first and unescapes each field afterwards, so an escaped separator inside a name
 * cannot break the layout. Adding a part parses the whole text, changes the list and writes it all
 * anew; entries that did not parse are dropped by that rewrite.
 */
#include "settings/part_memory.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace ferrolay {

namespace {

// Takes capitals only, the form escapedField writes; "%2f" is therefore refused.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// '%' has to be escaped too, or a literal "%41" in a name would come back as "A".
bool plain(unsigned char c)
{
    return c > 0x20 && c < 0x7f && c != '%' && c != '|' && c != ';' && c != ',' && c != '"'
        && c != '\\' && c != '=';
}

} // namespace

std::string escapedField(const std::string& s)
{
    std::string out;
    // The unsigned type keeps bytes from 0x80 up positive, so %02X gives two digits and `hex` has
    // room for them, the '%' and the final NUL.
    for (const unsigned char c : s) {
        if (plain(c)) {
            out += static_cast<char>(c);
            continue;
        }
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", c);
        out += hex;
    }
    return out;
}

std::optional<std::string> unescapedField(const std::string& s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        // Both digits must exist before either is read, so a text ending in "%2" fails. A bad
        // first digit makes `lo` negative too, and one test covers both.
        const int hi = i + 2 < s.size() ? hexDigit(s[i + 1]) : -1;
        const int lo = hi >= 0 ? hexDigit(s[i + 2]) : -1;
        if (lo < 0)
            return std::nullopt;
        // "%7C" gives 7 * 16 + 12 = 124, which is '|'.
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

namespace {

// Each entry name|body|datasheet|model|3d|height|standoff, entries joined
// by ';', oldest first; entries of the first four fields alone, as older
// stores have them, read with no 3D model.
std::vector<std::string> split(const std::string& s, char at)
{
    // Empty parts are kept: "a||b" gives three, and an empty text gives one. The field counts
    // checked in entries() rely on this.
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t to = s.find(at, from);
        parts.push_back(s.substr(from, to - from));
        if (to == std::string::npos)
            return parts;
        from = to + 1;
    }
}

struct Entry {
    std::string name;
    PartChoices choices;
};

std::vector<Entry> entries(const std::string& stored)
{
    std::vector<Entry> out;
    if (stored.empty())
        return out;
    for (const std::string& e : split(stored, ';')) {
        const std::vector<std::string> f = split(e, '|');
        if (f.size() != 4 && f.size() != 7)
            continue;
        std::vector<std::string> texts;
        for (const std::string& field : f)
            if (auto t = unescapedField(field))
                texts.push_back(std::move(*t));
        // A field that failed to unescape was not added, so the counts differ and the whole entry
        // is skipped, while its neighbours are still read.
        if (texts.size() != f.size() || (f.size() == 7 && texts[4] != "0" && texts[4] != "1"))
            continue;
        // Pads a four-field entry with empty texts; the empty flag is not "1", so it reads as
        // false.
        texts.resize(7);
        out.push_back(
            {texts[0], {texts[1], texts[2], texts[3], texts[4] == "1", texts[5], texts[6]}});
    }
    return out;
}

} // namespace

std::optional<PartChoices> rememberedPart(const std::string& stored, const std::string& name)
{
    for (const Entry& e : entries(stored))
        if (e.name == name)
            return e.choices;
    return std::nullopt;
}

std::string withPart(const std::string& stored, const std::string& name, const PartChoices& choices)
{
    std::vector<Entry> all = entries(stored);
    // Removing the old entry before appending moves the part to the newest end, so it is the last
    // to be dropped at the limit.
    std::erase_if(all, [&](const Entry& e) { return e.name == name; });
    all.push_back({name, choices});
    if (all.size() > kRememberedParts)
        all.erase(all.begin(), all.end() - kRememberedParts);
    std::string out;
    for (const Entry& e : all) {
        // Even an entry of empty fields writes its bars and flag, so `out` is empty only before
        // the first entry.
        if (!out.empty())
            out += ';';
        out += escapedField(e.name) + '|' + escapedField(e.choices.body) + '|'
            + escapedField(e.choices.datasheet) + '|' + escapedField(e.choices.model) + '|'
            + (e.choices.model3d ? '1' : '0') + '|' + escapedField(e.choices.height) + '|'
            + escapedField(e.choices.standoff);
    }
    return out;
}

} // namespace ferrolay
