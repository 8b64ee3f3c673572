/*
 * Each overload builds a footprint by writing its Tango output into a DrawingOutput, teed to the
 * caller's output if given, then moves the resulting drawing out and runs the checks on it. Typed
 * texts are first read into values; a library model skips the generator and its row choices.
 */
#include "drawn_footprint.h"

#include "core/model/package_name.h"
#include "core/record/job.h"
#include "core/tango/drawing_reader.h"
#include "core/tango/model_writer.h"
#include "core/tango/run.h"

#include <cmath>

namespace ferrolay {

RowChoices rowChoicesFor(Family family, const CheckLimits& limits)
{
    RowChoices c;
    c.numbering = pinNumbering(family, limits.leadForm);
    const auto form = limits.leadForm;
    // Other lead forms, or none set, keep the default corner gap; a limit that is not finite
    // counts as 0.
    if (form == ipc::LeadForm::NoLead || form == ipc::LeadForm::PullBack)
        c.cornerGapMils = (std::isfinite(limits.minGapMm) ? limits.minGapMm : 0) / kMmPerMil;
    return c;
}

DrawnFootprint drawFootprint(const FootprintState& state, const EntryTexts& entries,
                             const CheckLimits& limits, Output* alsoTo)
{
    return drawFootprint(state, readEntries(state, entries), limits, alsoTo);
}

DrawnFootprint drawFootprint(const FootprintState& state, const EntryValues& entries,
                             const CheckLimits& limits, Output* alsoTo)
{
    DrawnFootprint d;
    // generate changes the record it is given, so it gets this copy, and the findings below see
    // the record after the run.
    d.afterRun = state;
    DrawingOutput drawing;
    drawing.expectPads(padsToExpect(state, entries));
    TeeOutput out(drawing, alsoTo);
    generate(d.afterRun, entries, out, rowChoicesFor(familyOf(state), limits));
    d.drawing = std::move(drawing.drawing);
    d.findings = designFindings(d.drawing, d.afterRun, entries, limits);
    return d;
}

DrawnFootprint drawFootprint(const LibraryFootprint& model, const CheckLimits& limits,
                             Output* alsoTo)
{
    DrawnFootprint d;
    Job mm;
    mm.millimetres = true;
    d.afterRun = stateFor(mm);
    d.model = &model;
    DrawingOutput drawing;
    TeeOutput out(drawing, alsoTo);
    writeTangoOfModel(model, out);
    // Must come before the findings, which read d.drawing.
    d.drawing = std::move(drawing.drawing);
    d.findings = drawingFindings(d.drawing, limits);
    return d;
}

} // namespace ferrolay
