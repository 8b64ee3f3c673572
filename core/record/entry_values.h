#pragma once

#include "entry_texts.h"
#include "footprint_state.h"
#include "message.h"

#include <optional>
#include <string>
#include <string_view>

namespace ferrolay {

// One entry box as every output reads it. The reading rule: the leading
// decimal number of the text, blanks skipped anywhere, "." as the point
// whatever the locale, reading stops at the first character that cannot
// continue the number; 0 when there is none.
struct EntryValue {
    std::string typed;              // the text as typed
    const char* caption = "";       // the box's caption, as messages name it
    double unit = 1;                // mils per entry unit
    double number = 0;              // as read, in the entry unit
    bool digits = false;            // the text starts with a number
    std::string ignored;            // what the reading left after the number, trimmed
    std::optional<Message> failure; // the number is beyond a double's range

    bool empty() const;
    // The number, or the run fails with `failure`.
    double value() const;
    // In mils; the run fails when the product is not finite.
    double mils() const;
    // Whole mils, as the Tango file holds B, D and the swell.
    double fileMils() const;
    // Nearest whole number; outside 16 bits the run fails naming the caption.
    i16 count() const;
};

EntryValue readEntry(std::string_view text, const char* caption, double unit = 1);

// The entries of one run, read once: the Tango run, the KiCad model, the
// page and the checks all take this, so they cannot disagree about what
// was typed. Captions follow the family: a grid's first two are its
// columns and rows.
struct EntryValues {
    EntryValue count;                // Text2: pins, or columns of a grid
    EntryValue a;                    // Text3: dimension A, or rows of a grid
    EntryValue b;                    // Text4
    EntryValue c;                    // Text5
    EntryValue d;                    // Text6
    std::optional<EntryValue> swell; // Text7, when given
    // "Pad exposto" W and L, both when either box holds anything.
    std::optional<EntryValue> exposedW, exposedL;
};

EntryValues readEntries(const FootprintState& choices, const EntryTexts& texts);

} // namespace ferrolay
