/*
 * Turns the two exposed-pad entries into x and y extents in mils, and works out the pad's number
 * from the pin count. Grids and turned parts are refused before either side is looked at.
 */
#include "exposed_pad.h"

#include "conversions.h"
#include "record_meaning.h"
#include "run_error.h"

#include <string>
#include <string_view>

namespace ferrolay {

namespace {

double side(const EntryValue& v)
{
    // Tells an empty box from one without a number: "abc" reads as 0 and fails the next test
    // instead.
    if (v.empty())
        throw RunError(MessageId::ExposedSideEmpty, {term(v.caption)});
    const double mils = v.mils();
    if (!(mils > 0))
        throw RunError(MessageId::ExposedSideNotPositive, {term(v.caption)});
    return mils;
}

} // namespace

std::optional<MessageId> exposedPadRefusal(bool grid, bool turned)
{
    if (grid)
        return MessageId::ExposedPadOnGrid;
    if (turned)
        return MessageId::ExposedPadTurned;
    return std::nullopt;
}

std::optional<ExposedPadSize> readExposedPad(const FootprintState& s, const EntryValues& e)
{
    if (!e.exposedW || !e.exposedL)
        return std::nullopt;
    if (auto why = exposedPadRefusal(isGrid(s), isTurned(s)))
        throw RunError(*why);
    const double w = side(*e.exposedW);
    const double l = side(*e.exposedL);
    // Two rows run along x: W is across them, along y.
    if (inFourRows(s))
        return ExposedPadSize{w, l};
    return ExposedPadSize{l, w};
}

int exposedPadNumber(int pins, bool fourRows)
{
    const double n = pins;
    const char* label = caption(Caption::Pins);
    // Half the pins plus a quarter is the base of the last row, and another quarter its pins: 44
    // pins give 33 + 11 + 1 = 45. In two rows, 24 pins give 12 * 2 + 1 = 25.
    if (fourRows)
        return toInt16(n / 2 + n / 4, label) + toInt16(n / 4, label) + 1;
    return toInt16(n / 2, label) * 2 + 1;
}

} // namespace ferrolay
