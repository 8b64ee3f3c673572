#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace ferrolay {

// The entry boxes' captions: the window's labels, and the names by which
// messages, the check page and the calculator quote the entries.
enum class Caption : std::size_t {
    Pins,
    DimensionA,
    DistanceA, // the A box before a family is chosen, and the calculator's A
    Columns,
    Rows,
    LengthB,
    PitchC,
    WidthD,
    Swell,
    ExposedPadW,
    ExposedPadL,
};

struct CaptionText {
    Caption id;
    const char* text;
};

// clang-format off
inline constexpr std::array<CaptionText, 11> kCaptions = {{
    {Caption::Pins,        "No. Pinos"},
    {Caption::DimensionA,  "Dimensão  A"},
    {Caption::DistanceA,   "Distância  A"},
    {Caption::Columns,     "No. Colunas Nx"},
    {Caption::Rows,        "No. Linhas  Ny"},
    {Caption::LengthB,     "Comprimento  B"},
    {Caption::PitchC,      "Passo  C"},
    {Caption::WidthD,      "Largura  D"},
    {Caption::Swell,       "Swell Masc. Solda"},
    {Caption::ExposedPadW, "Pad exposto W"},
    {Caption::ExposedPadL, "Pad exposto L"},
}};
// clang-format on

constexpr bool captionsInOrder()
{
    for (std::size_t i = 0; i < kCaptions.size(); ++i)
        if (static_cast<std::size_t>(kCaptions[i].id) != i)
            return false;
    return true;
}
static_assert(captionsInOrder(), "kCaptions holds each Caption once, in its order");

constexpr const char* caption(Caption c) { return kCaptions[static_cast<std::size_t>(c)].text; }

// As messages quote an entry: "Passo  C".
inline std::string quotedCaption(Caption c) { return '"' + std::string(caption(c)) + '"'; }

} // namespace ferrolay
