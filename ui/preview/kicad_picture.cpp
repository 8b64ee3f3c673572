/*
 * Builds the preview of a KiCad footprint and paints it layer by layer. kicadPicture keeps the
 * footprint in millimetres and makes a second copy of its pads as a Drawing in board mils;
 * kicadFitBox finds the first view from both, and drawKicadPicture paints both through a Painter
 * that lasts for one call. The two pad lists run in step: pad i of the Drawing comes from pad i of
 * the pattern, and the exposed pad, if there is one, follows as the last. Copper drawing relies on
 * that order to look up roles and corner radii.
 */
#include "kicad_picture.h"

#include "core/record/board.h"
#include "core/record/footprint_state.h"

#include "painter_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace ferrolay::ui {

namespace {

// Below this many pixels a pad is a dot, as in the Tango picture.
constexpr double kDotPixels = 1.5;
// Width allowed for one character, as a share of the text's height, when a number is fitted into
// its pad.
constexpr double kAdvance = 0.6;
// Half a millimetre, in mils.
constexpr double kLargestNumber = 0.5 / kMmPerMil;
constexpr const char* kReferenceText = "REF**"; // what KiCad shows for ${REFERENCE}

// For sizes and widths only; a position goes through boardPoint, which also moves the origin and
// turns y over.
double mils(double mm) { return mm / kMmPerMil; }

// A name longer than Pad::kMaxName is cut, which keeps the copy within nameChars.
Pad padOf(QPointF centre, double sx, double sy, PadForm form, std::string_view name)
{
    Pad pad;
    pad.x = centre.x();
    pad.y = centre.y();
    pad.sx = sx;
    pad.sy = sy;
    pad.form = form;
    pad.nameLength = static_cast<std::uint8_t>(std::min(name.size(), Pad::kMaxName));
    std::memcpy(pad.nameChars, name.data(), pad.nameLength);
    return pad;
}

// A pad of the footprint as the Tango picture would hold it: a slot is a
// round pad with a copper line through it, as the 45-degree rows are.
void addPad(Drawing& d, const LandPad& p)
{
    const QPointF c = boardPoint(p.centre);
    // Taken before the push, so it is the index the new pad is about to get; a slot's line refers
    // to its pad by it.
    const auto index = static_cast<std::uint32_t>(d.pads.size());
    switch (p.shape) {
    case PadShape::Circle:
        d.pads.push_back(padOf(c, mils(p.size.x), mils(p.size.x), PadForm::RoundGrid, p.name()));
        return;
    case PadShape::Oval: {
        const bool alongX = p.size.x >= p.size.y;
        const double width = std::min(p.size.x, p.size.y);
        // Half the distance between the centres of the two round ends. A slot of 2 by 1 mm has
        // width 1 and half 0.5: the line runs 0.5 mm to each side and its round ends add 0.5 more,
        // 2 mm in all.
        const double half = std::max(p.size.x, p.size.y) / 2 - width / 2;
        // Counter-clockwise as seen, which is counter-clockwise in board axes too.
        const double t = (p.rotation + (alongX ? 0 : 90)) * std::numbers::pi / 180;
        const QPointF along(std::cos(t) * mils(half), std::sin(t) * mils(half));
        d.pads.push_back(padOf(c, mils(width), mils(width), PadForm::RoundRow, p.name()));
        Line l;
        l.x1 = c.x() - along.x();
        l.y1 = c.y() - along.y();
        l.x2 = c.x() + along.x();
        l.y2 = c.y() + along.y();
        l.width = mils(width);
        l.kind = LineKind::Copper;
        l.pad = index;
        d.lines.push_back(l);
        return;
    }
    case PadShape::Rect:
    case PadShape::RoundRect: {
        // A quarter turn only swaps the sides; the footprint's pads have no other.
        const bool quarter = std::fmod(std::abs(p.rotation), 180.0) == 90;
        // fmod brings 90, 270 and -90 to 90, while 0 and 180 keep the sides as they are. A rounded
        // pad is stored as a plain square one here; copper() takes its corner radius from the
        // footprint again.
        const double sx = quarter ? p.size.y : p.size.x, sy = quarter ? p.size.x : p.size.y;
        d.pads.push_back(padOf(c, mils(sx), mils(sy), PadForm::Square, p.name()));
        return;
    }
    }
}

// Paints one layer per method, in the colour the caller has set on the canvas. `q` must be the
// painter that `c` draws with, or the hint set in outline() would not reach the lines. `view` is
// filled from `c`, so it has to stay declared after it.
struct Painter {
    const KicadPicture& k;
    QPainter& q;
    PainterCanvas& c;
    double ppm;
    Box view = c.view();

    bool tiny(const Box& b) const { return std::max(b.x1 - b.x0, b.y1 - b.y0) * ppm < kDotPixels; }

    void outline(const std::vector<Point>& points, double widthMm)
    {
        // A line of a pixel or so is drawn crisp, as KiCad draws it, not
        // smeared over two.
        q.save();
        if (mils(widthMm) * ppm < 2)
            q.setRenderHint(QPainter::Antialiasing, false);
        // Joins consecutive points and does not close the figure: a closed outline must repeat its
        // first point at the end. Written as i + 1 < size, the test also holds for an empty list,
        // where size - 1 would wrap round.
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const QPointF a = boardPoint(points[i]), b = boardPoint(points[i + 1]);
            c.line(a.x(), a.y(), b.x(), b.y(), mils(widthMm));
        }
        q.restore();
    }

    void text(Point at, double sizeMm, std::string_view s)
    {
        const double size = mils(sizeMm);
        if (size * ppm < kReadableNamePixels)
            return;
        const QPointF b = boardPoint(at);
        // Board y grows upward, so subtracting lowers the text to sit centred on the point.
        c.text(b.x(), b.y() - 0.36 * size, size, s, Anchor::Middle);
    }

    void copper()
    {
        const Drawing& d = k.copper;
        const std::vector<LandPad>& pads = k.footprint.pattern.pads;
        for (std::size_t i = 0; i < d.pads.size(); ++i) {
            const Pad& p = d.pads[i];
            const Box e = p.extent();
            // The exposed pad has an index past the pattern's list and so no roles to ask for; the
            // bounds test comes first to let it through as copper.
            if (!e.intersects(view) || (i < pads.size() && !(pads[i].roles & kCopperRole)))
                continue;
            if (tiny(e))
                c.dot(p.x, p.y);
            else if (p.round())
                c.disc(p.x, p.y, p.sx / 2);
            else if (i < pads.size() && pads[i].shape == PadShape::RoundRect)
                c.roundRect(e, mils(pads[i].cornerRadius));
            else
                c.rect(e);
        }
        // The straight parts of the slots, whose round pads are drawn above. A tiny line is
        // skipped because its pad, no larger, is already there as a dot.
        for (const Line& l : d.lines) {
            const Box e = l.extent();
            if (e.intersects(view) && !tiny(e))
                c.line(l.x1, l.y1, l.x2, l.y2, l.width);
        }
    }

    void paste()
    {
        auto aperture = [&](const LandPad& a) {
            const QPointF m = boardPoint(a.centre);
            const double hx = mils(a.size.x) / 2, hy = mils(a.size.y) / 2;
            c.roundRect({m.x() - hx, m.y() - hy, m.x() + hx, m.y() + hy},
                        mils(std::min(a.size.x, a.size.y) * kPasteRoundness));
        };
        // Apertures of their own among the pads: a tab's, a small chip's.
        for (const LandPad& a : k.footprint.pattern.pads)
            if (a.roles == kPasteRole)
                aperture(a);
        if (const auto& pad = k.footprint.pattern.exposedPad)
            for (const LandPad& a : pad->paste)
                aperture(a);
    }

    // One size is fitted to the longest name, so that pads of equal size carry numbers of equal
    // height, "1" as well as "10". Starting at 1 keeps the division below from meeting a zero when
    // no pad has a name.
    void numbers()
    {
        std::size_t longest = 1;
        for (const Pad& p : k.copper.pads)
            longest = std::max<std::size_t>(longest, p.nameLength);
        for (const Pad& p : k.copper.pads) {
            const Box e = p.extent();
            if (!e.intersects(view) || p.nameLength == 0)
                continue;
            // A round pad offers about the square that fits inside its circle, 0.7 of the
            // diameter.
            const double shrink = p.round() ? 0.7 : 1;
            const double w = (e.x1 - e.x0) * shrink, h = (e.y1 - e.y0) * shrink;
            // Capped, so that the exposed pad's number leaves its paste in view.
            const double size = std::min(
                {h * 0.7, w * 0.9 / (kAdvance * static_cast<double>(longest)), kLargestNumber});
            if (size * ppm >= kReadableNamePixels)
                c.text(p.x, p.y - 0.36 * size, size, p.name(), Anchor::Middle);
        }
    }

    void silk()
    {
        for (const SilkLine& l : k.footprint.pattern.lines) {
            const QPointF a = boardPoint(l.start), b = boardPoint(l.end);
            c.line(a.x(), a.y(), b.x(), b.y(), mils(l.width));
        }
        // The filled arrow the file draws beside pin 1.
        std::vector<QPointF> arrow;
        for (const Point& corner : k.footprint.pinOneArrow)
            arrow.push_back(boardPoint(corner));
        c.polygon(arrow);
        text(k.footprint.pattern.referencePlace, 1, kReferenceText);
    }
};

} // namespace

// The footprint's y grows downward and the board's upward, hence the minus: 1 mm down is about
// 39.4 mils below the centre.
QPointF boardPoint(Point mm) { return {kBoardCentre + mils(mm.x), kBoardCentre - mils(mm.y)}; }

KicadPicture kicadPicture(LibraryFootprint footprint)
{
    KicadPicture k;
    k.footprint = std::move(footprint);
    // Bound to the footprint already moved into `k`; the parameter is empty of use by now.
    const LandPattern& p = k.footprint.pattern;
    k.copper.pads.reserve(p.pads.size() + 1);
    for (const LandPad& pad : p.pads)
        addPad(k.copper, pad);
    // Goes last, after the pattern's pads, and is centred on the footprint's origin. Pushing it
    // earlier would shift the indices that copper() matches.
    if (p.exposedPad)
        k.copper.pads.push_back(padOf(boardPoint({0, 0}), mils(p.exposedPad->sx),
                                      mils(p.exposedPad->sy), PadForm::Square, p.exposedPad->name));
    return k;
}

Box kicadFitBox(const KicadPicture& k)
{
    Box b = k.copper.extent();
    const LibraryFootprint& f = k.footprint;
    for (const std::vector<Point>* outline : {&f.courtyard, &f.fabOutline})
        for (const Point& p : *outline)
            b.add(Point{boardPoint(p).x(), boardPoint(p).y()});
    // The ends count without the line's width; the margin below leaves room for it.
    for (const SilkLine& l : f.pattern.lines)
        for (const Point& p : {l.start, l.end})
            b.add(Point{boardPoint(p).x(), boardPoint(p).y()});
    // The reference above the part, a text 1 mm high.
    const QPointF ref = boardPoint(f.pattern.referencePlace);
    // Room for 3.2 mm of text, reaching 0.6 mm below the reference's place and 0.8 above it.
    b.add(Point{ref.x() - mils(1.6), ref.y() - mils(0.6)});
    b.add(Point{ref.x() + mils(1.6), ref.y() + mils(0.8)});
    if (b.empty())
        return {0, 0, kBoardSize, kBoardSize};
    // 8% of the longer side, and never less than 8 mils, so that a very small part still gets some
    // air.
    const double margin = std::max({b.x1 - b.x0, b.y1 - b.y0, 100.0}) * 0.08;
    return {b.x0 - margin, b.y0 - margin, b.x1 + margin, b.y1 + margin};
}

void drawKicadPicture(QPainter& p, QSize size, const KicadPicture& k, double ppm, QPointF centre)
{
    // Filled in widget pixels, before the canvas takes over the painter.
    p.fillRect(QRect(QPoint(0, 0), size), QColor::fromRgba(kKicadBackground));
    PainterCanvas canvas(p, size, ppm, centre.x(), centre.y());
    Painter draw{k, p, canvas, ppm};
    // Keeps beginColour and endLayer paired around each layer.
    const auto layer = [&](QRgb colour, auto&& paint) {
        canvas.beginColour(QColor::fromRgba(colour));
        paint();
        canvas.endLayer();
    };
    layer(kKicadCopper, [&] { draw.copper(); });
    // The paste's colour is partly transparent, so the copper beneath shows through; the numbers
    // come after it and stay uncovered.
    layer(kKicadPaste, [&] { draw.paste(); });
    layer(kKicadPadNumber, [&] { draw.numbers(); });
    layer(kKicadFab, [&] {
        draw.outline(k.footprint.fabOutline, kFabWidth);
        for (const SilkLine& l : k.footprint.fabLines)
            draw.outline({l.start, l.end}, l.width);
        draw.text(k.footprint.fabReference.at, k.footprint.fabReference.size, kReferenceText);
    });
    layer(kKicadSilk, [&] { draw.silk(); });
    layer(kKicadCourtyard, [&] { draw.outline(k.footprint.courtyard, kCourtyardWidth); });
}

} // namespace ferrolay::ui
