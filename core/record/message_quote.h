#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ferrolay {

// A value the user gave, fit to be shown inside a message: at most about
// 40 characters (then "…"), control bytes and bytes that are not UTF-8
// written as \xHH, so a pasted file or an escape sequence never reaches the
// terminal or a box raw. The caller adds the quotes. A path, whose end is
// what the user looks for, is given a longer limit.
inline constexpr std::size_t kExcerptCharacters = 40;
inline constexpr std::size_t kPathCharacters = 4096;
std::string messageExcerpt(std::string_view value, std::size_t characters = kExcerptCharacters);

// Where `text` stops being well-formed UTF-8, or npos.
std::size_t invalidUtf8At(std::string_view text);

} // namespace ferrolay
