#pragma once

#include "core/model/library_footprint.h"
#include "core/record/entry_texts.h"
#include "core/record/footprint_state.h"
#include "core/save/output.h"

#include <string>
#include <string_view>

namespace ferrolay {

// The footprint as a KiCad 9 `.kicad_mod` file. `footprintName` is the
// file's stem: KiCad requires the two to match. Everything that can fail
// does so before `out` is opened; `out` is committed only once the file is
// complete.
void writeKicadFootprint(const LibraryFootprint& f, std::string_view footprintName, Output& out);

// The pad shape's keyword in the file: "rect", "roundrect", "oval", "circle".
const char* padShapeKeyword(PadShape shape);

// Millimetres as the file holds them: "." whatever the locale, no exponent,
// at most six decimals (whole nanometres), no trailing zeros, never "-0".
std::string kicadNumber(double mm);

} // namespace ferrolay
