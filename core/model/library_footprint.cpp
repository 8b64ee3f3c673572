#include "library_footprint.h"

#include "core/geometry/distance.h"
#include "core/geometry/nearby_index.h"
#include "package_name.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <utility>

namespace ferrolay {

namespace {

// KiCad's library arrow: its length along the way it points and its base.
constexpr double kArrowLength = 0.33;
constexpr double kArrowBase = 0.48;
constexpr double kMarkStep = 0.01;
constexpr double kShortestSilk = 0.25; // shorter pieces are dust between pads
constexpr double kDegree = std::numbers::pi / 180;

// Clockwise on the screen (y down) by `degrees`.
Point turn(Point p, double degrees)
{
    const double c = std::cos(degrees * kDegree), s = std::sin(degrees * kDegree);
    if (degrees == 90)
        return {-p.y, p.x};
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

Point plus(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }

// KiCad's library keeps its graphics on the 0.001 mm grid.
Point onSilkGrid(Point p) { return {std::round(p.x * 1e3) / 1e3, std::round(p.y * 1e3) / 1e3}; }
Point times(Point a, double k) { return {a.x * k, a.y * k}; }

double onGrid(double v, bool up)
{
    const double nm = std::round(v * 1e6);
    const double cells = up ? std::ceil(nm / 1e4) : std::floor(nm / 1e4);
    return cells * 1e4 / 1e6;
}

// The long axis of an oval, as seen: counter-clockwise from x with y down.
Point ovalAxis(const LandPad& pad, double& half, double& radius)
{
    const bool alongX = pad.size.x >= pad.size.y;
    radius = std::min(pad.size.x, pad.size.y) / 2;
    half = std::max(pad.size.x, pad.size.y) / 2 - radius;
    const double t = (pad.rotation + (alongX ? 0 : 90)) * kDegree;
    return {std::cos(t), -std::sin(t)};
}

Box gridded(const Box& b)
{
    return {onGrid(b.x0, false), onGrid(b.y0, false), onGrid(b.x1, true), onGrid(b.y1, true)};
}

Box boxOf(const LandPad& pad)
{
    Box b;
    if (pad.shape == PadShape::Oval) {
        double half = 0, radius = 0;
        const Point axis = ovalAxis(pad, half, radius);
        b.add(pad.centre, std::abs(axis.x) * half + radius, std::abs(axis.y) * half + radius);
    } else {
        b.add(pad.centre, pad.size.x / 2, pad.size.y / 2);
    }
    return b;
}

CoreDistance coreDistance(Point p, const LandPad& pad)
{
    switch (pad.shape) {
    case PadShape::Circle:
        return circleCoreDistance(p, pad.centre, pad.size.x / 2);
    case PadShape::Oval: {
        double half = 0, radius = 0;
        const Point axis = ovalAxis(pad, half, radius);
        return slotCoreDistance(p, pad.centre, axis, half, radius);
    }
    case PadShape::Rect:
    case PadShape::RoundRect:
        break;
    }
    const double r = pad.shape == PadShape::RoundRect ? pad.cornerRadius : 0;
    return roundedRectCoreDistance(p, pad.centre, {pad.size.x / 2, pad.size.y / 2}, r);
}

// The outline of a union of boxes, walked round once; empty if the union
// is not one piece without holes.
std::vector<Point> unionOutline(const std::vector<Box>& boxes)
{
    std::vector<double> xs, ys;
    for (const Box& b : boxes) {
        xs.insert(xs.end(), {b.x0, b.x1});
        ys.insert(ys.end(), {b.y0, b.y1});
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    const int nx = int(xs.size()) - 1, ny = int(ys.size()) - 1;
    auto covered = [&](int i, int j) {
        if (i < 0 || j < 0 || i >= nx || j >= ny)
            return false;
        const double cx = (xs[i] + xs[i + 1]) / 2, cy = (ys[j] + ys[j + 1]) / 2;
        return std::any_of(boxes.begin(), boxes.end(), [&](const Box& b) {
            return cx > b.x0 && cx < b.x1 && cy > b.y0 && cy < b.y1;
        });
    };
    // Boundary edges between grid points, the covered side on the left.
    std::map<std::pair<int, int>, std::pair<int, int>> next;
    std::size_t edges = 0;
    auto edge = [&](int ax, int ay, int bx, int by) {
        next[{ax, ay}] = {bx, by};
        ++edges;
    };
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) {
            if (!covered(i, j))
                continue;
            if (!covered(i, j - 1))
                edge(i + 1, j, i, j);
            if (!covered(i - 1, j))
                edge(i, j, i, j + 1);
            if (!covered(i, j + 1))
                edge(i, j + 1, i + 1, j + 1);
            if (!covered(i + 1, j))
                edge(i + 1, j + 1, i + 1, j);
        }
    if (next.size() != edges || next.empty())
        return {};
    std::vector<std::pair<int, int>> loop;
    auto at = next.begin()->first;
    for (std::size_t k = 0; k <= edges; ++k) {
        loop.push_back(at);
        auto it = next.find(at);
        if (it == next.end())
            return {};
        at = it->second;
        if (at == loop.front())
            break;
    }
    if (loop.size() != edges)
        return {};
    std::vector<Point> out;
    const std::size_t n = loop.size();
    for (std::size_t k = 0; k < n; ++k) {
        const auto& a = loop[(k + n - 1) % n];
        const auto& b = loop[k];
        const auto& c = loop[(k + 1) % n];
        const bool straight = (a.first == b.first && b.first == c.first)
            || (a.second == b.second && b.second == c.second);
        if (!straight)
            out.push_back({xs[b.first], ys[b.second]});
    }
    return out;
}

// A PLCC's pads take their JEDEC numbers; they stay where the layout put
// them, in its order.
void numberAsJedec(std::vector<LandPad>& pads)
{
    const int perRow = int(pads.size() / 4);
    if (perRow == 0 || pads.size() % 4 != 0)
        return;
    for (std::size_t i = 0; i < pads.size(); ++i) {
        LandPad& pad = pads[i];
        const auto end = std::to_chars(pad.nameChars, pad.nameChars + sizeof pad.nameChars,
                                       jedecNumber(int(i) + 1, perRow))
                             .ptr;
        pad.nameLength = static_cast<std::uint8_t>(end - pad.nameChars);
    }
}

// Pin 1: the pad named so (A1 on a grid), else the first.
const LandPad* pinOne(const std::vector<LandPad>& pads)
{
    for (const LandPad& pad : pads)
        if (pad.name() == "1" || pad.name() == "A1")
            return &pad;
    return pads.empty() ? nullptr : &pads.front();
}

// Four rows of no-lead pads meet at the corners, where nothing else stops
// their inner ends. Each pad keeps half the gap from its corner's diagonal
// (its rounded corner nearest it), so pads of two rows keep the whole gap;
// pads that reach nearer are cut back at their inner ends. Returns how many.
int keepCornersApart(std::vector<LandPad>& pads, double gap)
{
    int cut = 0;
    for (LandPad& pad : pads) {
        const bool acrossX = std::abs(pad.centre.x) >= std::abs(pad.centre.y);
        double& c = acrossX ? pad.centre.x : pad.centre.y;
        double& length = acrossX ? pad.size.x : pad.size.y;
        const double along = std::abs(acrossX ? pad.centre.y : pad.centre.x);
        const double half = (acrossX ? pad.size.y : pad.size.x) / 2;
        const double r = pad.shape == PadShape::RoundRect ? pad.cornerRadius : 0;
        const double inner = std::abs(c) - length / 2, outer = std::abs(c) + length / 2;
        const double least
            = along + half - (2 - std::numbers::sqrt2) * r + gap / std::numbers::sqrt2;
        if (inner >= least)
            continue;
        const double from = std::ceil(least * 1e3 - 1e-6) / 1e3;
        if (outer - from < 2 * r || outer - from <= 0)
            continue; // nothing left to cut to: the checks tell of the short
        const double sign = c < 0 ? -1 : 1;
        length = outer - from;
        c = sign * (outer + from) / 2;
        if (pad.shape == PadShape::RoundRect)
            pad.cornerRadius
                = std::min(kRoundRectRatio * std::min(pad.size.x, pad.size.y), kMaxCornerRadius);
        ++cut;
    }
    return cut;
}

class Dresser {
public:
    Dresser(LandPattern layout, const KicadChoices& choices) : choices_(choices)
    {
        f_.pattern = std::move(layout);
        const PatternSummary& s = f_.pattern.summary;
        grid_ = s.columns || s.rows || isGrid(s.family);
        four_ = padRowsOf(s.family) == 4;
        // A PLCC's pin 1 is already at the top of the Tango frame. As the
        // Tango file, only when every row holds a quarter of N.
        jedec_ = four_ && !grid_ && s.pinsRead == int(f_.pattern.pads.size())
            && pinNumbering(s.family, f_.pattern.part.leadForm) == PinNumbering::Jedec;
        if (jedec_)
            numberAsJedec(f_.pattern.pads);
        turnIpc_ = !grid_ && !jedec_ && choices.orientation == KicadOrientation::Ipc;
        angle_ = (s.turned ? 45.0 : 0.0) + (turnIpc_ ? 90.0 : 0.0);
    }

    LibraryFootprint build();

private:
    void turnPads();
    void nameThePackage();
    struct RowReach {
        double across = 0, along = 0, halfAcross = 0, halfAlong = 0;
    };
    RowReach rowReach(const LandPad& pad, double tilt) const;
    void findBody();
    void drawFab();
    void drawSilk();
    void placeMark();
    void drawCourtyard();
    void placeTexts();
    double chamferSize() const
    {
        // A PLCC's own bevel, 0.045 in, as KiCad's library draws it.
        return std::min(jedec_ ? 1.143 : 1.0, std::min(half_.x, half_.y) / 2);
    }
    void bevelCourtyard(double excess);
    void addSilk(Point a, Point b);
    bool clearOfCopper(Point c, double reach) const;

    // A corner of the body grown by `grow`, by the signs of its sides.
    Point corner(double sx, double sy, double grow) const
    {
        return turn({sx * (half_.x + grow), sy * (half_.y + grow)}, bodyAngle_);
    }

    const KicadChoices& choices_;
    LibraryFootprint f_;
    bool grid_ = false, four_ = false, turnIpc_ = false;
    bool jedec_ = false;   // a PLCC: numbered as JEDEC, its body's pin-1 corner bevelled
    double angle_ = 0;     // the Tango layout's unturned frame to the footprint's
    double bodyAngle_ = 0; // the body's own frame to the footprint's
    Point half_;           // the body's half sides in its own frame
    int pinCorner_[2] = {-1, -1};
    NearbyIndex index_; // the pads, by their boxes
};

void Dresser::turnPads()
{
    for (LandPad& pad : f_.pattern.pads) {
        if (turnIpc_) {
            pad.centre = turn(pad.centre, 90);
            if (pad.shape == PadShape::Rect)
                std::swap(pad.size.x, pad.size.y);
            else if (pad.shape == PadShape::Oval)
                pad.rotation = pad.rotation == 45 ? 135 : 45;
        }
        if (pad.shape == PadShape::Rect) {
            pad.shape = PadShape::RoundRect;
            const double shorter = std::min(pad.size.x, pad.size.y);
            pad.cornerRadius = std::min(kRoundRectRatio * shorter, kMaxCornerRadius);
        }
    }
    // Centred, so a quarter turn only swaps its sides; its paste is laid
    // out here, once, in the footprint's own frame.
    if (ExposedPadLand* ep = f_.pattern.exposedPad ? &*f_.pattern.exposedPad : nullptr) {
        if (turnIpc_)
            std::swap(ep->sx, ep->sy);
        planPaste(*ep, f_.pattern.part.paste);
    }
    for (SilkLine& l : f_.pattern.lines)
        if (turnIpc_) {
            l.start = turn(l.start, 90);
            l.end = turn(l.end, 90);
        }
}

void Dresser::nameThePackage()
{
    const PatternSummary& s = f_.pattern.summary;
    const Family family = s.family;
    const PartDescription& part = f_.pattern.part;
    f_.package = part.package.empty() ? defaultPackageWord(family, part.leadForm) : part.package;
    const double pitchMm = s.pitch * (s.millimetres ? 1.0 : kMmPerMil);
    f_.tags = packageTags(family, part.leadForm, f_.package, s.count, pitchMm);
}

// The body in its own frame: the rows' frame before any turn, x along the
// first row (or the grid's columns).
// Where a row's pad lies, in the rows' own terms: its centre's distance
// from the part's centre across the rows and along them, and its half
// sizes in those directions.
Dresser::RowReach Dresser::rowReach(const LandPad& pad, double tilt) const
{
    const Point p = turn(pad.centre, -tilt);
    const bool acrossY = !four_ || std::abs(p.y) >= std::abs(p.x);
    RowReach r;
    if (pad.shape == PadShape::Oval) {
        r.halfAcross = pad.size.x / 2;
        r.halfAlong = pad.size.y / 2;
    } else {
        r.halfAcross = acrossY ? pad.size.y / 2 : pad.size.x / 2;
        r.halfAlong = acrossY ? pad.size.x / 2 : pad.size.y / 2;
    }
    r.across = acrossY ? std::abs(p.y) : std::abs(p.x);
    r.along = acrossY ? std::abs(p.x) : std::abs(p.y);
    return r;
}

void Dresser::findBody()
{
    const auto& pads = f_.pattern.pads;
    const PatternSummary& s = f_.pattern.summary;
    const double tilt = s.turned ? 45.0 : 0.0;
    bodyAngle_ = angle_;
    const std::optional<BodySize>& typedBody = f_.pattern.part.body;
    if (typedBody) {
        const BodySize& b = *typedBody;
        half_ = grid_ ? Point{b.width / 2, b.length / 2} : Point{b.length / 2, b.width / 2};
    } else if (grid_) {
        const double c = s.pitch * (s.millimetres ? 1.0 : kMmPerMil);
        half_ = {s.columns * c / 2, s.rows * c / 2};
    } else {
        // Rows: through the pads' inner ends across them, over the pads along.
        double inner = INFINITY, outerAcross = 0, along = 0;
        for (const LandPad& pad : pads) {
            const RowReach r = rowReach(pad, tilt);
            inner = std::min(inner, r.across - r.halfAcross);
            outerAcross = std::max(outerAcross, r.across + r.halfAcross);
            along = std::max(along, r.along + r.halfAlong);
        }
        if (pads.empty())
            inner = outerAcross = along = 0.5;
        if (!(inner > 0.05))
            inner = outerAcross;
        half_ = four_ ? Point{inner, inner} : Point{along, inner};
        f_.bodyEstimated = true;
    }
    if (grid_ && !typedBody)
        f_.bodyEstimated = true;
    half_.x = std::max(half_.x, 0.05);
    half_.y = std::max(half_.y, 0.05);
    // In the zero orientation's terms: rows' width across them.
    f_.body = grid_ ? BodySize{2 * half_.x, 2 * half_.y} : BodySize{2 * half_.y, 2 * half_.x};
    f_.rows = !grid_;
    if (!grid_)
        for (const LandPad& pad : pads) {
            const RowReach r = rowReach(pad, tilt);
            f_.rowSpan = std::max(f_.rowSpan, 2 * (r.across + r.halfAcross));
        }
}

void Dresser::drawFab()
{
    // Pin 1's corner: the one nearest pad 1.
    const LandPad* first = pinOne(f_.pattern.pads);
    const Point one = first ? first->centre : Point{-1, -1};
    double best = INFINITY;
    for (int sx : {-1, 1})
        for (int sy : {-1, 1}) {
            const Point c = corner(sx, sy, 0);
            const double d = std::hypot(c.x - one.x, c.y - one.y);
            if (d < best - 1e-9) {
                best = d;
                pinCorner_[0] = sx;
                pinCorner_[1] = sy;
            }
        }
    f_.pinOneCorner = corner(pinCorner_[0], pinCorner_[1], 0);
    f_.pinOnePad = first ? int(first - f_.pattern.pads.data()) : -1;
    const double chamfer = chamferSize();
    const int order[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    auto own = [&](int k) { return Point{order[k % 4][0] * half_.x, order[k % 4][1] * half_.y}; };
    for (int k = 0; k < 4; ++k) {
        const Point c = own(k);
        if (order[k][0] != pinCorner_[0] || order[k][1] != pinCorner_[1]) {
            f_.fabOutline.push_back(turn(c, bodyAngle_));
            continue;
        }
        for (const Point& to : {own(k + 3), own(k + 1)}) {
            const double n = std::hypot(to.x - c.x, to.y - c.y);
            const Point cut = plus(c, times({to.x - c.x, to.y - c.y}, chamfer / n));
            f_.fabOutline.push_back(turn(cut, bodyAngle_));
        }
    }
}

bool Dresser::clearOfCopper(Point c, double reach) const
{
    const auto& pads = f_.pattern.pads;
    bool clear = true;
    const double need = kSilkToCopper + reach + 0.001;
    index_.nearSegment(c, c, need, [&](std::size_t i) {
        if (!clear)
            return;
        const CoreDistance d = coreDistance(c, pads[i]);
        clear = d.key >= d.keyAt(need);
    });
    return clear;
}

// A silk line, without the stretches nearer to copper than the rule allows.
void Dresser::addSilk(Point a, Point b)
{
    // A micrometre to spare: the file's whole nanometres may move an end
    // that stands exactly at the limit a little nearer.
    const double need = kSilkToCopper + kSilkWidth / 2 + 0.001;
    Box line;
    line.add(a);
    line.add(b);
    line = line.grown(need);
    std::vector<std::pair<double, double>> blocked;
    auto at = [&](double t) { return Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; };
    index_.nearSegment(a, b, need, [&](std::size_t i) {
        const LandPad& pad = f_.pattern.pads[i];
        const Box pb = boxOf(pad);
        if (pb.x1 < line.x0 || pb.x0 > line.x1 || pb.y1 < line.y0 || pb.y0 > line.y1)
            return;
        // A turned line's box holds the whole part: measure from the centre first.
        const double dx = b.x - a.x, dy = b.y - a.y, n2 = dx * dx + dy * dy;
        const double t0 = n2 > 0
            ? std::clamp(((pad.centre.x - a.x) * dx + (pad.centre.y - a.y) * dy) / n2, 0.0, 1.0)
            : 0.0;
        const double wx = pb.x1 - pb.x0, wy = pb.y1 - pb.y0;
        const double ex = a.x + dx * t0 - pad.centre.x, ey = a.y + dy * t0 - pad.centre.y;
        const double reach = std::sqrt(wx * wx + wy * wy) / 2;
        if (ex * ex + ey * ey > (reach + need) * (reach + need))
            return;
        // Compared by key; any point gives the pad's radius for the limit.
        const double limit = coreDistance(pad.centre, pad).keyAt(need);
        auto key = [&](double t) { return coreDistance(at(t), pad).key; };
        auto blockedAt = [&](double t) { return key(t) < limit; };
        // The distance along a line to a convex shape has one minimum: for a
        // circle at its centre's foot, else searched for.
        double tm = t0;
        if (pad.shape != PadShape::Circle) {
            double lo = 0, hi = 1;
            for (int k = 0; k < 80; ++k) {
                const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
                if (key(m1) < key(m2))
                    hi = m2;
                else
                    lo = m1;
            }
            tm = (lo + hi) / 2;
        }
        if (!blockedAt(tm))
            return;
        // From a free end towards the blocked middle, to where it starts.
        auto edge = [&](double free, double stopped) {
            for (int k = 0; k < 60; ++k) {
                const double m = (free + stopped) / 2;
                (blockedAt(m) ? stopped : free) = m;
            }
            return free;
        };
        const double s0 = blockedAt(0) ? 0 : edge(0, tm);
        const double e1 = blockedAt(1) ? 1 : edge(1, tm);
        blocked.push_back({s0, e1});
    });
    addSilkPieces(f_.pattern.lines, a, b, std::move(blocked));
}

void Dresser::drawSilk()
{
    // The layout's outlines lie under the body and its ticks reach far
    // beyond the courtyard: one outline outside the body takes their place.
    f_.pattern.lines.clear();
    const int order[5][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
    for (int k = 0; k < 4; ++k)
        addSilk(corner(order[k][0], order[k][1], kSilkOutsideBody),
                corner(order[k + 1][0], order[k + 1][1], kSilkOutsideBody));
}

// KiCad's arrow, pointing at pin 1: beyond its pad's outer end for rows,
// off the body's corner for grids; moved out until the copper rule holds
// for the circle round it.
void Dresser::placeMark()
{
    Point dir, at;
    const LandPad* one = pinOne(f_.pattern.pads);
    // The circle round the arrow is centred this far from its tip.
    const double m
        = (kArrowLength * kArrowLength + kArrowBase * kArrowBase / 4) / (2 * kArrowLength);
    const double reach = m + kSilkWidth / 2;
    if (grid_ || !one) {
        const Point c = corner(pinCorner_[0], pinCorner_[1], kSilkOutsideBody);
        const double n = std::hypot(c.x, c.y);
        dir = n > 0 ? times(c, 1 / n) : Point{-1, 0};
        at = plus(c, times(dir, kSilkToCopper + reach));
    } else {
        dir = turn({0, 1}, angle_);
        if (four_) {
            // The row pin 1 stands in: the side its centre lies furthest out to.
            const double tilt = f_.pattern.summary.turned ? 45.0 : 0.0;
            double best = -INFINITY;
            for (const Point side : {Point{1, 0}, Point{-1, 0}, Point{0, 1}, Point{0, -1}}) {
                const Point d = turn(side, tilt);
                const double along = d.x * one->centre.x + d.y * one->centre.y;
                if (along > best + 1e-9) {
                    best = along;
                    dir = d;
                }
            }
        }
        double half = 0;
        if (one->shape == PadShape::Oval)
            half = one->size.x / 2;
        else
            half = std::abs(dir.x) > std::abs(dir.y) ? one->size.x / 2 : one->size.y / 2;
        at = plus(one->centre, times(dir, half + kSilkToCopper + reach));
    }
    for (int k = 0; k < 4000 && !clearOfCopper(at, reach); ++k)
        at = plus(at, times(dir, kMarkStep));
    const Point tip = plus(at, times(dir, -m)), base = plus(tip, times(dir, kArrowLength));
    const Point side = times({-dir.y, dir.x}, kArrowBase / 2);
    f_.pinOneArrow
        = {onSilkGrid(tip), onSilkGrid(plus(base, side)), onSilkGrid(plus(base, times(side, -1)))};
    f_.pattern.pinOneMarker = {at, m, kSilkWidth};
}

void Dresser::drawCourtyard()
{
    const double m = courtyardExcess(f_.pattern.part.density, grid_);
    Box body;
    for (const Point& p : f_.fabOutline)
        body.add(p);
    for (int sx : {-1, 1})
        for (int sy : {-1, 1})
            body.add(corner(sx, sy, 0));
    std::vector<Box> boxes{body};
    Box all = gridded(body.grown(m));
    const auto& pads = f_.pattern.pads;
    const std::size_t rowCount = four_ ? 4 : 2;
    if (!grid_ && !f_.pattern.summary.turned && !pads.empty() && pads.size() % rowCount == 0) {
        // The library's step: pads + excess over the rows, body + excess at
        // the corners.
        const std::size_t perRow = pads.size() / rowCount;
        for (std::size_t r = 0; r < rowCount; ++r) {
            Box row;
            for (std::size_t i = r * perRow; i < (r + 1) * perRow; ++i) {
                const Box b = boxOf(pads[i]);
                row.add(Point{b.x0, b.y0});
                row.add(Point{b.x1, b.y1});
            }
            boxes.push_back(row);
        }
        f_.courtyard = steppedCourtyard(boxes, m);
    }
    // Growing and the grid keep the order of edges: the pads' box once.
    Box copper;
    for (const LandPad& pad : pads) {
        const Box b = boxOf(pad);
        copper.add(Point{b.x0, b.y0});
        copper.add(Point{b.x1, b.y1});
    }
    if (!pads.empty()) {
        const Box b = gridded(copper.grown(m));
        all.add(Point{b.x0, b.y0});
        all.add(Point{b.x1, b.y1});
    }
    if (f_.courtyard.empty())
        f_.courtyard = {{all.x0, all.y0}, {all.x1, all.y0}, {all.x1, all.y1}, {all.x0, all.y1}};
    if (jedec_ && !f_.pattern.summary.turned)
        bevelCourtyard(m);
    f_.pattern.courtyard = all;
}

// The courtyard follows the body's bevelled pin-1 corner, grown by the
// excess, as KiCad's PLCCs have it: the corner point gives way to two on
// the 0.01 mm grid.
void Dresser::bevelCourtyard(double excess)
{
    const double sx = pinCorner_[0], sy = pinCorner_[1];
    const double k = half_.x + half_.y - chamferSize() + excess * std::numbers::sqrt2;
    auto& yard = f_.courtyard;
    // The body's corner: of the points towards pin 1, the one furthest out
    // on both axes.
    std::size_t i = yard.size();
    double best = 0;
    for (std::size_t j = 0; j < yard.size(); ++j) {
        const Point v = yard[j];
        const double out = std::min(v.x * sx, v.y * sy);
        if (out > best) {
            best = out;
            i = j;
        }
    }
    if (i == yard.size() || std::abs(yard[i].x) + std::abs(yard[i].y) <= k)
        return;
    const Point v = yard[i];
    // On each of its sides, where the grown bevel meets it.
    const Point onX = {v.x, sy * onGrid(k - std::abs(v.x), true)};
    const Point onY = {sx * onGrid(k - std::abs(v.y), true), v.y};
    const Point before = yard[(i + yard.size() - 1) % yard.size()];
    const bool xFirst = std::abs(before.x - v.x) < 1e-9;
    yard[i] = xFirst ? onX : onY;
    yard.insert(yard.begin() + std::ptrdiff_t(i) + 1, xFirst ? onY : onX);
}

void Dresser::placeTexts()
{
    Box all;
    for (const Point& p : f_.courtyard)
        all.add(p);
    for (const SilkLine& l : f_.pattern.lines) {
        all.add(l.start, l.width / 2, l.width / 2);
        all.add(l.end, l.width / 2, l.width / 2);
    }
    const SilkCircle& mark = f_.pattern.pinOneMarker;
    all.add(mark.centre, mark.radius + mark.width, mark.radius + mark.width);
    constexpr double kAbove = 0.7; // half the text's height and a clearance
    f_.pattern.referencePlace = {0, onGrid(all.y0 - kAbove, false)};
    Box yard;
    for (const Point& p : f_.courtyard)
        yard.add(p);
    f_.pattern.valuePlace = {0, onGrid(yard.y1 + kAbove, true)};
    f_.fabReference = fabReferenceText(f_.fabOutline);
}

LibraryFootprint Dresser::build()
{
    f_.datasheet = choices_.datasheet;
    f_.model = choices_.model;
    nameThePackage();
    findBody(); // from the pads as the layout has them
    turnPads();
    const auto form = f_.pattern.part.leadForm;
    if (four_ && !grid_ && !f_.pattern.summary.turned
        && (form == ipc::LeadForm::NoLead || form == ipc::LeadForm::PullBack))
        f_.shortenedPads = keepCornersApart(f_.pattern.pads, choices_.minGap);
    index_.build(f_.pattern.pads.size(), [&](std::size_t i) { return boxOf(f_.pattern.pads[i]); });
    drawFab();
    drawSilk();
    for (SilkLine& l : f_.pattern.lines) {
        l.start = onSilkGrid(l.start);
        l.end = onSilkGrid(l.end);
    }
    for (Point& p : f_.fabOutline)
        p = onSilkGrid(p);
    placeMark();
    drawCourtyard();
    placeTexts();
    // Only pads near a silk item can come under the rule; the largest grids
    // must not be walked once per sample.
    double nearest = INFINITY;
    auto measure = [&](Point a, Point b, double reach) {
        Box near;
        near.add(a);
        near.add(b);
        near = near.grown(reach + 2 * kSilkToCopper);
        // Pads farther than this cannot come under the rule: leaving them out
        // changes only a nearest distance well above it.
        index_.nearSegment(a, b, reach + 2 * kSilkToCopper, [&](std::size_t i) {
            const LandPad& pad = f_.pattern.pads[i];
            const Box pb = boxOf(pad);
            if (pb.x1 < near.x0 || pb.x0 > near.x1 || pb.y1 < near.y0 || pb.y0 > near.y1)
                return;
            CoreDistance best{INFINITY, 0};
            for (int k = 0; k <= 16; ++k) {
                const Point p = {a.x + (b.x - a.x) * k / 16, a.y + (b.y - a.y) * k / 16};
                const CoreDistance d = coreDistance(p, pad);
                if (d.key < best.key)
                    best = d;
            }
            nearest = std::min(nearest, best.distance() - reach);
        });
    };
    for (const SilkLine& l : f_.pattern.lines)
        measure(l.start, l.end, l.width / 2);
    const SilkCircle& mark = f_.pattern.pinOneMarker;
    measure(mark.centre, mark.centre, mark.radius + mark.width / 2);
    f_.silkClearance = nearest;
    index_.clear();
    return std::move(f_);
}

} // namespace

std::vector<Point> steppedCourtyard(const std::vector<Box>& pieces, double excess)
{
    std::vector<Box> grown;
    grown.reserve(pieces.size());
    for (const Box& b : pieces)
        grown.push_back(gridded(b.grown(excess)));
    return unionOutline(grown);
}

// The text runs about four times its size.
FabText fabReferenceText(const std::vector<Point>& fabOutline)
{
    constexpr double kLength = 4;
    Box box;
    for (const Point& p : fabOutline)
        box.add(p);
    const double wide = box.x1 - box.x0, tall = box.y1 - box.y0;
    const bool turned = wide < kLength && tall > wide;
    const double along = turned ? tall : wide, across = turned ? wide : tall;
    const double size = std::min({1.0, along / kLength, across});
    return {{0, 0}, std::clamp(std::floor(size * 100 + 1e-9) / 100, 0.5, 1.0), turned ? 90.0 : 0.0};
}

void addSilkPieces(std::vector<SilkLine>& lines, Point a, Point b,
                   std::vector<std::pair<double, double>> blocked)
{
    std::sort(blocked.begin(), blocked.end());
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    auto at = [&](double t) { return Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; };
    auto keep = [&](double t0, double t1) {
        if ((t1 - t0) * length >= kShortestSilk)
            lines.push_back({at(t0), at(t1), kSilkWidth});
    };
    double from = 0;
    for (const auto& [s, e] : blocked) {
        if (s > from)
            keep(from, s);
        from = std::max(from, e);
    }
    if (from < 1)
        keep(from, 1);
}

double courtyardExcess(ipc::DensityLevel level, bool grid)
{
    switch (level) {
    case ipc::DensityLevel::A:
        return grid ? 2.0 : 0.5;
    case ipc::DensityLevel::B:
        break;
    case ipc::DensityLevel::C:
        return grid ? 0.5 : 0.1;
    }
    return grid ? 1.0 : 0.25;
}

PartDescription describePart(const FootprintState& s, const EntryValues& e,
                             const KicadChoices& choices)
{
    PartDescription part = describePart(s, e);
    part.body = choices.body;
    part.density = choices.density;
    part.paste = choices.paste;
    part.leadForm = choices.leadForm;
    part.package = choices.package;
    return part;
}

LibraryFootprint libraryFootprint(LandPattern layout, const KicadChoices& choices)
{
    return Dresser(std::move(layout), choices).build();
}

} // namespace ferrolay
