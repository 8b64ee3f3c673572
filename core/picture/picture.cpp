/*
 * Draws a footprint on any canvas, one layer after another from the board up to the pad names.
 * drawPicture opens and closes the layers and has a Painter walk the drawing's lists in between.
 * The Painter asks the canvas once for its view and scale, skips what lies outside the view and
 * turns what is too small into dots. fitBox can supply the view beforehand, and paintOf gives a
 * canvas the colours of a layer.
 */
#include "picture.h"

#include "core/record/board.h"

#include <algorithm>
#include <cmath>

namespace ferrolay {

LayerPaint paintOf(Layer layer)
{
    auto one = [](Rgb c) { return LayerPaint{c, c}; };
    switch (layer) {
    case Layer::Board:
        return {{0x22, 0x27, 0x2e}, {0x45, 0x4e, 0x59}};
    case Layer::Mask:
        return one({0x2f, 0x86, 0x5a});
    case Layer::Copper:
        return one({0xd8, 0x8a, 0x3c});
    case Layer::Silk:
        return one({0xec, 0xec, 0xdc});
    case Layer::Names:
        return one({0x14, 0x16, 0x19});
    }
    return one({0, 0, 0});
}

namespace {

// Below this many device pixels an element is drawn as a dot.
constexpr double kDotPixels = 1.5;
constexpr double kAdvance = 0.6;

struct Painter {
    const Drawing& d;
    Canvas& c;
    // Both this and ppm are read through c, so c must stay declared above them.
    Box view = c.view();
    double ppm = c.pixelsPerMil();

    // The longer side decides, so a long thin line is still drawn. At 0.05 pixels per mil a 24-mil
    // square is 1.2 pixels and becomes a dot, a 40-mil one is 2 and keeps its shape. With a scale
    // of 0 nothing is tiny.
    bool tiny(const Box& b) const
    {
        return ppm > 0 && std::max(b.x1 - b.x0, b.y1 - b.y0) * ppm < kDotPixels;
    }

    void lines(LineKind a, LineKind b)
    {
        for (const Line& l : d.lines) {
            if (l.kind != a && l.kind != b)
                continue;
            const Box e = l.extent();
            if (!e.intersects(view))
                continue;
            if (tiny(e))
                c.dot((l.x1 + l.x2) / 2, (l.y1 + l.y2) / 2);
            else
                c.line(l.x1, l.y1, l.x2, l.y2, std::fabs(l.width));
        }
    }

    void pads()
    {
        for (const Pad& p : d.pads) {
            const Box e = p.extent();
            if (!e.intersects(view))
                continue;
            if (tiny(e))
                c.dot(p.x, p.y);
            else if (p.round())
                c.disc(p.x, p.y, std::fabs(p.sx) / 2);
            else
                c.rect(e);
        }
    }

    void names()
    {
        // One size for names of every length, so that "1" and "12" match.
        std::size_t longest = 1;
        // Pads out of view count too, so the size does not change as the view moves. Starting from
        // 1 keeps the divisor below from being zero.
        for (const Pad& p : d.pads)
            longest = std::max<std::size_t>(longest, p.nameLength);
        for (const Pad& p : d.pads) {
            const Box e = p.extent();
            if (!e.intersects(view) || p.nameLength == 0)
                continue;
            double w = e.x1 - e.x0, h = e.y1 - e.y0;
            if (p.round()) {
                // The square inside the circle.
                w *= 0.7;
                h *= 0.7;
            }
            // For a pad 24 wide and 80 high and names of up to 2 characters, the height allows 56
            // and the width 21.6 / 1.2 = 18, so the size is 18.
            const double size
                = std::min(h * 0.7, w * 0.9 / (kAdvance * static_cast<double>(longest)));
            if (size <= 0 || (ppm > 0 && size * ppm < kReadableNamePixels))
                continue;
            // y points up, so a size of 18 puts the baseline 6.48 mils below the centre.
            c.text(p.x, p.y - 0.36 * size, size, p.name(), Anchor::Middle);
        }
    }

    void silk()
    {
        lines(LineKind::Tick, LineKind::Outline);
        for (const Marker& m : d.markers) {
            const Box e = m.extent();
            if (!e.intersects(view))
                continue;
            if (tiny(e))
                c.dot(m.x, m.y);
            else
                c.ring(m.x, m.y, Marker::kRadius, Marker::kWidth);
        }
        for (const Label& t : d.labels) {
            const Box f = t.frame();
            if (!f.intersects(view))
                continue;
            c.frame(f, 4);
            // The first pair lies 4 mils inside the frame's corner: the
            // start of the text.
            const double room = f.x1 - t.v[0] - 4;
            // 200 mils of room for 10 characters give 33.3; 300 mils would give 50 and are held at
            // 40.
            const double size
                = std::min(40.0, room / (kAdvance * static_cast<double>(t.text.size())));
            if (size > 0 && (ppm == 0 || size * ppm >= kReadableNamePixels))
                c.text(t.v[0], t.v[1] + 4, size, t.text, Anchor::Start);
        }
    }
};

} // namespace

Box fitBox(const Drawing& d)
{
    Box b = d.extent();
    if (b.empty())
        return {0, 0, kBoardSize, kBoardSize};
    // 8% of the longer side, 48 mils for a 400 by 600 drawing, and never less than 8 mils.
    const double margin = std::max({b.x1 - b.x0, b.y1 - b.y0, 100.0}) * 0.08;
    return {b.x0 - margin, b.y0 - margin, b.x1 + margin, b.y1 + margin};
}

void drawPicture(const Drawing& d, Canvas& c)
{
    Painter p{d, c};

    c.beginLayer(Layer::Board);
    const Box board{0, 0, kBoardSize, kBoardSize};
    c.rect(board);
    c.frame(board, 10);
    c.endLayer();

    c.beginLayer(Layer::Mask);
    p.lines(LineKind::Mask, LineKind::Mask);
    c.endLayer();

    c.beginLayer(Layer::Copper);
    p.pads();
    p.lines(LineKind::Copper, LineKind::Copper);
    c.endLayer();

    c.beginLayer(Layer::Silk);
    p.silk();
    c.endLayer();

    c.beginLayer(Layer::Names);
    p.names();
    c.endLayer();
}

} // namespace ferrolay
