#pragma once

#include "drawing.h"
#include "footprint_state.h"

#include <optional>
#include <string>
#include <vector>

namespace ferrolay {

// How a pad-row run split its pins: the file does not say, the record that
// the run leaves behind does.
struct RowSplit {
    int pins = 0;       // N as the run read it
    int rows = 0;       // 2 or 4
    int pinsPerRow = 0; // npr
};

// The split of the run that just wrote into `afterRun`; none for a grid,
// whose rows are always centred.
std::optional<RowSplit> rowSplitOf(const FootprintState& afterRun);

// Problems a designer would want to see before using the file; none of
// them stops a run. In this order: touching or overlapping pads, parts off
// the board, rows not centred.
std::vector<std::string> designWarnings(const Drawing& d, const std::optional<RowSplit>& split);

} // namespace ferrolay
