#pragma once

#include <string>

namespace ferrolay {

// Checks and readings that the run, the pad rows and the grids share.

inline constexpr const char* kMarker = "coordenada do marcador do pino 1";

inline std::string num(int v) { return std::to_string(v); }

// A grid larger than the record's coordinate arrays or the row names.
void checkGridLimits(int nx, int ny);

// A row with more pins than the coordinate arrays, or fewer than none.
void checkRowPins(int npr);

// An entry as a length in mils.
double readLength(const std::string& text, double unit, const char* label);

} // namespace ferrolay
