#include "two_terminal.h"

#include "core/record/run_error.h"

#include <cmath>

namespace ferrolay::ipc {

namespace {

// A decimal half computed in binary is still a half within this (nm).
constexpr long double kHalfTolerance = 1e-3L;

// To the nearest multiple of `step`, an exact half to the even multiple: the
// rows' figures come out as KiCad's generator rounds them (R 0402's Z of
// exactly 1.55 goes to 1.56 on the 0.02 grid).
Nanometres roundHalfEven(long double v, Nanometres step)
{
    const long double q = v / step;
    const long double below = std::floor(q);
    long double steps = std::round(q);
    if (std::fabs(q - below - 0.5L) * step < kHalfTolerance)
        steps = std::fmod(below, 2.0L) == 0 ? below : below + 1;
    return static_cast<Nanometres>(steps) * step;
}

Message shownMm(Nanometres v) { return {MessageId::LengthMm, {displayLength(v, true)}}; }

[[noreturn]] void fail(const char* field, MessageId id, Nanometres v)
{
    throw RunError(MessageId::FieldFault, {term(field), Message(id, {shownMm(v)})});
}

} // namespace

const TwoTerminalRow& twoTerminalRow(TwoTerminalClass kind)
{
    for (const TwoTerminalRow& row : kTwoTerminalRows)
        if (row.kind == kind)
            return row;
    return kTwoTerminalRows[0];
}

const TwoTerminalRow& chipRow(Nanometres nominalLength)
{
    return twoTerminalRow(nominalLength < kSmallChipLength ? TwoTerminalClass::SmallChip
                                                           : TwoTerminalClass::Chip);
}

TwoTerminalLands twoTerminalLands(const TwoTerminalRow& row, const CalculatorInputs& in)
{
    const std::size_t level = static_cast<std::size_t>(in.level);
    const UnroundedLands u = unroundedLands(in, row.goals[level], true);
    TwoTerminalLands r;
    r.row = &row;
    r.Z = roundHalfEven(u.Z, row.grid);
    r.G = roundHalfEven(u.G, row.grid);
    r.X = roundHalfEven(u.X, row.grid);
    r.courtyardExcess = row.courtyard[level];
    if (r.G <= 0)
        fail(N_("Vão interno G"), MessageId::InnerGapNotPositive, r.G);
    if (r.Z <= r.G)
        fail(N_("Comprimento B"), MessageId::LandLengthNotPositive, (r.Z - r.G) / 2);
    if (r.X <= 0)
        fail(kLeadWidthField.caption, MessageId::LandWidthNotPositive, r.X);
    return r;
}

PasteAperture separatePaste(double landCentre, double landLength, double landWidth)
{
    const double outer = landCentre + landLength / 2 - 0.1 * landLength;
    const double inner = landCentre - landLength / 2 + 0.1 * landLength + 0.05;
    return {(outer + inner) / 2, outer - inner, 0.9 * landWidth};
}

} // namespace ferrolay::ipc
