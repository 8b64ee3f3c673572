/*
 * Draws the pads of a footprint with two or four pin rows through w_. padRows derives each row's
 * centre, direction and first pin number, puts them into the shared state s_ and calls Padplot.
 * Padplot steps s_.pin along the row, has xypcalc turn that index into a pad centre, and writes
 * the pad with its ticks and marker. Data passes between them through s_, so the row fields must
 * be set before Padplot runs, and s_.pin before xypcalc.
 */
#include "generator.h"

#include "conversions.h"
#include "generation_limits.h"
#include "run_error.h"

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
        s.ext = std::floor((s.l - s.w) / kRoot8);
        // Half of d split over two equal axes: d / 2 / √2 = d / √8, so each row centre still lies
        // d / 2 from (xc, yc).
        const double k = d / kRoot8;
        // Rows follow the pin numbering round the part: N = 32 with four rows gives bases 0, 8, 16
        // and 24.
        rows[count++] = {0, xc - k, yc - k, 1, -1};
        if (four)
            rows[count++] = {toInt16(n / 4, "pinbase"), xc + k, yc - k, 1, 1};
        rows[count++] = {toInt16(n / 2, "pinbase"), xc + k, yc + k, -1, 1};
        if (four)
            rows[count++] = {toInt16(n / 2 + n / 4, "pinbase"), xc - k, yc + k, -1, -1};
    } else {
        s.ext = (s.l - s.w) / 2;
        rows[count++] = {0, xc, yc - d / 2, 1, 0};
        if (four)
            rows[count++] = {toInt16(n / 4, "pinbase"), xc + d / 2, yc, 0, 1};
        rows[count++] = {toInt16(n / 2, "pinbase"), xc, yc + d / 2, -1, 0};
        if (four)
            rows[count++] = {toInt16(n / 2 + n / 4, "pinbase"), xc - d / 2, yc, 0, -1};
    }
    finite(s.ext, "Comprimento  B menos Largura  D");
    for (int i = 0; i < count; ++i) {
        s.pinbase = static_cast<i16>(rows[i].pinbase);
        s.xo = finite(rows[i].xo, "Dimensão  A");
        s.yo = finite(rows[i].yo, "Dimensão  A");
        s.ux = rows[i].ux;
        s.uy = rows[i].uy;
        Padplot();
    }
}

void Generator::xypcalc()
{
    FootprintState& s = s_;
    // In a turned row ux and uy are both ±1, so the step per axis is st / √2 to keep st along the
    // diagonal.
    const double a = s.angle == 1 ? s.st / kRoot2 : s.st;
    const i16 rows = add16(s.qfp, 1, "qfp + 1");
    const i16 numer = add16(mul16(rows, 2, "(qfp + 1) × 2"), s.N, "(qfp + 1) × 2 + N");
    const i16 denom = mul16(rows, 4, "(qfp + 1) × 4");
    // A qfp of -1 makes rows and denom 0; it is refused before the division.
    if (denom == 0)
        throw RunError("Divisão por zero no cálculo da posição dos pinos (qfp = " + num(s.qfp)
                       + ").");
    // The middle of the row in pin indexes. N = 32 with qfp = 1 gives 36 / 8 = 4.5, so pins 1 to 8
    // spread evenly about (xo, yo).
    const double c = static_cast<double>(numer) / static_cast<double>(denom);
    if (s.pin < 0 || s.pin > kMaxRowPins)
        checkRowPins(s.pin);
    s.X[s.pin] = finite((s.pin - c) * (a * s.ux) + s.xo, "posição dos pinos");
    s.Y[s.pin] = finite((s.pin - c) * (a * s.uy) + s.yo, "posição dos pinos");
}

void Generator::Padplot()
{
    FootprintState& s = s_;
    const i16 end = s.npr;
    if (end > kMaxRowPins || end < 0)
        checkRowPins(end);
    std::string name;
    // The counter is the state's own pin, because xypcalc and marker read it from there.
    for (s.pin = 1; s.pin <= end; s.pin = add16(s.pin, 1, "pin")) {
        xypcalc();
        const double px = s.X[s.pin];
        const double py = s.Y[s.pin];
        const i16 number = add16(s.pin, s.pinbase, "pin + pinbase");
        name = num(number);
        // Outward across the row, from reach + 30 to reach + 50.
        auto tick = [&](double reach) {
            if (number % 10 == 0)
                w_.line12(
                    std::floor(px + (reach + 30) * s.uy), std::floor(py - (reach + 30) * s.ux),
                    std::floor(px + (reach + 50) * s.uy), std::floor(py - (reach + 50) * s.ux));
        };
        auto marker = [&](double outX, double outY) {
            if (s.pin != 1 || s.pinbase != 0)
                return;
            i16 x = toInt16(std::floor(s.X[1] + outX * s.uy), kMarker);
            i16 y = toInt16(std::floor(s.Y[1] - outY * s.ux), kMarker);
            i16 dx = 0, dy = 0;
            Put_bola(x, y, dx, dy);
        };
        if (s.angle == 1) {
            const double ext = s.ext;
            const double x1 = std::floor(px - s.ux * ext), y1 = std::floor(py + s.uy * ext);
            const double x2 = std::floor(px + s.ux * ext), y2 = std::floor(py - s.uy * ext);
            w_.padElRow(s.wround, name, std::floor(px), std::floor(py));
            w_.line(s.w, 0, x1, y1, x2, y2);
            w_.line(mul16(2, s.swell, "2 × swell") + s.w, 10, x1, y1, x2, y2);
            tick(ext);
            marker(ext + 30, ext + 60);
        } else {
            const double h = s.l / 2;
            // A row along x takes w first and l second; a row along y swaps them.
            if (s.ux != 0)
                w_.padSq(s.w, s.l, name, std::floor(px), std::floor(py));
            else
                w_.padSq(s.l, s.w, name, std::floor(px), std::floor(py));
            tick(h);
            marker(h + 50, h + 50);
        }
    }
    // An empty row has no pins to draw an outline along.
    if (end == 0)
        return;
    // Signs are the reverse of those in tick, so this line runs on the inner side of the row.
    const double k = s.ext + 20;
    w_.line10(std::floor(s.X[1] - k * s.uy), std::floor(s.Y[1] + k * s.ux),
              std::floor(s.X[end] - k * s.uy), std::floor(s.Y[end] + k * s.ux));
}

// The arc is drawn at the point given, then x and y are moved by dx and dy in the caller's
// variables, and both texts are placed from the moved point. marker passes zeros, so there the two
// points coincide.
void Generator::Put_bola(i16& x, i16& y, i16& dx, i16& dy)
{
    w_.arc(x, y);
    x = add16(x, dx, kMarker);
    y = add16(y, dy, kMarker);
    const i16 refdes[6] = {sub16(x, 119, kMarker), sub16(y, 139, kMarker), sub16(x, 123, kMarker),
                           sub16(y, 143, kMarker), add16(x, 45, kMarker),  sub16(y, 95, kMarker)};
    w_.text(".REFDES", refdes);
    const i16 type[6] = {sub16(x, 169, kMarker), sub16(y, 79, kMarker), sub16(x, 173, kMarker),
                         sub16(y, 83, kMarker),  sub16(x, 79, kMarker), sub16(y, 35, kMarker)};
    w_.text(".TYPE", type);
}

} // namespace ferrolay
