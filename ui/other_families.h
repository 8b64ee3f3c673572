#pragma once

#include "ui/drawings.h"

#include "settings/settings_store.h"

#include "core/record/families.h"

#include <QtGlobal>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ferrolay::ui {

// A box of a family under "Outros": its caption (null: the box is hidden)
// and the ferrolay-gen option whose text it holds, so the window's part is
// the one that option describes.
struct OtherBox {
    const char* caption;
    const char* option;
    const char* toolTip;
};

// The families chosen in the list beside the seed's four buttons, one row
// each in the list's order. The captions are translated in FrmMain's context.
struct OtherFamilyView {
    Family family; // the store keeps the choice under its ferrolay-gen name
    const char* listCaption;
    const char* toolTip;
    FamilyPicture picture;
    std::array<OtherBox, 5> boxes; // Text2 to Text6
    // The part's words the "Peça" list offers (--package), the first proposed;
    // an empty one leaves the name to the family, as ferrolay-gen without it.
    std::array<const char*, 5> packages;
    std::string ToolSettings::*kept; // its texts, by option name
    const char* firstTexts;          // what a new user finds, as the store keeps it
};

// clang-format off
inline constexpr OtherBox kTerminalBox{QT_TRANSLATE_NOOP("ferrolay::ui::FrmMain", "Terminal  T"), "--lead-length",
    QT_TRANSLATE_NOOP("ferrolay::ui::FrmMain", "T: parte do terminal que assenta na ilha, MIN:MAX")};
inline constexpr OtherBox kGapBox{QT_TRANSLATE_NOOP("ferrolay::ui::FrmMain", "Vão  S"), "--lead-inner-span",
    QT_TRANSLATE_NOOP("ferrolay::ui::FrmMain", "S: vão entre os terminais, MIN:MAX; quando dado, vale no lugar de T")};
inline constexpr OtherBox kLengthBox{QT_TRANSLATE_NOOP("ferrolay::ui::FrmMain", "Comprimento  L"), "--lead-span",
    QT_TRANSLATE_NOOP("ferrolay::ui::FrmMain", "L: de ponta a ponta dos terminais, MIN:MAX")};
inline constexpr OtherBox kPitchBox{QT_TRANSLATE_NOOP("ferrolay::ui::FrmMain", "Passo  C"), "--pitch",
    QT_TRANSLATE_NOOP("ferrolay::ui::FrmMain", "C: distância entre os centros de terminais vizinhos")};
inline constexpr OtherBox kLeadWidthBox{QT_TRANSLATE_NOOP("ferrolay::ui::FrmMain", "Largura  W"), "--lead-width",
    QT_TRANSLATE_NOOP("ferrolay::ui::FrmMain", "W: largura de um terminal, MIN:MAX")};

inline constexpr std::array<OtherFamilyView, 4> kOtherFamilies = {{
    {Family::Chip, QT_TRANSLATE_NOOP("ferrolay::ui::FrmMain", "Chip (R, C, L)"),
     QT_TRANSLATE_NOOP("ferrolay::ui::FrmMain", "Resistores, capacitores e indutores de dois terminais (0201 a 2512)"),
     FamilyPicture::Chip,
     {{{QT_TRANSLATE_NOOP("ferrolay::ui::FrmMain", "Tamanho"), "--size",
        QT_TRANSLATE_NOOP("ferrolay::ui::FrmMain", "Código em polegadas, como 0603: as medidas vazias vêm da tabela de tamanhos")},
       kLengthBox, kTerminalBox, kGapBox,
       {QT_TRANSLATE_NOOP("ferrolay::ui::FrmMain", "Largura  W"), "--lead-width",
        QT_TRANSLATE_NOOP("ferrolay::ui::FrmMain", "W: largura do corpo e dos terminais, MIN:MAX")}}},
     {"R", "C", "L", "D", "Fuse"},
     &ToolSettings::otherChip, "--size=0603"},
    {Family::Molded, QT_TRANSLATE_NOOP("ferrolay::ui::FrmMain", "Moldado (tântalo)"),
     QT_TRANSLATE_NOOP("ferrolay::ui::FrmMain", "Capacitores de tântalo, diodos e indutores moldados, com terminais em L para dentro"),
     FamilyPicture::Molded,
     {{{QT_TRANSLATE_NOOP("ferrolay::ui::FrmMain", "Altura"), "--height",
        QT_TRANSLATE_NOOP("ferrolay::ui::FrmMain", "Altura assentada, MIN:MAX ou um valor: o nome a leva em décimos de mm")},
       kLengthBox, kTerminalBox, kGapBox, kLeadWidthBox}},
     {"CP", "D", "L", nullptr, nullptr},
     &ToolSettings::otherMolded, ""},
    {Family::Sot, QT_TRANSLATE_NOOP("ferrolay::ui::FrmMain", "SOT-23"),
     QT_TRANSLATE_NOOP("ferrolay::ui::FrmMain", "Transistores e reguladores SOT-23 de 3, 5 e 6 terminais"),
     FamilyPicture::Sot,
     {{{QT_TRANSLATE_NOOP("ferrolay::ui::FrmMain", "No. Pinos"), "--n",
        QT_TRANSLATE_NOOP("ferrolay::ui::FrmMain", "Número de terminais: 3, 5 ou 6")},
       {QT_TRANSLATE_NOOP("ferrolay::ui::FrmMain", "Largura total L"), "--lead-span",
        QT_TRANSLATE_NOOP("ferrolay::ui::FrmMain", "L: de ponta a ponta dos terminais de lados opostos, MIN:MAX")},
       kTerminalBox, kPitchBox, kLeadWidthBox}},
     {"", "SC-70", nullptr, nullptr, nullptr},
     &ToolSettings::otherSot, ""},
    {Family::Tab, QT_TRANSLATE_NOOP("ferrolay::ui::FrmMain", "Com aba (DPAK)"),
     QT_TRANSLATE_NOOP("ferrolay::ui::FrmMain", "TO-252 (DPAK), TO-263 (D2PAK) e SOT-223: terminais num lado, a aba no outro"),
     FamilyPicture::Tab,
     {{{QT_TRANSLATE_NOOP("ferrolay::ui::FrmMain", "Posições"), "--n",
        QT_TRANSLATE_NOOP("ferrolay::ui::FrmMain", "Posições de terminal da moldura, cortadas ou não")},
       {QT_TRANSLATE_NOOP("ferrolay::ui::FrmMain", "Largura total L"), "--lead-span",
        QT_TRANSLATE_NOOP("ferrolay::ui::FrmMain", "L: das pontas dos terminais à ponta da aba, MIN:MAX")},
       kTerminalBox, kPitchBox, kLeadWidthBox}},
     {"", "TO-252", "TO-263", "SOT-223", nullptr},
     &ToolSettings::otherTab, ""},
}};
// clang-format on

// The row of the family of a ferrolay-gen name; nothing for any other text.
std::optional<std::size_t> otherFamilyIndex(std::string_view family);

} // namespace ferrolay::ui
