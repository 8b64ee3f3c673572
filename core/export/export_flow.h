#pragma once

#include "core/checks/design_checks.h"
#include "core/checks/kicad_export.h"
#include "core/record/entry_values.h"
#include "core/record/footprint_state.h"
#include "core/save/planned_outputs.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ferrolay {

// A KiCad export as the window's dialog and ferrolay-gen's options both
// state it: the part, its checks' limits, the library choices (density
// level and paste plan included) and where the footprint goes.
struct ExportRequest {
    FootprintState choices;
    EntryValues read;
    CheckLimits limits;
    KicadChoices kicad;
    // The part as its caller already described it (the batch tool reads its
    // options once); none: described here from the record and the entries.
    std::optional<PartDescription> part;
    bool check = true; // run the checks: their findings are to be told
    // A lone .kicad_mod, named after its stem; and/or a .pretty folder, the
    // footprint under `name` there or, when none, under the proposed name.
    std::optional<std::string> file;
    std::optional<std::string> library;
    std::optional<std::string> name;
};

// A folder an export makes before writing, taken away again when the
// writing fails: `make` says whether it made it (false: it was there).
struct ExportFolder {
    std::string path;
    std::function<bool()> make;
};

// Everything ready to write: nothing has touched the disk yet.
struct ExportPlan {
    std::shared_ptr<KicadExport> footprint; // shared with the outputs that write it
    std::vector<std::string> files;         // the footprint's: the lone one, then the library's
    std::vector<ExportFolder> folders;
    std::vector<PlannedOutput> outputs; // the footprint's; a caller adds its own
};

// The library's name for the part, as both the window and the batch tool
// propose it.
std::string proposedFootprintName(const LibraryFootprint& f);

// The footprint's file in a library folder.
std::string footprintFileIn(const std::string& folder, const std::string& name);

// Builds and checks the footprint and plans its files; throws RunError
// (an illegal name, an entry KiCad cannot hold) before anything is written.
ExportPlan planExport(const ExportRequest& request);

// Makes the plan's folders, writes its outputs (and the caller's, added to
// it), and on failure takes away the folders it made and rethrows.
std::vector<SavedFile> writeExport(const ExportPlan& plan, Output* standardOutput = nullptr,
                                   SaveOptions options = {});

} // namespace ferrolay
