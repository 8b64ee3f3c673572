#pragma once

#include "core/ipc/ipc7351.h"
#include "core/record/record_meaning.h"

#include <optional>
#include <string>

namespace ferrolay {

// The package word of a library-style footprint name when the user gives
// none: it follows the family's rows and the lead form.
std::string defaultPackageWord(Family family, std::optional<ipc::LeadForm> form);

} // namespace ferrolay
