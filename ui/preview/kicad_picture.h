#pragma once

#include "core/model/library_footprint.h"
#include "core/tango/drawing.h"

#include <QPainter>
#include <QPointF>
#include <QRgb>
#include <QSize>

namespace ferrolay::ui {

// The KiCad footprint as the preview shows it. Its copper is made again as
// a Drawing in board mils, y upward and the footprint's origin where the
// Tango file has the part's centre, so that the view reads, snaps to and
// measures it as it does the Tango file. The pads keep the footprint's
// order, the exposed pad after the leads, as its findings count them.
struct KicadPicture {
    LibraryFootprint footprint; // as the export writes it: millimetres, y down
    Drawing copper;
};

KicadPicture kicadPicture(LibraryFootprint footprint);

// Board mils of a footprint point.
QPointF boardPoint(Point mm);

// The box the view shows at first: every layer with a margin.
Box kicadFitBox(const KicadPicture& k);

// KiCad's own colours for the layers drawn, as its default theme has them.
inline constexpr QRgb kKicadBackground = 0xff001023;
inline constexpr QRgb kKicadCopper = 0xffc83434;    // F.Cu
inline constexpr QRgb kKicadPaste = 0xe6b4a09a;     // F.Paste
inline constexpr QRgb kKicadSilk = 0xfff2eda1;      // F.SilkS
inline constexpr QRgb kKicadFab = 0xffafafaf;       // F.Fab
inline constexpr QRgb kKicadCourtyard = 0xffff26e2; // F.CrtYd
inline constexpr QRgb kKicadPadNumber = 0xffffffff;

// Copper, paste, fab, silk and courtyard, bottom to top, as the view shows
// them: `centre` (board mils) in the middle, at `ppm` pixels per mil.
void drawKicadPicture(QPainter& p, QSize size, const KicadPicture& k, double ppm, QPointF centre);

} // namespace ferrolay::ui
