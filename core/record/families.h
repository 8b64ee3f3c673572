#pragma once

#include "captions.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace ferrolay {

// The families of parts. The record's rooms each keep a table with one row
// per family, walked by index: this one (the layout, the names and the
// captions), the calculator's (core/ipc) and the model's (core/model).
enum class Family : std::size_t { Soj, Qfp, Bga, Xbga };

inline constexpr std::size_t kFamilyCount = 4;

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

} // namespace ferrolay
