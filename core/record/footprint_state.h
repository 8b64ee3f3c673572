#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace ferrolay {

using i16 = std::int16_t;

// The main window's working record. Generation procedures take no
// arguments: they read their inputs from here and leave their results here,
// so the order in which fields are set before each call matters.
struct FootprintState {
    // Family, unit and orientation; any value other than 1 means "no".
    i16 bga = 0;
    i16 xbga = 0;
    i16 qfp = 0;
    i16 angle = 0;
    double Unit = 0; // mils per entry unit: 1 or 39.37

    // Pin count and dimensions in mils.
    i16 N = 0;
    double d = 0;  // A: distance between opposite rows
    double l = 0;  // B: pad length across the row
    double st = 0; // C: pitch
    double w = 0;  // D: pad width, or ball-pad diameter in grids
    i16 swell = 0;
    i16 wround = 0;

    std::string filename;
    i16 fileno = 0;

    double xc = 0;
    double yc = 0;

    // The row being written.
    i16 npr = 0;
    i16 pinbase = 0;
    double ext = 0;
    double xo = 0;
    double yo = 0;
    double ux = 0;
    double uy = 0;
    i16 pin = 0;
    std::array<double, 1001> X{};
    std::array<double, 1001> Y{};

    // Grids.
    i16 nx = 0;
    i16 ny = 0;
    std::array<std::string, 21> rowletters;
    std::string rowname;
};

// Index 0 stays empty; I, O, Q, S, X and Z are skipped.
inline constexpr std::array<const char*, 21> kRowLetters
    = {"",  "A", "B", "C", "D", "E", "F", "G", "H", "J", "K",
       "L", "M", "N", "P", "R", "T", "U", "V", "W", "Y"};

void fillRowLetters(FootprintState& s);

// Mils per millimetre, as the unit options set it.
inline constexpr double kMilsPerMm = 39.37;

// Millimetres per mil, exactly: the outputs that hold true dimensions
// (KiCad, the 1:1 page) convert with this, not with the option's 39.37.
inline constexpr double kMmPerMil = 0.0254;

// Largest grid whose columns fit X/Y and whose rows have names.
inline constexpr int kMaxGridColumns = 1000;
inline constexpr int kMaxGridRows = 420;
inline constexpr int kMaxRowPins = 1000;

} // namespace ferrolay
