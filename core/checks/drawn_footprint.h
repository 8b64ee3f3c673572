#pragma once

#include "core/model/library_footprint.h"
#include "core/model/pin_numbering.h"
#include "core/record/entry_texts.h"
#include "core/record/footprint_state.h"
#include "core/tango/drawing.h"
#include "tango_findings.h"

#include <optional>
#include <vector>

namespace ferrolay {

// A run into memory, read back as a drawing, with what a designer should be
// told about it. The batch tool, the preview and the print all look at a
// footprint this way.
struct DrawnFootprint {
    Drawing drawing;
    FootprintState afterRun; // the record as the run left it
    std::vector<Finding> findings;
    // A family made from its figures: the footprint its file was written
    // from (the record is then only the unit, millimetres).
    const LibraryFootprint* model = nullptr;
};

// What the part's lead form changes in its rows, at the limits' gap.
RowChoices rowChoicesFor(Family family, const CheckLimits& limits);

// Runs on a copy of `state`, so the caller's record is untouched; the
// file's bytes also go to `alsoTo` when there is one. The rows are those
// the limits' lead form gives. Throws RunError when
// the run fails, and whatever `alsoTo` throws.
DrawnFootprint drawFootprint(const FootprintState& state, const EntryValues& entries,
                             const CheckLimits& limits = {}, Output* alsoTo = nullptr);
DrawnFootprint drawFootprint(const FootprintState& state, const EntryTexts& entries,
                             const CheckLimits& limits = {}, Output* alsoTo = nullptr);

// The Tango file of a footprint made from its figures, written from the
// model (and to `alsoTo`) and read back, with its checks. `model` must
// outlive the drawing's use of it.
DrawnFootprint drawFootprint(const LibraryFootprint& model, const CheckLimits& limits = {},
                             Output* alsoTo = nullptr);

} // namespace ferrolay
