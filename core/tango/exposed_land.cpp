#include "exposed_land.h"

#include "core/record/conversions.h"

#include <algorithm>
#include <cmath>

namespace ferrolay {

namespace {

constexpr double kOutlineHalfWidth = 5;
// Room for the rounding of mm entries turned into mils.
constexpr double kSlack = 1e-6;

struct Axis {
    double size = 0, centre = 0;
};

// One axis between two rows whose inner pad edges lie at `lo` and `hi`,
// keeping `gap` from each.
Axis between(double lo, double hi, double gap, double typed)
{
    const double mid = (lo + hi) / 2;
    const double wanted = wholeMils(typed);
    for (double size = wanted; size >= 1; --size) {
        const double first = std::ceil(lo + gap + size / 2 - kSlack);
        const double last = std::floor(hi - gap - size / 2 + kSlack);
        if (first > last)
            continue;
        return {size, std::clamp(std::floor(mid + 0.5), first, last)};
    }
    return {wanted, std::floor(mid + 0.5)};
}

} // namespace

bool ExposedLand::under(double x1, double y1, double x2, double y2) const
{
    const double left = x - sx / 2, right = x + sx / 2, bottom = y - sy / 2, top = y + sy / 2;
    const double lx = std::min(x1, x2) - kOutlineHalfWidth,
                 hx = std::max(x1, x2) + kOutlineHalfWidth;
    const double ly = std::min(y1, y2) - kOutlineHalfWidth,
                 hy = std::max(y1, y2) + kOutlineHalfWidth;
    return lx < right && hx > left && ly < top && hy > bottom;
}

ExposedLand placeExposedLand(const FootprintState& s, const EntryValues& e,
                             const ExposedPadSize& typed)
{
    // The rows' inner pad edges as written, and the gap of the exact entries.
    const double exactB = e.b.mils();
    const double half = s.l / 2;
    const auto rows = [&](double centre, double exactSize) {
        const double lo = std::floor(centre - s.d / 2) + half;
        const double hi = std::floor(centre + s.d / 2) - half;
        return between(lo, hi, (s.d - exactB - exactSize) / 2, exactSize);
    };
    const Axis asTyped[2]
        = {{wholeMils(typed.x), std::floor(s.xc)}, {wholeMils(typed.y), std::floor(s.yc)}};
    // Two rows lie across y; four rows across both axes.
    const Axis x = s.qfp == 1 ? rows(s.xc, typed.x) : asTyped[0];
    const Axis y = rows(s.yc, typed.y);
    return {x.size, y.size, x.centre, y.centre};
}

} // namespace ferrolay
