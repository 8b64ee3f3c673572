#pragma once

#include "families.h"
#include "footprint_state.h"

#include <cstdint>

namespace ferrolay {

// What the record's option fields mean. Every reader of the record asks
// here, so a hand-edited value means the same thing to every output.

enum class LengthUnit : std::uint8_t { Mils, Millimetres };

inline bool isGrid(Family f) { return familyRow(f).layout == Layout::Grid; }
inline bool isGrid(const FootprintState& s) { return s.bga == 1; }

inline int padRowsOf(Family f) { return familyRow(f).padRows; }

// Four rows of pads, as the run reads the record: qfp alone decides.
inline bool inFourRows(const FootprintState& s) { return s.qfp == 1; }

// A grid's balls on every other place, as the run reads the record: any
// xbga but 0.
inline bool inCheckerboard(const FootprintState& s) { return s.xbga != 0; }

inline Family familyOf(const FootprintState& s)
{
    if (isGrid(s))
        return s.xbga == 1 ? Family::Xbga : Family::Bga;
    return s.qfp == 1 ? Family::Qfp : Family::Soj;
}

// The unit the entries are typed in: anything but 1 mil per unit is millimetres.
inline LengthUnit lengthUnitOf(const FootprintState& s)
{
    return s.Unit == 1 ? LengthUnit::Mils : LengthUnit::Millimetres;
}

// Mils per entry unit, as the conversions of typed values take it.
inline double milsPerEntryUnit(const FootprintState& s) { return s.Unit; }

inline bool inMillimetres(const FootprintState& s)
{
    return lengthUnitOf(s) == LengthUnit::Millimetres;
}

// Millimetres per entry unit for the outputs that hold true dimensions: the
// millimetre option is exactly 1 mm, not 39.37 × 0.0254.
inline double millimetresPerEntryUnit(const FootprintState& s)
{
    return s.Unit == kMilsPerMm ? 1.0 : s.Unit * kMmPerMil;
}

inline bool isTurned(const FootprintState& s) { return s.angle == 1; }

// "SOJ", "QFP", "BGA", "XBGA", as the page and the KiCad file name them.
inline const char* familyName(Family f) { return familyRow(f).name; }

} // namespace ferrolay
