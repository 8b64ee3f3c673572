#include "part_description.h"

#include "core/record/conversions.h"
#include "core/record/exposed_pad.h"
#include "core/record/number_text.h"
#include "core/record/run_error.h"
#include "exposed_pad.h"
#include "generation_limits.h"

namespace ferrolay {

namespace {

double inMm(const EntryValue& v, double unitMm, double& typed)
{
    typed = v.value();
    return finite(typed * unitMm, v.caption);
}

void requirePositive(double typed, const char* label, bool millimetres)
{
    if (!(typed > 0))
        throw RunError(MessageId::KicadPadNotPositive,
                       {term(label),
                        Message(millimetres ? MessageId::LengthMm : MessageId::LengthMils,
                                {plainReal(typed)})});
}

// The typed sides, back to the entry unit from the mils the record reads
// and then exactly to millimetres, W across the rows.
std::optional<BodySize> exposedPadOf(const FootprintState& s, const EntryValues& e)
{
    const std::optional<ExposedPadSize> typed = readExposedPad(s, e);
    if (!typed)
        return std::nullopt;
    if (auto why = vanishingExposedPad(s, e, false, true))
        throw RunError(*why);
    auto exact
        = [&](double mils) { return mils / milsPerEntryUnit(s) * millimetresPerEntryUnit(s); };
    // The record's x and y are on the board: two rows run along x.
    const bool four = padRowsOf(familyOf(s)) == 4;
    return BodySize{exact(four ? typed->x : typed->y), exact(four ? typed->y : typed->x)};
}

} // namespace

PartDescription describePart(const FootprintState& s, const EntryValues& e)
{
    PartDescription p;
    p.family = familyOf(s);
    p.checkerboard = isGrid(s) && inCheckerboard(s);
    p.millimetres = inMillimetres(s);
    p.unitMm = millimetresPerEntryUnit(s);
    p.turned = isTurned(s);
    const bool grid = p.grid();
    p.count = e.count.count();
    double ignored = 0;
    if (grid)
        p.rows = e.a.count();
    else
        p.a = inMm(e.a, p.unitMm, ignored);
    p.b = inMm(e.b, p.unitMm, p.typedB);
    p.c = inMm(e.c, p.unitMm, p.typedC);
    p.d = inMm(e.d, p.unitMm, p.typedD);
    if (!grid)
        requirePositive(p.typedB, e.b.caption, p.millimetres);
    requirePositive(p.typedD, e.d.caption, p.millimetres);
    // The mask margin is the swell as the Tango run holds it: whole mils.
    i16 swell = s.swell;
    if (!grid && p.turned && e.swell)
        swell = readSwell(*e.swell);
    p.swellMm = swell * kMmPerMil;
    if (grid) {
        checkGridLimits(p.count, p.rows);
    } else {
        const double n = p.count;
        p.pinsPerRow = toInt16(p.fourRows() ? n / 4.0 : n / 2.0, kPinCount);
        checkRowPins(p.pinsPerRow);
    }
    p.exposedPad = exposedPadOf(s, e);
    return p;
}

} // namespace ferrolay
