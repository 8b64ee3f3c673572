#pragma once

#include "core/ipc/ipc7351.h"
#include "core/record/record_meaning.h"
#include "pin_numbering.h"

#include <optional>
#include <string>

namespace ferrolay {

// The package word of a library-style footprint name when the user gives
// none: it follows the family's rows and the lead form.
std::string defaultPackageWord(Family family, std::optional<ipc::LeadForm> form);

// Four rows of J leads are a PLCC, numbered as JEDEC numbers one; every
// other part keeps the corner numbering.
PinNumbering pinNumbering(Family family, std::optional<ipc::LeadForm> form);

// The `tags` KiCad's library gives the package: the package word, then the
// class KiCad files it under ("SOIC SO", "QFN NoLead", "PLCC LCC"), or for
// ball grids the ball count and pitch in millimetres ("BGA 324 0.8").
std::string packageTags(Family family, std::optional<ipc::LeadForm> form, std::string_view word,
                        int count, double pitchMm);

} // namespace ferrolay
