#pragma once

#include "core/ipc/ipc7351.h"
#include "exposed_pad.h"
#include "land_pattern.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ferrolay {

// Which way the KiCad footprint faces. Ipc: pin 1 at the top left, as
// KiCad's library, pick-and-place machines and 3D models expect; Tango:
// the pads exactly where the Tango file has them.
enum class KicadOrientation : std::uint8_t { Ipc, Tango };

// What the KiCad export adds to the part's entries. Lengths in millimetres.
// The body, the density level, the paste, the lead form and the package
// belong to the part: describePart takes them into it.
struct KicadChoices {
    KicadOrientation orientation = KicadOrientation::Ipc;
    std::optional<BodySize> body; // none: estimated from the pads
    ipc::DensityLevel density = ipc::DensityLevel::B;
    std::string datasheet; // URL, ends the description
    std::string model;     // 3D model path
    PastePlan paste;       // the exposed pad's paste
    // The part's own lead form (nothing: the family's) and the package word
    // its description and tags begin with (empty: the family's name).
    std::optional<ipc::LeadForm> leadForm;
    std::string package;
    // No-lead corners are shortened to keep this much copper between rows.
    double minGap = 0.2;
};

struct FabText {
    Point at;
    double size = 1;
    double angle = 0; // degrees: 90 along a body taller than it is wide
};

// The footprint as KiCad's library draws it: the land pattern turned to the
// chosen orientation, silk kept clear of copper and outside the body, the
// body on the fab layer and a courtyard around body and pads.
struct LibraryFootprint {
    LandPattern pattern; // pads turned; lines and marker are the silk
    // KiCad's pin-1 mark: a filled arrow pointing at pin 1, tip first; the
    // pattern's marker is the circle round it.
    std::array<Point, 3> pinOneArrow{};
    std::vector<Point> fabOutline;  // closed, pin 1's corner chamfered
    std::vector<SilkLine> fabLines; // open, beside the outline: a tab package's leads and tab
    std::vector<Point> courtyard;   // closed, corners on the 0.01 mm grid
    FabText fabReference;
    BodySize body; // in the zero orientation's terms, millimetres
    // Where the 3D model goes: the body's centre, and its turn about it in
    // degrees, counter-clockwise as seen. The 3D body is made, and a linked
    // model is taken to be made, in the footprint's own frame.
    Point bodyCentre;
    double modelRotation = 0;
    Point pinOneCorner; // the body's corner nearest pin 1, in the footprint's frame
    int pinOnePad = -1; // pin 1's land in pattern.pads, -1 without pads
    bool bodyEstimated = false;
    bool rows = false;        // pad rows rather than a grid
    double rowSpan = 0;       // rows: from the outer end of one row's pads to the other's
    double silkClearance = 0; // the nearest silk comes to copper
    int shortenedPads = 0;    // no-lead corner pads cut back at their inner ends
    std::string datasheet, model;
    std::string package; // the word the description and tags begin with
    std::string tags;    // as KiCad's library tags the package
    // The library's name and description, as the family builders give them
    // (empty: made from the pattern, as for the row and grid families).
    std::string name;
    std::string description;
};

inline constexpr double kSilkWidth = 0.12;
inline constexpr double kFabWidth = 0.10;
inline constexpr double kCourtyardWidth = 0.05;
inline constexpr double kSilkToCopper = 0.2;
inline constexpr double kSilkOutsideBody = 0.11;
inline constexpr double kRoundRectRatio = 0.25;
inline constexpr double kMaxCornerRadius = 0.25;

// The silk line a–b less its `blocked` stretches (fractions of it, in any
// order), the pieces too short to be more than dust between pads left out.
void addSilkPieces(std::vector<SilkLine>& lines, Point a, Point b,
                   std::vector<std::pair<double, double>> blocked);

// IPC-7351B's courtyard excess for a density level.
double courtyardExcess(ipc::DensityLevel level, bool grid);

// The outline of the union of `pieces`, each grown by `excess` and moved
// outward to the 0.01 mm grid: the library's stepped courtyard round body
// and lands. Empty unless the union is one piece without holes.
std::vector<Point> steppedCourtyard(const std::vector<Box>& pieces, double excess);

// As KiCad's library sizes `${REFERENCE}` on the body: 1 mm, smaller where
// the body cannot hold it, turned along a body taller than wide and too
// narrow for it.
FabText fabReferenceText(const std::vector<Point>& fabOutline);

// The part as the window's record, its entries and its KiCad export describe it.
PartDescription describePart(const FootprintState& s, const EntryValues& e,
                             const KicadChoices& choices);

// `layout` is buildLandPattern's model of the Tango layout; the body, the
// density level, the paste, the lead form and the package are its part's.
LibraryFootprint libraryFootprint(LandPattern layout, const KicadChoices& choices);

} // namespace ferrolay
