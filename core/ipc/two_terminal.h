#pragma once

#include "ipc7351.h"

#include <array>

// IPC-7351B's lands of two-terminal parts: chips (resistors, capacitors,
// inductors, chip diodes and fuses) and molded bodies with inward L leads
// (tantalum capacitors, molded diodes and inductors).
namespace ferrolay::ipc {

enum class TwoTerminalClass { SmallChip, Chip, MoldedBody };

// One class's row: fillet goals of levels A, B and C (toe is the outer
// land edge, heel the inner), the grid Z, G and X are rounded to, and the
// courtyard excess of each level.
struct TwoTerminalRow {
    TwoTerminalClass kind;
    std::array<FilletGoals, 3> goals;
    Nanometres grid;
    std::array<Nanometres, 3> courtyard;
    const char* name; // for the dialog: which row was used
};

// clang-format off
inline constexpr std::array<TwoTerminalRow, 3> kTwoTerminalRows = {{
    {TwoTerminalClass::SmallChip,
     {{{nm(0.30), 0, nm(0.05)}, {nm(0.20), 0, nm(0.00)}, {nm(0.10), 0, nm(-0.05)}}},
     nm(0.02), {nm(0.20), nm(0.15), nm(0.10)}, "chip menor que 0603"},
    {TwoTerminalClass::Chip,
     {{{nm(0.55), 0, nm(0.05)}, {nm(0.35), 0, nm(0.00)}, {nm(0.15), 0, nm(-0.05)}}},
     nm(0.05), {nm(0.50), nm(0.25), nm(0.10)}, "chip 0603 e maiores"},
    {TwoTerminalClass::MoldedBody,
     {{{nm(0.55), nm(0.10), nm(0.05)}, {nm(0.35), 0, nm(0.03)}, {nm(0.15), 0, nm(0.01)}}},
     nm(0.01), {nm(0.50), nm(0.25), nm(0.10)}, "corpo moldado, terminal em L para dentro"},
}};
// clang-format on

// Chips of a nominal length below this (0402 and smaller) take the small
// row; below the second (0201 and smaller) their paste is apertures of its
// own.
inline constexpr Nanometres kSmallChipLength = nm(1.3);
inline constexpr Nanometres kSeparatePasteLength = nm(0.8);

const TwoTerminalRow& twoTerminalRow(TwoTerminalClass kind);
// The chip row for a part of this nominal body length.
const TwoTerminalRow& chipRow(Nanometres nominalLength);

// The two lands, rounded on the row's grid: pad 1 at −centre, pad 2 at
// +centre, each `length` long along the part and X wide.
struct TwoTerminalLands {
    const TwoTerminalRow* row = nullptr;
    Nanometres Z = 0, G = 0, X = 0;
    Nanometres courtyardExcess = 0;

    Nanometres length() const { return (Z - G) / 2; }
    Nanometres centre() const { return (Z + G) / 4; } // may end in half a nanometre
};

// L is the body's length (the terminals end at it), W the terminals' width
// (a chip's is its body's), T the terminals' length or S the gap between
// them, in millimetres, at the inputs' level. Fails with a RunError naming
// the field when an input is out of range or the lands cannot be made.
TwoTerminalLands twoTerminalLands(const TwoTerminalRow& row, const CalculatorInputs& in);

// A separate paste aperture on the land at +x (mirrored for the other):
// 90 % of its width, its outer edge 10 % of the land's length in, its inner
// edge 10 % of the length and 0.05 mm more out. Millimetres.
struct PasteAperture {
    double centre = 0, length = 0, width = 0;
};
PasteAperture separatePaste(double landCentre, double landLength, double landWidth);

} // namespace ferrolay::ipc
