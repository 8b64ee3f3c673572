#pragma once

#include <cstdint>

namespace ferrolay {

// How the pads of four rows are numbered: from a corner, as the Tango layout
// always has (pin 1 at the start of the first row), or as JEDEC numbers a
// PLCC: pin 1 the middle land of the top row (for an even count the one just
// left of the middle), then counter-clockwise as seen from the top. The KiCad
// footprint of a PLCC keeps the Tango frame, so both have pin 1 at the top.
enum class PinNumbering : std::uint8_t { Corner, Jedec };

// The JEDEC number of the pad the corner numbering calls `number` (from 1),
// for four rows of `perRow` pads. Both run counter-clockwise, so the one is
// the other moved round to where pin 1 sits: the corner numbering's third
// row is the top one, walked from the right.
constexpr int jedecNumber(int number, int perRow)
{
    const int count = 4 * perRow;
    const int first = 2 * perRow + perRow / 2;
    return ((number - 1 - first) % count + count) % count + 1;
}

static_assert(jedecNumber(28, 11) == 1 && jedecNumber(34, 11) == 7 && jedecNumber(1, 11) == 18);

// What the part's lead form changes in its pad rows.
struct RowChoices {
    PinNumbering numbering = PinNumbering::Corner;
    // Four rows of no-lead pads at 0 degrees: the least copper, in mils,
    // that the corner pads keep from the next row's (0: no such rule).
    double cornerGapMils = 0;
};

} // namespace ferrolay
