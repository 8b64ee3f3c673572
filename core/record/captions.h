#pragma once

#include "message.h"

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
    {Caption::Pins,        N_("No. Pinos")},
    {Caption::DimensionA,  N_("Dimensão  A")},
    {Caption::DistanceA,   N_("Distância  A")},
    {Caption::Columns,     N_("No. Colunas Nx")},
    {Caption::Rows,        N_("No. Linhas  Ny")},
    {Caption::LengthB,     N_("Comprimento  B")},
    {Caption::PitchC,      N_("Passo  C")},
    {Caption::WidthD,      N_("Largura  D")},
    {Caption::Swell,       N_("Swell Masc. Solda")},
    {Caption::ExposedPadW, N_("Pad exposto W")},
    {Caption::ExposedPadL, N_("Pad exposto L")},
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
inline Message quotedCaption(Caption c) { return Message(MessageId::Quoted, {term(caption(c))}); }

} // namespace ferrolay
