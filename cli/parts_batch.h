#pragma once

#include "gen_request.h"

#include "core/save/output.h"

#include <ostream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace ferrolay::cli {

struct PartsFile;
struct PartEntry;

// A part's call as one ferrolay-gen call would take it, and where the part
// is in the file. The arguments are made when the part runs (partArguments),
// so a long default is held once, not once a part.
struct PartCall {
    int index = 0; // from 1, in the file's order
    int line = 0;
    std::string name;
    const PartEntry* entry = nullptr;
    std::string folder;                 // the parts file's
    std::vector<std::string> batchArgs; // what the batch adds to the part's keys
    std::vector<std::string> files;     // every file it writes
    bool pdf = false;
    std::vector<std::string> warnings; // about the part's names, before it runs
};

// The part's whole argument list.
std::vector<std::string> partArguments(const PartCall& call);

// Turns every part into its call: paths made relative to the file's
// folder, --tango-dir and --kicad-lib given to parts without their own
// output. Throws UsageError (file, line and column) when two parts would
// write one file, or one would write the parts file, the report or over a
// folder of the batch (by path, link or hard link), and for a tango-name
// that is no file name.
std::vector<PartCall> partCalls(const PartsFile& file, const GenRequest& batch);

// The stems (upper case) of a batch's Tango files, and for each stem made
// up from a name the next suffix to try, so a thousand parts of one name
// cost a thousand tries, not half a million.
struct TangoNames {
    std::unordered_set<std::string> taken;
    std::unordered_map<std::string, int> next;
};

// The DOS name of a Tango file made from a part's name: the first legal
// characters, cut to 8, never a DOS device, made unique among `names`
// whatever the letter case.
std::string tangoFileName(const std::string& name, TangoNames& names);

// Why `name` cannot be a Tango file name given by the user, or empty.
std::string tangoNameFault(const std::string& name);

// The whole batch: exit status 0, 1 when a part failed, 2 for a file that
// cannot be used as it is.
int runParts(const GenRequest& batch, Output& out, std::ostream& err, bool errIsTerminal);

} // namespace ferrolay::cli
