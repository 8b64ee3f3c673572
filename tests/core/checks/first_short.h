#pragma once

// The first touching pair in file order and the old warning list, for the
// tests that name the pair a designer would look at first.

#include "core/checks/design_checks.h"
#include "core/checks/tango_findings.h"
#include "core/record/entry_values.h"
#include "core/tango/drawing.h"

#include <optional>
#include <string>
#include <vector>

namespace ferrolay::test {

struct PadPair {
    std::uint32_t first = 0, second = 0;
    double gap = 0; // negative for an overlap
};

// The first pair (by the first pad, then the second) whose copper touches
// or overlaps. Quadratic, but it stops at the first pair.
inline std::optional<PadPair> firstShort(const CheckGeometry& g)
{
    const GeometrySource s(g);
    std::vector<CheckShape> a, b;
    for (std::size_t i = 0; i < s.pads(); ++i) {
        a.clear();
        s.shapesOf(i, false, a);
        for (std::size_t j = i + 1; j < s.pads(); ++j) {
            b.clear();
            s.shapesOf(j, false, b);
            double best = 1e300;
            for (const CheckShape& p : a)
                for (const CheckShape& q : b)
                    best = std::min(best, gapBetween(p, q));
            if (best <= 1e-6)
                return PadPair{static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j), best};
        }
    }
    return std::nullopt;
}

// The Tango file's copper in mils: each pad record with the copper lines
// written after it.
inline CheckGeometry copperOf(const Drawing& d)
{
    CheckGeometry g;
    g.unit = LengthUnit::Mils;
    for (std::size_t i = 0; i < d.pads.size(); ++i) {
        const Pad& p = d.pads[i];
        const auto k = static_cast<std::uint32_t>(i);
        g.padNames.emplace_back(p.name());
        g.copper.push_back(p.round() ? CheckShape::circle(k, p.x, p.y, p.sx)
                                     : CheckShape::rect(k, p.x, p.y, p.sx, p.sy));
    }
    for (const Line& l : d.lines)
        if (l.pad < d.pads.size() && l.kind == LineKind::Copper)
            g.copper.push_back(CheckShape::segment(l.pad, l.x1, l.y1, l.x2, l.y2, l.width));
    return g;
}

// The first touching pair, then parts off the board, then rows not centred.
inline std::vector<std::string> designWarnings(const Drawing& d, const FootprintState& afterRun,
                                               const EntryTexts& typed)
{
    std::vector<std::string> out;
    if (const auto pair = firstShort(copperOf(d)))
        out.push_back("Pads " + std::string(d.pads[pair->first].name()) + " e "
                      + std::string(d.pads[pair->second].name())
                      + (pair->gap < -1e-6 ? " se sobrepõem" : " se tocam"));
    const std::vector<Finding> all = designFindings(d, afterRun, readEntries(afterRun, typed));
    for (CheckKind kind : {CheckKind::OffBoard, CheckKind::Uncentred})
        for (const Finding& f : all)
            if (f.kind == kind)
                out.push_back(messageText(f.message));
    return out;
}

} // namespace ferrolay::test
