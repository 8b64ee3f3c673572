#include "design_checks.h"

#include "core/record/footprint_state.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <system_error>
#include <thread>

namespace ferrolay {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kInf = std::numeric_limits<double>::infinity();

// Tango coordinates are whole mils and sizes short decimals; this absorbs
// the rounding of the square roots, so that pads edge to edge touch and a
// gap equal to the limit passes.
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
    const double t = len > 0 ? std::clamp(dot(ap, ab) / len, 0.0, 1.0) : 0;
    const V q{a.x + t * ab.x - p.x, a.y + t * ab.y - p.y};
    return std::sqrt(dot(q, q));
}

bool properlyCross(V a, V b, V c, V d)
{
    const double d1 = cross(sub(b, a), sub(c, a)), d2 = cross(sub(b, a), sub(d, a));
    const double d3 = cross(sub(d, c), sub(a, c)), d4 = cross(sub(d, c), sub(b, c));
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

V corner(const CheckShape& s, int k) { return {s.x[k], s.y[k]}; }

// Edges of a core: none for a point, one for a segment, four for a rectangle.
int edgeCount(const CheckShape& s) { return s.corners == 1 ? 0 : s.corners == 2 ? 1 : 4; }
void edge(const CheckShape& s, int k, V& a, V& b)
{
    a = corner(s, k);
    b = corner(s, (k + 1) % s.corners);
}

bool inside(V p, const CheckShape& s)
{
    if (s.corners != 4)
        return false;
    bool pos = false, neg = false;
    for (int k = 0; k < 4; ++k) {
        V a, b;
        edge(s, k, a, b);
        const double c = cross(sub(b, a), sub(p, a));
        pos |= c > 0;
        neg |= c < 0;
    }
    return !(pos && neg);
}

double vertexToCore(const CheckShape& p, const CheckShape& q)
{
    double best = kInf;
    for (int i = 0; i < p.corners; ++i) {
        const V v = corner(p, i);
        if (q.corners == 1) {
            best = std::min(best, std::hypot(v.x - q.x[0], v.y - q.y[0]));
            continue;
        }
        for (int k = 0; k < edgeCount(q); ++k) {
            V a, b;
            edge(q, k, a, b);
            best = std::min(best, pointSegment(v, a, b));
        }
    }
    return best;
}

bool coresMeet(const CheckShape& p, const CheckShape& q)
{
    for (int i = 0; i < edgeCount(p); ++i)
        for (int k = 0; k < edgeCount(q); ++k) {
            V a, b, c, d;
            edge(p, i, a, b);
            edge(q, k, c, d);
            if (properlyCross(a, b, c, d))
                return true;
        }
    return inside(corner(p, 0), q) || inside(corner(q, 0), p);
}

// How far the cores overlap, as the smallest push along the axes of their
// edges that would part them; only ranks overlaps against each other.
double overlapDepth(const CheckShape& p, const CheckShape& q)
{
    double best = -kInf;
    auto along = [&](V n) {
        const double len = std::sqrt(dot(n, n));
        if (len == 0)
            return;
        n = {n.x / len, n.y / len};
        double p0 = kInf, p1 = -kInf, q0 = kInf, q1 = -kInf;
        for (int i = 0; i < p.corners; ++i) {
            const double t = dot(corner(p, i), n);
            p0 = std::min(p0, t);
            p1 = std::max(p1, t);
        }
        for (int i = 0; i < q.corners; ++i) {
            const double t = dot(corner(q, i), n);
            q0 = std::min(q0, t);
            q1 = std::max(q1, t);
        }
        best = std::max(best, std::max(q0 - p1, p0 - q1));
    };
    for (const CheckShape* s : {&p, &q})
        for (int k = 0; k < edgeCount(*s); ++k) {
            V a, b;
            edge(*s, k, a, b);
            const V e = sub(b, a);
            along({-e.y, e.x});
            if (s->corners == 2)
                along(e);
        }
    return best == -kInf ? 0 : std::min(best, 0.0);
}

struct Box2 {
    double x0 = kInf, y0 = kInf, x1 = -kInf, y1 = -kInf;
    bool empty() const { return !(x0 <= x1 && y0 <= y1); }
    void add(const Box2& b)
    {
        x0 = std::min(x0, b.x0);
        y0 = std::min(y0, b.y0);
        x1 = std::max(x1, b.x1);
        y1 = std::max(y1, b.y1);
    }
    Box2 grown(double r) const { return {x0 - r, y0 - r, x1 + r, y1 + r}; }
    bool meets(const Box2& b) const { return x0 <= b.x1 && b.x0 <= x1 && y0 <= b.y1 && b.y0 <= y1; }
};

Box2 boxOf(const CheckShape& s)
{
    Box2 b;
    for (int i = 0; i < s.corners; ++i)
        b.add({s.x[i], s.y[i], s.x[i], s.y[i]});
    return b.grown(s.radius);
}

// Pads of zero or negative size, the smallest named: the copper scan reads
// every pad's shapes anyway, so it counts these on the way.
struct PadSizes {
    std::size_t count = 0, worst = 0;
    double worstSize = kInf;

    void add(std::size_t i, const std::vector<CheckShape>& shapes)
    {
        double smallest = kInf;
        for (const CheckShape& s : shapes)
            smallest = std::min(smallest, s.smallest);
        if (smallest <= 0) {
            if (count == 0 || smallest < worstSize) {
                worst = i;
                worstSize = smallest;
            }
            ++count;
        }
    }

    // Those of pads later in the file.
    void add(const PadSizes& s)
    {
        if (s.count == 0)
            return;
        if (count == 0 || s.worstSize < worstSize) {
            worst = s.worst;
            worstSize = s.worstSize;
        }
        count += s.count;
    }
};

// Parts of the pad list, each done on its own thread: a large grid's
// checks are mostly work pad by pad. Small footprints stay on one.
std::size_t partsFor(std::size_t pads)
{
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp<std::size_t>(pads / 20000, 1, std::min<std::size_t>(cores, 8));
}

// work(k, from, to) for the pads [from, to) of each of `parts` parts: the
// first on this thread, the others on threads of their own, or on this one
// too when no thread can be had.
template <class Work> void inParts(std::size_t pads, std::size_t parts, Work work)
{
    // What a part throws waits until every thread is joined.
    std::vector<std::exception_ptr> failed(parts);
    auto run = [&](std::size_t k) {
        try {
            work(k, pads * k / parts, pads * (k + 1) / parts);
        } catch (...) {
            failed[k] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(parts);
    for (std::size_t k = 1; k < parts; ++k) {
        try {
            threads.emplace_back(run, k);
        } catch (const std::system_error&) {
            break;
        }
    }
    for (std::size_t k = threads.size() + 1; k < parts; ++k)
        run(k);
    run(0);
    for (std::thread& t : threads)
        t.join();
    for (const std::exception_ptr& e : failed)
        if (e)
            std::rethrow_exception(e);
}

// What the scan keeps of each pad: a pad of one circle or one upright
// rectangle, as most are, is held whole (its core's box and radius); any
// other keeps its box and is read again from the source when measured.
struct HeldPad {
    enum Kind : std::uint8_t { Point, Upright, Read };
    Box2 core; // the core's box; the whole box if Read
    double radius = 0;
    Kind kind = Read;

    static HeldPad of(const std::vector<CheckShape>& shapes)
    {
        HeldPad h;
        if (shapes.size() == 1) {
            const CheckShape& s = shapes.front();
            if (s.corners == 1)
                return {{s.x[0], s.y[0], s.x[0], s.y[0]}, s.radius, Point};
            if (s.corners == 4 && s.x[0] == s.x[3] && s.x[1] == s.x[2] && s.y[0] == s.y[1]
                && s.y[2] == s.y[3] && s.x[0] <= s.x[1] && s.y[0] <= s.y[2])
                return {{s.x[0], s.y[0], s.x[1], s.y[2]}, s.radius, Upright};
        }
        Box2 b;
        for (const CheckShape& s : shapes)
            b.add(boxOf(s));
        return {b, 0, Read};
    }

    Box2 box() const { return core.grown(radius); }

    // The shape as the source gave it: corners in the same order.
    CheckShape shape() const
    {
        CheckShape s;
        s.radius = radius;
        if (kind == Point) {
            s.x[0] = core.x0;
            s.y[0] = core.y0;
            return s;
        }
        s.corners = 4;
        const double xs[4] = {core.x0, core.x1, core.x1, core.x0};
        const double ys[4] = {core.y0, core.y0, core.y1, core.y1};
        std::copy(xs, xs + 4, s.x);
        std::copy(ys, ys + 4, s.y);
        return s;
    }
};

// Each pad as the scan holds it.
class PadShapes {
public:
    PadShapes(const ShapeSource& source, bool mask, PadSizes* sizes)
        : source_(source), mask_(mask), held_(source.pads())
    {
        const std::size_t n = partsFor(held_.size());
        std::vector<PadSizes> partSizes(n);
        std::vector<double> radius(n, 0);
        // Each part keeps its own tallies and hands them over once: parts
        // writing side by side in memory would slow one another down.
        inParts(held_.size(), n, [&](std::size_t k, std::size_t from, std::size_t to) {
            std::vector<CheckShape> shapes;
            PadSizes partSize;
            double largest = 0;
            for (std::size_t i = from; i < to; ++i) {
                load(i, shapes);
                held_[i] = HeldPad::of(shapes);
                largest = std::max(largest, held_[i].radius);
                partSize.add(i, shapes);
            }
            radius[k] = largest;
            partSizes[k] = partSize;
        });
        for (std::size_t k = 0; k < n; ++k) {
            largestRadius_ = std::max(largestRadius_, radius[k]);
            if (sizes)
                sizes->add(partSizes[k]);
        }
    }

    std::size_t pads() const { return held_.size(); }
    Box2 box(std::size_t i) const { return held_[i].box(); }
    const Box2& core(std::size_t i) const { return held_[i].core; }
    // The largest radius: a reach grown by it meets every core whose
    // swollen box it would meet, without swelling each.
    double largestRadius() const { return largestRadius_; }

    const HeldPad& held(std::size_t i) const { return held_[i]; }
    void shapesOf(std::size_t i, std::vector<CheckShape>& into) const
    {
        if (held_[i].kind == HeldPad::Read) {
            load(i, into);
        } else {
            into.clear();
            into.push_back(held_[i].shape());
        }
    }

private:
    void load(std::size_t i, std::vector<CheckShape>& into) const
    {
        into.clear();
        source_.shapesOf(i, mask_, into);
    }

    const ShapeSource& source_;
    bool mask_;
    std::vector<HeldPad> held_;
    double largestRadius_ = 0;
};

// The shapes of the pads read again, two at a time, rather than all kept
// at once; one per thread of the scan.
class PadMeasure {
public:
    // Pairs further apart than `limit` are measured only so far as to
    // know that.
    PadMeasure(const PadShapes& p, double limit) : p_(p), beyond_(std::max(limit, kEps)) {}

    // Pad i's shapes stay loaded while its partners are measured.
    void take(std::size_t i)
    {
        i_ = i;
        p_.shapesOf(i, a_);
    }
    double gapTo(std::size_t j)
    {
        const HeldPad &p = p_.held(i_), &q = p_.held(j);
        if (p.kind == HeldPad::Point && q.kind == HeldPad::Point) {
            const double dx = p.core.x0 - q.core.x0, dy = p.core.y0 - q.core.y0;
            const double r = p.radius + q.radius, far = beyond_ + r;
            // The margin outweighs the rounding of the squares many times.
            if (far > 0 && dx * dx + dy * dy > far * far * (1 + 1e-9))
                return kInf;
            return std::hypot(dx, dy) - r;
        }
        p_.shapesOf(j, b_);
        double best = kInf;
        for (const CheckShape& a : a_)
            for (const CheckShape& b : b_)
                best = std::min(best, gapBetween(a, b));
        return best;
    }

private:
    const PadShapes& p_;
    double beyond_;
    std::vector<CheckShape> a_, b_;
    std::size_t i_ = 0;
};

// Pads binned by the centres of their boxes. A cell is as wide as the
// largest pad plus the reach, so a pad within reach of another sits in
// one of the 3 x 3 cells around it.
class CellTable {
public:
    CellTable(const PadShapes& p, double reach)
    {
        const std::size_t n = p.pads();
        Box2 all;
        double size = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const Box2 b = p.box(i);
            if (b.empty())
                continue;
            const double cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
            all.add({cx, cy, cx, cy});
            size = std::max({size, b.x1 - b.x0, b.y1 - b.y0});
        }
        x0_ = all.x0;
        y0_ = all.y0;
        const double spanX = all.x1 - all.x0, spanY = all.y1 - all.y0;
        size_ = std::max(size + reach, 1e-3) * (1 + 1e-9);
        if (all.empty() || !std::isfinite(spanX) || !std::isfinite(spanY)
            || !std::isfinite(size_)) {
            size_ = kInf;
            x0_ = y0_ = 0;
        } else {
            // Keep the table near the pad count, whatever the spread.
            const double most = 2.0 * static_cast<double>(n) + 1024;
            while ((spanX / size_ + 1) * (spanY / size_ + 1) > most)
                size_ *= 1.5;
            cols_ = static_cast<std::size_t>(spanX / size_) + 1;
            rows_ = static_cast<std::size_t>(spanY / size_) + 1;
        }
        home_.assign(n, kNone);
        start_.assign(cols_ * rows_ + 1, 0);
        for (std::size_t i = 0; i < n; ++i)
            if (!p.box(i).empty()) {
                home_[i] = cellOf(p.box(i));
                ++start_[home_[i] + 1];
            }
        for (std::size_t k = 1; k < start_.size(); ++k)
            start_[k] += start_[k - 1];
        members_.resize(start_.back());
        std::vector<std::uint32_t> fill(start_.begin(), start_.end() - 1);
        for (std::size_t i = 0; i < n; ++i)
            if (home_[i] != kNone)
                members_[fill[home_[i]]++] = static_cast<std::uint32_t>(i);
    }

    // Calls visit(j) for every pad in the cells around pad i.
    template <class Visit> void around(std::size_t i, Visit&& visit) const
    {
        if (home_[i] == kNone)
            return;
        const std::size_t cx = home_[i] % cols_, cy = home_[i] / cols_;
        const std::size_t xa = cx > 0 ? cx - 1 : 0, xb = std::min(cols_ - 1, cx + 1);
        for (std::size_t y = cy > 0 ? cy - 1 : 0; y <= std::min(rows_ - 1, cy + 1); ++y) {
            const std::size_t row = y * cols_;
            // The three cells of a row are adjacent in the table.
            for (auto k = start_[row + xa]; k < start_[row + xb + 1]; ++k)
                visit(members_[k]);
        }
    }

private:
    static constexpr std::uint32_t kNone = 0xffffffffu;

    std::uint32_t cellOf(const Box2& b) const
    {
        if (!std::isfinite(size_))
            return 0;
        const double cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
        const auto x = std::min(cols_ - 1, static_cast<std::size_t>((cx - x0_) / size_));
        const auto y = std::min(rows_ - 1, static_cast<std::size_t>((cy - y0_) / size_));
        return static_cast<std::uint32_t>(y * cols_ + x);
    }

    double x0_ = 0, y0_ = 0, size_ = 1;
    std::size_t cols_ = 1, rows_ = 1;
    std::vector<std::uint32_t> home_;
    std::vector<std::uint32_t> start_; // pads of cell k: members_[start_[k] .. start_[k + 1]]
    std::vector<std::uint32_t> members_;
};

// The worst pair of a kind, and how many there are.
struct PairTally {
    std::size_t count = 0;
    double worst = kInf;
    std::uint32_t a = 0, b = 0;

    void add(std::size_t i, std::size_t j, double g)
    {
        ++count;
        const auto lo = static_cast<std::uint32_t>(std::min(i, j));
        const auto hi = static_cast<std::uint32_t>(std::max(i, j));
        // Equal gaps differ only by rounding; the pair first in the file is
        // the one to name, so the message does not depend on the scan order.
        const bool tie = count > 1 && std::fabs(g - worst) <= kEps;
        if ((!tie && g < worst) || (tie && std::pair(lo, hi) < std::pair(a, b))) {
            worst = g;
            a = lo;
            b = hi;
        }
    }

    // Another part's pairs, all later in the file than these.
    void add(const PairTally& t)
    {
        if (t.count == 0)
            return;
        const std::size_t before = count;
        count += t.count;
        const bool tie = before > 0 && std::fabs(t.worst - worst) <= kEps;
        if ((!tie && t.worst < worst) || (tie && std::pair(t.a, t.b) < std::pair(a, b))) {
            worst = t.worst;
            a = t.a;
            b = t.b;
        }
    }
};

struct PairScan {
    PairTally joined; // touching or overlapping
    PairTally close;  // apart, but under the limit
    bool stoppedEarly = false;
    std::size_t work = 0; // candidate pairs looked at

    std::size_t pairs() const { return joined.count + close.count; }
};

// Far more pairs under a limit than any real footprint has: counting stops
// here and says "pelo menos", so a count below it is always exact.
constexpr std::size_t kPairCap = 1'000'000;

struct ScanFrame {
    const PadShapes& p;
    const CellTable& table;
    double limit;
    std::size_t budget;
};

// Pads [from, to) against their later neighbours, added to `out`, which
// holds what the pads before `from` gave. Stops after the first pad at
// which the work or the pairs so far pass their bounds.
void scanRange(const ScanFrame& f, std::size_t from, std::size_t to, PairScan& out)
{
    PadMeasure m(f.p, f.limit);
    const std::size_t pads = f.p.pads();
    for (std::size_t i = from; i < to && !out.stoppedEarly; ++i) {
        const Box2 reach = f.p.box(i).grown(f.limit + kEps + f.p.largestRadius());
        bool taken = false;
        f.table.around(i, [&](std::size_t j) {
            if (j <= i)
                return;
            ++out.work;
            if (!reach.meets(f.p.core(j)))
                return;
            if (!taken) {
                m.take(i);
                taken = true;
            }
            const double g = m.gapTo(j);
            if (g <= kEps)
                out.joined.add(i, j, g);
            else if (g < f.limit - kEps)
                out.close.add(i, j, g);
        });
        out.stoppedEarly = (out.work > f.budget || out.pairs() >= kPairCap) && i + 1 < pads;
    }
}

// Every pair of pads closer than `limit`, pad by pad in file order. Pads
// much larger than their pitch would make that quadratic, so the scan
// stops past kPairCap pairs, or after a budget of candidate pairs that
// turned out apart, and says so. The parts are joined in file order: a
// part within which the whole scan would have stopped is scanned again
// from the parts before it, so the pairs counted and named are those of
// one scan in file order.
PairScan scanPairs(const ShapeSource& source, bool mask, double limit, PadSizes* sizes = nullptr)
{
    const PadShapes p(source, mask, sizes);
    const std::size_t pads = p.pads();
    const CellTable table(p, limit);
    const ScanFrame f{p, table, limit, 64 * pads + (std::size_t{1} << 22)};
    const std::size_t n = partsFor(pads);
    std::vector<PairScan> parts(n);
    inParts(pads, n, [&](std::size_t k, std::size_t from, std::size_t to) {
        PairScan part;
        scanRange(f, from, to, part);
        parts[k] = part;
    });
    PairScan& out = parts[0];
    for (std::size_t k = 1; k < n && !out.stoppedEarly; ++k) {
        const PairScan& part = parts[k];
        if (part.stoppedEarly || out.work + part.work > f.budget
            || out.pairs() + part.pairs() >= kPairCap) {
            scanRange(f, pads * k / n, pads * (k + 1) / n, out);
            continue;
        }
        out.joined.add(part.joined);
        out.close.add(part.close);
        out.work += part.work;
    }
    return std::move(out);
}

double safeLimit(double mm, LengthUnit unit)
{
    return std::isfinite(mm) && mm > 0 ? convertLength(mm, LengthUnit::Millimetres, unit) : 0;
}

// The messages of one kind of pair: for one pair and for many, and how an
// overlap is told.
struct PairWords {
    CheckKind joinedKind, closeKind;
    MessageId joinedOne, joinedMany, closeOne, closeMany, overlap;
};

Message pairNames(const ShapeSource& g, std::uint32_t a, std::uint32_t b)
{
    return {MessageId::PadPair, {std::string(g.name(a)), std::string(g.name(b))}};
}

Message howMany(std::size_t n, bool lowerBound)
{
    if (lowerBound)
        return {MessageId::AtLeast, {std::to_string(n)}};
    return std::to_string(n);
}

Finding pairFinding(CheckKind kind, const PairTally& t, bool lowerBound)
{
    Finding f;
    f.kind = kind;
    f.count = t.count;
    f.countIsLowerBound = lowerBound;
    f.pads = {t.a, t.b};
    f.worst = t.worst;
    return f;
}

void reportPairs(const ShapeSource& g, const PairScan& scan, double limitMm, LengthUnit shownIn,
                 const PairWords& w, std::vector<Finding>& out)
{
    if (scan.joined.count > 0) {
        const PairTally& t = scan.joined;
        Finding f = pairFinding(w.joinedKind, t, scan.stoppedEarly);
        const Message how = t.worst < -kEps
            ? Message(w.overlap, {shownLength(-t.worst, g.unit(), shownIn)})
            : Message(MessageId::PairTouches);
        f.message = Message(
            MessageId::Sentence,
            {Message(t.count == 1 ? w.joinedOne : w.joinedMany,
                     {howMany(t.count, scan.stoppedEarly), pairNames(g, t.a, t.b), how})});
        out.push_back(std::move(f));
    }
    if (scan.close.count > 0) {
        const PairTally& t = scan.close;
        Finding f = pairFinding(w.closeKind, t, scan.stoppedEarly);
        f.message
            = Message(MessageId::Sentence,
                      {Message(t.count == 1 ? w.closeOne : w.closeMany,
                               {howMany(t.count, scan.stoppedEarly),
                                shownLength(limitMm, LengthUnit::Millimetres, shownIn),
                                pairNames(g, t.a, t.b), shownLength(t.worst, g.unit(), shownIn)})});
        out.push_back(std::move(f));
    }
}

void reportPadSizes(const ShapeSource& g, const PadSizes& sizes, LengthUnit shownIn,
                    std::vector<Finding>& out)
{
    const auto [count, worst, worstSize] = sizes;
    if (count == 0)
        return;
    Finding f;
    f.kind = CheckKind::BadPadSize;
    f.count = count;
    f.pads = {static_cast<std::uint32_t>(worst)};
    f.worst = worstSize;
    f.message = Message(count == 1 ? MessageId::BadPadSizeOne : MessageId::BadPadSizeMany,
                        {std::to_string(count), std::string(g.name(worst)),
                         shownLength(worstSize, g.unit(), shownIn)});
    out.push_back(std::move(f));
}

} // namespace

double gapBetween(const CheckShape& p, const CheckShape& q)
{
    const double radii = p.radius + q.radius;
    if (p.corners == 1 && q.corners == 1)
        return std::hypot(p.x[0] - q.x[0], p.y[0] - q.y[0]) - radii;
    if (coresMeet(p, q))
        return overlapDepth(p, q) - radii;
    const double d = std::min(vertexToCore(p, q), vertexToCore(q, p));
    return d == 0 ? overlapDepth(p, q) - radii : d - radii;
}

CheckShape CheckShape::rect(std::uint32_t pad, double cx, double cy, double sx, double sy,
                            double degrees)
{
    CheckShape s;
    s.pad = pad;
    s.corners = 4;
    s.smallest = std::min(sx, sy);
    const double hx = std::fabs(sx) / 2, hy = std::fabs(sy) / 2;
    const double c = std::cos(degrees * kPi / 180), n = std::sin(degrees * kPi / 180);
    const double ux[4] = {-hx, hx, hx, -hx}, uy[4] = {-hy, -hy, hy, hy};
    for (int k = 0; k < 4; ++k) {
        s.x[k] = cx + ux[k] * c - uy[k] * n;
        s.y[k] = cy + ux[k] * n + uy[k] * c;
    }
    return s;
}

CheckShape CheckShape::circle(std::uint32_t pad, double cx, double cy, double diameter)
{
    CheckShape s;
    s.pad = pad;
    s.corners = 1;
    s.x[0] = cx;
    s.y[0] = cy;
    s.radius = std::fabs(diameter) / 2;
    s.smallest = diameter;
    return s;
}

CheckShape CheckShape::segment(std::uint32_t pad, double x1, double y1, double x2, double y2,
                               double width)
{
    CheckShape s = circle(pad, x1, y1, width);
    if (x1 != x2 || y1 != y2) {
        s.corners = 2;
        s.x[1] = x2;
        s.y[1] = y2;
    }
    return s;
}

GeometrySource::Index GeometrySource::indexOf(const std::vector<CheckShape>& shapes,
                                              std::size_t pads)
{
    Index x;
    x.first.assign(pads + 1, 0);
    for (const CheckShape& s : shapes)
        if (s.pad < pads)
            ++x.first[s.pad + 1];
    for (std::size_t i = 1; i <= pads; ++i)
        x.first[i] += x.first[i - 1];
    x.order.resize(x.first[pads]);
    std::vector<std::uint32_t> fill(x.first.begin(), x.first.end() - 1);
    for (std::size_t k = 0; k < shapes.size(); ++k)
        if (shapes[k].pad < pads)
            x.order[fill[shapes[k].pad]++] = static_cast<std::uint32_t>(k);
    return x;
}

GeometrySource::GeometrySource(const CheckGeometry& g)
    : g_(g),
      copper_(indexOf(g.copper, g.padNames.size())),
      mask_(indexOf(g.mask, g.padNames.size()))
{
}

void GeometrySource::shapesOf(std::size_t pad, bool mask, std::vector<CheckShape>& out) const
{
    const Index& x = mask ? mask_ : copper_;
    const std::vector<CheckShape>& shapes = mask ? g_.mask : g_.copper;
    for (auto k = x.first[pad]; k < x.first[pad + 1]; ++k)
        out.push_back(shapes[x.order[k]]);
}

std::vector<Finding> checkGeometry(const CheckGeometry& g, const CheckLimits& limits,
                                   LengthUnit shownIn)
{
    return checkShapes(GeometrySource(g), limits, shownIn);
}

std::vector<Finding> checkShapes(const ShapeSource& g, const CheckLimits& limits,
                                 LengthUnit shownIn)
{
    std::vector<Finding> out;
    if (g.pads() == 0) {
        Finding f;
        f.kind = CheckKind::NoPads;
        f.message = MessageId::NoPads;
        out.push_back(std::move(f));
        return out;
    }
    static constexpr PairWords kCopper{CheckKind::Short,        CheckKind::Clearance,
                                       MessageId::ShortOne,     MessageId::ShortMany,
                                       MessageId::ClearanceOne, MessageId::ClearanceMany,
                                       MessageId::PadsOverlapBy};
    static constexpr PairWords kMask{CheckKind::MaskMerged,       CheckKind::MaskWeb,
                                     MessageId::MaskMergedOne,    MessageId::MaskMergedMany,
                                     MessageId::MaskWebOne,       MessageId::MaskWebMany,
                                     MessageId::OpeningsOverlapBy};
    const double gapMm = std::isfinite(limits.minGapMm) ? std::max(limits.minGapMm, 0.0) : 0;
    const double webMm = std::isfinite(limits.minWebMm) ? std::max(limits.minWebMm, 0.0) : 0;
    PadSizes sizes;
    reportPairs(g, scanPairs(g, false, safeLimit(gapMm, g.unit()), &sizes), gapMm, shownIn, kCopper,
                out);
    if (g.hasMask())
        reportPairs(g, scanPairs(g, true, safeLimit(webMm, g.unit())), webMm, shownIn, kMask, out);
    reportPadSizes(g, sizes, shownIn, out);
    return out;
}

namespace {

Message someNumbers(const std::vector<int>& numbers)
{
    constexpr std::size_t kShown = 10;
    std::vector<Message> items;
    for (std::size_t i = 0; i < numbers.size() && i < kShown; ++i)
        items.push_back(std::to_string(numbers[i]));
    if (numbers.size() > kShown)
        items.push_back({MessageId::AndMore, {std::to_string(numbers.size() - kShown)}});
    return listed(std::move(items));
}

} // namespace

namespace {

template <class NameOf>
std::optional<Finding> gapsInNumbering(std::size_t pads, NameOf nameOf, int pins)
{
    if (pins <= 0 || pads == 0)
        return std::nullopt;
    std::vector<std::uint32_t> seen(static_cast<std::size_t>(pins) + 1, 0);
    for (std::size_t i = 0; i < pads; ++i) {
        const std::string_view name = nameOf(i);
        int v = 0;
        auto r = std::from_chars(name.data(), name.data() + name.size(), v);
        if (r.ec == std::errc() && r.ptr == name.data() + name.size() && v >= 1 && v <= pins)
            ++seen[static_cast<std::size_t>(v)];
    }
    std::vector<int> missing, repeated;
    for (int k = 1; k <= pins; ++k) {
        if (seen[static_cast<std::size_t>(k)] == 0)
            missing.push_back(k);
        else if (seen[static_cast<std::size_t>(k)] > 1)
            repeated.push_back(k);
    }
    if (missing.empty() && repeated.empty())
        return std::nullopt;
    std::vector<Message> parts;
    if (missing.size() == 1)
        parts.push_back({MessageId::NumberMissing, {someNumbers(missing)}});
    else if (!missing.empty())
        parts.push_back({MessageId::NumbersMissing, {someNumbers(missing)}});
    if (repeated.size() == 1)
        parts.push_back({MessageId::NumberRepeated, {someNumbers(repeated)}});
    else if (!repeated.empty())
        parts.push_back({MessageId::NumbersRepeated, {someNumbers(repeated)}});
    Finding f;
    f.kind = CheckKind::NumberingGaps;
    f.count = missing.size() + repeated.size();
    f.message
        = Message(MessageId::NumberingFaults, {std::to_string(pins), listed(std::move(parts))});
    return f;
}

} // namespace

std::optional<Finding> numberingGaps(const std::vector<std::string>& padNames, int pins)
{
    return gapsInNumbering(
        padNames.size(), [&](std::size_t i) { return std::string_view(padNames[i]); }, pins);
}

std::optional<Finding> numberingGaps(const ShapeSource& s, int pins)
{
    return gapsInNumbering(
        s.pads(), [&](std::size_t i) { return s.name(i); }, pins);
}

double convertLength(double value, LengthUnit from, LengthUnit to)
{
    if (from == to)
        return value;
    return from == LengthUnit::Millimetres ? value * kMilsPerMm : value / kMilsPerMm;
}

Message shownLength(double value, LengthUnit valueUnit, LengthUnit shownIn)
{
    const double v = convertLength(value, valueUnit, shownIn);
    if (shownIn == LengthUnit::Millimetres)
        return {MessageId::LengthMm, {plainNumber(v)}};
    const std::string n = plainNumber(v);
    return {n == "1" ? MessageId::LengthMil : MessageId::LengthMils, {n}};
}

std::string counted(std::size_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace ferrolay
