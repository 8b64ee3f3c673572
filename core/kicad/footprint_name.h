#pragma once

#include "core/model/library_footprint.h"
#include "core/record/message.h"

#include <optional>
#include <string>
#include <string_view>

namespace ferrolay {

// The library's name for the part, from its description and body:
// "QFP-100_14x14mm_P0.5mm", "BGA-324_15x15mm_Layout18x18_P0.8mm", and with
// an exposed pad "QFN-24-1EP_4x4mm_P0.5mm_EP2.65x2.65mm". `package` is the
// word in front; empty: the family's.
std::string libraryFootprintName(const PatternSummary& part, const BodySize& body,
                                 std::string_view package = {},
                                 const ExposedPadLand* exposedPad = nullptr);

// Why KiCad's library would refuse `name` as a footprint's name (only
// A-Z a-z 0-9 _ - . , + are allowed), in the user's words; none if it is fine.
std::optional<Message> footprintNameFault(std::string_view name);

// `name` with every character the library refuses replaced by "_".
std::string legalFootprintName(std::string_view name);

} // namespace ferrolay
