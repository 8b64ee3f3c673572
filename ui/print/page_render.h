#pragma once

#include "core/picture/check_page.h"
#include "core/save/output.h"

#include <QLocale>

#include <string>

class QPainter;
class QPrinter;

namespace ferrolay::ui {

// A4, or Letter where the locale measures in inches; by default the
// system's, since the program's own is always Brazilian.
PaperSize paperFor(const QLocale& locale = QLocale::system());

// Paints the page with (0, 0) at the paper's top left corner and
// `dotsPerMm` device units per millimetre.
void paintCheckPage(QPainter& p, const CheckPage& page, double dotsPerMm);

// The page as the bytes of a one-page PDF. Needs no display: when the
// program has no QGuiApplication yet (the batch tool), one is made on the
// offscreen platform for the fonts. Throws RunError.
std::string checkPagePdf(const CheckPage& page);

// The same bytes to an output the caller opens and commits.
void writeCheckPagePdf(const CheckPage& page, Output& out);

// Paints the page onto a printer the user has set up, at its paper corner.
// Throws RunError naming the printer when it cannot print.
void printCheckPageOn(const CheckPage& page, QPrinter& printer);

} // namespace ferrolay::ui

namespace ferrolay::ui {

// `ferrolay-gen --pdf`: the page of these entries as a PDF file at `path`,
// replaced only when the page is complete. Throws RunError, before anything
// is written, when the run fails or the footprint does not fit the paper.
void writeCheckPageFile(const FootprintState& state, const EntryTexts& entries,
                        const PageOptions& options, const std::string& path);

} // namespace ferrolay::ui
