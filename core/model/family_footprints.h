#pragma once

#include "library_footprint.h"

namespace ferrolay {

// The families made from their figures (part.figures): each returns the
// whole footprint in KiCad's library orientation, origin at the body's
// centre, y down. Every writer takes the footprint from here.
LibraryFootprint chipFootprint(const PartDescription& part, const KicadChoices& choices);
LibraryFootprint moldedFootprint(const PartDescription& part, const KicadChoices& choices);
LibraryFootprint sotFootprint(const PartDescription& part, const KicadChoices& choices);
LibraryFootprint tabFootprint(const PartDescription& part, const KicadChoices& choices);

// The part's library footprint, whichever family it is: the family's own
// function for a part with figures, the land pattern of its entries else.
LibraryFootprint footprintOf(const PartDescription& part, const KicadChoices& choices);

} // namespace ferrolay
