#include "kicad_export.h"

#include "kicad_findings.h"

namespace ferrolay {

KicadExport prepareKicadExport(const FootprintState& choices, const EntryValues& read,
                               const CheckLimits& limits, const KicadChoices& kicad, bool check)
{
    KicadExport k;
    k.model = libraryFootprint(buildLandPattern(choices, read), kicad);
    if (k.model.pattern.exposedPad)
        planPaste(*k.model.pattern.exposedPad, kicad.paste);
    if (check)
        k.findings = landPatternFindings(k.model, choices, read, limits);
    return k;
}

} // namespace ferrolay
