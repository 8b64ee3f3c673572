/*
 * Chooses a package's pin numbering, its tags and the word that starts its name, from the family
 * and the lead form. Two tables keyed by row arrangement and form hold the words and the tags, and
 * a form not given is first replaced by the family's default. Grid families return before the
 * tables are searched.
 */
#include "package_name.h"

#include "core/record/number_text.h"

#include <cmath>
#include <string_view>

namespace ferrolay {

namespace {

struct DefaultWord {
    bool fourRows;
    ipc::LeadForm form;
    const char* word;
};

constexpr DefaultWord kDefaultWords[] = {
    {false, ipc::LeadForm::GullWing, "SOIC"}, {false, ipc::LeadForm::JLead, "SOJ"},
    {false, ipc::LeadForm::NoLead, "DFN"},    {false, ipc::LeadForm::PullBack, "DFN"},
    {false, ipc::LeadForm::Flat, "SO"},       {true, ipc::LeadForm::GullWing, "QFP"},
    {true, ipc::LeadForm::JLead, "PLCC"},     {true, ipc::LeadForm::NoLead, "QFN"},
    {true, ipc::LeadForm::PullBack, "QFN"},   {true, ipc::LeadForm::Flat, "QFP"},
};

struct TagClass {
    bool fourRows;
    ipc::LeadForm form;
    const char* tag;
};

// Coarser than the default words: DFN and QFN share the tag NoLead, and SOIC and SOJ both come
// under SO.
constexpr TagClass kTagClasses[] = {
    {false, ipc::LeadForm::GullWing, "SO"},    {false, ipc::LeadForm::JLead, "SO"},
    {false, ipc::LeadForm::NoLead, "NoLead"},  {false, ipc::LeadForm::PullBack, "NoLead"},
    {false, ipc::LeadForm::Flat, "SO"},        {true, ipc::LeadForm::GullWing, "QFP"},
    {true, ipc::LeadForm::JLead, "LCC"},       {true, ipc::LeadForm::NoLead, "NoLead"},
    {true, ipc::LeadForm::PullBack, "NoLead"}, {true, ipc::LeadForm::Flat, "QFP"},
};

// As KiCad's library writes a pitch: "0.8", "1.27", "1".
std::string pitchText(double mm) { return plainReal(std::round(mm * 1000) / 1000); }

} // namespace

PinNumbering pinNumbering(Family family, std::optional<ipc::LeadForm> form)
{
    // The form is compared as given, without the family's default: an empty optional equals no
    // form, so it gives Corner.
    return family == Family::Qfp && form == ipc::LeadForm::JLead ? PinNumbering::Jedec
                                                                 : PinNumbering::Corner;
}

std::string packageTags(Family family, std::optional<ipc::LeadForm> form, std::string_view word,
                        int count, double pitchMm)
{
    std::string tags(word);
    // A grid has no lead form to tell it apart, so count and pitch do: "BGA", 324 and 0.8 give
    // "BGA 324 0.8".
    if (isGrid(family))
        return tags + " " + std::to_string(count) + " " + pitchText(pitchMm);
    const bool four = family == Family::Qfp;
    const ipc::LeadForm f = form.value_or(ipc::defaultLeadForm(family));
    for (const TagClass& c : kTagClasses)
        if (c.fourRows == four && c.form == f)
            return tags + " " + c.tag;
    // A form the table lacks is no error: the package word stands alone.
    return tags;
}

std::string defaultPackageWord(Family family, std::optional<ipc::LeadForm> form)
{
    if (isGrid(family))
        return familyName(family);
    const bool four = family == Family::Qfp;
    const ipc::LeadForm f = form.value_or(ipc::defaultLeadForm(family));
    for (const DefaultWord& d : kDefaultWords)
        if (d.fourRows == four && d.form == f)
            return d.word;
    return familyName(family);
}

} // namespace ferrolay
