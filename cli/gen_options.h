#pragma once

#include "gen_request.h"

#include <span>
#include <string>
#include <string_view>

namespace ferrolay::cli {

// One command-line option: the parser and the help are both made from this.
struct GenOption {
    const char* name;      // "--family"
    const char* alias;     // another name for it, or null
    const char* valueName; // what the value looks like in the help; null for a flag
    const char* help;
    // The default as the help shows it; null when there is none to show.
    const char* defaultText;
    void (*apply)(GenRequest& request, std::string_view value);
};

// The option called `name` ("--family", or an alias), or null.
const GenOption* optionNamed(std::string_view name);

// Whether the option's value names a file or a folder.
bool takesPath(const GenOption& option);

// Reads the arguments (without the program's name). Throws UsageError.
GenRequest parseArguments(std::span<const std::string> args);

std::string usageText();
std::string helpText();

// The options as the manual page's roff, made from the same table as the
// help so the two cannot drift apart.
std::string manOptions();

} // namespace ferrolay::cli
