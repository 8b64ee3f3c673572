#pragma once

#include <QFont>

namespace ferrolay::ui {

// Registers the Liberation Sans the program carries, so the captions fit
// on a system that has no Arial-metric face.
void loadEmbeddedFonts();

// Arial, or a face with its metrics: the captions were fitted to it.
QFont arialFont();

// The captions of the main window and the about box, sized so that each
// fits the place it was designed for.
QFont windowFont();

} // namespace ferrolay::ui
