/*
 * Copies the constant row-letter table into the record's own strings.
 */
#include "footprint_state.h"

namespace ferrolay {

void fillRowLetters(FootprintState& s)
{
    for (std::size_t i = 0; i < kRowLetters.size(); ++i)
        s.rowletters[i] = kRowLetters[i];
}

} // namespace ferrolay
