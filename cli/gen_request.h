#pragma once

#include "core/check_page.h"
#include "core/job.h"

#include <optional>
#include <string>

namespace ferrolay::cli {

// What one call of ferrolay-gen asks for, as the option table fills it.
struct GenRequest {
    Job job;
    std::optional<std::string> output; // Tango file, or "-" for standard output
    std::optional<std::string> svg;
    std::optional<std::string> pdf; // the 1:1 check page
    std::optional<PaperSize> paper; // none: the locale's
    bool help = false;
    bool version = false;
};

// A call that cannot be carried out as written: exit status 2.
struct UsageError {
    std::string message;
};

} // namespace ferrolay::cli
