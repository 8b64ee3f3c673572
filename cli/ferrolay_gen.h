#pragma once

#include "core/save/output.h"
#include "core/save/planned_outputs.h"

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace ferrolay {
class DeferredRenames;
}

namespace ferrolay::cli {

// The whole of ferrolay-gen: reads `args` (without the program's name),
// writes what the call asks for, and returns the exit status: 0 written,
// 1 the run failed (nothing written), 2 a usage error. Bytes meant for
// standard output (a file given as "-", the help) go to `out`; messages
// to `err`.
// `errIsTerminal` lets a batch show its progress on `err`. Files go where
// `makeFile` says, when given.
int runFerrolayGen(std::span<const std::string> args, Output& out, std::ostream& err,
                   bool errIsTerminal = false, const FileOutputMaker& makeFile = {});

// What one part of a batch hands back besides its files and messages.
struct PartRun {
    bool picture = false; // asked for: the drawing and its findings
    DeferredRenames* renames = nullptr;
    std::vector<SavedFile> files;
    std::string svg; // the drawing as the preview shows it
    std::string entries;
    std::vector<std::string> findings;
};

// One part of a batch: exactly a single call with these arguments, except
// that files whose bytes would not change are left alone and a usage
// error does not print the usage.
int runPart(std::span<const std::string> args, Output& out, std::ostream& err, PartRun& part);

// The file a call's --kicad-lib would write, worked out as the run does;
// none when the call writes no library footprint or cannot run.
std::optional<std::string> libraryFileOf(std::span<const std::string> args);

} // namespace ferrolay::cli
