/*
 * Carries one run from entries to a committed footprint. The entries go into the state first, then
 * the limits are checked, and only then is the output opened and the pads drawn. An exception on
 * the way skips the commit, but the state keeps what was already read into it.
 */
#include "run.h"

#include "core/model/generation_limits.h"
#include "core/record/conversions.h"
#include "core/record/exposed_pad.h"
#include "core/record/number_text.h"
#include "core/record/record_meaning.h"
#include "core/record/run_error.h"
#include "core/save/atomic_file_output.h"
#include "exposed_land.h"
#include "generator.h"
#include "record_writer.h"

#include <algorithm>
#include <cmath>

namespace ferrolay {

namespace {

void takeEntries(FootprintState& s, const EntryValues& e)
{
    const bool grid = isGrid(s);
    s.N = e.count.count();
    s.d = e.a.mils();
    s.l = e.b.fileMils();
    s.st = e.c.mils();
    s.w = e.d.fileMils();
    const double wround = std::floor(s.w + 0.5) - 2;
    // The range test is negated so that NaN fails as well. A width of 10.4 gives floor(10.9) - 2 =
    // 8.
    if (!(wround >= -32768 && wround <= 32767))
        failPadWidth(s.w, s.Unit);
    s.wround = static_cast<i16>(wround);
    if (!grid && isTurned(s) && e.swell)
        s.swell = readSwell(*e.swell);
}

} // namespace

void generate(FootprintState& s, const EntryValues& e, Output& out, const RowChoices& rows)
{
    takeEntries(s, e);
    const std::optional<ExposedPadSize> exposed = readExposedPad(s, e);

    // Refuse what cannot be written before anything is opened.
    const bool grid = isGrid(s);
    if (grid) {
        checkGridLimits(e.count.count(), e.a.count());
    } else {
        s.npr = toInt16(s.qfp == 1 ? s.N / 4.0 : s.N / 2.0, kPinCount);
        checkRowPins(s.npr);
    }

    out.open();
    RecordWriter writer(out);
    writer.header();
    Generator g(s, writer, rows);
    // The generator gets the address of this land before it draws, so the land must stay in place
    // until the pads are done.
    std::optional<ExposedLand> land;
    if (exposed) {
        land = placeExposedLand(s, e, *exposed);
        g.keepClearOf(&*land);
    }
    if (grid)
        g.bgaplot(e);
    else
        g.padRows();
    if (land)
        writer.padSq(land->sx, land->sy, num(exposedPadNumber(s.N, s.qfp == 1)), land->x, land->y);
    writer.flush();
    out.commit();
}

std::size_t padsToExpect(const FootprintState& s, const EntryValues& e)
{
    // Negative counts become 0, so the cast to an unsigned size cannot wrap. A 10 by 12 grid gives
    // 120, a count of 48 in rows gives 49, and the cap is 2097152.
    const long count = std::max<long>(e.count.count(), 0);
    const long pads = isGrid(s) ? count * std::max<long>(e.a.count(), 0) : count + 1;
    return static_cast<std::size_t>(std::min<long>(pads, 1L << 21));
}

void generate(FootprintState& s, const EntryTexts& e, Output& out)
{
    generate(s, readEntries(s, e), out);
}

void generateFile(FootprintState& s, const EntryTexts& e)
{
    AtomicFileOutput out(s.filename);
    generate(s, e, out);
}

} // namespace ferrolay
