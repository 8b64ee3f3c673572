#pragma once

#include "core/model/part_description.h"
#include "core/record/families.h"

#include "settings/typed_texts.h"
#include "ui/other_calculator_dialog.h"

#include "core/model/library_footprint.h"

#include <string>

namespace ferrolay::ui {

// The part a family of the "Outros" list describes, read once from its
// texts (under ferrolay-gen's option names, in the window's unit) as
// ferrolay-gen reads the same options: the same texts make the same part.
// `name` is the whole footprint name, when one is given. Throws RunError
// naming the text that does not read.
PartDescription otherPart(Family family, const NamedTexts& texts, bool millimetres,
                          const std::string& name = {});

// What the calculator tells of a footprint: its name and each pad, in the
// window's unit.
std::string otherSummary(const LibraryFootprint& footprint, bool millimetres);

// The chips' standard sizes for a part's word, their figures in the
// window's unit.
SizeList sizeList(bool millimetres);

} // namespace ferrolay::ui
