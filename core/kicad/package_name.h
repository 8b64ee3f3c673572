#pragma once

#include "core/ipc/ipc7351.h"
#include "core/record/record_meaning.h"

#include <optional>
#include <string>

namespace ferrolay {

// The package word of a library-style footprint name when the user gives
// none: it follows the family's rows and the lead form.
std::string defaultPackageWord(Family family, std::optional<ipc::LeadForm> form);

// Sizes in millimetres, W × L.
struct SizeMm {
    double w = 0, l = 0;
};

// What a library-style name is made of.
struct LibraryNameParts {
    std::string package; // "QFN"
    int pins = 0;
    std::optional<SizeMm> body;
    double pitchMm = 0;
    std::optional<SizeMm> exposedPad;
};

// KiCad's library pattern: "QFN-24-1EP_4x4mm_P0.5mm_EP2.65x2.65mm".
std::string libraryStyleName(const LibraryNameParts& parts);

} // namespace ferrolay
