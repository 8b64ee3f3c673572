#pragma once

#include "core/record/entry_values.h"
#include "core/record/exposed_pad.h"
#include "core/record/footprint_state.h"

namespace ferrolay {

// The exposed pad as the Tango file holds it: whole-mil size and centre.
struct ExposedLand {
    double sx = 0, sy = 0; // size
    double x = 0, y = 0;   // centre
    // Whether a layer-8 line (10 mils wide) from (x1, y1) to (x2, y2), along
    // one axis, would lie over the pad.
    bool under(double x1, double y1, double x2, double y2) const;
};

// Places the pad against the rows as the file writes them (their centres
// floored, B in whole mils): the gap to each row is at least the one the
// exact entries give, the pad giving up a mil where it must, and opposite
// gaps differ by at most 1 mil. An axis without rows keeps the centre.
// Takes the record as the run left it after reading the entries.
ExposedLand placeExposedLand(const FootprintState& s, const EntryValues& e,
                             const ExposedPadSize& typed);

} // namespace ferrolay
