#pragma once

#include "core/geometry/distance.h"
#include "core/ipc/ipc7351.h"
#include "core/record/message.h"
#include "core/record/number_text.h"
#include "core/record/record_meaning.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ferrolay {

// One piece of copper or one mask opening, in the unit of its geometry:
// a rounded shape (geometry's gapBetween measures two of them) of a pad.
struct CheckShape : RoundedShape {
    std::uint32_t pad = 0; // index into CheckGeometry::padNames
    // The size as written, smallest side first; zero or negative is a fault
    // of the pad, not a shape to measure.
    double smallest = 0;

    // A rectangle of sides sx by sy about (cx, cy), turned counter-clockwise.
    static CheckShape rect(std::uint32_t pad, double cx, double cy, double sx, double sy,
                           double degrees = 0);
    static CheckShape circle(std::uint32_t pad, double cx, double cy, double diameter);
    // A line with round ends (a KiCad oval is one too).
    static CheckShape segment(std::uint32_t pad, double x1, double y1, double x2, double y2,
                              double width);
};

// What a footprint offers a board house: named pads, their copper and
// their solder-mask openings. Filled from the Tango drawing, or from the
// exact model of another export.
struct CheckGeometry {
    LengthUnit unit = LengthUnit::Mils;
    std::vector<std::string> padNames;
    std::vector<CheckShape> copper;
    std::vector<CheckShape> mask;
};

// Where the checks read a footprint from, pad by pad. A large drawing is
// measured in place this way: copying 420 000 pads into a CheckGeometry
// first cost more than the checks themselves.
class ShapeSource {
public:
    virtual ~ShapeSource() = default;
    virtual LengthUnit unit() const = 0;
    virtual std::size_t pads() const = 0;
    virtual std::string_view name(std::size_t pad) const = 0;
    virtual bool hasMask() const = 0;
    // Appends the copper (or the mask) shapes of one pad to `out`, in file order.
    virtual void shapesOf(std::size_t pad, bool mask, std::vector<CheckShape>& out) const = 0;
    // The box of those shapes, empty if there are none. The scan asks for
    // it of every pad near another, so a source that knows it cheaply says so.
    virtual Box box(std::size_t pad, bool mask) const;
};

// A CheckGeometry as a source; it must outlive the source.
class GeometrySource final : public ShapeSource {
public:
    explicit GeometrySource(const CheckGeometry& g);
    LengthUnit unit() const override { return g_.unit; }
    std::size_t pads() const override { return g_.padNames.size(); }
    std::string_view name(std::size_t pad) const override { return g_.padNames[pad]; }
    bool hasMask() const override { return !g_.mask.empty(); }
    void shapesOf(std::size_t pad, bool mask, std::vector<CheckShape>& out) const override;

private:
    struct Index {
        std::vector<std::uint32_t> first; // shapes of pad i: order[first[i] .. first[i + 1]]
        std::vector<std::uint32_t> order;
    };
    static Index indexOf(const std::vector<CheckShape>& shapes, std::size_t pads);
    const CheckGeometry& g_;
    Index copper_, mask_;
};

// The limits a board house sets, in millimetres as they are stored.
struct CheckLimits {
    double minGapMm = 0.2; // KiCad's default clearance
    double minWebMm = 0.1;
    // The part's lead form (nothing: the family's), which numbers and cuts
    // the rows, so what is checked and drawn is the file as written.
    std::optional<ipc::LeadForm> leadForm = std::nullopt;
};

enum class CheckKind : std::uint8_t {
    Entry,         // an entry read differently from how it was typed
    Mirrored,      // a negative dimension or pitch mirrors the part
    Short,         // copper of two pads touches or overlaps
    Clearance,     // copper of two pads closer than the minimum gap
    MaskMerged,    // two mask openings run into each other
    MaskWeb,       // mask web narrower than the minimum
    BadPadSize,    // pads of zero or negative size
    NoPads,        // a footprint without pads
    NumberingGaps, // pad numbers skipped or repeated
    Uncentred,     // rows not centred
    OffBoard,      // parts off the Tango board
    Library,       // the KiCad library footprint: its body and silk
    PasteCoverage, // how much of the exposed pad the paste apertures cover
};

// One check that fired: how many pairs or pads it found and the worst of
// them, whose pads the picture can highlight.
struct Finding {
    CheckKind kind = CheckKind::Entry;
    std::size_t count = 0;
    bool countIsLowerBound = false;  // the search stopped early on a crowded footprint
    std::vector<std::uint32_t> pads; // the worst offender, as indices into padNames
    double worst = 0;                // its gap or size, in the geometry's unit
    std::uint8_t entry = 0;    // the entry box concerned, 2 for Text2 .. 7 for Text7; 0 for none
    Message message;           // for the user, in the unit the user works in
    bool roundingOnly = false; // a Tango finding the exact KiCad model does not share
};

// Copper, mask and pad-size checks over one geometry. `shownIn` is the unit
// of the messages.
std::vector<Finding> checkGeometry(const CheckGeometry& g, const CheckLimits& limits,
                                   LengthUnit shownIn);
std::vector<Finding> checkShapes(const ShapeSource& s, const CheckLimits& limits,
                                 LengthUnit shownIn);

// Pads named 1 to `pins` as a pad-row footprint should have them: the
// numbers missing and those repeated. Names that are not numbers are left
// alone.
std::optional<Finding> numberingGaps(const std::vector<std::string>& padNames, int pins);
std::optional<Finding> numberingGaps(const ShapeSource& s, int pins);

// A length for a message: at most three decimals, "." as the point, with
// its unit ("0.178 mm", "7 mils").
Message shownLength(double value, LengthUnit valueUnit, LengthUnit shownIn);

// Converts between the two units at the program's own rate.
double convertLength(double value, LengthUnit from, LengthUnit to);

} // namespace ferrolay
