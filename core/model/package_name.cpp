/*
 * Turns a part's family and lead form into its package word, library tags and pin numbering. Word
 * and tags share one lookup in the family's package entries, so they agree on the lead form.
 */
#include "package_name.h"

#include "families.h"

#include "core/record/number_text.h"

#include <cmath>
#include <string_view>

namespace ferrolay {

namespace {

// The package word of the family's lead form; none for a family named by
// its own name.
const PackageWord* kindOf(Family family, std::optional<ipc::LeadForm> form)
{
    // An absent form falls back to the family's default before the search.
    const ipc::LeadForm f = form.value_or(ipc::defaultLeadForm(family));
    for (const PackageWord& k : modelFamily(family).packages)
        if (k.word && k.form == f)
            return &k;
    return nullptr;
}

// As KiCad's library writes a pitch: "0.8", "1.27", "1".
std::string pitchText(double mm) { return plainReal(std::round(mm * 1000) / 1000); }

} // namespace

PinNumbering pinNumbering(Family family, std::optional<ipc::LeadForm> form)
{
    // No default is filled in here: an absent form equals no lead form, so it gives Corner.
    const std::optional<ipc::LeadForm> jedec = modelFamily(family).jedecNumbered;
    return jedec && form == *jedec ? PinNumbering::Jedec : PinNumbering::Corner;
}

std::string packageTags(Family family, std::optional<ipc::LeadForm> form, std::string_view word,
                        int count, double pitchMm)
{
    // Grids return before the lead-form lookup; a pitch of 0.8001 mm rounds to 0.8.
    std::string tags(word);
    if (isGrid(family))
        return tags + " " + std::to_string(count) + " " + pitchText(pitchMm);
    const PackageWord* kind = kindOf(family, form);
    return kind ? tags + " " + kind->tag : tags;
}

std::string defaultPackageWord(Family family, std::optional<ipc::LeadForm> form)
{
    // kindOf skips entries with a null word, so kind->word is never null here.
    const PackageWord* kind = kindOf(family, form);
    return kind ? kind->word : familyName(family);
}

} // namespace ferrolay
