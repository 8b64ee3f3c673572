/*
 * Writes the pad rows of a footprint, two or four, at 0 or 45 degrees. padRows puts each row's
 * first number, middle point and direction into the shared state and calls Padplot, which has
 * xypcalc place each pin and then writes pad, tick and, at pin 1, the marker. A line along the
 * row's inner side ends it. The pins per row, pitch and pad sizes must already be in the state,
 * since padRows reads or passes them on without setting them.
 */
#include "generator.h"

#include "core/model/generation_limits.h"
#include "core/record/captions.h"
#include "core/record/conversions.h"
#include "core/record/run_error.h"

#include <cmath>
#include <string>

namespace ferrolay {

namespace {

const double kRoot2 = std::sqrt(2.0);
const double kRoot8 = std::sqrt(8.0);

struct Row {
    int pinbase; // numerator of N: 0, N/4, N/2, N/2 + N/4
    double xo, yo, ux, uy;
};

// The entries that place the pads of a row.
Message placingEntries(const FootprintState& s)
{
    if (s.bga == 1)
        return gridEntries(s);
    std::vector<Message> others = {quotedCaption(Caption::LengthB)};
    if (s.angle == 1)
        others.push_back(quotedCaption(Caption::WidthD));
    others.push_back(typedLength(caption(Caption::PitchC), s.st, s.Unit));
    others.push_back(typedCount(kPinCount, s.N));
    return {MessageId::EntriesWith,
            {typedLength(caption(Caption::DimensionA), s.d, s.Unit), listed(std::move(others))}};
}

// The first row's marker lies outward of pin 1, which moves with A by half
// of it at 0 degrees (along y) and by A / sqrt(8) on both axes at 45.
void checkRowMarker(const FootprintState& s, double mx, double my)
{
    // A marker that spills on neither axis ends the check here.
    const double sx = markerSpill(mx, 0, true), sy = markerSpill(my, 0, false);
    if (sx == 0 && sy == 0)
        return;
    std::optional<Message> largest;
    const bool turned = s.angle == 1;
    // Lowering A moves the marker toward the centre, so it only helps against a negative spill. At
    // 0 degrees A does not move it along x, so any spill there rules the suggestion out.
    const bool fromA = s.d > 0 && sy <= 0 && (turned ? sx <= 0 : sx == 0);
    if (fromA) {
        // At 0 degrees a spill of 10 mils asks for an A smaller by 20, at 45 degrees by about
        // 28.3. One more mil comes off before flooring: A = 5000 with a spill of -10 suggests
        // 4979.
        const double over = turned ? std::max(-sx, -sy) * kRoot8 : -sy * 2;
        const double fits = std::floor(s.d - over - 1);
        if (fits > 0)
            largest = Message(MessageId::WouldFitUpTo,
                              {quotedCaption(Caption::DimensionA), inUnit(fits, s.Unit)});
    }
    failBeyondFile(placingEntries(s), largest, s.yc, s.Unit);
}

// How much a pad of four no-lead rows is cut back so that it keeps half the
// gap from its corner's diagonal, and so the whole gap from the next row.
double cornerCut(const FootprintState& s, double px, double py, double gap)
{
    if (!(gap > 0) || s.qfp != 1 || s.angle == 1)
        return 0;
    // Distance of the pad's centre from the middle of its row; one of ux and uy is zero here.
    const double along = std::abs((px - s.xc) * s.ux + (py - s.yc) * s.uy);
    const double inner = s.d / 2 - s.l / 2;
    // The pad's inner corner keeps half the gap from the diagonal, which is gap / sqrt(2) measured
    // along the row. With inner = 80, along = 70, w = 10 and gap = 10, need is 70 + 5 + 7.07 - 80
    // = 2.07.
    const double need = along + s.w / 2 + gap / kRoot2 - inner;
    if (!(need > 0))
        return 0;
    // Rounded up to an even number, so 2.07 gives 4. The tiny allowance keeps a need of exactly 2
    // from becoming 4 through rounding noise.
    const double cut = 2 * std::ceil(need / 2 - 1e-9);
    return cut < s.l ? cut : 0; // nothing left: the checks tell of the short
}

} // namespace

void Generator::padRows()
{
    FootprintState& s = s_;
    const double n = s.N;
    const double xc = s.xc, yc = s.yc, d = s.d;
    Row rows[4];
    int count = 0;
    const bool four = s.qfp == 1;
    if (s.angle == 1) {
        // Half the stroke's length on each axis. The width is taken off because the round ends of
        // the stroke add half of it at either end.
        s.ext = std::floor((s.l - s.w) / kRoot8);
        // A row's middle lies d / 2 from the centre on a diagonal, so d / sqrt(8) on each axis: d
        // = 283 gives about 100.
        const double k = d / kRoot8;
        // The rows run counterclockwise around the centre, each starting where the one before it
        // ends. That makes (uy, -ux) point outward in all of them, which Padplot relies on.
        rows[count++] = {0, xc - k, yc - k, 1, -1};
        if (four)
            rows[count++] = {toInt16(n / 4, kPinCount), xc + k, yc - k, 1, 1};
        rows[count++] = {toInt16(n / 2, kPinCount), xc + k, yc + k, -1, 1};
        if (four)
            rows[count++] = {toInt16(n / 2 + n / 4, kPinCount), xc - k, yc + k, -1, -1};
    } else {
        s.ext = (s.l - s.w) / 2;
        rows[count++] = {0, xc, yc - d / 2, 1, 0};
        if (four)
            rows[count++] = {toInt16(n / 4, kPinCount), xc + d / 2, yc, 0, 1};
        rows[count++] = {toInt16(n / 2, kPinCount), xc, yc + d / 2, -1, 0};
        if (four)
            rows[count++] = {toInt16(n / 2 + n / 4, kPinCount), xc - d / 2, yc, 0, -1};
    }
    if (!std::isfinite(s.ext))
        failTooLargeToCompute(
            listed({quotedCaption(Caption::LengthB), quotedCaption(Caption::WidthD)}));
    for (int i = 0; i < count; ++i) {
        s.pinbase = static_cast<i16>(rows[i].pinbase);
        s.xo = finite(rows[i].xo, caption(Caption::DimensionA));
        s.yo = finite(rows[i].yo, caption(Caption::DimensionA));
        s.ux = rows[i].ux;
        s.uy = rows[i].uy;
        Padplot();
    }
}

void Generator::xypcalc()
{
    FootprintState& s = s_;
    // At 45 degrees ux and uy are both 1 or -1, so the step is divided by sqrt(2) to keep the pads
    // one pitch apart.
    const double a = s.angle == 1 ? s.st / kRoot2 : s.st;
    // Only a hand-edited store holds another family than 0 or 1.
    if (s.qfp < -8193 || s.qfp > 8190 || s.qfp == -1)
        failStoredFamily(s.qfp);
    const i16 rows = static_cast<i16>(s.qfp + 1);
    const long centring = long(rows) * 2 + s.N;
    if (centring < -32768 || centring > 32767)
        failCountOutside(kPinCount, s.N, -32768 - rows * 2, 32767 - rows * 2);
    const i16 numer = static_cast<i16>(centring);
    const i16 denom = static_cast<i16>(rows * 4);
    // The middle of a row in pin numbers: two rows with N = 8 give (2 + 8) / 4 = 2.5, four rows
    // with N = 32 give (4 + 32) / 8 = 4.5. The grid uses the same formula with its doubled N.
    const double c = static_cast<double>(numer) / static_cast<double>(denom);
    // Must come before the pin is used as an index into X and Y.
    if (s.pin < 0 || s.pin > kMaxRowPins)
        checkRowPins(s.pin);
    s.X[s.pin] = (s.pin - c) * (a * s.ux) + s.xo;
    s.Y[s.pin] = (s.pin - c) * (a * s.uy) + s.yo;
    if (!std::isfinite(s.X[s.pin]) || !std::isfinite(s.Y[s.pin]))
        failTooLargeToCompute(placingEntries(s));
}

void Generator::Padplot()
{
    FootprintState& s = s_;
    const i16 end = s.npr;
    if (end > kMaxRowPins || end < 0)
        checkRowPins(end);
    std::string name;
    // JEDEC numbers need four full rows; otherwise the pads are numbered straight on from pinbase.
    const bool jedec = choices_.numbering == PinNumbering::Jedec && s.qfp == 1 && s.N == 4 * end;
    for (s.pin = 1; s.pin <= end; s.pin = add16(s.pin, 1, "pin")) {
        xypcalc();
        const double px = s.X[s.pin];
        const double py = s.Y[s.pin];
        const i16 corner = add16(s.pin, s.pinbase, kPinCount);
        const i16 number = jedec ? static_cast<i16>(jedecNumber(corner, end)) : corner;
        name = num(number);
        // Outward across the row, from reach + 30 to reach + 50.
        auto tick = [&](double reach) {
            if (number % 10 == 0)
                w_.line12(
                    std::floor(px + (reach + 30) * s.uy), std::floor(py - (reach + 30) * s.ux),
                    std::floor(px + (reach + 50) * s.uy), std::floor(py - (reach + 50) * s.ux));
        };
        auto marker = [&](double outX, double outY) {
            // JEDEC numbering looks for the pad numbered 1, wherever it lies; plain numbering
            // takes the first pad of the first row.
            if (jedec ? number != 1 : s.pin != 1 || s.pinbase != 0)
                return;
            const double mx = s.X[s.pin] + outX * s.uy, my = s.Y[s.pin] - outY * s.ux;
            // Checked before the narrowing to 16 bits, so that a spill is reported in terms of the
            // entries.
            checkRowMarker(s, mx, my);
            i16 x = toInt16(std::floor(mx), kMarker);
            i16 y = toInt16(std::floor(my), kMarker);
            i16 dx = 0, dy = 0;
            Put_bola(x, y, dx, dy);
        };
        if (s.angle == 1) {
            const double ext = s.ext;
            // (ux, -uy) is at right angles to the row only because both have the same size at 45
            // degrees.
            const double x1 = std::floor(px - s.ux * ext), y1 = std::floor(py + s.uy * ext);
            const double x2 = std::floor(px + s.ux * ext), y2 = std::floor(py - s.uy * ext);
            w_.padElRow(s.wround, name, std::floor(px), std::floor(py));
            w_.line(s.w, 0, x1, y1, x2, y2);
            w_.line(doubledSwell(s.swell, s.Unit) + s.w, 10, x1, y1, x2, y2);
            tick(ext);
            marker(ext + 30, ext + 60);
        } else {
            const double h = s.l / 2;
            // A no-lead corner pad gives way at its inner end, an even
            // number of mils so that its centre stays on a whole mil.
            const double cut = cornerCut(s, px, py, choices_.cornerGapMils);
            // Half the cut moves the centre outward, which leaves the outer end in place: a cut of
            // 4 shortens the pad by 4 and shifts it by 2.
            const double cx = std::floor(px + s.uy * cut / 2), cy = std::floor(py - s.ux * cut / 2);
            // A row along x has its pads' width in x and their length in y; the side rows are the
            // other way round.
            if (s.ux != 0)
                w_.padSq(s.w, s.l - cut, name, cx, cy);
            else
                w_.padSq(s.l - cut, s.w, name, cx, cy);
            tick(h);
            marker(h + 50, h + 50);
        }
    }
    // An empty row has no pins to draw an outline along.
    if (end == 0)
        return;
    // Minus the outward direction, so the line lies on the inner side. At 0 degrees with l = 60
    // and w = 12, k is 24 + 20 = 44, 14 mils past the pads' inner ends.
    const double k = s.ext + 20;
    const double x1 = std::floor(s.X[1] - k * s.uy), y1 = std::floor(s.Y[1] + k * s.ux);
    const double x2 = std::floor(s.X[end] - k * s.uy), y2 = std::floor(s.Y[end] + k * s.ux);
    // Silk over copper: Tango would print it on the exposed pad.
    if (land_ && land_->under(x1, y1, x2, y2))
        return;
    w_.line10(x1, y1, x2, y2);
}

void Generator::Put_bola(i16& x, i16& y, i16& dx, i16& dy) { writePinOneMarker(w_, x, y, dx, dy); }

void writePinOneMarker(RecordWriter& w, i16& x, i16& y, i16 dx, i16 dy)
{
    // The arc goes out before x and y are moved; both labels are then placed from the moved point.
    // Their figures reach down to x - 173 and y - 143 and up to x + 45, all held in 16 bits.
    w.arc(x, y);
    x = add16(x, dx, kMarker);
    y = add16(y, dy, kMarker);
    const i16 refdes[6] = {sub16(x, 119, kMarker), sub16(y, 139, kMarker), sub16(x, 123, kMarker),
                           sub16(y, 143, kMarker), add16(x, 45, kMarker),  sub16(y, 95, kMarker)};
    w.text(".REFDES", refdes);
    const i16 type[6] = {sub16(x, 169, kMarker), sub16(y, 79, kMarker), sub16(x, 173, kMarker),
                         sub16(y, 83, kMarker),  sub16(x, 79, kMarker), sub16(y, 35, kMarker)};
    w.text(".TYPE", type);
}

} // namespace ferrolay
