/*
 * Holds a constant table with one row per output format, each row carrying its label, naming rule,
 * layer names and writer function. A caller picks a row by id, and plannedOutput binds its writer
 * to the sources and a path, giving a closure that does no writing until it is run. Each writer
 * dereferences only the source pointers its format needs, so those must be set before the closure
 * runs.
 */
#include "output_formats.h"

#include "core/kicad/kicad_writer.h"
#include "core/picture/page_pdf.h"
#include "core/picture/svg_writer.h"
#include "core/tango/model_writer.h"
#include "core/tango/run.h"

#include <filesystem>

namespace ferrolay {

namespace {

constexpr LayerName kKicadLayers[] = {
    {LayerRole::Copper, "F.Cu"},  {LayerRole::Mask, "F.Mask"}, {LayerRole::Paste, "F.Paste"},
    {LayerRole::Silk, "F.SilkS"}, {LayerRole::Fab, "F.Fab"},   {LayerRole::Courtyard, "F.CrtYd"},
};

// The SVG's groups, bottom to top.
constexpr LayerName kSvgLayers[] = {
    {LayerRole::Board, "placa"},     {LayerRole::Mask, "mascara"}, {LayerRole::Copper, "cobre"},
    {LayerRole::Silk, "serigrafia"}, {LayerRole::Names, "nomes"},
};

void writeTango(const FootprintSources& from, std::string_view, Output& out)
{
    if (from.library && from.library->pattern.part.figures)
        return writeTangoOfModel(*from.library, out);
    // generate takes the record by non-const reference, so it runs on a copy and the caller's
    // choices stay as they were.
    FootprintState s = *from.choices;
    generate(s, *from.read, out, from.rows);
}

void writeSvgFile(const FootprintSources& from, std::string_view, Output& out)
{
    out.open();
    writeSvg(*from.drawing, out);
}

void writeKicad(const FootprintSources& from, std::string_view path, Output& out)
{
    // The footprint's name comes from the path, so lib/QFN-16.kicad_mod holds a footprint named
    // QFN-16.
    writeKicadFootprint(*from.library, std::filesystem::path(path).stem().string(), out);
}

void writePage(const FootprintSources& from, std::string_view, Output& out)
{
    out.open();
    writeCheckPagePdf(*from.page, out);
}

constexpr OutputFormat kFormats[] = {
    {OutputFormatId::Tango, "tango", ".PCB", "o arquivo .PCB", FileNaming::AsGiven, {}, writeTango},
    {OutputFormatId::Svg, "svg", ".svg", "a figura SVG", FileNaming::AsGiven, kSvgLayers,
     writeSvgFile},
    {OutputFormatId::Kicad, "kicad", ".kicad_mod", "o footprint KiCad",
     FileNaming::StemNamesFootprint, kKicadLayers, writeKicad},
    {OutputFormatId::Page,
     "page",
     ".pdf",
     "a folha 1:1 em PDF",
     FileNaming::AsGiven,
     {},
     writePage},
};

// Each row sits at its own id, so a lookup is an index.
constexpr bool rowsInIdOrder()
{
    // Evaluated at compile time: a row out of enum order stops the build. Only the rows present
    // are compared, so a new id needs its own row too, at the matching place.
    for (std::size_t i = 0; i < std::size(kFormats); ++i)
        if (static_cast<std::size_t>(kFormats[i].id) != i)
            return false;
    return true;
}
static_assert(rowsInIdOrder());

} // namespace

std::span<const OutputFormat> outputFormats() { return kFormats; }

const OutputFormat& outputFormat(OutputFormatId id) { return kFormats[static_cast<int>(id)]; }

PlannedOutput plannedOutput(const OutputFormat& format, const FootprintSources& from,
                            const std::string& path)
{
    // Copying the sources copies their pointers, not what they point at; the path and the writer
    // are held by value.
    return {path, format.label,
            [write = format.write, from, path](Output& out) { write(from, path, out); }};
}

} // namespace ferrolay
