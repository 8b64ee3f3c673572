#pragma once

#include "settings/settings_store.h"

#include <map>
#include <optional>
#include <string>

namespace ferrolay {

// The dimension boxes as they are typed: A, B, C, D and the swell box.
struct TypedDimensions {
    std::string a, b, c, d;
    std::optional<std::string> swell; // the swell box, when it is shown
};

// Puts the boxes' texts and the unit they are read in where both exits
// store them.
void keepTypedTexts(ToolSettings& tools, const TypedDimensions& typed, double unit);

// The texts to show again at start: each stored text that, read in its
// unit as a run reads it, gives the record's field (B and D after the
// whole-mil rounding); an empty optional where the record's value is to be
// shown, as when the texts come from an older store or were edited by hand.
struct ShownTexts {
    std::optional<std::string> a, b, c, d, swell;
};
ShownTexts typedTextsToShow(const ToolSettings& tools, const FootprintState& record);

// Texts under names (a part's figures under ferrolay-gen's option names)
// as one store text, and back; an item that does not read is left out.
using NamedTexts = std::map<std::string, std::string>;
std::string namedTextsText(const NamedTexts& texts);
NamedTexts readNamedTexts(const std::string& stored);

} // namespace ferrolay
