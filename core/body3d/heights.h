#pragma once

#include <optional>
#include <string_view>

namespace ferrolay::body3d {

// A height as a datasheet gives it, "MIN:MAX" or one value, "." as the
// point whatever the locale: its nominal (the mean), or none unless both
// are plain numbers of at most 1000000, from 0 (`zeroAllowed`) or above it.
std::optional<double> nominalHeight(std::string_view text, bool zeroAllowed);

} // namespace ferrolay::body3d
