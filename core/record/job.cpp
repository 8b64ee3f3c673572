/*
 * Turns a job's choices into a fresh record: stateFor starts from defaults and copies the family's
 * flags, unit, angle and swell without reading the entry texts, and familyNamed matches option
 * names exactly.
 */
#include "job.h"

#include "board.h"

namespace ferrolay {

FootprintState stateFor(const Job& job)
{
    FootprintState s;
    fillRowLetters(s);
    const FamilyRow& family = familyRow(job.family);
    s.qfp = family.qfp;
    s.bga = family.bga;
    s.xbga = family.xbga;
    s.Unit = job.millimetres ? kMilsPerMm : 1;
    s.angle = job.turned;
    s.swell = job.swell;
    s.xc = kBoardCentre;
    s.yc = kBoardCentre;
    return s;
}

std::optional<Family> familyNamed(std::string_view name)
{
    for (const FamilyRow& f : kFamilies)
        if (name == f.option)
            return f.family;
    return std::nullopt;
}

} // namespace ferrolay
