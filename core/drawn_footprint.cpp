/*
 * Runs a generation on a copy of the caller's state, so the drawing and its findings come back
 * without changing that state.
 */
#include "drawn_footprint.h"

#include "run.h"

namespace ferrolay {

DrawnFootprint drawFootprint(const FootprintState& state, const EntryTexts& entries,
                             const CheckLimits& limits)
{
    DrawnFootprint d;
    d.afterRun = state;
    DrawingOutput out;
    generate(d.afterRun, entries, out);
    d.drawing = std::move(out.drawing);
    d.findings = designFindings(d.drawing, d.afterRun, entries, limits);
    return d;
}

} // namespace ferrolay
