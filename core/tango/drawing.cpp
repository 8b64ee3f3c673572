/*
 * Works out the box each record covers, and a drawing's box by adding up those of all its records.
 */
#include "drawing.h"

#include <algorithm>
#include <cmath>

namespace ferrolay {

Box Pad::extent() const
{
    // A size may be negative as written; without fabs the box's minimum would lie above its
    // maximum.
    const double hx = std::fabs(sx) / 2, hy = std::fabs(sy) / 2;
    return {x - hx, y - hy, x + hx, y + hy};
}

int Line::layer() const
{
    switch (kind) {
    case LineKind::Copper:
        return 0;
    case LineKind::Mask:
        return 10;
    default:
        return 8;
    }
}

Box Line::extent() const
{
    const double r = std::fabs(width) / 2;
    return {std::min(x1, x2) - r, std::min(y1, y2) - r, std::max(x1, x2) + r, std::max(y1, y2) + r};
}

Box Marker::extent() const
{
    // Half the stroke lies outside the radius: 20 + 10 / 2 = 25.
    const double r = kRadius + kWidth / 2;
    return {x - r, y - r, x + r, y + r};
}

Box Label::frame() const
{
    // The two corners may come in either order, so each axis is sorted here.
    return {static_cast<double>(std::min(v[2], v[4])), static_cast<double>(std::min(v[3], v[5])),
            static_cast<double>(std::max(v[2], v[4])), static_cast<double>(std::max(v[3], v[5]))};
}

Box Drawing::extent() const
{
    Box b;
    for (const Pad& p : pads)
        b.add(p.extent());
    for (const Line& l : lines)
        b.add(l.extent());
    for (const Marker& m : markers)
        b.add(m.extent());
    for (const Label& t : labels)
        b.add(t.frame());
    return b;
}

} // namespace ferrolay
