#pragma once

#include "point.h"

#include <algorithm>
#include <limits>

namespace ferrolay {

// An axis-aligned box. The default one is empty: adding to it gives the
// box of what was added, and it meets nothing.
struct Box {
    static constexpr double kInf = std::numeric_limits<double>::infinity();
    double x0 = kInf, y0 = kInf, x1 = -kInf, y1 = -kInf;

    bool empty() const { return !(x0 <= x1 && y0 <= y1); }
    double width() const { return x1 - x0; }
    double height() const { return y1 - y0; }
    Point centre() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }

    void add(Point p) { add(p, 0, 0); }
    // A point swollen by rx across and ry up and down.
    void add(Point p, double rx, double ry)
    {
        x0 = std::min(x0, p.x - rx);
        x1 = std::max(x1, p.x + rx);
        y0 = std::min(y0, p.y - ry);
        y1 = std::max(y1, p.y + ry);
    }
    void add(const Box& b)
    {
        if (b.empty())
            return;
        add(Point{b.x0, b.y0});
        add(Point{b.x1, b.y1});
    }

    Box grown(double m) const { return {x0 - m, y0 - m, x1 + m, y1 + m}; }
    // Boxes that only touch meet.
    bool intersects(const Box& b) const
    {
        return x0 <= b.x1 && b.x0 <= x1 && y0 <= b.y1 && b.y0 <= y1;
    }
    bool contains(Point p) const { return x0 <= p.x && p.x <= x1 && y0 <= p.y && p.y <= y1; }
};

// Empty when they do not meet; a line or a point when they only touch.
inline Box intersection(const Box& a, const Box& b)
{
    if (!a.intersects(b))
        return {};
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

inline Box unionOf(const Box& a, const Box& b)
{
    Box u = a;
    u.add(b);
    return u;
}

} // namespace ferrolay
