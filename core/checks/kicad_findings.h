#pragma once

#include "core/model/land_pattern.h"
#include "core/model/library_footprint.h"
#include "core/record/entry_texts.h"
#include "core/record/footprint_state.h"
#include "design_checks.h"

#include <vector>

namespace ferrolay {

// The exact model as the design checks see it, in millimetres: each pad's
// copper, and its mask opening grown by its own margin.
CheckGeometry checkGeometryOf(const LandPattern& p);

// What the user should be told about the KiCad footprint of these entries:
// the entries as read, copper, mask and pad sizes, and numbering gaps.
// `choices` is the record the model was built from; lengths are shown in
// its unit.
std::vector<Finding> landPatternFindings(const LandPattern& p, const FootprintState& choices,
                                         const EntryValues& read, const CheckLimits& limits = {});

// The same for the library footprint, with what its layers add: an
// estimated body, a body wider than the rows allow, silk nearer to copper
// than the library's rule.
std::vector<Finding> landPatternFindings(const LibraryFootprint& f, const FootprintState& choices,
                                         const EntryValues& read, const CheckLimits& limits = {});

// The same for a footprint made from its figures, which has no entries:
// its copper lands and their mask openings (paste apertures are neither),
// and silk nearer to copper than the library's rule.
std::vector<Finding> modelFindings(const LibraryFootprint& f, const CheckLimits& limits = {});

// Marks each copper or mask finding of the Tango file whose kind the KiCad
// footprint of the same entries does not have: the whole-mil centres and
// sizes of the Tango file alone cause it.
void markRoundingOnly(std::vector<Finding>& tango, const std::vector<Finding>& kicad);

} // namespace ferrolay
