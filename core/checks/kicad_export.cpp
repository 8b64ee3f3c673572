/*
 * Builds the KiCad footprint of a part and attaches what its checks find; the first overload
 * describes the part and hands it to the second.
 */
#include "kicad_export.h"

#include "kicad_findings.h"

#include "core/model/family_footprints.h"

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
    k.model = footprintOf(part, kicad);
    // A part made from figures has no entries to judge, so only its model is checked. Without
    // check the findings stay empty.
    if (check)
        k.findings = part.figures ? modelFindings(k.model, limits)
                                  : landPatternFindings(k.model, choices, read, limits);
    return k;
}

} // namespace ferrolay
