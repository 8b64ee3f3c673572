#pragma once

#include <cstddef>
#include <memory>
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

// A part: its own keys and the file's defaults, which every part shares
// rather than copies (a long datasheet in defaults: is kept once).
struct PartEntry {
    int line = 0;
    std::string name; // empty when the part has none
    std::vector<PartKey> own;
    std::shared_ptr<const std::vector<PartKey>> defaults;
    // The part's own key, else the default.
    const PartKey* find(const std::string& key) const;
    // Every key in force: the defaults in their order (a part's own value in
    // place of a default's), then the part's other keys.
    std::vector<const PartKey*> keys() const;
};

struct PartsFile {
    std::string path;
    std::string folder; // what relative paths in the file are relative to
    std::vector<PartEntry> parts;
};

// Keys that only a parts file knows; every other key is an option's name.
inline constexpr const char* kPartsOnlyKeys[] = {"tango-name", "name"};

// A parts file larger than this is refused before it is read.
inline constexpr std::size_t kPartsFileLimit = 16u << 20;

// Reads and checks the file: every key an option (or one of the keys
// above) that makes sense for one part, every value a text (true or false
// for an option without a value) of UTF-8 without NUL bytes. Throws
// UsageError naming the file, line and column, or why the file cannot be
// read at all. A long list is read on up to `threads` threads; one that
// the system will not start throws std::system_error.
PartsFile readPartsFile(const std::string& path, unsigned threads = 1);

// Checks `text` as the contents of the parts file at `path`, as above.
PartsFile parsePartsFile(const std::string& path, const std::string& text, unsigned threads = 1);

// "FILE:LINE:COLUMN: " for messages.
std::string placeOf(const std::string& path, int line, int column);

} // namespace ferrolay::cli
