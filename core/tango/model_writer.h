#pragma once

#include "core/geometry/point.h"
#include "core/model/library_footprint.h"
#include "core/save/output.h"

#include <string>
#include <vector>

namespace ferrolay {

// A point of a library footprint (millimetres, KiCad's library orientation,
// y down) in the Tango frame the row families are written in: turned back
// from pin 1 at the top left, y upward, in mils about the board's centre.
Point tangoPointOf(Point libraryMm);

// A copper land as the Tango file holds it: whole mils in the Tango frame.
struct TangoLand {
    std::string name;
    double x = 0, y = 0, sx = 0, sy = 0;
};

// The footprint's copper lands in file order (paste apertures are not
// lands), the exposed pad last. Throws RunError for a land whose side the
// whole mils leave at nothing.
std::vector<TangoLand> tangoLandsOf(const LibraryFootprint& f);

// The Tango file of a footprint made from its figures: one PAD SQ per
// copper land at its centre in whole mils (paste apertures have no place
// in it), the body outline on layer 8 and the pin-1 marker with its labels,
// as the row families write them. Throws RunError, before `out` is opened,
// for a land the file's whole mils cannot hold.
void writeTangoOfModel(const LibraryFootprint& f, Output& out);

} // namespace ferrolay
