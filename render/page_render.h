#pragma once

#include "core/picture/check_page.h"

#include <QLocale>

#include <string>

class QPainter;

namespace ferrolay::render {

// A4, or Letter where the locale measures in inches; by default the
// system's, since the program's own is always Brazilian.
PaperSize paperFor(const QLocale& locale = QLocale::system());

// Paints the page with (0, 0) at the paper's top left corner and
// `dotsPerMm` device units per millimetre.
void paintCheckPage(QPainter& p, const CheckPage& page, double dotsPerMm);

// The page as the bytes of a one-page PDF, as the core writes it: no
// display and no QGuiApplication are needed.
std::string checkPagePdf(const CheckPage& page);

} // namespace ferrolay::render
