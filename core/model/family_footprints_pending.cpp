// Stand-ins for the family builders still to come: each family's own file
// replaces its line here.
#include "family_footprints.h"

#include "core/record/run_error.h"

namespace ferrolay {

namespace {

[[noreturn]] void pending(Family family)
{
    throw RunError(MessageId::FamilyFootprintPending, {familyName(family)});
}

} // namespace

LibraryFootprint tabFootprint(const PartDescription&, const KicadChoices&) { pending(Family::Tab); }

} // namespace ferrolay
