/*
 * Lays out a part's pads, silk lines, pin-1 marker and courtyard in millimetres, from pin rows or
 * a ball grid. buildLandPattern picks the layout by family and lets Builder fill the pattern. The
 * exposed pad is added next and the silk across it removed; only then is the courtyard measured,
 * so it fits what is left. Points are worked out with y upward and pass through down() once, as
 * they are stored. roundedShapeOf stands apart and reduces a finished pad to a few points and a
 * radius.
 */
#include "land_pattern.h"

#include "core/record/conversions.h"
#include "core/record/number_text.h"
#include "core/record/record_meaning.h"
#include "core/record/run_error.h"
#include "exposed_pad.h"
#include "families.h"
#include "generation_limits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <numbers>

namespace ferrolay {

namespace {

// A length c along a 45-degree line moves c / sqrt(2) on each axis; half a length moves c /
// sqrt(8).
const double kRoot2 = std::sqrt(2.0);
const double kRoot8 = std::sqrt(8.0);

// The Tango layout's constant distances, in mils.
constexpr double kTickFrom = 30, kTickTo = 50; // beyond a pad's outer end
constexpr double kMarkerBeyond = 50;           // 0 degrees, both axes
constexpr double kMarkerTurnedX = 30, kMarkerTurnedY = 60;
constexpr double kOutlineInset = 20;
constexpr double kMarkerRadius = 20;
constexpr double kGridLabelShift = 150;
constexpr Point kReferenceOffset = {-119, -139};
constexpr Point kValueOffset = {-169, -79};

// The layout is worked out as the Tango file draws it, y upward, and turned
// to KiCad's y downward only when stored.
Point down(Point p) { return {p.x, -p.y}; }

// The prefix and the number as "%s%d" writes them, cut to the name's room.
void nameFrom(LandPad& pad, std::string_view prefix, int number)
{
    char name[24];
    const std::size_t head = std::min(prefix.size(), sizeof pad.nameChars);
    std::copy_n(prefix.begin(), head, name);
    const auto end = std::to_chars(name + head, name + sizeof name, number).ptr;
    // The cut falls on the end of the joined text, so a name too long loses its last digits.
    // to_chars writes no terminator; nameLength alone marks the end.
    pad.nameLength
        = static_cast<std::uint8_t>(std::min(std::size_t(end - name), sizeof pad.nameChars));
    std::memcpy(pad.nameChars, name, pad.nameLength);
}

// Holds references to the part and the pattern, so both must outlive it. rows() has to set perRow_
// before it calls row().
class Builder {
public:
    Builder(const PartDescription& e, LandPattern& p) : e_(e), p_(p) {}

    void rows();
    void grid();

private:
    void row(int pinbase, Point origin, double ux, double uy, double reach, double centring);
    void line(Point from, Point to, double width)
    {
        p_.lines.push_back({down(from), down(to), width});
    }
    void marker(Point at, Point labelShift);

    const PartDescription& e_;
    LandPattern& p_;
    int perRow_ = 0;
};

// `at` is in millimetres but labelShift in mils. The shift moves only the two labels; the arc
// stays at `at`.
void Builder::marker(Point at, Point labelShift)
{
    p_.pinOneMarker = {down(at), kMarkerRadius * kMmPerMil, kOutlineWidth};
    const Point tied = {at.x + labelShift.x * kMmPerMil, at.y + labelShift.y * kMmPerMil};
    p_.referencePlace
        = down({tied.x + kReferenceOffset.x * kMmPerMil, tied.y + kReferenceOffset.y * kMmPerMil});
    p_.valuePlace
        = down({tied.x + kValueOffset.x * kMmPerMil, tied.y + kValueOffset.y * kMmPerMil});
}

void Builder::rows()
{
    const bool four = e_.fourRows();
    const bool turned = e_.turned;
    const i16 n = i16(e_.count);
    const i16 perRow = i16(e_.pinsPerRow);
    // The Tango run centres rows on N, not on the pins of a row, so that a
    // count that is not a multiple of the rows lays out the same here.
    perRow_ = perRow;
    const int factor = four ? 2 : 1;
    // The pin position that falls on the row's middle. 16 pins in two rows give 18 / 4 = 4.5,
    // midway in 1 to 8; 44 in four rows give 48 / 8 = 6, the middle of 11.
    const double centring = double(2 * factor + n) / double(4 * factor);
    // Offset across the row from the pad centres to the pad's outer end, as
    // the ticks and the outline use it.
    const double reach = turned ? (e_.b - e_.d) / kRoot8 : (e_.b - e_.d) / 2;
    const double a = e_.a;
    // The number before each row's first pin: 0, 11, 22 and 33 for 44 pins. Two rows use the first
    // and third only, 0 and 8 for 16 pins.
    const int bases[4] = {0, toInt16(n / 4.0, kPinCount), toInt16(n / 2.0, kPinCount),
                          toInt16(n / 2.0 + n / 4.0, kPinCount)};
    p_.pads.reserve(std::size_t(perRow) * (four ? 4 : 2));
    if (turned) {
        // Moving a / sqrt(8) on both axes puts a row's middle a / 2 from the centre, as far as
        // when upright.
        const double k = a / kRoot8;
        row(bases[0], {-k, -k}, 1, -1, reach, centring);
        if (four)
            row(bases[1], {k, -k}, 1, 1, reach, centring);
        row(bases[2], {k, k}, -1, 1, reach, centring);
        if (four)
            row(bases[3], {-k, k}, -1, -1, reach, centring);
    } else {
        // The rows run counterclockwise: bottom to the right, right side upward, top to the left,
        // left side downward.
        row(bases[0], {0, -a / 2}, 1, 0, reach, centring);
        if (four)
            row(bases[1], {a / 2, 0}, 0, 1, reach, centring);
        row(bases[2], {0, a / 2}, -1, 0, reach, centring);
        if (four)
            row(bases[3], {-a / 2, 0}, 0, -1, reach, centring);
    }
}

// (ux, uy) is the way the pin numbers grow, with y upward. Upright, one of them is 0, so `out`
// moves a point on one axis only: down from the bottom row, right from the right one. Turned, both
// are 1 or -1, and the step is divided by sqrt(2) to keep the pins C apart.
void Builder::row(int pinbase, Point origin, double ux, double uy, double reach, double centring)
{
    const bool turned = e_.turned;
    const int count = perRow_;
    const double step = turned ? e_.c / kRoot2 : e_.c;
    const double mil = kMmPerMil;
    // Outward across the row is (uy, -ux).
    auto out = [&](Point p, double dx, double dy) { return Point{p.x + dx * uy, p.y - dy * ux}; };
    Point first{}, last{};
    for (int pin = 1; pin <= count; ++pin) {
        // With centring 4.5 and a pitch of 1.27, pin 1 lies 3.5 steps before the origin, at
        // -4.445, and pin 8 at 4.445.
        const Point p = {(pin - centring) * (step * ux) + origin.x,
                         (pin - centring) * (step * uy) + origin.y};
        const int number = add16(pin, pinbase, kPinCount);
        LandPad pad;
        pad.centre = down(p);
        nameFrom(pad, {}, number);
        // Turned, this is the offset on each axis to the centre of the oval's outer round end;
        // upright, it is the distance to the pad's outer edge.
        const double h = turned ? reach : e_.b / 2;
        if (turned) {
            pad.shape = PadShape::Oval;
            pad.size = {e_.b, e_.d};
            // The long axis runs across the row, (ux, -uy) upward, which
            // is (ux, uy) downward.
            pad.rotation = ux * uy < 0 ? 45 : 135;
            pad.maskMargin = e_.swellMm;
            pad.ownMaskMargin = true;
        } else {
            pad.shape = PadShape::Rect;
            // B always lies across the row and D along it, so the sides swap between horizontal
            // and vertical rows and no rotation is needed.
            pad.size = ux != 0 ? Point{e_.d, e_.b} : Point{e_.b, e_.d};
        }
        p_.pads.push_back(pad);
        // Goes by the pin number, not the place in the row: pins 10, 20 and so on get a tick,
        // wherever they fall.
        if (number % 10 == 0)
            line(out(p, h + kTickFrom * mil, h + kTickFrom * mil),
                 out(p, h + kTickTo * mil, h + kTickTo * mil), kTickWidth);
        if (pin == 1 && pinbase == 0) {
            if (turned)
                marker(out(p, h + kMarkerTurnedX * mil, h + kMarkerTurnedY * mil), {0, 0});
            else
                marker(out(p, h + kMarkerBeyond * mil, h + kMarkerBeyond * mil), {0, 0});
        }
        if (pin == 1)
            first = p;
        last = p;
    }
    // Without pins, first and last still hold their initial zeros and would draw a dot at the
    // part's centre.
    if (count == 0)
        return;
    // Used with a minus sign, so the line runs inside the row. For B = 2 and D = 0.6 upright it
    // lies 0.7 + 0.508 = 1.208 mm inward of the pad centres, just past the inner ends at 1 mm.
    const double k = reach + kOutlineInset * mil;
    line(out(first, -k, -k), out(last, -k, -k), kOutlineWidth);
}

void Builder::grid()
{
    const int nx = e_.count, ny = e_.rows;
    const bool turned = e_.turned;
    const bool staggered = e_.checkerboard;
    const double c = e_.c;
    auto turn = [&](Point p) {
        return turned ? Point{p.x / kRoot2 + p.y / kRoot2, p.y / kRoot2 - p.x / kRoot2} : p;
    };
    // A negative count would turn into a huge size_t. A checkerboard keeps the larger half: 5 of 3
    // x 3.
    if (nx > 0 && ny > 0) {
        const std::size_t all = std::size_t(nx) * std::size_t(ny);
        p_.pads.reserve(staggered ? (all + 1) / 2 : all);
    }
    for (int r = 0; r < ny; ++r) {
        const std::string_view rowName
            = r < 20 ? std::string_view(kRowLetters[r + 1]) : std::string_view();
        // From row 20 on a name has two letters: row 20 takes entries 1 and 1 of kRowLetters, row
        // 45 entries 2 and 6. The third byte stays zero and ends the text.
        char two[3] = {};
        if (r >= 20) {
            two[0] = kRowLetters[r / 20][0];
            two[1] = kRowLetters[r % 20 + 1][0];
        }
        // Row 0 is the top one: four rows lie at 1.5, 0.5, -0.5 and -1.5 pitches.
        const double y = ((ny - 1) / 2.0 - r) * c;
        for (int pin = 1; pin <= nx; ++pin) {
            const double x = (pin - (nx + 1) / 2.0) * c;
            const Point p = turn({x, y});
            // The first ball of the first row has the sum 1 and stays. Balls left out still use up
            // their column number, so the others keep the names of a full grid.
            if (!staggered || (r + pin) % 2 != 0) {
                LandPad pad;
                pad.centre = down(p);
                pad.shape = PadShape::Circle;
                pad.size = {e_.d, e_.d};
                nameFrom(pad, r < 20 ? rowName : std::string_view(two), pin);
                p_.pads.push_back(pad);
            }
            // Outside the test for a ball: in a checkerboard, column 10 of the first row is empty
            // but still gets its tick.
            if (r == 0 && pin % 10 == 0)
                line(turn({x, y + c}), turn({x, y + 1.5 * c}), kTickWidth);
        }
    }
    // One pitch beyond the outermost ball centres: with four columns these are at 1.5 pitches and
    // the outline at 2.5.
    const double hx = (nx + 1) / 2.0 * c, hy = (ny + 1) / 2.0 * c;
    const Point corners[4] = {{-hx, -hy}, {-hx, hy}, {hx, hy}, {hx, -hy}};
    for (int i = 0; i < 4; ++i)
        line(turn(corners[i]), turn(corners[(i + 1) % 4]), kOutlineWidth);
    // Half a pitch outside the outline's upper left corner. Only the point is turned; the label
    // shift stays along the axes.
    marker(turn({-(nx + 2) / 2.0 * c, (ny + 2) / 2.0 * c}), {kGridLabelShift, kGridLabelShift});
}

void addPad(Box& b, const LandPad& pad)
{
    // A negative margin makes the mask opening smaller than the copper, so the copper then sets
    // the extent.
    const double grow = pad.ownMaskMargin ? std::max(pad.maskMargin, 0.0) : 0.0;
    if (pad.shape == PadShape::Oval && pad.rotation != 0) {
        // A slot: the segment between the centres of its round ends, swept
        // by their radius.
        const bool alongX = pad.size.x >= pad.size.y;
        // For 2 x 0.6 at 45 degrees the radius is 0.3 and half is 0.7, so each axis reaches 0.7 x
        // 0.707 + 0.3 = 0.795, less than the 0.919 of a turned rectangle.
        const double radius = std::min(pad.size.x, pad.size.y) / 2;
        const double half = std::max(pad.size.x, pad.size.y) / 2 - radius;
        const double angle = (pad.rotation + (alongX ? 0 : 90)) * std::numbers::pi / 180;
        b.add(pad.centre, std::abs(std::cos(angle)) * half + radius + grow,
              std::abs(std::sin(angle)) * half + radius + grow);
    } else {
        b.add(pad.centre, pad.size.x / 2 + grow, pad.size.y / 2 + grow);
    }
}

// Whole nanometres first, so that a corner that is on the grid stays there.
double outward(double v, bool up)
{
    const double grid = std::llround(kCourtyardGrid * 1e6);
    const double nm = std::round(v * 1e6);
    // Low edges go down and high edges up, so the snapping widens the courtyard. On a grid of 0.01
    // mm, 1.234 becomes 1.24 upward and 1.23 downward.
    const double cells = up ? std::ceil(nm / grid) : std::floor(nm / grid);
    return cells * grid / 1e6;
}

void addCourtyard(LandPattern& p)
{
    Box b;
    for (const LandPad& pad : p.pads)
        addPad(b, pad);
    if (p.exposedPad)
        b.add({0, 0}, p.exposedPad->sx / 2, p.exposedPad->sy / 2);
    for (const SilkLine& l : p.lines) {
        b.add(l.start, l.width / 2, l.width / 2);
        b.add(l.end, l.width / 2, l.width / 2);
    }
    const double r = p.pinOneMarker.radius + p.pinOneMarker.width / 2;
    b.add(p.pinOneMarker.centre, r, r);
    // The label places are held to KiCad's range too, though they do not widen the box.
    for (double v : {b.x0, b.x1, b.y0, b.y1, p.referencePlace.x, p.referencePlace.y, p.valuePlace.x,
                     p.valuePlace.y})
        checkKicadRange(v);
    const double m = kCourtyardClearance;
    p.courtyard = {outward(b.x0 - m, false), outward(b.y0 - m, false), outward(b.x1 + m, true),
                   outward(b.y1 + m, true)};
}

PatternSummary summaryOf(const PartDescription& e, const LandPattern& p)
{
    PatternSummary r;
    r.family = e.family;
    r.millimetres = e.millimetres;
    r.turned = e.turned;
    // The pads made, while pinsRead keeps the entry: a 3 x 3 checkerboard has 5 here and 3 there.
    r.count = static_cast<int>(p.pads.size());
    r.pinsRead = e.count;
    if (e.grid()) {
        r.columns = e.count;
        r.rows = e.rows;
    }
    r.pitch = e.typedC;
    // Balls are round, so a grid reports the diameter D as both length and width.
    r.length = e.grid() ? e.typedD : e.typedB;
    r.width = e.typedD;
    return r;
}

} // namespace

LandPattern buildLandPattern(const PartDescription& part)
{
    LandPattern p;
    Builder builder(part, p);
    switch (modelFamily(part.family).builder) {
    case LandBuilder::PadRows:
        builder.rows();
        break;
    case LandBuilder::BallGrid:
        builder.grid();
        break;
    case LandBuilder::Figures:
        // Entries do not describe these: their footprints come whole from
        // footprintOf (family_footprints.h).
        throw RunError(MessageId::FamilyFootprintPending, {familyName(part.family)});
    }
    p.exposedPad = exposedPadLand(part);
    // The rows' inner outlines run across the exposed pad, where KiCad
    // would find silk on copper.
    if (p.exposedPad) {
        const double hx = p.exposedPad->sx / 2, hy = p.exposedPad->sy / 2;
        // Compares the box around each line, half its width included, with the pad's rectangle. A
        // line that only touches the edge stays; a slanting one goes as soon as its box overlaps,
        // even if the stroke itself passes by.
        std::erase_if(p.lines, [&](const SilkLine& l) {
            const double r = l.width / 2;
            return std::min(l.start.x, l.end.x) - r < hx && std::max(l.start.x, l.end.x) + r > -hx
                && std::min(l.start.y, l.end.y) - r < hy && std::max(l.start.y, l.end.y) + r > -hy;
        });
    }
    addCourtyard(p);
    p.summary = summaryOf(part, p);
    p.part = part;
    return p;
}

void checkKicadRange(double v)
{
    // Negated so that NaN, which fails every comparison, is refused as well.
    if (!(std::abs(v) <= kMaxCoordinateMm))
        throw RunError(MessageId::BeyondKicadRange, {std::to_string(long(kMaxCoordinateMm))});
}

// The pad is the hull of the returned points swept by the radius: one point for a circle, two for
// an oval, four for a rectangle, whose radius 0 keeps the corners sharp. The rotation counts only
// for ovals.
RoundedShape roundedShapeOf(const LandPad& pad)
{
    const Point c = pad.centre;
    const double shorter = std::min(pad.size.x, pad.size.y) / 2;
    switch (pad.shape) {
    case PadShape::Circle:
        return {1, {c}, pad.size.x / 2};
    case PadShape::Oval: {
        const double half = std::max(pad.size.x, pad.size.y) / 2 - shorter;
        const double t
            = (pad.rotation + (pad.size.x >= pad.size.y ? 0 : 90)) * std::numbers::pi / 180;
        // The sine is negated because y points down here while the angle turns counterclockwise.
        // For 2 x 0.6 at 45 degrees the points are 0.495 from the centre on each axis, with radius
        // 0.3.
        const Point along = {std::cos(t) * half, -std::sin(t) * half};
        return {2, {c - along, c + along}, shorter};
    }
    case PadShape::Rect:
    case PadShape::RoundRect:
        break;
    }
    const double r = pad.shape == PadShape::RoundRect ? pad.cornerRadius : 0;
    // Drawn in by the radius so that the sweep gives the full size back: 1 x 2 with radius 0.25
    // has its points at 0.25 and 0.75 from the centre.
    const double hx = pad.size.x / 2 - r, hy = pad.size.y / 2 - r;
    return {
        4,
        {{c.x - hx, c.y - hy}, {c.x + hx, c.y - hy}, {c.x + hx, c.y + hy}, {c.x - hx, c.y + hy}},
        r};
}

} // namespace ferrolay
