#pragma once

#include "captions.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace ferrolay {

// The families of parts. The record's rooms each keep a table with one row
// per family, walked by index: this one (the layout, the names and the
// captions), the calculator's (core/ipc) and the model's (core/model).
// The seed's four are the record's; the others have no record of their own
// (their flags are the record's zeros) and are described by their figures.
enum class Family : std::size_t { Soj, Qfp, Bga, Xbga, Chip, Molded, Sot, Tab };

inline constexpr std::size_t kFamilyCount = 8;

enum class Layout : std::uint8_t { Rows, Grid };

struct FamilyRow {
    Family family;
    const char* option; // ferrolay-gen's --family
    const char* name;   // as the page, the dialog and the KiCad file name it
    Layout layout;
    int padRows;       // sides of the part that carry a row of pads; 0 for grids
    bool checkerboard; // a grid with every other ball left out
    Caption count;     // the captions of Text2 and Text3; B, C and D are the same for all
    Caption a;
    // The option flags the window's buttons leave in the record.
    std::int16_t qfp, bga, xbga;
};

// clang-format off
inline constexpr std::array<FamilyRow, kFamilyCount> kFamilies = {{
    {Family::Soj,  "soj",  "SOJ",  Layout::Rows, 2, false, Caption::Pins,    Caption::DimensionA, 0, 0, 0},
    {Family::Qfp,  "qfp",  "QFP",  Layout::Rows, 4, false, Caption::Pins,    Caption::DimensionA, 1, 0, 0},
    {Family::Bga,  "bga",  "BGA",  Layout::Grid, 0, false, Caption::Columns, Caption::Rows,       0, 1, 0},
    {Family::Xbga, "xbga", "XBGA", Layout::Grid, 0, true,  Caption::Columns, Caption::Rows,       0, 1, 1},
    {Family::Chip,   "chip",   "Chip",   Layout::Rows, 2, false, Caption::Pins, Caption::DimensionA, 0, 0, 0},
    {Family::Molded, "molded", "Molded", Layout::Rows, 2, false, Caption::Pins, Caption::DimensionA, 0, 0, 0},
    {Family::Sot,    "sot",    "SOT",    Layout::Rows, 2, false, Caption::Pins, Caption::DimensionA, 0, 0, 0},
    {Family::Tab,    "tab",    "TAB",    Layout::Rows, 2, false, Caption::Pins, Caption::DimensionA, 0, 0, 0},
}};
// clang-format on

// Every family has one row, at its own index: the other rooms' tables are
// checked against this one.
template <typename Table> constexpr bool coversEveryFamily(const Table& table)
{
    if (table.size() != kFamilyCount)
        return false;
    for (std::size_t i = 0; i < table.size(); ++i)
        if (static_cast<std::size_t>(table[i].family) != i)
            return false;
    return true;
}
static_assert(coversEveryFamily(kFamilies));

constexpr const FamilyRow& familyRow(Family f) { return kFamilies[static_cast<std::size_t>(f)]; }

// The families the record's option flags can hold; the others are made from
// their figures (core/model/land_figures.h).
inline constexpr std::size_t kRecordFamilyCount = 4;
constexpr bool hasRecord(Family f) { return static_cast<std::size_t>(f) < kRecordFamilyCount; }

// "soj|qfp|bga|xbga|chip|molded|sot|tab", as ferrolay-gen's help shows the choices.
inline constexpr auto kFamilyOptions = [] {
    constexpr std::size_t size = [] {
        std::size_t n = 0;
        for (const FamilyRow& f : kFamilies)
            n += std::char_traits<char>::length(f.option) + 1;
        return n;
    }();
    std::array<char, size> text{};
    std::size_t at = 0;
    for (const FamilyRow& f : kFamilies) {
        if (at != 0)
            text[at++] = '|';
        for (const char* c = f.option; *c; ++c)
            text[at++] = *c;
    }
    return text;
}();

} // namespace ferrolay
