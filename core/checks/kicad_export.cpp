/*
 * Prepares a KiCad footprint in two steps, first building and optionally checking the model, then
 * writing it out, so a caller can look at the findings before anything is written.
 */
#include "kicad_export.h"

#include "core/kicad/kicad_writer.h"
#include "kicad_findings.h"

#include <filesystem>

namespace ferrolay {

KicadExport prepareKicadExport(const FootprintState& choices, const EntryValues& read,
                               const CheckLimits& limits, const KicadChoices& kicad, bool check)
{
    KicadExport k;
    k.model = libraryFootprint(buildLandPattern(choices, read), kicad);
    // The paste must be planned before the checks, since they report the exposed pad's coverage
    // and its number of openings.
    if (k.model.pattern.exposedPad)
        planPaste(*k.model.pattern.exposedPad, kicad.paste);
    if (check)
        k.findings = landPatternFindings(k.model, choices, read, limits);
    return k;
}

void writeKicadExport(const KicadExport& k, std::string_view path, Output& out)
{
    // The stem drops the folder and the last extension only: "lib/SO-8.kicad_mod" gives "SO-8".
    writeKicadFootprint(k.model, std::filesystem::path(path).stem().string(), out);
}

} // namespace ferrolay
