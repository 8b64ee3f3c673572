#pragma once

#include "core/ipc/two_terminal.h"
#include "library_footprint.h"

#include <string>
#include <string_view>

namespace ferrolay {

// What a chip or a molded part is drawn from once its lands are known.
// Millimetres; the body nominal, `width` along the part (x, terminal to
// terminal) and `length` across it (y), as --body LxW gives them.
struct TwoTerminalDrawing {
    ipc::TwoTerminalLands lands;
    BodySize body;
    bool separatePaste = false; // 0201 and smaller: paste apertures of their own
    // Pad 1 marked as KiCad's tantalums and chip diodes mark it: a bar on
    // the silk beyond its land and the fab body's corner cut off.
    bool polarized = false;
    // The silk's bar would stand outside the courtyard of the smallest
    // chips: KiCad's library marks them on the fab body only.
    bool silkMark = true;
};

// The footprint in KiCad's library orientation: origin at the body's
// centre, pad 1 on the left, the courtyard a rectangle around lands and
// body grown by the row's excess, each half rounded up to 0.01 mm. The
// caller names it and fills in the part, description and tags.
LibraryFootprint twoTerminalFootprint(const TwoTerminalDrawing& drawing);

// Refuses, naming the figure, a body or a seated height (zero: none given)
// that no part could have: not above zero, or beyond the board's range.
void checkPartSize(const BodySize& body, double height);

// What the chip and molded families write alike, as KiCad's library writes
// it. The body's metric code, its length and width in tenths of a
// millimetre: "3216" for 3.2 × 1.6.
std::string bodyCode(const BodySize& body);
std::string tenths(double mm); // "18" for 1.8
// "nominal", "most" or "least", as the description names the level.
std::string densityWord(ipc::DensityLevel level);
// The description's end: ", (SOURCE URL)" when a datasheet is given, then
// ", generated with Ferrolay 2.1".
std::string generatedWith(std::string_view source, std::string_view datasheet);
std::string lowerCase(std::string_view word);
// The part, the package word, the datasheet and the model path of the
// footprint the family made.
void dressTwoTerminal(LibraryFootprint& f, const PartDescription& part, std::string_view package,
                      const KicadChoices& choices);

} // namespace ferrolay
