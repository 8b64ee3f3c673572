#include "design_warnings.h"

#include "board.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ferrolay {

std::optional<RowSplit> rowSplitOf(const FootprintState& s)
{
    if (s.bga == 1)
        return std::nullopt;
    return RowSplit{s.N, s.qfp == 1 ? 4 : 2, s.npr};
}

namespace {

// Coordinates are whole mils and sizes short decimals; this absorbs the
// rounding of the square roots in the distances.
constexpr double kEps = 1e-6;

struct V {
    double x, y;
};

V sub(V a, V b) { return {a.x - b.x, a.y - b.y}; }
double dot(V a, V b) { return a.x * b.x + a.y * b.y; }
double cross(V a, V b) { return a.x * b.y - a.y * b.x; }

double pointSegment(V p, V a, V b)
{
    const V ab = sub(b, a), ap = sub(p, a);
    const double len = dot(ab, ab);
    double t = len > 0 ? dot(ap, ab) / len : 0;
    t = std::clamp(t, 0.0, 1.0);
    const V q{a.x + t * ab.x - p.x, a.y + t * ab.y - p.y};
    return std::sqrt(dot(q, q));
}

bool segmentsCross(V a, V b, V c, V d)
{
    const double d1 = cross(sub(b, a), sub(c, a)), d2 = cross(sub(b, a), sub(d, a));
    const double d3 = cross(sub(d, c), sub(a, c)), d4 = cross(sub(d, c), sub(b, c));
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

double segmentSegment(V a, V b, V c, V d)
{
    if (segmentsCross(a, b, c, d))
        return 0;
    return std::min({pointSegment(a, c, d), pointSegment(b, c, d), pointSegment(c, a, b),
                     pointSegment(d, a, b)});
}

// A pad's copper: a rectangle, or a segment with a radius (a circle when
// the ends meet, a line with round ends otherwise).
struct Shape {
    bool rect;
    Box box;       // rect
    V a, b;        // capsule
    double r;
};

double pointBox(V p, const Box& r)
{
    const double dx = std::max({r.x0 - p.x, 0.0, p.x - r.x1});
    const double dy = std::max({r.y0 - p.y, 0.0, p.y - r.y1});
    return std::sqrt(dx * dx + dy * dy);
}

double segmentBox(V a, V b, const Box& r)
{
    if (pointBox(a, r) == 0 || pointBox(b, r) == 0)
        return 0;
    const V c[4] = {{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}};
    double best = std::min(pointBox(a, r), pointBox(b, r));
    for (int i = 0; i < 4; ++i)
        best = std::min(best, segmentSegment(a, b, c[i], c[(i + 1) % 4]));
    return best;
}

// Negative when the shapes overlap, zero when they touch.
double gap(const Shape& p, const Shape& q)
{
    if (p.rect && q.rect) {
        const double gx = std::max(p.box.x0 - q.box.x1, q.box.x0 - p.box.x1);
        const double gy = std::max(p.box.y0 - q.box.y1, q.box.y0 - p.box.y1);
        return std::max(gx, gy);
    }
    if (p.rect || q.rect) {
        const Shape& r = p.rect ? p : q;
        const Shape& s = p.rect ? q : p;
        const double d = segmentBox(s.a, s.b, r.box);
        return d == 0 && s.r > 0 ? -s.r : d - s.r;
    }
    return segmentSegment(p.a, p.b, q.a, q.b) - p.r - q.r;
}

// Each pad's copper: the pad and the copper lines written after it.
class Copper {
public:
    explicit Copper(const Drawing& d) : d_(d)
    {
        const std::size_t n = d.pads.size();
        for (std::size_t k = 0; k < d.lines.size(); ++k)
            if (d.lines[k].kind == LineKind::Copper && d.lines[k].pad < n) {
                if (first_.empty())
                    first_.assign(n + 1, 0);
                ++first_[d.lines[k].pad + 1];
            }
        if (first_.empty())
            return;
        for (std::size_t i = 1; i <= n; ++i)
            first_[i] += first_[i - 1];
        lines_.resize(first_[n]);
        std::vector<std::uint32_t> fill(first_.begin(), first_.end() - 1);
        for (std::size_t k = 0; k < d.lines.size(); ++k)
            if (d.lines[k].kind == LineKind::Copper && d.lines[k].pad < n)
                lines_[fill[d.lines[k].pad]++] = static_cast<std::uint32_t>(k);
    }

    Box box(std::size_t i) const
    {
        Box b = d_.pads[i].extent();
        if (!first_.empty())
            for (auto k = first_[i]; k < first_[i + 1]; ++k)
                b.add(d_.lines[lines_[k]].extent());
        return b;
    }

    double gapBetween(std::size_t i, std::size_t j) const
    {
        double best = gap(pad(i), pad(j));
        if (first_.empty())
            return best;
        for (auto a = first_[i]; a <= first_[i + 1]; ++a) {
            const Shape p = a < first_[i + 1] ? line(lines_[a]) : pad(i);
            for (auto b = first_[j]; b < first_[j + 1]; ++b)
                best = std::min(best, gap(p, line(lines_[b])));
            if (a < first_[i + 1])
                best = std::min(best, gap(p, pad(j)));
        }
        return best;
    }

private:
    Shape pad(std::size_t i) const
    {
        const Pad& p = d_.pads[i];
        return {!p.round(), p.extent(), {p.x, p.y}, {p.x, p.y}, std::fabs(p.sx) / 2};
    }
    Shape line(std::uint32_t k) const
    {
        const Line& l = d_.lines[k];
        return {false, {}, {l.x1, l.y1}, {l.x2, l.y2}, std::fabs(l.width) / 2};
    }

    const Drawing& d_;
    std::vector<std::uint32_t> first_; // lines of pad i: first_[i] .. first_[i + 1]
    std::vector<std::uint32_t> lines_;
};

// The first pair in file order whose copper touches or overlaps. Pads sit
// in cells at least one pad wide by their centres, so only the pads of the
// 3 x 3 cells around a pad can reach it.
std::optional<std::string> contact(const Drawing& d)
{
    const std::size_t n = d.pads.size();
    if (n < 2)
        return std::nullopt;
    const Copper c(d);
    Box all;
    double cell = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Box b = c.box(i);
        all.add(d.pads[i].x, d.pads[i].y);
        cell = std::max({cell, b.x1 - b.x0, b.y1 - b.y0});
    }
    const double spanX = all.x1 - all.x0, spanY = all.y1 - all.y0;
    if (!std::isfinite(spanX) || !std::isfinite(spanY) || !std::isfinite(cell))
        return std::nullopt;
    cell = std::max(cell, 1.0) * (1 + 1e-9);
    // Keep the table near the pad count, whatever the spread.
    const double limit = 2.0 * static_cast<double>(n) + 1024;
    while ((spanX / cell + 1) * (spanY / cell + 1) > limit)
        cell *= 1.5;
    const auto cols = static_cast<std::size_t>(spanX / cell) + 1;
    const auto rows = static_cast<std::size_t>(spanY / cell) + 1;
    auto cellOf = [&](std::size_t i, std::size_t& cx, std::size_t& cy) {
        cx = std::min(cols - 1, static_cast<std::size_t>((d.pads[i].x - all.x0) / cell));
        cy = std::min(rows - 1, static_cast<std::size_t>((d.pads[i].y - all.y0) / cell));
    };

    // Cells as one table: start[k] .. start[k + 1] index `members`, which
    // keep their boxes so that a neighbourhood is read in one sweep.
    struct Member {
        Box box;
        std::uint32_t pad;
    };
    std::vector<std::uint32_t> start(cols * rows + 1, 0);
    std::vector<std::uint32_t> home(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t x, y;
        cellOf(i, x, y);
        home[i] = static_cast<std::uint32_t>(y * cols + x);
        ++start[home[i] + 1];
    }
    for (std::size_t k = 1; k < start.size(); ++k)
        start[k] += start[k - 1];
    std::vector<Member> members(n);
    {
        std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
        for (std::size_t i = 0; i < n; ++i)
            members[next[home[i]]++] = {c.box(i), static_cast<std::uint32_t>(i)};
    }

    // Pad i against the later pads around it: the nearest in file order
    // that touches or overlaps, or n.
    std::size_t work = 0;
    auto firstPartner = [&](std::size_t i, Box bi, std::size_t cell, std::size_t limit,
                            double& gapOut) {
        bi = {bi.x0 - kEps, bi.y0 - kEps, bi.x1 + kEps, bi.y1 + kEps};
        const std::size_t cx = cell % cols, cy = cell / cols;
        const std::size_t x0 = cx > 0 ? cx - 1 : 0, x1 = std::min(cols - 1, cx + 1);
        std::size_t best = limit;
        for (std::size_t y = cy > 0 ? cy - 1 : 0; y <= std::min(rows - 1, cy + 1); ++y) {
            const std::size_t row = y * cols;
            // The three cells of a row are adjacent in the table.
            for (auto k = start[row + x0]; k < start[row + x1 + 1]; ++k) {
                const Member& m = members[k];
                if (m.pad <= i || m.pad >= best)
                    continue;
                ++work;
                if (!bi.intersects(m.box))
                    continue;
                const double g = c.gapBetween(i, m.pad);
                if (g <= kEps) {
                    best = m.pad;
                    gapOut = g;
                }
            }
        }
        return best;
    };
    auto report = [&](std::size_t i, std::size_t j, double g) {
        return "Pads " + std::string(d.pads[i].name()) + " e " + std::string(d.pads[j].name())
               + (g < -kEps ? " se sobrepõem" : " se tocam");
    };

    // Cell by cell the table is read in one sweep; a pair once found rules
    // out every later pad. Crowded cells (pads much larger than the pitch)
    // would make that slow, so past a budget the search goes in file order,
    // where such a footprint meets its first pair at once.
    const std::size_t budget = 32 * n + 4096;
    std::size_t bestI = n, bestJ = n;
    double bestGap = 0;
    bool crowded = false;
    for (std::size_t cell = 0; cell + 1 < start.size() && !crowded; ++cell) {
        for (auto k = start[cell]; k < start[cell + 1]; ++k) {
            const std::size_t i = members[k].pad;
            if (i >= bestI)
                continue;
            double g = 0;
            const std::size_t j = firstPartner(i, members[k].box, cell, n, g);
            if (j < n) {
                bestI = i;
                bestJ = j;
                bestGap = g;
            }
        }
        crowded = work > budget;
    }
    if (!crowded)
        return bestI < n ? std::optional(report(bestI, bestJ, bestGap)) : std::nullopt;
    for (std::size_t i = 0; i < n; ++i) {
        double g = 0;
        const std::size_t j = firstPartner(i, c.box(i), home[i], n, g);
        if (j < n)
            return report(i, j, g);
    }
    return std::nullopt;
}

bool offBoard(const Box& b) { return b.x0 < 0 || b.y0 < 0 || b.x1 > kBoardSize || b.y1 > kBoardSize; }

std::string count(std::size_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::optional<std::string> outside(const Drawing& d)
{
    std::size_t pads = 0, lines = 0, marks = 0, labels = 0;
    const Pad* first = nullptr;
    for (const Pad& p : d.pads)
        if (offBoard(p.extent()) && pads++ == 0)
            first = &p;
    for (const Line& l : d.lines)
        lines += offBoard(l.extent());
    for (const Marker& m : d.markers)
        marks += offBoard(m.extent());
    for (const Label& t : d.labels)
        labels += offBoard(t.frame());
    std::vector<std::string> parts;
    if (pads)
        parts.push_back(count(pads, "pad", "pads") + " (o primeiro é " + std::string(first->name()) + ")");
    if (lines)
        parts.push_back(count(lines, "linha", "linhas"));
    if (marks)
        parts.push_back("o marcador do pino 1");
    if (labels)
        parts.push_back(count(labels, "rótulo", "rótulos"));
    if (parts.empty())
        return std::nullopt;
    std::string text = "Partes do footprint ficam fora da placa de 4000 × 4000 mils: ";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            text += i + 1 == parts.size() ? " e " : ", ";
        text += parts[i];
    }
    return text + ".";
}

std::optional<std::string> uncentred(const std::optional<RowSplit>& split)
{
    if (!split || split->rows <= 0 || split->pins % split->rows == 0)
        return std::nullopt;
    const RowSplit& s = *split;
    return "No. Pinos " + std::to_string(s.pins) + " não é múltiplo de " + std::to_string(s.rows)
           + " fileiras: cada fileira tem " + std::to_string(s.pinsPerRow) + " pinos ("
           + std::to_string(s.pinsPerRow * s.rows) + " ao todo) e não fica centrada.";
}

} // namespace

std::vector<std::string> designWarnings(const Drawing& d, const std::optional<RowSplit>& split)
{
    std::vector<std::string> out;
    for (auto w : {contact(d), outside(d), uncentred(split)})
        if (w)
            out.push_back(std::move(*w));
    return out;
}

} // namespace ferrolay
