#pragma once

#include "captions.h"
#include "entry_values.h"
#include "footprint_state.h"

#include <optional>

namespace ferrolay {

inline constexpr const char* kExposedPadW = caption(Caption::ExposedPadW);
inline constexpr const char* kExposedPadL = caption(Caption::ExposedPadL);

// The exposed pad as typed, in mils: x and y extents on the board.
struct ExposedPadSize {
    double x = 0;
    double y = 0;
};

// The "Pad exposto" boxes of a run; nothing when both are empty. Fails the
// run, naming why, for a grid, a 45-degree part, a missing side or a side
// that is not above zero.
std::optional<ExposedPadSize> readExposedPad(const FootprintState& s, const EntryValues& e);

// Why the record cannot carry an exposed pad, or nullptr.
const char* exposedPadRefusal(bool grid, bool turned);

// One above the highest lead number of `pins` in two or four rows: the last
// row's base plus its pins.
int exposedPadNumber(int pins, bool fourRows);

} // namespace ferrolay
