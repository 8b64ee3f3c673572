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

} // namespace

CheckGeometry checkGeometryOf(const LandPattern& p)
{
    CheckGeometry g;
    g.unit = LengthUnit::Millimetres;
    g.padNames.reserve(p.pads.size());
    g.copper.reserve(p.pads.size());
    g.mask.reserve(p.pads.size());
    for (std::uint32_t i = 0; i < p.pads.size(); ++i) {
        const LandPad& pad = p.pads[i];
        g.padNames.emplace_back(pad.name());
        g.copper.push_back(shapeOf(i, pad, 0));
        g.mask.push_back(shapeOf(i, pad, pad.ownMaskMargin ? pad.maskMargin : 0));
    }
    // Copper and mask like any pad: its gap to the leads is checked too.
    if (p.exposedPad) {
        const auto i = static_cast<std::uint32_t>(p.pads.size());
        g.padNames.push_back(p.exposedPad->name);
        g.copper.push_back(CheckShape::rect(i, 0, 0, p.exposedPad->sx, p.exposedPad->sy, 0));
        g.mask.push_back(g.copper.back());
    }
    return g;
}

std::vector<Finding> landPatternFindings(const LandPattern& p, const FootprintState& choices,
                                         const EntryValues& read, const CheckLimits& limits)
{
    const LengthUnit shown = lengthUnitOf(choices);
    std::vector<Finding> out = entryFindings(choices, read, false);
    const CheckGeometry g = checkGeometryOf(p);
    for (Finding& f : checkGeometry(g, limits, shown))
        out.push_back(std::move(f));
    if (!isGrid(choices))
        if (auto gaps = numberingGaps(GeometrySource(g), p.summary.pinsRead))
            out.push_back(std::move(*gaps));
    if (p.exposedPad) {
        Finding f;
        f.kind = CheckKind::PasteCoverage;
        f.count = p.exposedPad->paste.size();
        f.worst = p.exposedPad->coverage;
        f.message = "A pasta de solda do pad exposto " + p.exposedPad->name + " cobre "
            + std::to_string(std::lround(p.exposedPad->coverage * 100)) + " % dele, em "
            + counted(p.exposedPad->paste.size(), "abertura", "aberturas") + ".";
        out.push_back(std::move(f));
    }
    return out;
}

std::vector<Finding> landPatternFindings(const LibraryFootprint& f, const FootprintState& choices,
                                         const EntryValues& read, const CheckLimits& limits)
{
    std::vector<Finding> out = landPatternFindings(f.pattern, choices, read, limits);
    auto add = [&](std::string message) {
        Finding x;
        x.kind = CheckKind::Library;
        x.message = std::move(message);
        out.push_back(std::move(x));
    };
    auto mm = [](double v) { return plainReal(std::round(v * 1000) / 1000) + " mm"; };
    if (f.bodyEstimated)
        add("corpo estimado em " + mm(f.body.width) + " x " + mm(f.body.length)
            + " a partir dos pads; informe o corpo do datasheet para o desenho e o nome exatos");
    // Leads may tuck under the body (J lead, no lead), but a body wider than
    // the lands' outer ends would hang over every pad.
    if (f.rows && !f.pattern.pads.empty() && f.body.width > f.rowSpan)
        add("o corpo (" + mm(f.body.width)
            + " de largura) não cabe entre as fileiras, cujos pads vão de uma ponta à outra em "
            + mm(f.rowSpan));
    if (f.silkClearance < kSilkToCopper - 1e-6)
        add("a serigrafia chega a " + mm(std::max(f.silkClearance, 0.0))
            + " do cobre, menos que os 0.2 mm que a biblioteca do KiCad pede");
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
        if (!f.message.empty() && f.message.back() == '.')
            f.message.pop_back();
        f.message += std::string(kRoundingOnlyNote) + ".";
    }
}

} // namespace ferrolay
