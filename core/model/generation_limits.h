#pragma once

#include "core/record/captions.h"
#include "core/record/entry_values.h"
#include "core/record/footprint_state.h"
#include "core/record/message.h"

#include <optional>
#include <string>

namespace ferrolay {

// Checks and readings that the run, the pad rows and the grids share.

inline constexpr const char* kMarker = N_("coordenada do marcador do pino 1");
inline constexpr const char* kPinCount = caption(Caption::Pins);

inline std::string num(int v) { return std::to_string(v); }

// A grid larger than the record's coordinate arrays or the row names.
void checkGridLimits(int nx, int ny);

// A row with more pins than the coordinate arrays, or fewer than none.
void checkRowPins(int npr);

// The swell entry in whole mils; beyond what the outline's width can hold,
// the run fails naming the entry in the window's unit.
i16 readSwell(const EntryValue& swell);
i16 doubledSwell(i16 swellMils, double unit);

// Failures told in the user's terms: the captions of the entries the
// failing quantity is made from, with their values as typed. B and D are
// held in whole mils, so they are named without a value that was not typed.
Message typedLength(const char* label, double mils, double unit);
Message typedCount(const char* label, int n);
Message inUnit(double mils, double unit);
// The entries that place a grid's balls, as typed.
Message gridEntries(const FootprintState& s);

// How far the pin-1 marker and its labels, placed from v and moved by
// `move`, lie past the file's 16-bit coordinates on one axis, in mils:
// negative below, positive above, 0 when they fit.
double markerSpill(double v, int move, bool xAxis);

// `largest` says how far the main entry could go; nothing: reduce them all.
[[noreturn]] void failBeyondFile(const Message& entries, const std::optional<Message>& largest,
                                 double centre, double unit);
[[noreturn]] void failTooLargeToCompute(const Message& entries);
[[noreturn]] void failPadWidth(double mils, double unit);
[[noreturn]] void failStoredFamily(int qfp);
[[noreturn]] void failCountOutside(const char* label, int n, int least, int most);

} // namespace ferrolay
