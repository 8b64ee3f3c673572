#include "drawn_footprint.h"

#include "run.h"

namespace ferrolay {

DrawnFootprint drawFootprint(const FootprintState& state, const EntryTexts& entries)
{
    FootprintState copy = state;
    DrawingOutput out;
    generate(copy, entries, out);
    DrawnFootprint d;
    d.split = rowSplitOf(copy);
    d.warnings = designWarnings(out.drawing, d.split);
    d.drawing = std::move(out.drawing);
    return d;
}

} // namespace ferrolay
