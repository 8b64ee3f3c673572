#pragma once

#include "core/ipc/ipc7351.h"
#include "core/record/entry_values.h"
#include "core/record/footprint_state.h"
#include "core/record/record_meaning.h"
#include "land_figures.h"

#include <optional>
#include <string>
#include <utility>

namespace ferrolay {

inline constexpr double kDefaultPasteCoverage = 0.65;

// How the exposed pad's paste is split: columns × rows (nothing: one more
// every 1.5 mm of side), and the share of the pad to cover.
struct PastePlan {
    std::optional<std::pair<int, int>> grid;
    double coverage = kDefaultPasteCoverage;
};

// The part as typed, read once: every model and writer takes its numbers
// from here, never the entry texts again. Lengths in millimetres, exactly as
// typed (the millimetre option is exactly 1 mm); the Tango run keeps reading
// its entries, and the typed values are kept for the texts that show them.
struct PartDescription {
    Family family = Family::Soj;
    bool millimetres = false;
    double unitMm = kMmPerMil; // millimetres per entry unit
    bool turned = false;       // rows or grid at 45 degrees
    int count = 0;             // N as the run reads it, or a grid's columns
    int rows = 0;              // a grid's rows
    int pinsPerRow = 0;        // rows: N over the rows, as the run rounds it
    // A grid with every other position empty. The family's own choice, save
    // for a hand-edited record, whose grid is laid out as the Tango run reads it.
    bool checkerboard = false;
    double a = 0, b = 0, c = 0, d = 0;
    double typedB = 0, typedC = 0, typedD = 0; // in the entry unit
    double swellMm = 0;                        // the turned pads' mask margin: whole mils
    // Across the rows × along them (W × L of the "Pad exposto" boxes).
    std::optional<BodySize> exposedPad;
    // What only the library footprint needs. The body: none, estimated from
    // the pads; the height and standoff: zero when not given.
    std::optional<BodySize> body;
    double height = 0, standoff = 0;
    std::optional<ipc::LeadForm> leadForm; // none: the family's
    ipc::DensityLevel density = ipc::DensityLevel::B;
    PastePlan paste;
    std::string package; // empty: the family's word
    // The lands' IPC-7351B figures, when the calculator made A, B and D.
    std::optional<ipc::LandSizes> calculated;
    // The figures of a family without a record (set exactly for those).
    std::optional<LandFigures> figures;

    bool grid() const { return isGrid(family); }
    bool fourRows() const { return padRowsOf(family) == 4; }
};

// The part the window's record and entry boxes describe (family, unit,
// angle and swell from the record, nothing changed). Refuses, with a
// RunError naming the entry, what the Tango run refuses and what KiCad
// cannot hold: pads of zero or negative size, rows or grids beyond the
// record's arrays, an exposed pad that the file would not keep.
PartDescription describePart(const FootprintState& s, const EntryValues& e);

} // namespace ferrolay
