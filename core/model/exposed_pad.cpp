#include "exposed_pad.h"

#include "core/record/conversions.h"
#include "core/record/exposed_pad.h"
#include "core/record/number_text.h"
#include "core/record/record_meaning.h"
#include "core/record/run_error.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ferrolay {

namespace {

double roundedArea(double sx, double sy)
{
    const double r = kPasteRoundness * std::min(sx, sy);
    return sx * sy - (4 - std::numbers::pi) * r * r;
}

// Millimetres exactly, from mils as the entries read them.
double exactMillimetres(const FootprintState& s, double mils)
{
    return mils / milsPerEntryUnit(s) * millimetresPerEntryUnit(s);
}

} // namespace

std::optional<std::string> vanishingExposedPad(const FootprintState& s, const EntryValues& e,
                                               bool tango, bool kicad)
{
    if (!e.exposedW || !e.exposedL)
        return std::nullopt;
    const bool mm = inMillimetres(s);
    for (const EntryValue* side : {&*e.exposedW, &*e.exposedL}) {
        if (side->failure || !side->digits)
            continue;
        const double mils = side->number * side->unit;
        if (!(mils > 0))
            continue;
        const std::string typed = "\"" + std::string(side->caption) + "\" ("
            + plainReal(side->number) + (mm ? " mm)" : " mils)");
        if (tango && wholeMils(mils) <= 0)
            return typed + " fica com tamanho zero no arquivo Tango, que guarda mils inteiros: "
                + "cada lado do pad exposto precisa ter " + (mm ? "0.0127 mm" : "0.5 mil")
                + " ou mais.";
        if (kicad && std::llround(exactMillimetres(s, mils) * 1e6) <= 0)
            return typed
                + " fica com tamanho zero no footprint KiCad, que guarda nanômetros "
                  "inteiros: cada lado do pad exposto precisa ter meio nanômetro ou mais.";
    }
    return std::nullopt;
}

double pasteCornerRatio(const PasteAperture& a)
{
    return std::min(kPasteRoundness, kMaxPasteRadius / std::min(a.sx, a.sy));
}

void putPasteOnKicadGrid(ExposedPadLand& pad)
{
    double area = 0;
    for (PasteAperture& a : pad.paste) {
        // Whole nanometres first, so that 1.07 stays 1.07.
        a.sx = std::floor(std::round(a.sx * 1e6) / 1e4) / 100;
        a.sy = std::floor(std::round(a.sy * 1e6) / 1e4) / 100;
        a.x = std::round(std::round(a.x * 1e6) / 1e3) / 1e3;
        a.y = std::round(std::round(a.y * 1e6) / 1e3) / 1e3;
        const double r = pasteCornerRatio(a) * std::min(a.sx, a.sy);
        area += a.sx * a.sy - (4 - std::numbers::pi) * r * r;
    }
    if (pad.sx > 0 && pad.sy > 0)
        pad.coverage = area / (pad.sx * pad.sy);
}

std::optional<ExposedPadLand> exposedPadLand(const FootprintState& s, const EntryValues& e,
                                             int pins)
{
    const std::optional<ExposedPadSize> typed = readExposedPad(s, e);
    if (!typed)
        return std::nullopt;
    if (auto why = vanishingExposedPad(s, e, false, true))
        throw RunError(*why);
    // Back to the entry unit, then exactly to millimetres.
    ExposedPadLand pad;
    pad.sx = exactMillimetres(s, typed->x);
    pad.sy = exactMillimetres(s, typed->y);
    pad.name = std::to_string(exposedPadNumber(pins, inFourRows(s)));
    planPaste(pad, {});
    return pad;
}

void planPaste(ExposedPadLand& pad, const PastePlan& plan)
{
    auto along = [](double side) { return int(std::floor(side / kPasteAperturePitch)) + 1; };
    const int nx = plan.grid ? plan.grid->first : along(pad.sx);
    const int ny = plan.grid ? plan.grid->second : along(pad.sy);
    const double cellX = pad.sx / nx, cellY = pad.sy / ny;
    // Every aperture is its cell scaled about its centre; the rounded
    // corners scale with it, so one factor reaches the coverage exactly.
    const double k = std::sqrt(plan.coverage * cellX * cellY / roundedArea(cellX, cellY));
    const double ax = cellX * k, ay = cellY * k;
    pad.paste.clear();
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            pad.paste.push_back(
                {-pad.sx / 2 + (i + 0.5) * cellX, -pad.sy / 2 + (j + 0.5) * cellY, ax, ay});
    pad.coverage = nx * ny * roundedArea(ax, ay) / (pad.sx * pad.sy);
    putPasteOnKicadGrid(pad);
}

void appendExposedPad(std::string& out, const ExposedPadLand& pad,
                      void (*number)(std::string&, double))
{
    auto pair = [&](double a, double b) {
        number(out, a);
        out += ' ';
        number(out, b);
    };
    // Paste only where the apertures are: the pad itself takes none.
    out += "  (pad \"" + pad.name + "\" smd rect (at 0 0) (size ";
    pair(pad.sx, pad.sy);
    out += ") (property pad_prop_heatsink) (layers \"F.Cu\" \"F.Mask\") (zone_connect 2))\n";
    for (const PasteAperture& a : pad.paste) {
        out += "  (pad \"\" smd roundrect (at ";
        pair(a.x, a.y);
        out += ") (size ";
        pair(a.sx, a.sy);
        out += ") (layers \"F.Paste\") (roundrect_rratio ";
        number(out, std::round(pasteCornerRatio(a) * 1e6) / 1e6);
        out += "))\n";
    }
}

} // namespace ferrolay
