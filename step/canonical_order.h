#pragma once

#include <string>

namespace ferrolay::step {

// The kernel numbers some entities (the colours' styles) in an order that
// follows memory addresses, so one model would give different bytes from
// run to run. This numbers the DATA section's entities by their content,
// references followed, so the same model always gives the same file.
std::string canonicalOrder(const std::string& step);

} // namespace ferrolay::step
