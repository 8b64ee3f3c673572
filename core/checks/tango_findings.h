#pragma once

#include "core/record/entry_texts.h"
#include "core/record/entry_values.h"
#include "core/record/footprint_state.h"
#include "core/tango/drawing.h"
#include "design_checks.h"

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

// Everything worth telling about the file a run wrote from `typed`; none of
// it stops a run. In this order: the entries, copper, mask, pad sizes,
// numbering, rows not centred, parts off the board. Lengths in the unit of
// `afterRun`.
std::vector<Finding> designFindings(const Drawing& d, const FootprintState& afterRun,
                                    const EntryValues& read, const CheckLimits& limits = {});

// Everything worth telling about the Tango file written from a footprint
// made from its figures: copper, mask, pad sizes, parts off the board. Its
// numbers are the family's own (a cut lead leaves a gap), so they are not
// checked. Lengths in millimetres, as these parts are described.
std::vector<Finding> drawingFindings(const Drawing& d, const CheckLimits& limits = {});

// The messages alone.
std::vector<std::string> messagesOf(const std::vector<Finding>& findings,
                                    const Catalogue* catalogue = nullptr);

} // namespace ferrolay
