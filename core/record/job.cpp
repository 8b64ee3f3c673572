/*
 * Turns a job's option choices into a fresh record centred on the board, and lower-case family
 * names into the enum. The entry texts stay in the job.
 */
#include "job.h"

#include "board.h"

namespace ferrolay {

FootprintState stateFor(const Job& job)
{
    FootprintState s;
    fillRowLetters(s);
    s.qfp = job.family == Family::Qfp;
    // Xbga sets both flags, since familyOf looks at xbga only when bga is 1.
    s.bga = job.family == Family::Bga || job.family == Family::Xbga;
    s.xbga = job.family == Family::Xbga;
    s.Unit = job.millimetres ? kMilsPerMm : 1;
    s.angle = job.turned;
    s.swell = job.swell;
    s.xc = kBoardCentre;
    s.yc = kBoardCentre;
    return s;
}

std::optional<Family> familyNamed(std::string_view name)
{
    if (name == "soj")
        return Family::Soj;
    if (name == "qfp")
        return Family::Qfp;
    if (name == "bga")
        return Family::Bga;
    if (name == "xbga")
        return Family::Xbga;
    return std::nullopt;
}

} // namespace ferrolay
