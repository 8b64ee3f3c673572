#pragma once

#include "core/record/entry_texts.h"
#include "core/record/entry_values.h"
#include "core/record/footprint_state.h"
#include "design_checks.h"

#include <vector>

namespace ferrolay {

// Entries the run reads differently from how they were typed: text after
// the number that the reading ignores, an empty entry read as 0, a count
// with a fraction, and a dimension that the whole-mil rounding changes by
// more than 1 %. `choices` gives the family, the orientation and `Unit`;
// the run itself is not needed. Each message names the entry by its caption.
// `padsInWholeMils` is false for a file that holds B and D exactly (KiCad);
// the swell is whole mils in every file.
std::vector<Finding> entryFindings(const FootprintState& choices, const EntryValues& read,
                                   bool padsInWholeMils = true);
std::vector<Finding> entryFindings(const FootprintState& choices, const EntryTexts& typed,
                                   bool padsInWholeMils = true);

} // namespace ferrolay
