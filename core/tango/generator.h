#pragma once

#include "core/model/pin_numbering.h"
#include "core/record/entry_values.h"
#include "core/record/footprint_state.h"
#include "exposed_land.h"
#include "record_writer.h"

namespace ferrolay {

// The geometry procedures, on one state and one writer. Public so that
// tests can drive a single procedure as the run would.
class Generator {
public:
    Generator(FootprintState& s, RecordWriter& w, const RowChoices& choices = {})
        : s_(s), w_(w), choices_(choices)
    {
    }

    // The two or four rows of a pad-row footprint, each through Padplot.
    void padRows();
    void xypcalc();
    void Padplot();
    void Put_bola(i16& x, i16& y, i16& dx, i16& dy);
    void bgaplot(const EntryValues& e);
    void bgarow();
    void rotang(double& x, double& y);
    // The rows leave out the outline lines that would lie over this pad.
    void keepClearOf(const ExposedLand* land) { land_ = land; }

private:
    const ExposedLand* land_ = nullptr;
    FootprintState& s_;
    RecordWriter& w_;
    RowChoices choices_;
};

// The pin-1 marker's arc at (x, y) and the two labels tied to it, moved by
// (dx, dy); x and y are left at the labels' place.
void writePinOneMarker(RecordWriter& w, i16& x, i16& y, i16 dx, i16 dy);

} // namespace ferrolay
