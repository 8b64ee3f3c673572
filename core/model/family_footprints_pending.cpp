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

LibraryFootprint chipFootprint(const PartDescription&, const KicadChoices&)
{
    pending(Family::Chip);
}

LibraryFootprint moldedFootprint(const PartDescription&, const KicadChoices&)
{
    pending(Family::Molded);
}

LibraryFootprint sotFootprint(const PartDescription&, const KicadChoices&) { pending(Family::Sot); }

LibraryFootprint tabFootprint(const PartDescription&, const KicadChoices&) { pending(Family::Tab); }

} // namespace ferrolay
