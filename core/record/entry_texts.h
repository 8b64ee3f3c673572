#pragma once

#include <optional>
#include <string>

namespace ferrolay {

// What a new user finds in the boxes: a 24-pin SOJ in mils.
inline constexpr const char* kDefaultPins = "24";
inline constexpr const char* kDefaultDimensionA = "200";
inline constexpr const char* kDefaultLengthB = "80";
inline constexpr const char* kDefaultPitchC = "50";
inline constexpr const char* kDefaultWidthD = "24";
inline constexpr int kDefaultSwell = 6; // whole mils
inline constexpr const char* kDefaultSwellText = "6";
static_assert(kDefaultSwellText[0] - '0' == kDefaultSwell && kDefaultSwellText[1] == 0);

// The raw texts of the entry boxes a run reads, named after the boxes.
// Each is read by the entry rule: its leading number, in the window's unit.
struct EntryTexts {
    std::string Text2 = kDefaultPins; // "No. Pinos" N; columns Nx of a grid
    std::string Text3
        = kDefaultDimensionA;            // "Dimensão  A" between opposite rows; rows Ny of a grid
    std::string Text4 = kDefaultLengthB; // "Comprimento  B" of a pad, across its row
    std::string Text5 = kDefaultPitchC;  // "Passo  C", centre to centre along a row or grid line
    std::string Text6 = kDefaultWidthD;  // "Largura  D" of a pad; ball-pad diameter of a grid
    // "Swell Masc. Solda"; when given, a 45-degree pad-row run takes the
    // swell from it instead of the record.
    std::optional<std::string> Text7;
    // "Pad exposto" W and L, the centre land of a pad-row part: W across
    // the rows and L along them for two rows, x and y for four. Both
    // empty: no such pad.
    std::string TextEpW = {};
    std::string TextEpL = {};
};

} // namespace ferrolay
