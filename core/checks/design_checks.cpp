#include "design_checks.h"

#include "core/geometry/nearby_index.h"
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

Box boxOf(const std::vector<CheckShape>& shapes)
{
    Box b;
    for (const CheckShape& s : shapes)
        b.add(boxOf(s));
    return b;
}

// The pads of one scan (copper or mask) on the geometry's grid index, by
// their boxes. Each pad's shapes are read from the source again when it is
// measured, rather than all kept at once: the largest grid's copies took
// more memory than its drawing. Its box, asked for at every look at a
// neighbour, is worked out once, side by side.
class PadShapes {
public:
    PadShapes(const ShapeSource& source, bool mask, PadSizes* sizes)
        : source_(source), mask_(mask), pads_(source.pads()), boxes_(pads_)
    {
        const std::size_t n = partsFor(pads_);
        std::vector<PadSizes> partSizes(n);
        // Each part keeps its own tallies and hands them over once:
        // parts writing side by side in memory would slow one another down.
        inParts(pads_, n, [&](std::size_t k, std::size_t from, std::size_t to) {
            std::vector<CheckShape> shapes;
            PadSizes partSize;
            for (std::size_t i = from; i < to; ++i) {
                boxes_[i] = source_.box(i, mask_);
                if (sizes) {
                    load(i, shapes);
                    partSize.add(i, shapes);
                }
            }
            partSizes[k] = partSize;
        });
        if (sizes)
            for (const PadSizes& s : partSizes)
                sizes->add(s);
        index_.build(pads_, [&](std::size_t i) { return boxes_[i]; });
    }

    std::size_t pads() const { return pads_; }
    const NearbyIndex& index() const { return index_; }
    const Box& box(std::size_t i) const { return boxes_[i]; }

    void load(std::size_t i, std::vector<CheckShape>& into) const
    {
        into.clear();
        source_.shapesOf(i, mask_, into);
    }

private:
    const ShapeSource& source_;
    bool mask_;
    std::size_t pads_;
    std::vector<Box> boxes_;
    NearbyIndex index_;
};

// The gap between two pads' shapes. Pairs further apart than `beyond` are
// measured only so far as to know that.
double gapOf(const std::vector<CheckShape>& a, const std::vector<CheckShape>& b, double beyond)
{
    if (a.size() == 1 && b.size() == 1 && a[0].corners == 1 && b[0].corners == 1) {
        const Point d = a[0].corner[0] - b[0].corner[0];
        const double r = a[0].radius + b[0].radius, far = beyond + r;
        // The margin outweighs the rounding of the squares many times.
        if (far > 0 && dot(d, d) > far * far * (1 + 1e-9))
            return kInf;
        return std::hypot(d.x, d.y) - r;
    }
    double best = kInf;
    for (const CheckShape& p : a)
        for (const CheckShape& q : b)
            best = std::min(best, gapBetween(p, q));
    return best;
}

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
    double limit;
    std::size_t budget;
};

// Pads [from, to) against their later neighbours, added to `out`, which
// holds what the pads before `from` gave. Stops after the first pad at
// which the work or the pairs so far pass their bounds.
void scanRange(const ScanFrame& f, std::size_t from, std::size_t to, PairScan& out)
{
    const std::size_t pads = f.p.pads();
    const double beyond = std::max(f.limit, kEps);
    std::vector<CheckShape> a, b;
    for (std::size_t i = from; i < to && !out.stoppedEarly; ++i) {
        const Box reach = f.p.box(i).grown(f.limit + kEps);
        bool loaded = false;
        f.p.index().near(reach, [&](std::size_t j) {
            if (j <= i || !reach.intersects(f.p.box(j)))
                return;
            if (!loaded) {
                f.p.load(i, a);
                loaded = true;
            }
            f.p.load(j, b);
            ++out.work;
            const double g = gapOf(a, b, beyond);
            if (g <= kEps)
                out.joined.add(i, j, g);
            else if (g < f.limit - kEps)
                out.close.add(i, j, g);
        });
        out.stoppedEarly = (out.work > f.budget || out.pairs() >= kPairCap) && i + 1 < pads;
    }
}

// Pads [from, to) added to `out` as one scan in file order would add them,
// in `parts` parts side by side. The parts are joined in file order: a part
// within which the whole scan would have stopped (past the cap of pairs or
// the budget) is scanned again, in smaller parts, from the parts before it,
// down to a few thousand pads scanned in turn.
void scanInParts(const ScanFrame& f, std::size_t from, std::size_t to, std::size_t parts,
                 PairScan& out)
{
    constexpr std::size_t kLeast = 4096;
    const std::size_t pads = to - from;
    if (parts <= 1 || pads < 2 * kLeast) {
        scanRange(f, from, to, out);
        return;
    }
    std::vector<PairScan> scans(parts);
    inParts(pads, parts, [&](std::size_t k, std::size_t a, std::size_t b) {
        PairScan part;
        scanRange(f, from + a, from + b, part);
        scans[k] = part;
    });
    const std::size_t smaller = std::clamp<std::size_t>(pads / parts / kLeast, 1, parts);
    for (std::size_t k = 0; k < parts && !out.stoppedEarly; ++k) {
        const PairScan& part = scans[k];
        if (part.stoppedEarly || out.work + part.work > f.budget
            || out.pairs() + part.pairs() >= kPairCap) {
            scanInParts(f, from + pads * k / parts, from + pads * (k + 1) / parts, smaller, out);
            continue;
        }
        out.joined.add(part.joined);
        out.close.add(part.close);
        out.work += part.work;
    }
}

// Every pair of pads closer than `limit`, pad by pad in file order. Pads
// much larger than their pitch would make that quadratic, so the scan
// stops past kPairCap pairs, or after a budget of candidate pairs that
// turned out apart, and says so; the pairs counted and named are those of
// one scan in file order however the pads are split.
PairScan scanPairs(const ShapeSource& source, bool mask, double limit, PadSizes* sizes = nullptr)
{
    const PadShapes p(source, mask, sizes);
    const std::size_t pads = p.pads();
    const ScanFrame f{p, limit, 64 * pads + (std::size_t{1} << 22)};
    PairScan out;
    scanInParts(f, 0, pads, partsFor(pads), out);
    return out;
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
            {counted(t.count, w.joinedOne, w.joinedMany,
                     {howMany(t.count, scan.stoppedEarly), pairNames(g, t.a, t.b), how})});
        out.push_back(std::move(f));
    }
    if (scan.close.count > 0) {
        const PairTally& t = scan.close;
        Finding f = pairFinding(w.closeKind, t, scan.stoppedEarly);
        f.message
            = Message(MessageId::Sentence,
                      {counted(t.count, w.closeOne, w.closeMany,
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
    f.message = counted(count, MessageId::BadPadSizeOne, MessageId::BadPadSizeMany,
                        {std::to_string(count), std::string(g.name(worst)),
                         shownLength(worstSize, g.unit(), shownIn)});
    out.push_back(std::move(f));
}

} // namespace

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
    for (int k = 0; k < 4; ++k)
        s.corner[k] = {cx + ux[k] * c - uy[k] * n, cy + ux[k] * n + uy[k] * c};
    return s;
}

CheckShape CheckShape::circle(std::uint32_t pad, double cx, double cy, double diameter)
{
    CheckShape s;
    s.pad = pad;
    s.corners = 1;
    s.corner[0] = {cx, cy};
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
        s.corner[1] = {x2, y2};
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

Box ShapeSource::box(std::size_t pad, bool mask) const
{
    std::vector<CheckShape> shapes;
    shapesOf(pad, mask, shapes);
    return boxOf(shapes);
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
    // The mask's scan beside the copper's, on a thread of its own when the
    // footprint is large enough to be split: the two share nothing.
    PairScan mask;
    std::exception_ptr maskFailed;
    std::thread maskScan;
    const auto scanMask = [&] {
        try {
            mask = scanPairs(g, true, safeLimit(webMm, g.unit()));
        } catch (...) {
            maskFailed = std::current_exception();
        }
    };
    if (g.hasMask() && partsFor(g.pads()) > 1) {
        try {
            maskScan = std::thread(scanMask);
        } catch (const std::system_error&) {
        }
    }
    PairScan copper;
    try {
        copper = scanPairs(g, false, safeLimit(gapMm, g.unit()), &sizes);
    } catch (...) {
        if (maskScan.joinable())
            maskScan.join();
        throw;
    }
    if (maskScan.joinable())
        maskScan.join();
    else if (g.hasMask())
        scanMask();
    if (maskFailed)
        std::rethrow_exception(maskFailed);
    reportPairs(g, copper, gapMm, shownIn, kCopper, out);
    if (g.hasMask())
        reportPairs(g, mask, webMm, shownIn, kMask, out);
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
    if (!missing.empty())
        parts.push_back(counted(missing.size(), MessageId::NumberMissing, MessageId::NumbersMissing,
                                {someNumbers(missing)}));
    if (!repeated.empty())
        parts.push_back(counted(repeated.size(), MessageId::NumberRepeated,
                                MessageId::NumbersRepeated, {someNumbers(repeated)}));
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

} // namespace ferrolay
