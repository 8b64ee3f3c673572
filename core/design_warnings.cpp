#include "design_warnings.h"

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

constexpr double kBoard = 4000;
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

struct Copper {
    std::vector<Shape> shapes;
    std::vector<std::uint32_t> first; // shapes of pad i: first[i] .. first[i + 1]
    std::vector<Box> boxes;
};

Copper copperOf(const Drawing& d)
{
    const std::size_t n = d.pads.size();
    std::vector<std::uint32_t> lineCount(n + 1, 0);
    for (const Line& l : d.lines)
        if (l.kind == LineKind::Copper && l.pad < n)
            ++lineCount[l.pad];
    Copper c;
    c.first.resize(n + 1);
    std::uint32_t at = 0;
    for (std::size_t i = 0; i < n; ++i) {
        c.first[i] = at;
        at += 1 + lineCount[i];
    }
    c.first[n] = at;
    c.shapes.resize(at);
    c.boxes.resize(n);
    std::vector<std::uint32_t> fill(c.first.begin(), c.first.end() - 1);
    for (std::size_t i = 0; i < n; ++i) {
        const Pad& p = d.pads[i];
        Shape s{};
        s.rect = !p.round();
        s.box = p.extent();
        s.a = s.b = {p.x, p.y};
        s.r = std::fabs(p.sx) / 2;
        c.shapes[fill[i]++] = s;
        c.boxes[i] = s.box;
    }
    for (const Line& l : d.lines) {
        if (l.kind != LineKind::Copper || l.pad >= n)
            continue;
        Shape s{};
        s.a = {l.x1, l.y1};
        s.b = {l.x2, l.y2};
        s.r = std::fabs(l.width) / 2;
        c.shapes[fill[l.pad]++] = s;
        c.boxes[l.pad].add(l.extent());
    }
    return c;
}

double padGap(const Copper& c, std::size_t i, std::size_t j)
{
    double best = INFINITY;
    for (auto a = c.first[i]; a < c.first[i + 1]; ++a)
        for (auto b = c.first[j]; b < c.first[j + 1]; ++b)
            best = std::min(best, gap(c.shapes[a], c.shapes[b]));
    return best;
}

// The first pair in file order whose copper touches or overlaps, found
// through a grid of cells at least one pad wide, so that only neighbours
// are compared.
std::optional<std::string> contact(const Drawing& d)
{
    const std::size_t n = d.pads.size();
    if (n < 2)
        return std::nullopt;
    const Copper c = copperOf(d);
    Box all;
    double cell = 0;
    for (const Box& b : c.boxes) {
        all.add(b);
        cell = std::max({cell, b.x1 - b.x0, b.y1 - b.y0});
    }
    const double spanX = all.x1 - all.x0, spanY = all.y1 - all.y0;
    if (!std::isfinite(spanX) || !std::isfinite(spanY))
        return std::nullopt;
    cell = std::max(cell, 1.0);
    // Keep the table near the pad count, whatever the spread.
    const double limit = 4.0 * static_cast<double>(n) + 1024;
    while ((spanX / cell + 2) * (spanY / cell + 2) > limit)
        cell *= 2;
    const auto cols = static_cast<std::size_t>(spanX / cell) + 2;
    const auto rows = static_cast<std::size_t>(spanY / cell) + 2;
    auto cellRange = [&](const Box& b, std::size_t& cx0, std::size_t& cy0, std::size_t& cx1,
                         std::size_t& cy1) {
        cx0 = static_cast<std::size_t>(std::max(0.0, (b.x0 - kEps - all.x0) / cell));
        cy0 = static_cast<std::size_t>(std::max(0.0, (b.y0 - kEps - all.y0) / cell));
        cx1 = std::min(cols - 1, static_cast<std::size_t>((b.x1 + kEps - all.x0) / cell));
        cy1 = std::min(rows - 1, static_cast<std::size_t>((b.y1 + kEps - all.y0) / cell));
    };

    // Cells as one table: start[k] .. start[k + 1] index `members`.
    std::vector<std::uint32_t> start(cols * rows + 1, 0);
    for (const Box& b : c.boxes) {
        std::size_t x0, y0, x1, y1;
        cellRange(b, x0, y0, x1, y1);
        for (auto y = y0; y <= y1; ++y)
            for (auto x = x0; x <= x1; ++x)
                ++start[y * cols + x + 1];
    }
    for (std::size_t k = 1; k < start.size(); ++k)
        start[k] += start[k - 1];
    std::vector<std::uint32_t> members(start.back());
    std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t x0, y0, x1, y1;
        cellRange(c.boxes[i], x0, y0, x1, y1);
        for (auto y = y0; y <= y1; ++y)
            for (auto x = x0; x <= x1; ++x)
                members[next[y * cols + x]++] = static_cast<std::uint32_t>(i);
    }

    for (std::size_t i = 0; i < n; ++i) {
        Box bi = c.boxes[i];
        bi = {bi.x0 - kEps, bi.y0 - kEps, bi.x1 + kEps, bi.y1 + kEps};
        std::size_t x0, y0, x1, y1;
        cellRange(c.boxes[i], x0, y0, x1, y1);
        std::size_t bestJ = n;
        double bestGap = 0;
        for (auto y = y0; y <= y1; ++y)
            for (auto x = x0; x <= x1; ++x)
                for (auto k = start[y * cols + x]; k < start[y * cols + x + 1]; ++k) {
                    const std::size_t j = members[k];
                    if (j <= i || j >= bestJ || !bi.intersects(c.boxes[j]))
                        continue;
                    const double g = padGap(c, i, j);
                    if (g <= kEps) {
                        bestJ = j;
                        bestGap = g;
                    }
                }
        if (bestJ < n)
            return "Pads " + std::string(d.pads[i].name()) + " e " + std::string(d.pads[bestJ].name())
                   + (bestGap < -kEps ? " se sobrepõem" : " se tocam");
    }
    return std::nullopt;
}

bool offBoard(const Box& b) { return b.x0 < 0 || b.y0 < 0 || b.x1 > kBoard || b.y1 > kBoard; }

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
