#pragma once

#include "core/model/library_footprint.h"
#include "core/record/entry_values.h"
#include "core/record/footprint_state.h"
#include "design_checks.h"

#include <vector>

namespace ferrolay {

// A KiCad footprint ready to be written, with what its checks found: what
// the export flow writes and the live checks look at.
struct KicadExport {
    LibraryFootprint model;
    std::vector<Finding> findings;
};

// Builds the model and checks it (unless the checks are not to be told);
// throws RunError, naming the entry, for what KiCad cannot hold.
KicadExport prepareKicadExport(const FootprintState& choices, const EntryValues& read,
                               const CheckLimits& limits, const KicadChoices& kicad = {},
                               bool check = true);
// The same for a part already described from them.
KicadExport prepareKicadExport(const PartDescription& part, const FootprintState& choices,
                               const EntryValues& read, const CheckLimits& limits,
                               const KicadChoices& kicad, bool check);

} // namespace ferrolay
