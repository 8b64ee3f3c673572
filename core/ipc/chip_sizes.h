#pragma once

#include "ipc7351.h"

#include <array>
#include <optional>
#include <string_view>

// The standard chip sizes: their imperial and metric codes and the
// datasheet figures KiCad's library makes resistors, capacitors and
// inductors of each from. Millimetres.
namespace ferrolay::ipc {

// Whose figures a row holds: KiCad's diodes and fuses take the inductors'.
enum class ChipMaker { Resistor, Capacitor, Inductor };

struct ChipSize {
    ChipMaker maker;
    std::string_view imperial, metric;
    Span length, width;
    std::optional<Span> terminal, gap; // T, or S where the source gives that
    double nominalLength, nominalWidth;
};

// clang-format off
inline constexpr std::array<ChipSize, 25> kChipSizes = {{
    {ChipMaker::Resistor,  "0201", "0603", {0.55, 0.65}, {0.25, 0.35}, Span{0.1, 0.2},   {}, 0.6, 0.3},
    {ChipMaker::Resistor,  "0402", "1005", {1, 1.1},     {0.48, 0.6},  Span{0.1, 0.3},   {}, 1.05, 0.54},
    {ChipMaker::Resistor,  "0603", "1608", {1.5, 1.7},   {0.7, 0.95},  Span{0.15, 0.4},  {}, 1.6, 0.825},
    {ChipMaker::Resistor,  "0805", "2012", {1.85, 2.15}, {1.1, 1.4},   Span{0.15, 0.65}, {}, 2.0, 1.25},
    {ChipMaker::Resistor,  "1206", "3216", {3.05, 3.35}, {1.45, 1.75}, Span{0.25, 0.75}, {}, 3.2, 1.6},
    {ChipMaker::Resistor,  "1210", "3225", {3.05, 3.35}, {2.34, 2.64}, Span{0.25, 0.75}, {}, 3.2, 2.49},
    {ChipMaker::Resistor,  "1812", "4532", {4.3, 4.7},   {3, 3.4},     Span{0.3, 0.7},   {}, 4.5, 3.2},
    {ChipMaker::Resistor,  "2010", "5025", {4.85, 5.15}, {2.35, 2.65}, Span{0.35, 0.85}, {}, 5.0, 2.5},
    {ChipMaker::Resistor,  "2512", "6332", {6.15, 6.45}, {3.05, 3.35}, Span{0.35, 0.85}, {}, 6.3, 3.2},
    {ChipMaker::Capacitor, "0201", "0603", {0.55, 0.65}, {0.25, 0.35}, Span{0.1, 0.2},   {}, 0.6, 0.3},
    {ChipMaker::Capacitor, "0402", "1005", {0.9, 1.1},   {0.4, 0.6},   Span{0.1, 0.3},   {}, 1.0, 0.5},
    {ChipMaker::Capacitor, "0603", "1608", {1.45, 1.75}, {0.65, 0.95}, Span{0.2, 0.5},   {}, 1.6, 0.8},
    {ChipMaker::Capacitor, "0805", "2012", {1.8, 2.2},   {1.05, 1.45}, Span{0.25, 0.55}, {}, 2.0, 1.25},
    {ChipMaker::Capacitor, "1206", "3216", {3, 3.4},     {1.4, 1.8},   Span{0.25, 0.75}, {}, 3.2, 1.6},
    {ChipMaker::Capacitor, "1210", "3225", {3, 3.4},     {2.3, 2.7},   Span{0.25, 0.75}, {}, 3.2, 2.5},
    {ChipMaker::Capacitor, "1812", "4532", {4.2, 4.8},   {3, 3.4},     Span{0.25, 0.95}, {}, 4.5, 3.2},
    {ChipMaker::Inductor,  "0201", "0603", {0.55, 0.65}, {0.25, 0.35}, Span{0.1, 0.2},   {}, 0.6, 0.3},
    {ChipMaker::Inductor,  "0402", "1005", {1, 1.1},     {0.48, 0.6},  {}, Span{0.4, 0.7},   1.0, 0.5},
    {ChipMaker::Inductor,  "0603", "1608", {1.5, 1.7},   {0.7, 0.95},  {}, Span{0.7, 1.11},  1.6, 0.8},
    {ChipMaker::Inductor,  "0805", "2012", {1.7, 2.3},   {0.6, 1.2},   Span{0.1, 0.3},   {}, 2.0, 0.9},
    {ChipMaker::Inductor,  "1206", "3216", {2.9, 3.5},   {1.3, 1.9},   Span{0.2, 0.5},   {}, 3.2, 1.6},
    {ChipMaker::Inductor,  "1210", "3225", {3.05, 3.35}, {2.34, 2.64}, {}, Span{1.55, 2.32}, 3.2, 2.5},
    {ChipMaker::Inductor,  "1812", "4532", {4.3, 4.7},   {3, 3.4},     Span{0.3, 0.7},   {}, 4.5, 3.2},
    {ChipMaker::Inductor,  "2010", "5025", {4.85, 5.15}, {2.35, 2.65}, {}, Span{3.15, 3.92}, 5.0, 2.5},
    {ChipMaker::Inductor,  "2512", "6332", {6.15, 6.45}, {3.05, 3.35}, {}, Span{4.45, 5.22}, 6.3, 3.2},
}};
// clang-format on

struct ChipCode {
    std::string_view imperial, metric;
};

// Every size with a code of each kind, those without figures in the table too.
inline constexpr std::array<ChipCode, 11> kChipCodes = {{
    {"01005", "0402"},
    {"0201", "0603"},
    {"0402", "1005"},
    {"0603", "1608"},
    {"0805", "2012"},
    {"1206", "3216"},
    {"1210", "3225"},
    {"1806", "4516"},
    {"1812", "4532"},
    {"2010", "5025"},
    {"2512", "6332"},
}};

std::optional<ChipCode> chipCodeOfImperial(std::string_view imperial);
std::optional<ChipCode> chipCodeOfMetric(std::string_view metric);

// The figures of a size for a maker; nothing where the table has none.
const ChipSize* chipSize(ChipMaker maker, std::string_view imperial);

// The standard size a datasheet's part is: of those whose length and width
// ranges meet the datasheet's, the nearest by nominal size (the maker's own
// rows first among equals); nothing when none meets them.
const ChipSize* matchingChipSize(ChipMaker maker, const Span& length, const Span& width);

} // namespace ferrolay::ipc
