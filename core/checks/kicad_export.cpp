#include "kicad_export.h"

#include "kicad_findings.h"

namespace ferrolay {

KicadExport prepareKicadExport(const FootprintState& choices, const EntryValues& read,
                               const CheckLimits& limits, const KicadChoices& kicad, bool check)
{
    return prepareKicadExport(describePart(choices, read, kicad), choices, read, limits, kicad,
                              check);
}

KicadExport prepareKicadExport(const PartDescription& part, const FootprintState& choices,
                               const EntryValues& read, const CheckLimits& limits,
                               const KicadChoices& kicad, bool check)
{
    KicadExport k;
    k.model = libraryFootprint(buildLandPattern(part), kicad);
    if (check)
        k.findings = landPatternFindings(k.model, choices, read, limits);
    return k;
}

} // namespace ferrolay
