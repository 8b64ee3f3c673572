#pragma once

#include "core/model/pin_numbering.h"
#include "core/record/entry_texts.h"
#include "core/record/entry_values.h"
#include "core/record/footprint_state.h"
#include "core/save/output.h"

#include <cstddef>

namespace ferrolay {

// One generation run: reads the entries into `s` and writes the footprint
// to `out`. Throws RunError; `out` is then left uncommitted.
void generate(FootprintState& s, const EntryValues& e, Output& out, const RowChoices& rows = {});
void generate(FootprintState& s, const EntryTexts& e, Output& out);

// About how many pads a run of these entries draws, for a reader of it to
// make room for them at once.
std::size_t padsToExpect(const FootprintState& s, const EntryValues& e);

// The same to the file `s.filename`, which is replaced only on success.
void generateFile(FootprintState& s, const EntryTexts& e);

} // namespace ferrolay
