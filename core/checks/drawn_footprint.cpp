#include "drawn_footprint.h"

#include "core/tango/drawing_reader.h"
#include "core/tango/run.h"

namespace ferrolay {

DrawnFootprint drawFootprint(const FootprintState& state, const EntryTexts& entries,
                             const CheckLimits& limits, Output* alsoTo)
{
    return drawFootprint(state, readEntries(state, entries), limits, alsoTo);
}

DrawnFootprint drawFootprint(const FootprintState& state, const EntryValues& entries,
                             const CheckLimits& limits, Output* alsoTo)
{
    DrawnFootprint d;
    d.afterRun = state;
    DrawingOutput drawing;
    TeeOutput out(drawing, alsoTo);
    generate(d.afterRun, entries, out);
    d.drawing = std::move(drawing.drawing);
    d.findings = designFindings(d.drawing, d.afterRun, entries, limits);
    return d;
}

} // namespace ferrolay
