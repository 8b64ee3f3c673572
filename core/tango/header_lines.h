#pragma once

#include <string_view>

namespace ferrolay {

// The three lines every Tango file of the program begins with, written by
// the record writer and demanded by the reader. Two spaces after "BOARD 0 0".
inline constexpr std::string_view kHeaderLines[3]
    = {";Tango-PCB PLUS V2.11a Series II", "VERSION 1 3 A", "BOARD 0 0  4000 4000 0 0"};

} // namespace ferrolay
