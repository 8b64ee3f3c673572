#pragma once

#include "library_footprint.h"

#include <optional>
#include <string_view>

namespace ferrolay {

// A body typed as "WxL" ("14x14", "7.62x15.875"), in the unit it was typed
// in; none unless both are plain lengths above zero.
std::optional<BodySize> readBodySize(std::string_view text);

} // namespace ferrolay
