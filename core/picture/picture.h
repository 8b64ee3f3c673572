#pragma once

#include "core/tango/drawing.h"

#include <cstdint>
#include <string_view>

namespace ferrolay {

// Drawn bottom to top; each canvas takes its colours from the layer.
enum class Layer : std::uint8_t { Board, Mask, Copper, Silk, Names };

struct Rgb {
    std::uint8_t r, g, b;
};

inline constexpr Rgb kBackground{0x16, 0x19, 0x1d};

// Fills (areas and text) and strokes of a layer. The board is a faint
// area with a faint edge; every other layer has one colour.
struct LayerPaint {
    Rgb fill;
    Rgb stroke;
};
LayerPaint paintOf(Layer layer);

enum class Anchor : std::uint8_t { Start, Middle };

// Where the picture goes. Coordinates are board mils with y upward; the
// canvas maps them. Lines have round ends.
class Canvas {
public:
    virtual ~Canvas() = default;

    // The part of the board in view; what lies outside may be skipped.
    virtual Box view() const = 0;
    // Device pixels per mil, or 0 for a vector picture that may be zoomed
    // at will (everything is drawn in full, names included).
    virtual double pixelsPerMil() const = 0;

    virtual void beginLayer(Layer layer) = 0;
    virtual void endLayer() {}
    virtual void rect(const Box& b) = 0;
    virtual void frame(const Box& b, double width) = 0;
    virtual void disc(double cx, double cy, double r) = 0;
    virtual void ring(double cx, double cy, double r, double width) = 0;
    virtual void line(double x1, double y1, double x2, double y2, double width) = 0;
    // Something smaller than a device pixel at (x, y).
    virtual void dot(double x, double y) = 0;
    // One line of text in a monospaced face whose advance is 0.6 of `size`;
    // (x, y) is the start or middle of the baseline.
    virtual void text(double x, double y, double size, std::string_view s, Anchor a) = 0;
};

// The picture of what the file holds, on any canvas.
void drawPicture(const Drawing& d, Canvas& c);

// The box a picture of `d` should show at first: the footprint with a margin,
// or the board when the drawing is empty.
Box fitBox(const Drawing& d);

// Smallest name size, in device pixels, worth drawing on a raster canvas.
inline constexpr double kReadableNamePixels = 7;

} // namespace ferrolay
