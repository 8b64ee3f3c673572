#pragma once

#include "library_footprint.h"

#include <optional>
#include <span>
#include <vector>

namespace ferrolay {

// Where a lead of a small-outline transistor stands, as JEDEC MO-178 and
// KiCad's library number them with pin 1 at the top left (y down): its side
// (-1 left, +1 right) and its place along it in pitches (-1 top, +1 bottom).
struct SotLead {
    int side;
    int place;
};

// The leads in number order; empty for a count the family does not come in.
std::span<const SotLead> sotLeads(int leads);

// The lands from the calculator's sizes: centres A/2 either side, one pitch
// apart along, A, B and D in KiCad's library orientation.
std::vector<LandPad> sotLands(int leads, const ipc::LandSizes& sizes, double pitchMm);

// The whole library footprint from the datasheet's figures in millimetres:
// the gull-wing lands, the body (given, else through the lands' inner ends
// and over them), the fab outline, the silk and arrow as KiCad's SOT-23
// footprints draw them, the stepped courtyard. sotFootprint
// (family_footprints.h) names and tags it.
LibraryFootprint sotFootprintFrom(int leads, const ipc::CalculatorInputs& datasheet,
                                  std::optional<BodySize> body, ipc::DensityLevel level);

} // namespace ferrolay
