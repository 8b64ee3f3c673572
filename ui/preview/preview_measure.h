#pragma once

#include "core/checks/design_checks.h"
#include "core/tango/drawing.h"

#include <QPointF>
#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

namespace ferrolay::ui {

// What the preview reads off the drawing it shows: the file's own whole
// mils, so that a measurement is what the board house will get.

// The pad whose copper holds a board point (mils), if any.
std::optional<std::size_t> padAt(const ferrolay::Drawing& d, QPointF board);

// Outer size of a pad's copper, lines included, as shown to the user:
// along the row and across it for a turned pad.
struct PadSize {
    double width = 0, height = 0;
    bool round = false;
    bool turned = false; // drawn by a 45-degree copper line
};
PadSize padSizeOf(const ferrolay::Drawing& d, std::size_t pad);

// A board point drawn to the nearest pad centre within `reach` mils, or
// else its x and y each to a rectangular pad's edge within reach.
QPointF snapped(const ferrolay::Drawing& d, QPointF board, double reach);

// One dimension line of the picture, between two board points, with the
// length it stands for.
struct Dimension {
    char letter = 'A';
    QPointF from, to;
    double mils = 0;
    // Where its line is drawn, pushed off the pads by this many pixels
    // along the normal `away` (a unit vector in board axes).
    QPointF away;
    double offsetPixels = 0;
};

// A, B, C and D as the drawing has them (C and D for a grid), taken from
// pad 1 and its neighbours; none for a footprint with fewer than two pads.
std::vector<Dimension> dimensionsOf(const ferrolay::Drawing& d, bool grid);

// A round length (1, 2 or 5 times a power of ten, in `unit`) whose bar is
// at most `maxPixels` long at `pixelsPerMil`.
double scaleBarLength(double pixelsPerMil, double maxPixels, ferrolay::LengthUnit unit);

// A length in the window's unit, with its unit: "50 mils", "1.27 mm".
QString lengthText(double mils, ferrolay::LengthUnit unit);
// The same without its unit, for coordinates.
QString numberText(double mils, ferrolay::LengthUnit unit);

} // namespace ferrolay::ui
