#pragma once

#include "core/geometry/box.h"
#include "core/geometry/distance.h"
#include "core/geometry/point.h"
#include "part_description.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ferrolay {

// The land pattern at its exact dimensions, for outputs that can hold them
// (KiCad) and for the design checks. Millimetres, origin at the part's
// centre, x to the right and y downward; the same pads, in the same order and
// with the same names as the Tango file, but without its roundings.

enum class PadShape : std::uint8_t {
    Rect,      // 0-degree rows
    Oval,      // 45-degree rows: a slot with round ends, `size.x` along its long axis
    Circle,    // grids; size.x == size.y
    RoundRect, // 0-degree rows of a library footprint, corners of `cornerRadius`
};

// What a pad does, and so the layers it is on: a land of a lead or ball is
// copper, mask opening and paste; the exposed pad is copper and mask that
// sinks heat, its paste in apertures of their own.
enum PadRole : std::uint8_t {
    kCopperRole = 1,
    kMaskRole = 2,
    kPasteRole = 4,
    kHeatSinkRole = 8,
    kLandRoles = kCopperRole | kMaskRole | kPasteRole,
};

struct LandPad {
    Point centre;
    Point size;                 // before rotation
    double rotation = 0;        // degrees, counter-clockwise as seen (y down)
    double maskMargin = 0;      // added to the pad on every side, when ownMaskMargin
    bool ownMaskMargin = false; // else the board's own mask expansion applies
    PadShape shape = PadShape::Rect;
    std::uint8_t roles = kLandRoles; // PadRole bits
    double cornerRadius = 0;         // RoundRect
    std::uint8_t nameLength = 0;
    char nameChars[7] = {}; // "32767", "YY1000"

    std::string_view name() const { return {nameChars, nameLength}; }
};

// The pad's copper as a core swollen by a radius, for gapBetween.
RoundedShape roundedShapeOf(const LandPad& pad);

// The exposed pad in the KiCad model: copper and mask at the part's centre,
// its paste split into apertures, pads of the paste role alone. Millimetres,
// y downward.
struct ExposedPadLand {
    double sx = 0, sy = 0;
    std::string name;
    std::vector<LandPad> paste;
    double coverage = 0; // of the pad, by the apertures' true (rounded) area

    // The pad itself: copper and mask, no paste.
    LandPad land() const;
};

struct SilkLine {
    Point start, end;
    double width = 0;
};

struct SilkCircle {
    Point centre;
    double radius = 0;
    double width = 0;
};

// The figures a user reads in the footprint's description, in the unit typed.
struct PatternSummary {
    Family family = Family::Soj;
    bool millimetres = false;
    bool turned = false;
    int count = 0;             // pins, or balls present
    int pinsRead = 0;          // N as the run reads it; columns of a grid
    int columns = 0, rows = 0; // grids
    double pitch = 0, length = 0, width = 0;
};

struct LandPattern {
    std::vector<LandPad> pads;                // in the Tango file's order
    std::optional<ExposedPadLand> exposedPad; // after the pads, as in the Tango file
    std::vector<SilkLine> lines;              // outlines and ticks
    SilkCircle pinOneMarker;
    Point referencePlace; // where the Tango file puts ".REFDES"
    Point valuePlace;     // where it puts ".TYPE"
    Box courtyard;
    PatternSummary summary;
    PartDescription part; // what it was built from
};

// Lays the part out as the Tango run does. Refuses, with a RunError, what
// KiCad cannot hold: coordinates beyond its range. The exposed pad's paste
// is left to the library footprint, which lays it out once it is turned.
LandPattern buildLandPattern(const PartDescription& part);

// Silk widths of the Tango records: "LINE 10 8" outlines and the marker arc,
// and "LINE 12" ticks.
inline constexpr double kOutlineWidth = 10 * kMmPerMil;
inline constexpr double kTickWidth = 12 * kMmPerMil;
inline constexpr double kCourtyardClearance = 0.25;
inline constexpr double kCourtyardGrid = 0.01;
// Half the range of KiCad's 32-bit nanometre coordinates, with room to spare.
inline constexpr double kMaxCoordinateMm = 1000;
// Refuses, with a RunError, a coordinate beyond it.
void checkKicadRange(double v);

} // namespace ferrolay
