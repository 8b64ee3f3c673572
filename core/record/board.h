#pragma once

namespace ferrolay {

// The Tango board every footprint is drawn on, in mils; the part sits at
// its centre.
inline constexpr double kBoardSize = 4000;
inline constexpr double kBoardCentre = kBoardSize / 2;

} // namespace ferrolay
