/*
 * Writes a pad grid. bgaplot copies counts, pitch and pad size from the entries into the shared
 * state, then gives each row its name, origin and direction there and calls bgarow, which gets the
 * pad centres from xypcalc. The outline and the marker with its labels follow the rows. At 45
 * degrees the rows turn through their origin and direction, while the outline corners and the
 * marker go through rotang.
 */
#include "generator.h"

#include "core/model/generation_limits.h"
#include "core/record/captions.h"
#include "core/record/conversions.h"

#include <cmath>

namespace ferrolay {

namespace {

const double kRoot2 = std::sqrt(2.0);

// Restores N to the column count when a grid run ends, however it ends:
// the doubling only centres the rows and must not reach the saved settings.
class ColumnCountGuard {
public:
    explicit ColumnCountGuard(FootprintState& s) : s_(s) {}
    ~ColumnCountGuard() { s_.N = s_.nx; }
    ColumnCountGuard(const ColumnCountGuard&) = delete;
    ColumnCountGuard& operator=(const ColumnCountGuard&) = delete;

private:
    FootprintState& s_;
};

constexpr int kGridLabelShift = 150;

// The marker lies beyond the grid's corner, at a distance proportional to
// the pitch, so the largest pitch that fits follows from how far it spills.
void checkGridMarker(const FootprintState& s, double mx, double my, int move)
{
    const double sx = markerSpill(mx, move, true), sy = markerSpill(my, move, false);
    if (sx == 0 && sy == 0)
        return;
    std::string largest;
    if (s.st > 0) {
        // Mils the marker moves per mil of pitch. With 10 columns unturned it is 12 / 2 = 6, so a
        // spill of 12 mils asks for a pitch 2 mils smaller; the axis that asks for more decides.
        const double slopeX = std::abs(mx - s.xc) / s.st, slopeY = std::abs(my - s.yc) / s.st;
        double over = 0;
        if (sx != 0 && slopeX > 0)
            over = std::max(over, std::abs(sx) / slopeX);
        if (sy != 0 && slopeY > 0)
            over = std::max(over, std::abs(sy) / slopeY);
        const double fits = std::floor(s.st - over - 1);
        if (std::isfinite(fits) && fits > 0)
            largest = quotedCaption(Caption::PitchC) + " caberia até cerca de "
                + inUnit(fits, s.Unit) + ".";
    }
    failBeyondFile(typedLength(caption(Caption::PitchC), s.st, s.Unit) + ", com "
                       + typedCount(caption(Caption::Columns), s.nx) + " e "
                       + typedCount(caption(Caption::Rows), s.ny),
                   largest, s.yc, s.Unit);
}

} // namespace

void Generator::rotang(double& x, double& y)
{
    if (s_.angle != 1)
        return;
    const double xc = s_.xc, yc = s_.yc;
    // Turns 45 degrees clockwise with y upward: a point 100 above the centre lands about 71 right
    // of it and 71 above. Both results need both old coordinates, so neither is stored before the
    // other is computed.
    const double nx = (xc + (x - xc) / kRoot2) + (y - yc) / kRoot2;
    const double ny = (yc + (y - yc) / kRoot2) - (x - xc) / kRoot2;
    y = ny;
    x = nx;
}

void Generator::bgaplot(const EntryValues& e)
{
    FootprintState& s = s_;
    s.nx = e.count.count();
    s.ny = e.a.count();
    s.st = e.c.mils();
    s.w = e.d.mils();
    checkGridLimits(s.nx, s.ny);

    ColumnCountGuard restoreN(s);
    s.npr = s.nx;
    // The doubled count must fit 16 bits: 2 * -16384 is exactly -32768.
    if (s.nx < -16384)
        failCountOutside(caption(Caption::Columns), s.nx, -16384, kMaxGridColumns);
    // With qfp 0, xypcalc puts the middle of a row at (2 + N) / 4; 10 columns need N = 20 to give
    // 5.5, midway between pins 1 and 10.
    s.N = static_cast<i16>(2 * s.nx);
    s.qfp = 0;

    if (s.ny < -32767)
        failCountOutside(caption(Caption::Rows), s.ny, -32767, kMaxGridRows);
    const i16 lastRow = static_cast<i16>(s.ny - 1);
    for (s.pinbase = 0; s.pinbase <= lastRow; ++s.pinbase) {
        // Row 19 still takes one letter; row 20 joins letters 1 and 1, row 47 letters 2 and 8.
        if (s.pinbase < 20)
            s.rowname = s.rowletters[s.pinbase + 1];
        else
            s.rowname = s.rowletters[s.pinbase / 20] + s.rowletters[s.pinbase % 20 + 1];
        s.ext = -s.st;
        s.xo = s.xc;
        s.ux = 1;
        s.uy = 0;
        // The first row has the highest y: five rows lie 2, 1, 0, -1 and -2 pitches from the
        // centre.
        s.yo = (lastRow / 2.0 - s.pinbase) * s.st + s.yc;
        if (s.angle == 1) {
            const double xo = s.xo;
            s.xo = (s.xc + (xo - s.xc) / kRoot2) + (s.yo - s.yc) / kRoot2;
            s.yo = (s.yc + (s.yo - s.yc) / kRoot2) - (xo - s.xc) / kRoot2;
            s.ux = 1;
            s.uy = -1;
            s.ext = s.ext / kRoot2;
        }
        bgarow();
    }

    // One pitch beyond the outer pad centres: with 10 columns these lie 4.5 pitches out and the
    // outline 5.5. The marker below takes 6.
    const double hx = add16(s.nx, 1, caption(Caption::Columns)) / 2.0 * s.st;
    const double hy = add16(s.ny, 1, caption(Caption::Rows)) / 2.0 * s.st;
    const double xl = s.xc - hx, xr = s.xc + hx, yb = s.yc - hy, yt = s.yc + hy;
    const double edges[4][4]
        = {{xl, yb, xl, yt}, {xl, yt, xr, yt}, {xr, yt, xr, yb}, {xr, yb, xl, yb}};
    for (const auto& edge : edges) {
        double x1 = edge[0], y1 = edge[1], x2 = edge[2], y2 = edge[3];
        rotang(x1, y1);
        rotang(x2, y2);
        w_.line10(std::floor(x1), std::floor(y1), std::floor(x2), std::floor(y2));
    }

    double mx = s.xc - add16(s.nx, 2, caption(Caption::Columns)) / 2.0 * s.st;
    double my = s.yc + add16(s.ny, 2, caption(Caption::Rows)) / 2.0 * s.st;
    rotang(mx, my);
    checkGridMarker(s, mx, my, kGridLabelShift);
    i16 x = toInt16(std::floor(mx), kMarker);
    i16 y = toInt16(std::floor(my), kMarker);
    i16 dx = kGridLabelShift, dy = kGridLabelShift;
    Put_bola(x, y, dx, dy);
}

void Generator::bgarow()
{
    FootprintState& s = s_;
    const i16 end = s.nx;
    if (end > kMaxGridColumns)
        checkGridLimits(end, 0);
    const bool firstRow = s.rowname == "A";
    for (s.pin = 1; s.pin <= end; ++s.pin) {
        xypcalc();
        const double px = s.X[s.pin];
        const double py = s.Y[s.pin];
        // A nonzero xbga leaves a checkerboard that starts with the first pad of the first row.
        if (s.xbga == 0 || add16(s.pinbase, s.pin, caption(Caption::Columns)) % 2 != 0)
            w_.padElGrid(s.w, s.rowname, s.pin, std::floor(px), std::floor(py));
        // Every tenth column gets its tick even where the checkerboard has no pad. As ext is
        // negative, ticks point away from the grid.
        if (firstRow && std::floor(s.pin / 10.0) * 10 == s.pin)
            w_.line12(std::floor(px + s.uy * s.ext), std::floor(py - s.ux * s.ext),
                      std::floor(px + 1.5 * s.ext * s.uy), std::floor(py - 1.5 * s.ext * s.ux));
    }
}

} // namespace ferrolay
