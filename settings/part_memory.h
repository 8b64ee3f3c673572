#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace ferrolay {

// What the KiCad export remembers of one part, under its footprint name.
struct PartChoices {
    std::string body; // "WxL" in the window's unit
    std::string datasheet;
    std::string model;
    // "Gerar modelo 3D" and the body's heights as typed, in the window's unit.
    bool model3d = false;
    std::string height = {}, standoff = {};
    bool operator==(const PartChoices&) const = default;
};

// One field of a store text that joins fields with '|' and ';': every byte
// the store's file syntax or such a layout could take for its own is
// written as %XX. Nothing back for a text that does not read.
std::string escapedField(const std::string& s);
std::optional<std::string> unescapedField(const std::string& s);

// The most names one store text keeps; the oldest go first.
inline constexpr std::size_t kRememberedParts = 200;

// Looks `name` up in the store's text; nothing for a name never exported or
// a text that does not read.
std::optional<PartChoices> rememberedPart(const std::string& stored, const std::string& name);

// The store's text with `name` given `choices`, as the newest entry.
std::string withPart(const std::string& stored, const std::string& name,
                     const PartChoices& choices);

} // namespace ferrolay
