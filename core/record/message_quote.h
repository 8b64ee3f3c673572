#pragma once

#include <string>
#include <string_view>

namespace ferrolay {

// A value the user gave, fit to be shown inside a message: at most about
// 40 characters (then "…"), control bytes and bytes that are not UTF-8
// written as \xHH, so a pasted file or an escape sequence never reaches the
// terminal or a box raw. The caller adds the quotes.
std::string messageExcerpt(std::string_view value);

} // namespace ferrolay
