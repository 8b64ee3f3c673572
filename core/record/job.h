#pragma once

#include "entry_texts.h"
#include "footprint_state.h"
#include "record_meaning.h"

#include <optional>
#include <string_view>

namespace ferrolay {

// One footprint as the batch tool and the tests describe it: the choices of
// the option buttons and the texts of the entry boxes.
struct Job {
    Family family = Family::Soj;
    bool millimetres = false;
    bool turned = false; // 45 degrees
    i16 swell = kDefaultSwell;
    EntryTexts entries;
};

// A fresh record as the window's load leaves it for these choices.
FootprintState stateFor(const Job& job);

std::optional<Family> familyNamed(std::string_view name);

} // namespace ferrolay
