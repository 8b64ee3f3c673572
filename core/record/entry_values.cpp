/*
 * Reads the texts of the entry boxes into EntryValue records and converts them on demand.
 * readEntry never rejects what was typed: a text without a number reads as 0, and a number too
 * large is kept as a failure that value() throws only when the entry is used. mils(), fileMils()
 * and count() all go through value(), so they fail in the same way.
 */
#include "entry_values.h"

#include "conversions.h"
#include "exposed_pad.h"
#include "number_text.h"
#include "record_meaning.h"
#include "run_error.h"

#include <charconv>
#include <cmath>

namespace ferrolay {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

EntryValue readEntry(std::string_view text, const char* caption, double unit)
{
    EntryValue r;
    r.typed = std::string(text);
    // Only the pointer is kept, so the caption must outlive the entry.
    r.caption = caption;
    r.unit = unit;
    // Blanks may stand anywhere, as the platform's text-to-number reading allows.
    std::string number;
    std::size_t i = 0;
    auto skip = [&] {
        while (i < text.size() && isBlank(text[i]))
            ++i;
    };
    skip();
    // A plus sign is consumed but not copied, because std::from_chars does not accept one.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        if (text[i] == '-')
            number += '-';
        ++i;
    }
    bool point = false;
    for (;;) {
        skip();
        if (i >= text.size())
            break;
        char c = text[i];
        if (isDigit(c)) {
            number += c;
            r.digits = true;
        } else if (c == '.' && !point) {
            // A second point ends the number: "1.2.3" reads as 1.2 and leaves ".3" as ignored.
            number += c;
            point = true;
        } else {
            break;
        }
        ++i;
    }
    if (!r.digits)
        return r;
    r.ignored = std::string(trimmedText(text.substr(i)));
    if (number.back() == '.')
        number.pop_back();
    auto res = std::from_chars(number.data(), number.data() + number.size(), r.number);
    if (res.ec == std::errc::result_out_of_range) {
        // from_chars reports too large and too small alike and leaves the number untouched. A tiny
        // value such as 0.00…1 counts as 0 without a failure.
        r.number = 0;
        // A whole part that is not all zeros overflowed; otherwise the value underflowed.
        auto whole = number.substr(0, number.find('.'));
        if (whole.find_first_of("123456789") != std::string::npos)
            r.failure = Message(MessageId::ValueNotReal, {term(caption)});
    }
    return r;
}

bool EntryValue::empty() const { return trimmedText(typed).empty(); }

double EntryValue::value() const
{
    if (failure)
        throw RunError(*failure);
    return number;
}

double EntryValue::mils() const { return finite(value() * unit, caption); }

double EntryValue::fileMils() const { return wholeMils(mils()); }

// Uses the number as typed; the unit does not apply to a count.
i16 EntryValue::count() const { return toInt16(value(), caption); }

EntryValues readEntries(const FootprintState& s, const EntryTexts& e)
{
    const FamilyRow& family = familyRow(familyOf(s));
    EntryValues r;
    r.count = readEntry(e.Text2, caption(family.count), s.Unit);
    r.a = readEntry(e.Text3, caption(family.a), s.Unit);
    r.b = readEntry(e.Text4, caption(Caption::LengthB), s.Unit);
    r.c = readEntry(e.Text5, caption(Caption::PitchC), s.Unit);
    r.d = readEntry(e.Text6, caption(Caption::WidthD), s.Unit);
    if (e.Text7)
        r.swell = readEntry(*e.Text7, caption(Caption::Swell), s.Unit);
    auto blank = [](const std::string& t) { return t.find_first_not_of(" \t") == t.npos; };
    // One filled box is enough to read both, so that readExposedPad can name the side left empty.
    if (!blank(e.TextEpW) || !blank(e.TextEpL)) {
        r.exposedW = readEntry(e.TextEpW, kExposedPadW, s.Unit);
        r.exposedL = readEntry(e.TextEpL, kExposedPadL, s.Unit);
    }
    return r;
}

} // namespace ferrolay
