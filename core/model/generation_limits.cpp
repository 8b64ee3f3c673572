/*
 * Checks quantities against the record's arrays and the file's 16-bit coordinates, and reports
 * what does not fit as a RunError in the user's own terms. Limits are compared in mils; the unit
 * passed along only shapes the text. Messages are built up from small pieces: inUnit words one
 * length, typedLength and typedCount put a caption to a value, and the fail functions set these
 * into the final error.
 */
#include "generation_limits.h"

#include "core/record/number_text.h"
#include "core/record/record_meaning.h"
#include "core/record/run_error.h"

#include <algorithm>
#include <cmath>

namespace ferrolay {

void checkGridLimits(int nx, int ny)
{
    if (nx > kMaxGridColumns || ny > kMaxGridRows)
        throw RunError(MessageId::GridTooLarge,
                       {num(nx), num(ny), num(kMaxGridColumns), num(kMaxGridRows)});
}

void checkRowPins(int npr)
{
    if (npr > kMaxRowPins)
        throw RunError(MessageId::RowTooLong, {num(npr), num(kMaxRowPins)});
    // Zero passes: a row without pins is allowed, and Builder::row draws nothing for it.
    if (npr < 0)
        throw RunError(MessageId::NegativePinCount, {num(npr)});
}

namespace {

constexpr const char* kSwell = caption(Caption::Swell);
// The outline around a turned pad is its width plus twice the swell.
constexpr int kMaxSwell = 16383, kMinSwell = -16384;

[[noreturn]] void failSwell(double mils, double unit)
{
    throw RunError(
        MessageId::SwellBeyondFile,
        {typedLength(kSwell, mils, unit), inUnit(kMinSwell, unit), inUnit(kMaxSwell, unit)});
}

} // namespace

i16 readSwell(const EntryValue& swell)
{
    const double mils = swell.fileMils();
    // Tested before the cast, because casting a double outside the 16-bit range is undefined; the
    // negated form also refuses NaN. This range is wider than the one doubledSwell accepts.
    if (!(mils >= -32768 && mils <= 32767))
        failSwell(swell.value() * swell.unit, swell.unit);
    return static_cast<i16>(mils);
}

i16 doubledSwell(i16 swellMils, double unit)
{
    // Twice 16383 is 32766 and twice -16384 is -32768, both within 16 bits; one step further on
    // either side would not fit.
    if (swellMils < kMinSwell || swellMils > kMaxSwell)
        failSwell(swellMils, unit);
    return static_cast<i16>(2 * swellMils);
}

Message inUnit(double mils, double unit)
{
    // NaN is worded as infinite too, so no caller prints it as a number.
    if (!std::isfinite(mils))
        return MessageId::Infinite;
    // `unit` is the mils in one entry unit, so 1 means the entries are in mils. With about 39.37,
    // 100 mils are told as 2.54 mm.
    if (unit == 1)
        return {MessageId::LengthMils, {plainReal(mils)}};
    // Three decimals are as fine as anyone types millimetres.
    return {MessageId::LengthMm, {plainReal(std::round(mils / unit * 1000) / 1000)}};
}

Message typedLength(const char* label, double mils, double unit)
{
    return {MessageId::TypedValue, {term(label), inUnit(mils, unit)}};
}

Message typedCount(const char* label, int n)
{
    return {MessageId::TypedValue, {term(label), num(n)}};
}

Message gridEntries(const FootprintState& s)
{
    return {MessageId::EntriesWith,
            {typedLength(caption(Caption::PitchC), s.st, milsPerEntryUnit(s)),
             listed({typedCount(caption(Caption::Columns), s.nx),
                     typedCount(caption(Caption::Rows), s.ny)})}};
}

double markerSpill(double v, int move, bool xAxis)
{
    // The labels' corners lie from x - 173 to x + 45 and from y - 143 to
    // y - 35 of the moved point; the arc stays at the first.
    const int least = xAxis ? -173 : -143, most = xAxis ? 45 : -35;
    const double f = std::floor(v);
    // The 0 stands for the arc at the unmoved point, `move` for the moved point and the last term
    // for the labels' far corner. On x with v = 32730 and no move, high is 32775 and the spill is
    // 8.
    const double low = f + std::min({0, move, move + least});
    const double high = f + std::max({0, move, move + most});
    // Negated so that NaN is returned as a spill instead of passing for a fit.
    if (!(low >= -32768))
        return low + 32768;
    if (!(high <= 32767))
        return high - 32767;
    return 0;
}

void failBeyondFile(const Message& entries, const std::optional<Message>& largest, double centre,
                    double unit)
{
    // The room is counted from the centre: with it at 1000 mils, the entries may reach from -33768
    // to 31767.
    throw RunError(MessageId::BeyondFile,
                   {entries, inUnit(-32768 - centre, unit), inUnit(32767 - centre, unit),
                    largest.value_or(MessageId::BeyondFileReduce)});
}

void failTooLargeToCompute(const Message& entries)
{
    throw RunError(MessageId::TooLargeToCompute, {entries});
}

void failPadWidth(double mils, double unit)
{
    // The turned pads are written two mils narrower, in 16 bits.
    throw RunError(MessageId::PadWidthBeyondFile,
                   {typedLength(caption(Caption::WidthD), mils, unit), inUnit(-32766, unit),
                    inUnit(32769, unit)});
}

void failStoredFamily(int qfp) { throw RunError(MessageId::StoredFamilyUnknown, {num(qfp)}); }

void failCountOutside(const char* label, int n, int least, int most)
{
    throw RunError(MessageId::CountOutside, {typedCount(label, n), num(least), num(most)});
}

} // namespace ferrolay
