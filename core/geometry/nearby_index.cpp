#include "nearby_index.h"

namespace ferrolay {

void NearbyIndex::build(std::size_t count, const std::function<Box(std::size_t)>& boxOf,
                        double leastCell)
{
    clear();
    Box span;
    std::size_t kept = 0;
    double largestDiagonal = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Box b = boxOf(i);
        if (b.empty())
            continue;
        ++kept;
        span.add(b.centre());
        halfX_ = std::max(halfX_, b.width() / 2);
        halfY_ = std::max(halfY_, b.height() / 2);
        largestDiagonal
            = std::max(largestDiagonal, b.width() * b.width() + b.height() * b.height());
    }
    if (kept == 0)
        return;
    diagonal_ = std::sqrt(largestDiagonal) / 2;
    x0_ = span.x0;
    y0_ = span.y0;
    const double w = span.width(), h = span.height(), n = double(kept);
    cell_ = std::max({std::sqrt(w * h / n), (w + h) / n, leastCell, 1e-3});
    whole_ = !std::isfinite(w) || !std::isfinite(h) || !std::isfinite(cell_)
        || !std::isfinite(diagonal_);
    if (whole_) {
        nx_ = ny_ = 1;
        cell_ = 1;
    } else {
        // Keep the table near the item count, whatever the spread.
        auto cells = [&](double side) { return std::size_t(side / cell_) + 1; };
        while (double(cells(w)) * double(cells(h)) > 2 * n + 1024)
            cell_ *= 1.5;
        nx_ = cells(w);
        ny_ = cells(h);
    }
    // Each box is asked for twice, the second time for its cell, which is
    // kept until the ids are sorted into the cells.
    constexpr std::uint32_t kLeftOut = 0xffffffffu;
    std::vector<std::uint32_t> cellOfItem(count, kLeftOut);
    start_.assign(nx_ * ny_ + 1, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const Box b = boxOf(i);
        if (b.empty())
            continue;
        cellOfItem[i] = std::uint32_t(cellOf(b.centre()));
        ++start_[cellOfItem[i] + 1];
    }
    for (std::size_t k = 1; k < start_.size(); ++k)
        start_[k] += start_[k - 1];
    ids_.resize(kept);
    std::vector<std::uint32_t> fill(start_.begin(), start_.end() - 1);
    for (std::size_t i = 0; i < count; ++i)
        if (cellOfItem[i] != kLeftOut)
            ids_[fill[cellOfItem[i]]++] = std::uint32_t(i);
}

void NearbyIndex::clear()
{
    ids_ = {};
    start_ = {};
    halfX_ = halfY_ = diagonal_ = 0;
    whole_ = false;
    nx_ = ny_ = 1;
}

std::size_t NearbyIndex::cellOf(Point p) const
{
    if (whole_)
        return 0;
    // Clamped as doubles: a centre that is not a number goes to the first cell.
    auto at = [&](double v, std::size_t cells) {
        const double c = std::min(v / cell_, double(cells - 1));
        return c > 0 ? std::size_t(c) : 0;
    };
    return at(p.y - y0_, ny_) * nx_ + at(p.x - x0_, nx_);
}

} // namespace ferrolay
