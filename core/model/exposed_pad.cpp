/*
 * Places the part's exposed pad as a rectangle, lays its solder paste out as a grid of rounded
 * apertures and fits those to the grid KiCad's library uses. exposedPadLand gives the pad without
 * paste; planPaste then replaces its apertures and hands them to putPasteOnKicadGrid, which rounds
 * them and works the coverage out again. The coverage that stays in the pad is thus the one
 * reached, not the one asked for. A separate check on the typed sides tells which of them would
 * round to nothing in an output file.
 */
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

// Each rounded corner leaves a square of side r less a quarter disc, so the four together lose (4
// - pi) r². A 1 x 1 cell has r = 0.25 and keeps about 0.946.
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
        // Negated so that NaN is passed over along with zero and negative sides: only a real size
        // can vanish by rounding.
        if (!(mils > 0))
            continue;
        const std::string typed = "\"" + std::string(side->caption) + "\" ("
            + plainReal(side->number) + (mm ? " mm)" : " mils)");
        if (tango && wholeMils(mils) <= 0)
            return typed + " fica com tamanho zero no arquivo Tango, que guarda mils inteiros: "
                + "cada lado do pad exposto precisa ter " + (mm ? "0.0127 mm" : "0.5 mil")
                + " ou mais.";
        // llround takes halves away from zero, so 0.5 nm still becomes 1 and passes, while 0.4 nm
        // becomes 0.
        if (kicad && std::llround(exactMillimetres(s, mils) * 1e6) <= 0)
            return typed
                + " fica com tamanho zero no footprint KiCad, que guarda nanômetros "
                  "inteiros: cada lado do pad exposto precisa ter meio nanômetro ou mais.";
    }
    return std::nullopt;
}

double pasteCornerRatio(const LandPad& aperture)
{
    // The two limits meet at a shorter side of 1 mm: 0.8 mm keeps the ratio 0.25, 2 mm gets 0.25 /
    // 2 = 0.125.
    return std::min(kPasteRoundness, kMaxPasteRadius / std::min(aperture.size.x, aperture.size.y));
}

LandPad ExposedPadLand::land() const
{
    LandPad pad;
    pad.size = {sx, sy};
    pad.roles = kCopperRole | kMaskRole | kHeatSinkRole;
    // The length is stored beside the characters and no terminator is written, so a name that
    // fills nameChars is still whole; a longer one is cut.
    pad.nameLength = static_cast<std::uint8_t>(std::min(name.size(), sizeof pad.nameChars));
    std::copy_n(name.begin(), pad.nameLength, pad.nameChars);
    return pad;
}

void putPasteOnKicadGrid(ExposedPadLand& pad)
{
    double area = 0;
    for (LandPad& a : pad.paste) {
        // Whole nanometres first, so that 1.07 stays 1.07.
        Point& size = a.size;
        // Nanometres over 1e4 are hundredths of a millimetre: 1.0789 gives 107.89, floored to 107,
        // so 1.07. A side under 0.01 mm ends at zero.
        size.x = std::floor(std::round(size.x * 1e6) / 1e4) / 100;
        size.y = std::floor(std::round(size.y * 1e6) / 1e4) / 100;
        a.centre.x = std::round(std::round(a.centre.x * 1e6) / 1e3) / 1e3;
        a.centre.y = std::round(std::round(a.centre.y * 1e6) / 1e3) / 1e3;
        // Taken after the rounding, since both factors read the new size. The radius is capped
        // here, unlike in roundedArea: a 2 x 2 aperture loses its corners at r = 0.25, not 0.5,
        // and so covers more than planned.
        const double r = pasteCornerRatio(a) * std::min(size.x, size.y);
        area += size.x * size.y - (4 - std::numbers::pi) * r * r;
        // As the ratio KiCad holds gives it back: a quarter of the shorter
        // side, at most the largest radius.
        a.cornerRadius = std::min(kPasteRoundness * std::min(size.x, size.y), kMaxPasteRadius);
    }
    // A pad without area keeps the coverage it had instead of dividing by zero.
    if (pad.sx > 0 && pad.sy > 0)
        pad.coverage = area / (pad.sx * pad.sy);
}

std::optional<ExposedPadLand> exposedPadLand(const PartDescription& part)
{
    if (!part.exposedPad)
        return std::nullopt;
    ExposedPadLand pad;
    // Two rows run along x: W is across them, along y.
    const bool four = part.fourRows();
    pad.sx = four ? part.exposedPad->width : part.exposedPad->length;
    pad.sy = four ? part.exposedPad->length : part.exposedPad->width;
    pad.name = std::to_string(exposedPadNumber(part.count, four));
    return pad;
}

void planPaste(ExposedPadLand& pad, const PastePlan& plan)
{
    // A side of 1.4 mm gets one aperture, exactly 1.5 mm two and 3.1 mm three; the added one keeps
    // the divisors below from being zero for a small pad.
    auto along = [](double side) { return int(std::floor(side / kPasteAperturePitch)) + 1; };
    const int nx = plan.grid ? plan.grid->first : along(pad.sx);
    const int ny = plan.grid ? plan.grid->second : along(pad.sy);
    const double cellX = pad.sx / nx, cellY = pad.sy / ny;
    // Every aperture is its cell scaled about its centre; the rounded
    // corners scale with it, so one factor reaches the coverage exactly.
    const double k = std::sqrt(plan.coverage * cellX * cellY / roundedArea(cellX, cellY));
    // For 60 % on 1 x 1 cells, k = sqrt(0.6 / 0.946), about 0.796, and an aperture of that side
    // has the area 0.6.
    const double ax = cellX * k, ay = cellY * k;
    // Planning again replaces the former apertures, so a pad can be planned more than once.
    pad.paste.clear();
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            LandPad a;
            // Cell centres counted from the pad's edge: a 3 mm side in two cells gives -0.75 and
            // 0.75.
            a.centre = {-pad.sx / 2 + (i + 0.5) * cellX, -pad.sy / 2 + (j + 0.5) * cellY};
            a.size = {ax, ay};
            a.shape = PadShape::RoundRect;
            a.roles = kPasteRole;
            pad.paste.push_back(a);
        }
    pad.coverage = nx * ny * roundedArea(ax, ay) / (pad.sx * pad.sy);
    putPasteOnKicadGrid(pad);
}

} // namespace ferrolay
