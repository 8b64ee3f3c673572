#pragma once

#include "gen_request.h"

#include "core/save/output.h"

#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace ferrolay::cli {

struct PartsFile;

// A part's arguments as one ferrolay-gen call would take them, and where
// the part is in the file.
struct PartCall {
    int index = 0; // from 1, in the file's order
    int line = 0;
    std::string name;
    std::vector<std::string> args;
    bool pdf = false;
    std::vector<std::string> warnings; // about the part's names, before it runs
};

// Turns every part into its call: paths made relative to the file's
// folder, --tango-dir and --kicad-lib given to parts without their own
// output. Throws UsageError (file, line and column) when two parts would
// write one file.
std::vector<PartCall> partCalls(const PartsFile& file, const GenRequest& batch);

// The DOS name of a Tango file made from a part's name: the first legal
// characters, cut to 8, made unique among `taken` (upper case).
std::string tangoFileName(const std::string& name, std::set<std::string>& taken);

// The whole batch: exit status 0, 1 when a part failed, 2 for a file that
// cannot be used as it is.
int runParts(const GenRequest& batch, Output& out, std::ostream& err, bool errIsTerminal);

} // namespace ferrolay::cli
