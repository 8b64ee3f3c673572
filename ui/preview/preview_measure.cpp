/*
 * Reads numbers off a drawing for the preview: the pad under a point, a pad's outer size, a
 * snapped measuring point, the dimension lines and a round length for the scale bar. The geometry
 * is worked out in the drawing's own mils, and a unit comes in only for the scale bar and the
 * texts. A turned pad is known by a copper line that carries its index, so hit testing, sizes and
 * dimensions look at the lines as well as at the pads. Nothing is kept from one call to the next.
 */
#include "preview_measure.h"

#include "ui/core_texts.h"

#include "core/record/number_text.h"

#include <algorithm>
#include <cmath>

namespace ferrolay::ui {

namespace {

// Projects p on the line and clamps t to the segment, so past an end the distance is to that end:
// for (0,0)-(10,0) and p (13,4), t is 1.3, clamped to 1, and the result is 5. A line of no length
// counts as a point.
double distanceToSegment(QPointF p, const Line& l)
{
    const double dx = l.x2 - l.x1, dy = l.y2 - l.y1;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x() - l.x1) * dx + (p.y() - l.y1) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x() - (l.x1 + t * dx), p.y() - (l.y1 + t * dy));
}

// The first copper line of a pad, which a 45-degree pad is drawn with.
const Line* copperLineOf(const Drawing& d, std::size_t pad)
{
    for (const Line& l : d.lines)
        if (l.kind == LineKind::Copper && l.pad == pad)
            return &l;
    return nullptr;
}

QPointF centreOf(const Pad& p) { return {p.x, p.y}; }

double dot(QPointF a, QPointF b) { return a.x() * b.x() + a.y() * b.y(); }

// A zero vector gives (1,0), so two pads on the same spot still give dimensionsOf a direction to
// work with.
QPointF unit(QPointF v)
{
    const double n = std::hypot(v.x(), v.y());
    return n > 0 ? v / n : QPointF(1, 0);
}

} // namespace

std::optional<std::size_t> padAt(const Drawing& d, QPointF b)
{
    // Pads are tried in index order and the first hit wins, so where two overlap the lower index
    // is reported.
    for (std::size_t i = 0; i < d.pads.size(); ++i) {
        const Pad& p = d.pads[i];
        const double hx = std::fabs(p.sx) / 2, hy = std::fabs(p.round() ? p.sx : p.sy) / 2;
        if (p.round() ? std::hypot(b.x() - p.x, b.y() - p.y) <= hx
                      : std::fabs(b.x() - p.x) <= hx && std::fabs(b.y() - p.y) <= hy)
            return i;
    }
    // Half the width around the segment includes the rounded ends. Lines whose index names no pad
    // are passed over.
    for (const Line& l : d.lines)
        if (l.kind == LineKind::Copper && l.pad < d.pads.size()
            && distanceToSegment(b, l) <= std::fabs(l.width) / 2)
            return l.pad;
    return std::nullopt;
}

// The index must be a valid one; it is not checked here.
PadSize padSizeOf(const Drawing& d, std::size_t pad)
{
    const Pad& p = d.pads[pad];
    PadSize s{std::fabs(p.sx), std::fabs(p.round() ? p.sx : p.sy), p.round(), false};
    if (const Line* l = copperLineOf(d, pad)) {
        const double w = std::fabs(l->width);
        s = {w, std::hypot(l->x2 - l->x1, l->y2 - l->y1) + w, false, true};
    }
    return s;
}

QPointF snapped(const Drawing& d, QPointF b, double reach)
{
    double best = reach;
    std::optional<QPointF> centre;
    // A centre within reach beats an edge, however near the edge is.
    for (const Pad& p : d.pads) {
        const double r = std::hypot(b.x() - p.x, b.y() - p.y);
        if (r <= best) {
            best = r;
            centre = centreOf(p);
        }
    }
    if (centre)
        return *centre;
    // Edges of the square pads near the point, each axis on its own.
    double bestX = reach, bestY = reach;
    QPointF out = b;
    for (const Pad& p : d.pads) {
        if (p.round())
            continue;
        const double hx = std::fabs(p.sx) / 2, hy = std::fabs(p.sy) / 2;
        // An edge counts only beside its pad, not along its endless extension. Since x and y are
        // held separately, a point near a corner lands on the corner.
        if (std::fabs(b.y() - p.y) <= hy + reach)
            for (double x : {p.x - hx, p.x + hx})
                if (std::fabs(b.x() - x) < bestX) {
                    bestX = std::fabs(b.x() - x);
                    out.setX(x);
                }
        if (std::fabs(b.x() - p.x) <= hx + reach)
            for (double y : {p.y - hy, p.y + hy})
                if (std::fabs(b.y() - y) < bestY) {
                    bestY = std::fabs(b.y() - y);
                    out.setY(y);
                }
    }
    return out;
}

std::vector<Dimension> dimensionsOf(const Drawing& d, bool grid)
{
    if (d.pads.size() < 2)
        return {};
    const Pad& first = d.pads[0];
    const Pad& second = d.pads[1];
    const QPointF p1 = centreOf(first), p2 = centreOf(second);
    const QPointF u = unit(p2 - p1); // along the row
    QPointF n(-u.y(), u.x());        // across it
    const PadSize size = padSizeOf(d, 0);
    std::vector<Dimension> out;

    // Away from the footprint's middle: where a dimension does not cross it.
    Box all;
    for (const Pad& p : d.pads)
        all.add(Point{p.x, p.y});
    const QPointF middle((all.x0 + all.x1) / 2, (all.y0 + all.y1) / 2);
    // Turns the normal towards pad 1's side of the footprint, so C and D are pushed outward.
    if (dot(p1 - middle, n) < 0)
        n = -n;

    const double along = size.turned
        ? size.width
        : (std::fabs(u.x()) >= std::fabs(u.y()) ? std::fabs(first.sx) : std::fabs(first.sy));
    const double across = size.turned
        ? size.height
        : (std::fabs(u.x()) >= std::fabs(u.y()) ? std::fabs(first.round() ? first.sx : first.sy)
                                                : std::fabs(first.sx));
    const double c = std::hypot(p2.x() - p1.x(), p2.y() - p1.y());
    out.push_back({'C', p1 + n * (across / 2), p2 + n * (across / 2), c, n, 44});
    if (grid) {
        const double dia = std::fabs(first.sx);
        out.push_back({'D', p1 - u * (dia / 2), p1 + u * (dia / 2), dia, -n, 0});
        return out;
    }
    // A: from pad 1 to the pad of the opposite row, centre line to centre line.
    std::size_t opposite = 0;
    double span = 0;
    // Finds the pad farthest from pad 1 across the row, and among equals the one least shifted
    // along it. With pad 1 at (0,300), pad 2 at (100,300) and a second row at y 0, the span is 300
    // and the pad at x 0 wins. In a single row opposite stays 0 and there is no A.
    for (std::size_t i = 0; i < d.pads.size(); ++i) {
        const double s = -dot(centreOf(d.pads[i]) - p1, n);
        if (s > span + 1e-9
            || (std::fabs(s - span) <= 1e-9 && opposite != 0
                && std::fabs(dot(centreOf(d.pads[i]) - p1, u))
                    < std::fabs(dot(centreOf(d.pads[opposite]) - p1, u)))) {
            span = s;
            opposite = i;
        }
    }
    const QPointF before = p1 - u * (along / 2); // the side of pad 1 away from pad 2
    if (opposite != 0)
        out.push_back({'A', before, before - n * span, span, -u, 110});
    out.push_back({'B', before - n * (across / 2), before + n * (across / 2), across, -u, 14});
    const QPointF outer = p1 + n * (across / 2);
    out.push_back({'D', outer - u * (along / 2), outer + u * (along / 2), along, n, 14});
    return out;
}

double scaleBarLength(double ppm, double maxPixels, LengthUnit unit)
{
    const double perUnit = unit == LengthUnit::Mils
        ? 1
        : convertLength(1, LengthUnit::Millimetres, LengthUnit::Mils);
    const double most = maxPixels / ppm / perUnit; // in the unit
    // Written as a negation so that NaN is turned away too.
    if (!(most > 0) || !std::isfinite(most))
        return 0;
    // At 0.5 pixels per mil and 120 pixels, most is 240 mils: step is 100, 500 is too long, and
    // 200 is returned.
    double step = std::pow(10, std::floor(std::log10(most)));
    for (double m : {5.0, 2.0, 1.0})
        if (m * step <= most)
            return m * step;
    // Reached only when rounding in the logarithm leaves step just above most.
    return step;
}

QString numberText(double mils, LengthUnit unit)
{
    return QString::fromStdString(plainNumber(convertLength(mils, LengthUnit::Mils, unit)));
}

QString lengthText(double mils, LengthUnit unit)
{
    return coreText(shownLength(mils, LengthUnit::Mils, unit));
}

} // namespace ferrolay::ui
