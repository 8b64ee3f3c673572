/*
 * Packs placements of one shape into rows that share offset patterns. Placements are first
 * gathered into lines by angle, distance across and height, then lines with equal offsets get one
 * pattern; counting sums the pattern sizes over the rows.
 */
#include "body_model.h"

#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

namespace ferrolay::body3d {

namespace {

// Whole numbers let values that differ only by sine and cosine noise meet as one map key.
long long nanometres(double mm) { return std::llround(mm * 1e6); }

} // namespace

std::size_t Group::count() const
{
    std::size_t n = 0;
    for (const Row& r : rows)
        n += patterns[std::size_t(r.pattern)].size();
    return n;
}

void addInstances(Group& g, const std::vector<Placement>& places)
{
    // A row: the shapes of one angle at one distance across, in the order given.
    using RowKey = std::tuple<long long, long long, long long>;
    std::map<RowKey, std::size_t> rowOf;
    struct Line {
        Placement at;
        std::vector<double> offsets;
    };
    std::vector<Line> lines;
    for (const Placement& p : places) {
        const double t = p.angle * std::numbers::pi / 180;
        // Turned back by the angle, u is the distance across and v the offset along the row: x 2,
        // y 5 at 90 degrees gives u 5, v -2.
        const double u = p.x * std::cos(t) + p.y * std::sin(t);
        const double v = -p.x * std::sin(t) + p.y * std::cos(t);
        const RowKey key{std::llround(p.angle * 1e6), nanometres(u), nanometres(p.z)};
        auto [it, fresh] = rowOf.try_emplace(key, lines.size());
        if (fresh)
            lines.push_back({{u * std::cos(t), u * std::sin(t), p.z, p.angle}, {}});
        lines[it->second].offsets.push_back(v);
    }
    std::map<std::vector<long long>, int> patternOf;
    for (const Line& line : lines) {
        std::vector<long long> key;
        key.reserve(line.offsets.size());
        for (double v : line.offsets)
            key.push_back(nanometres(v));
        // Offsets must match in order too, and only patterns added by this call are looked up.
        auto [it, fresh] = patternOf.try_emplace(std::move(key), int(g.patterns.size()));
        if (fresh)
            g.patterns.push_back(line.offsets);
        g.rows.push_back({line.at, it->second});
    }
}

Group singleGroup(std::string name, int colour, Solid solid, Placement at)
{
    Group g{std::move(name), colour, std::move(solid), {}, {}};
    addInstances(g, {at});
    return g;
}

} // namespace ferrolay::body3d
