#pragma once

#include "box.h"
#include "point.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace ferrolay {

// Items (pads, shapes) bucketed by the centres of their boxes on a uniform
// grid, so that a question about one place asks only the items near it;
// the largest grids hold some 400 000 pads. Holds four bytes an item.
class NearbyIndex {
public:
    // Items 0 .. count - 1 by their boxes; an empty box is never visited.
    // Cells are at least `leastCell` wide.
    void build(std::size_t count, const std::function<Box(std::size_t)>& boxOf,
               double leastCell = 0);
    void clear();

    // Calls visit(i) for every item whose box meets `area`, and for some
    // beyond it; the items of a row of cells in the order they were given.
    template <class Visit> void near(const Box& area, Visit&& visit) const
    {
        if (ids_.empty())
            return;
        if (whole_) {
            visitAll(visit);
            return;
        }
        const auto [j0, j1] = range(area.y0 - halfY_, area.y1 + halfY_, y0_, ny_);
        const auto [i0, i1] = range(area.x0 - halfX_, area.x1 + halfX_, x0_, nx_);
        if (i0 >= i1)
            return;
        for (std::size_t j = j0; j < j1; ++j) {
            // The cells of a row are adjacent in the table.
            const std::size_t row = j * nx_;
            for (std::uint32_t p = start_[row + i0]; p < start_[row + i1]; ++p)
                visit(std::size_t(ids_[p]));
        }
    }

    // Calls visit(i) for every item whose box may come within `reach` of
    // the segment a–b (a point when a == b), and for some beyond it.
    template <class Visit> void nearSegment(Point a, Point b, double reach, Visit&& visit) const
    {
        if (ids_.empty())
            return;
        if (whole_) {
            visitAll(visit);
            return;
        }
        // An item lies within diagonal_ of its centre; a centre within half
        // a cell's diagonal of its cell's centre.
        const double slack = reach + diagonal_ + cell_ * 0.7072 + 1e-6;
        const double dx = b.x - a.x, dy = b.y - a.y, n2 = dx * dx + dy * dy;
        const auto [j0, j1]
            = range(std::min(a.y, b.y) - slack, std::max(a.y, b.y) + slack, y0_, ny_);
        // Per row of cells, only those across from the part of the segment
        // within reach of the row: a turned line's box holds the whole part.
        const double band = slack * (1 + 1e-9) + 1e-9;
        for (std::size_t j = j0; j < j1; ++j) {
            const double cy = y0_ + (double(j) + 0.5) * cell_;
            double t0 = 0, t1 = 1;
            if (dy != 0) {
                t0 = (cy - band - a.y) / dy;
                t1 = (cy + band - a.y) / dy;
                if (t0 > t1)
                    std::swap(t0, t1);
                t0 = std::max(t0, 0.0);
                t1 = std::min(t1, 1.0);
                if (t0 > t1)
                    continue;
            }
            const double xa = a.x + dx * t0, xb = a.x + dx * t1;
            const auto [i0, i1] = range(std::min(xa, xb) - band, std::max(xa, xb) + band, x0_, nx_);
            for (std::size_t i = i0; i < i1; ++i) {
                const Point c{x0_ + (double(i) + 0.5) * cell_, cy};
                const double t = n2 > 0
                    ? std::clamp(((c.x - a.x) * dx + (c.y - a.y) * dy) / n2, 0.0, 1.0)
                    : 0.0;
                const double ex = a.x + dx * t - c.x, ey = a.y + dy * t - c.y;
                if (ex * ex + ey * ey > slack * slack)
                    continue;
                const std::size_t k = j * nx_ + i;
                for (std::uint32_t p = start_[k]; p < start_[k + 1]; ++p)
                    visit(std::size_t(ids_[p]));
            }
        }
    }

private:
    template <class Visit> void visitAll(Visit& visit) const
    {
        for (std::uint32_t id : ids_)
            visit(std::size_t(id));
    }
    std::size_t cellOf(Point p) const;
    // The cells [first, last) that hold centres from lo to hi.
    std::pair<std::size_t, std::size_t> range(double lo, double hi, double origin,
                                              std::size_t cells) const
    {
        const double a = std::floor((lo - origin) / cell_), b = std::floor((hi - origin) / cell_);
        if (!(b >= 0) || !(a < double(cells)))
            return {0, 0};
        return {std::size_t(std::max(a, 0.0)), std::size_t(std::min(b + 1, double(cells)))};
    }

    std::vector<std::uint32_t> ids_;   // by cell, each cell's in the order given
    std::vector<std::uint32_t> start_; // items of cell k: ids_[start_[k] .. start_[k + 1]]
    double x0_ = 0, y0_ = 0, cell_ = 1;
    double halfX_ = 0, halfY_ = 0, diagonal_ = 0; // the largest item's reach from its centre
    std::size_t nx_ = 1, ny_ = 1;
    bool whole_ = false; // spans that no grid can hold: one cell of everything
};

} // namespace ferrolay
