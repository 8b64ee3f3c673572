#include "kicad_export.h"

#include "core/kicad/kicad_writer.h"
#include "kicad_findings.h"

#include <filesystem>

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

void writeKicadExport(const KicadExport& k, std::string_view path, Output& out)
{
    writeKicadFootprint(k.model, std::filesystem::path(path).stem().string(), out);
}

} // namespace ferrolay
