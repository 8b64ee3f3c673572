#pragma once

#include "core/model/library_footprint.h"

#include <cstring>

namespace ferrolay::test {

inline LandPad handMadeLand(const char* name, Point centre, Point size,
                            std::uint8_t roles = kLandRoles)
{
    LandPad p;
    p.centre = centre;
    p.size = size;
    p.shape = PadShape::RoundRect;
    p.roles = roles;
    p.nameLength = static_cast<std::uint8_t>(std::strlen(name));
    std::memcpy(p.nameChars, name, p.nameLength);
    return p;
}

// A resistor 0603 as KiCad's library has it, made by hand as a family's
// builder makes it from the figures: two lands, a paste-only aperture that
// only KiCad has a place for, its body, and the part it was made from.
inline LibraryFootprint handMadeChip()
{
    LibraryFootprint f;
    f.pattern.pads
        = {handMadeLand("1", {-0.825, 0}, {0.8, 0.95}), handMadeLand("2", {0.825, 0}, {0.8, 0.95}),
           handMadeLand("", {0.825, 0}, {0.5, 0.5}, kPasteRole)};
    f.pattern.part.family = Family::Chip;
    f.pattern.part.millimetres = true;
    f.pattern.part.figures = LandFigures{};
    f.pattern.summary.family = Family::Chip;
    f.pinOnePad = 0;
    f.body = {1.6, 0.8};
    f.fabOutline = {{-0.8, -0.4}, {0.8, -0.4}, {0.8, 0.4}, {-0.8, 0.4}};
    f.pattern.lines = {{{-0.153, -0.5225}, {0.153, -0.5225}, kSilkWidth},
                       {{-0.153, 0.5225}, {0.153, 0.5225}, kSilkWidth}};
    f.name = "R_0603_1608Metric";
    return f;
}

} // namespace ferrolay::test
