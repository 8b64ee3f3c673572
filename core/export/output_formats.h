#pragma once

#include "core/model/library_footprint.h"
#include "core/model/pin_numbering.h"
#include "core/picture/check_page.h"
#include "core/record/entry_values.h"
#include "core/record/footprint_state.h"
#include "core/save/planned_outputs.h"
#include "core/tango/drawing.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ferrolay {

// What the writers draw from. The KiCad footprint is the library model;
// the SVG and the page draw the Tango file as the run read it back, so
// that they show the whole mils the file has; the Tango file of the seed's
// families is its own run, that of a family made from its figures is
// written from the library model.
struct FootprintSources {
    const FootprintState* choices = nullptr; // Tango: the record, run on a copy
    const EntryValues* read = nullptr;
    RowChoices rows;
    const LibraryFootprint* library = nullptr; // KiCad; Tango of the figure families
    const Drawing* drawing = nullptr;          // SVG
    const CheckPage* page = nullptr;           // the 1:1 page, laid out before anything opens
};

enum class OutputFormatId : std::uint8_t { Tango, Svg, Kicad, Page };

// How a file's path names what is in it.
enum class FileNaming : std::uint8_t {
    AsGiven,           // any name the user likes
    StemNamesFootprint // KiCad requires the footprint to bear the file's stem
};

// What the footprint's parts are called in a format.
enum class LayerRole : std::uint8_t { Board, Copper, Mask, Paste, Silk, Fab, Courtyard, Names };
struct LayerName {
    LayerRole role;
    const char* name;
};

struct OutputFormat {
    OutputFormatId id;
    const char* name;
    const char* extension;
    const char* label; // how messages name the file: "a figura SVG"
    FileNaming naming;
    std::span<const LayerName> layers; // empty: a format without named layers
    // Writes the bytes of the file at `path`; opens `out`, leaves the
    // commit to the run.
    void (*write)(const FootprintSources& from, std::string_view path, Output& out);
};

// Every file a footprint can be written as, in the order a run plans them.
std::span<const OutputFormat> outputFormats();
const OutputFormat& outputFormat(OutputFormatId id);

// The row's file at `path`, written from what `from` points at, which must
// outlive the writing.
PlannedOutput plannedOutput(const OutputFormat& format, const FootprintSources& from,
                            const std::string& path);

} // namespace ferrolay
