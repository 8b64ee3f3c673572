#include "kicad_findings.h"

#include "entry_checks.h"

#include "core/record/number_text.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace ferrolay {

namespace {

// The checks measure with y upward; mirroring y keeps KiCad's
// counter-clockwise-as-seen rotation counter-clockwise.
CheckShape shapeOf(std::uint32_t index, const LandPad& pad, double grow)
{
    const double cx = pad.centre.x, cy = -pad.centre.y;
    const double sx = pad.size.x + 2 * grow, sy = pad.size.y + 2 * grow;
    switch (pad.shape) {
    case PadShape::Circle:
        return CheckShape::circle(index, cx, cy, sx);
    case PadShape::Oval: {
        if (!(pad.size.x > 0 && pad.size.y > 0))
            return CheckShape::rect(index, cx, cy, sx, sy, pad.rotation);
        // KiCad runs an oval along its longer side: one wider than long
        // (D above B) stands along the pad's own y.
        const bool alongX = sx >= sy;
        const double t = (pad.rotation + (alongX ? 0 : 90)) * std::numbers::pi / 180;
        const double half = std::abs(sx - sy) / 2;
        const double dx = half * std::cos(t), dy = half * std::sin(t);
        return CheckShape::segment(index, cx - dx, cy - dy, cx + dx, cy + dy, std::min(sx, sy));
    }
    case PadShape::RoundRect: {
        // A rectangle shrunk by the corner radius, swollen by it again.
        const double r = std::min(pad.cornerRadius, std::min(pad.size.x, pad.size.y) / 2);
        CheckShape core = CheckShape::rect(index, cx, cy, sx - 2 * r, sy - 2 * r, pad.rotation);
        core.radius += r;
        core.smallest = std::min(sx, sy);
        return core;
    }
    case PadShape::Rect:
        break;
    }
    return CheckShape::rect(index, cx, cy, sx, sy, pad.rotation);
}

// Pad i's copper or mask; the exposed pad comes after the leads, its
// mask the same as its copper.
CheckShape padShape(const LandPattern& p, std::size_t i, bool mask)
{
    const auto k = static_cast<std::uint32_t>(i);
    if (i == p.pads.size())
        return CheckShape::rect(k, 0, 0, p.exposedPad->sx, p.exposedPad->sy, 0);
    const LandPad& pad = p.pads[i];
    return shapeOf(k, pad, mask && pad.ownMaskMargin ? pad.maskMargin : 0);
}

// The model's pads as the checks read them, made when asked for: a copy
// of the largest grid's shapes took more memory than the model itself.
class PatternShapes final : public ShapeSource {
public:
    explicit PatternShapes(const LandPattern& p) : p_(p) {}
    LengthUnit unit() const override { return LengthUnit::Millimetres; }
    std::size_t pads() const override { return p_.pads.size() + (p_.exposedPad ? 1 : 0); }
    std::string_view name(std::size_t pad) const override
    {
        return pad < p_.pads.size() ? p_.pads[pad].name() : std::string_view(p_.exposedPad->name);
    }
    bool hasMask() const override { return pads() > 0; }
    void shapesOf(std::size_t pad, bool mask, std::vector<CheckShape>& out) const override
    {
        out.push_back(padShape(p_, pad, mask));
    }
    Box box(std::size_t pad, bool mask) const override { return boxOf(padShape(p_, pad, mask)); }

private:
    const LandPattern& p_;
};

// How far a point lies outside a closed outline; zero inside or on it.
double outsideBy(Point p, const std::vector<Point>& outline)
{
    bool in = false;
    double nearest = INFINITY;
    for (std::size_t k = 0; k < outline.size(); ++k) {
        const Point a = outline[k], b = outline[(k + 1) % outline.size()];
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
            in = !in;
        nearest = std::min(nearest, distanceToSegment(p, a, b));
    }
    return in || outline.empty() ? 0 : nearest;
}

// How far the exposed pad, at the part's centre, reaches past the
// courtyard, which is drawn round the body and the leads alone. The
// outline is a union of boxes about the centre: the pad's corners are
// where it reaches farthest.
double exposedPadOverhang(const LibraryFootprint& f)
{
    const ExposedPadLand& ep = *f.pattern.exposedPad;
    double most = 0;
    for (int sx : {-1, 1})
        for (int sy : {-1, 1})
            most = std::max(most, outsideBy({sx * ep.sx / 2, sy * ep.sy / 2}, f.courtyard));
    return most;
}

} // namespace

CheckGeometry checkGeometryOf(const LandPattern& p)
{
    CheckGeometry g;
    g.unit = LengthUnit::Millimetres;
    const PatternShapes shapes(p);
    const std::size_t n = shapes.pads();
    g.padNames.reserve(n);
    g.copper.reserve(n);
    g.mask.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        g.padNames.emplace_back(shapes.name(i));
        g.copper.push_back(padShape(p, i, false));
        g.mask.push_back(padShape(p, i, true));
    }
    return g;
}

std::vector<Finding> landPatternFindings(const LandPattern& p, const FootprintState& choices,
                                         const EntryValues& read, const CheckLimits& limits)
{
    const LengthUnit shown = lengthUnitOf(choices);
    std::vector<Finding> out = entryFindings(choices, read, false);
    const PatternShapes g(p);
    for (Finding& f : checkShapes(g, limits, shown))
        out.push_back(std::move(f));
    if (!isGrid(choices))
        if (auto gaps = numberingGaps(g, p.summary.pinsRead))
            out.push_back(std::move(*gaps));
    if (p.exposedPad) {
        Finding f;
        f.kind = CheckKind::PasteCoverage;
        f.count = p.exposedPad->paste.size();
        f.worst = p.exposedPad->coverage;
        const std::size_t n = p.exposedPad->paste.size();
        f.message = Message(MessageId::PasteCoverage,
                            {p.exposedPad->name,
                             std::to_string(std::lround(p.exposedPad->coverage * 100)),
                             counted(n, MessageId::OneAperture, MessageId::ManyApertures)});
        out.push_back(std::move(f));
    }
    return out;
}

std::vector<Finding> landPatternFindings(const LibraryFootprint& f, const FootprintState& choices,
                                         const EntryValues& read, const CheckLimits& limits)
{
    std::vector<Finding> out = landPatternFindings(f.pattern, choices, read, limits);
    auto add = [&](MessageId id, std::vector<Message> args) {
        Finding x;
        x.kind = CheckKind::Library;
        x.message = Message(id, std::move(args));
        out.push_back(std::move(x));
    };
    auto mm = [](double v) {
        return Message(MessageId::LengthMm, {plainReal(std::round(v * 1000) / 1000)});
    };
    if (f.bodyEstimated)
        add(MessageId::BodyEstimated, {mm(f.body.width), mm(f.body.length)});
    // Leads may tuck under the body (J lead, no lead), but a body wider than
    // the lands' outer ends would hang over every pad.
    if (f.rows && !f.pattern.pads.empty() && f.body.width > f.rowSpan)
        add(MessageId::BodyWiderThanRows, {mm(f.body.width), mm(f.rowSpan)});
    if (f.pattern.exposedPad)
        if (const double over = exposedPadOverhang(f); over > 5e-4) {
            const ExposedPadLand& ep = *f.pattern.exposedPad;
            add(MessageId::ExposedPadBeyondCourtyard, {ep.name, mm(ep.sx), mm(ep.sy), mm(over)});
            out.back().pads = {static_cast<std::uint32_t>(f.pattern.pads.size())};
            out.back().worst = over;
        }
    if (f.silkClearance < kSilkToCopper - 1e-6)
        add(MessageId::SilkNearCopper, {mm(std::max(f.silkClearance, 0.0))});
    return out;
}

std::vector<Finding> modelFindings(const LibraryFootprint& f, const CheckLimits& limits)
{
    const LandPattern& p = f.pattern;
    CheckGeometry g;
    g.unit = LengthUnit::Millimetres;
    double silkGap = INFINITY;
    // The lands checked, as indices into the pattern's pads (the exposed
    // pad after them), which is how findings name their pads.
    std::vector<std::uint32_t> inPattern;
    for (std::size_t i = 0; i <= p.pads.size(); ++i) {
        if (i == p.pads.size() ? !p.exposedPad : !(p.pads[i].roles & kCopperRole))
            continue;
        const auto k = static_cast<std::uint32_t>(g.padNames.size());
        inPattern.push_back(static_cast<std::uint32_t>(i));
        CheckShape copper = padShape(p, i, false), mask = padShape(p, i, true);
        copper.pad = mask.pad = k;
        for (const SilkLine& l : p.lines)
            silkGap = std::min(silkGap,
                               gapBetween(CheckShape::segment(k, l.start.x, -l.start.y, l.end.x,
                                                              -l.end.y, l.width),
                                          copper));
        g.padNames.emplace_back(i == p.pads.size() ? std::string_view(p.exposedPad->name)
                                                   : p.pads[i].name());
        g.copper.push_back(copper);
        if (i == p.pads.size() || (p.pads[i].roles & kMaskRole))
            g.mask.push_back(mask);
    }
    std::vector<Finding> out = checkGeometry(g, limits, LengthUnit::Millimetres);
    for (Finding& found : out)
        for (std::uint32_t& k : found.pads)
            k = inPattern[k];
    if (silkGap < kSilkToCopper - 1e-6) {
        Finding x;
        x.kind = CheckKind::Library;
        x.message
            = Message(MessageId::SilkNearCopper,
                      {Message(MessageId::LengthMm,
                               {plainReal(std::round(std::max(silkGap, 0.0) * 1000) / 1000)})});
        out.push_back(std::move(x));
    }
    return out;
}

void markRoundingOnly(std::vector<Finding>& tango, const std::vector<Finding>& kicad)
{
    for (Finding& f : tango) {
        if (f.roundingOnly
            || (f.kind != CheckKind::Short && f.kind != CheckKind::Clearance
                && f.kind != CheckKind::MaskMerged && f.kind != CheckKind::MaskWeb))
            continue;
        const bool shared = std::any_of(kicad.begin(), kicad.end(),
                                        [&](const Finding& k) { return k.kind == f.kind; });
        if (shared)
            continue;
        f.roundingOnly = true;
        // The note goes inside the sentence, before its full stop.
        const Message said = f.message.id == MessageId::Sentence ? f.message.args.at(0) : f.message;
        f.message = Message(MessageId::RoundingOnly, {said});
    }
}

} // namespace ferrolay
