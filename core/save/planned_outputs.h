#pragma once

#include "output.h"

#include "core/record/run_error.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ferrolay {

// One file of a run that writes several: `path` ("-" for standard output),
// how messages name it, and the code that writes its bytes into an Output
// (open(), write(), and commit() if it likes: the real commit comes later).
struct PlannedOutput {
    std::string path;
    std::string label; // "o arquivo .PCB", "a figura SVG"
    std::function<void(Output&)> write;
};

// Two outputs of one run would land in the same file (or both on standard
// output): a mistake in the request, not a failure of the run.
class OutputConflict : public RunError {
public:
    using RunError::RunError;
};

// Where a file's bytes go: an atomic save unless a caller (a fuzz harness)
// keeps them in memory.
using FileOutputMaker = std::function<std::unique_ptr<Output>(const std::string& path)>;

// A file the run saved; `unchanged` when it already held these bytes and
// was left alone (only with keepIdentical).
struct SavedFile {
    std::string path;
    bool unchanged = false;
    bool replaced = false; // an existing file now holds other bytes (with tellReplaced)
};

// Checks that no two outputs are the same file (OutputConflict), prepares
// every one completely, then commits them all. Throws RunError when any
// fails; a failure after some commits names what was written and what not.
// Outputs to "-" go to `standardOutput`, or to the process's own when null.

struct SaveOptions {
    // A regular file whose bytes would not change keeps its time stamp.
    bool keepIdentical = false;
    // Each file compared with the one it replaces, as it is written.
    bool tellReplaced = false;
    // Files made by this instead, with the two above left to it.
    FileOutputMaker makeFile = {};
};

// Returns the files, standard output left out.
std::vector<SavedFile> writeOutputs(const std::vector<PlannedOutput>& outputs,
                                    Output* standardOutput = nullptr, SaveOptions options = {});
} // namespace ferrolay
