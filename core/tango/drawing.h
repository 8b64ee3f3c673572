#pragma once

#include "core/geometry/box.h"
#include "core/save/output.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ferrolay {

// Which record form a pad came from; the round forms differ only in how
// their sizes and names are written.
enum class PadForm : std::uint8_t { Square, RoundRow, RoundGrid };

struct Pad {
    double x = 0, y = 0;   // centre
    double sx = 0, sy = 0; // extent along x and along y, as written (may be <= 0)
    PadForm form = PadForm::Square;
    std::uint8_t nameLength = 0;
    char nameChars[14] = {};

    static constexpr std::size_t kMaxName = sizeof nameChars;
    std::string_view name() const { return {nameChars, nameLength}; }
    bool round() const { return form != PadForm::Square; }
    Box extent() const;
};

enum class LineKind : std::uint8_t {
    Copper,  // LINE, layer 0
    Mask,    // LINE, layer 10
    Tick,    // LINE 12
    Outline, // LINE 10 8
};

struct Line {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double width = 0;
    LineKind kind = LineKind::Copper;
    // Copper and mask lines: the pad whose record they follow, or kNoPad.
    std::uint32_t pad = kNoPad;

    static constexpr std::uint32_t kNoPad = 0xffffffffu;
    int layer() const;
    Box extent() const; // round ends included
};

// "ARC 10 270 360 20 8": read as width 10, a full turn from 270 degrees,
// radius 20, layer 8; the same width and layer as the outlines.
struct Marker {
    int x = 0, y = 0;
    static constexpr double kRadius = 20;
    static constexpr double kWidth = 10;
    Box extent() const;
};

// A TEXT record: the label and its six integers. The second and third
// pairs are opposite corners of the label's frame.
struct Label {
    std::string text;
    int v[6] = {};
    Box frame() const;
};

enum class RecordKind : std::uint8_t { Pad, Line, Marker, Label };

struct Drawing {
    std::vector<Pad> pads;
    std::vector<Line> lines;
    std::vector<Marker> markers;
    std::vector<Label> labels;
    // The records in file order; each kind is taken from its own list in turn.
    std::vector<RecordKind> order;

    Box extent() const;
};

} // namespace ferrolay
