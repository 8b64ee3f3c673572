#pragma once

#include "ferrolay_gen.h"

#include <string>
#include <vector>

namespace ferrolay::cli {

struct ReportPart {
    int index = 0;
    std::string name;
    int line = 0;
    bool failed = false;
    std::string error; // what the failed run said
    PartRun run;
};

// One self-contained page: a summary table (parts with findings first),
// then every part with its picture, entries, files and findings.
std::string reportHtml(const std::string& partsFile, const std::vector<ReportPart>& parts);

} // namespace ferrolay::cli
