#pragma once

#include "core/kicad/kicad_writer.h"
#include "core/model/land_pattern.h"
#include "core/model/library_footprint.h"

#include <string_view>

namespace ferrolay {

// The model and its file in one step, for tests that look only at the bytes.
inline void writeKicadFile(const FootprintState& s, const EntryTexts& e,
                           std::string_view footprintName, Output& out,
                           const KicadChoices& choices = {})
{
    writeKicadFootprint(
        libraryFootprint(buildLandPattern(describePart(s, readEntries(s, e), choices)), choices),
        footprintName, out);
}

} // namespace ferrolay
