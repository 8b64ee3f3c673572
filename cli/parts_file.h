#pragma once

#include <string>
#include <vector>

namespace ferrolay::cli {

// One key of a part as the file has it, where the file has it.
struct PartKey {
    std::string key; // "family", without the dashes
    std::string value;
    int line = 0;
    int column = 0;
};

// A part with the defaults folded in; its own keys win.
struct PartEntry {
    int line = 0;
    std::string name; // empty when the part has none
    std::vector<PartKey> keys;
    const PartKey* find(const std::string& key) const;
};

struct PartsFile {
    std::string path;
    std::string folder; // what relative paths in the file are relative to
    std::vector<PartEntry> parts;
};

// Keys that only a parts file knows; every other key is an option's name.
inline constexpr const char* kPartsOnlyKeys[] = {"tango-name", "name"};

// Reads and checks the file: every key an option (or one of the keys
// above) that makes sense for one part, every value a text (true or false
// for an option without a value). Throws UsageError naming the file, line
// and column.
PartsFile readPartsFile(const std::string& path);

// "FILE:LINE:COLUMN: " for messages.
std::string placeOf(const std::string& path, int line, int column);

} // namespace ferrolay::cli
