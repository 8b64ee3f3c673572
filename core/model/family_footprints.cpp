/*
 * Chooses how a part's library footprint is made: a part with figures goes through a table to its
 * family's own function, the others through their land pattern. A check at compile time keeps that
 * table in step with the families that kModelFamilies marks as Figures.
 */
#include "family_footprints.h"

#include "families.h"

#include <array>

namespace ferrolay {

namespace {

struct FigureBuilder {
    Family family;
    LibraryFootprint (*build)(const PartDescription&, const KicadChoices&);
};

constexpr std::array<FigureBuilder, 4> kFigureBuilders = {{
    {Family::Chip, chipFootprint},
    {Family::Molded, moldedFootprint},
    {Family::Sot, sotFootprint},
    {Family::Tab, tabFootprint},
}};

constexpr bool everyFigureFamilyBuilt()
{
    std::size_t n = 0;
    for (const ModelFamily& m : kModelFamilies)
        if (m.builder == LandBuilder::Figures) {
            bool found = false;
            for (const FigureBuilder& b : kFigureBuilders)
                found = found || b.family == m.family;
            if (!found)
                return false;
            ++n;
        }
    // The search above finds a family without a row; the count finds a row too many, such as a
    // duplicate or a family laid out from entries.
    return n == kFigureBuilders.size();
}
static_assert(everyFigureFamilyBuilt());

} // namespace

LibraryFootprint footprintOf(const PartDescription& part, const KicadChoices& choices)
{
    if (part.figures)
        for (const FigureBuilder& b : kFigureBuilders)
            if (b.family == part.family) {
                LibraryFootprint f = b.build(part, choices);
                // What the writers ask of every footprint: what it was made from.
                f.pattern.part = part;
                f.pattern.summary.family = part.family;
                f.pattern.summary.millimetres = true;
                return f;
            }
    // A part of a Figures family that carries no figures also gets here, and buildLandPattern
    // refuses it by throwing.
    return libraryFootprint(buildLandPattern(part), choices);
}

} // namespace ferrolay
