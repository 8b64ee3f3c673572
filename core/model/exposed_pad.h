#pragma once

#include "core/record/entry_values.h"
#include "core/record/footprint_state.h"
#include "land_pattern.h"
#include "part_description.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ferrolay {

inline constexpr double kPasteRoundness = 0.25;    // corner radius over the shorter side
inline constexpr double kPasteAperturePitch = 1.5; // mm: one more aperture per this much side

// The part's exposed pad at the part's centre, in the zero orientation and
// without paste; nothing without one.
std::optional<ExposedPadLand> exposedPadLand(const PartDescription& part);

// Why the typed exposed pad would have no size in a file the run writes:
// the Tango file holds whole mils, the KiCad file whole nanometres; nothing
// when both sides keep a size. Sides the run cannot read are its own to
// refuse.
std::optional<std::string> vanishingExposedPad(const FootprintState& s, const EntryValues& e,
                                               bool tango, bool kicad);

// Lays the apertures out by `plan`, on KiCad's grid.
void planPaste(ExposedPadLand& pad, const PastePlan& plan);

// As KiCad's library sizes its apertures: sizes rounded down to 0.01 mm,
// centres on the 0.001 mm grid, corners of 25 % of the shorter side but at
// most 0.25 mm; the coverage becomes the one the apertures reach.
inline constexpr double kMaxPasteRadius = 0.25;
void putPasteOnKicadGrid(ExposedPadLand& pad);
double pasteCornerRatio(const LandPad& aperture);

} // namespace ferrolay
