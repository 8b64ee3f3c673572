#include "package_name.h"

#include "core/record/number_text.h"

#include <cmath>
#include <string_view>

namespace ferrolay {

namespace {

// The package word a part's rows and lead form give its name, and the class
// KiCad's library tags such a package with.
struct PackageKind {
    bool fourRows;
    ipc::LeadForm form;
    const char* word;
    const char* tag;
};

constexpr PackageKind kPackageKinds[] = {
    {false, ipc::LeadForm::GullWing, "SOIC", "SO"},
    {false, ipc::LeadForm::JLead, "SOJ", "SO"},
    {false, ipc::LeadForm::NoLead, "DFN", "NoLead"},
    {false, ipc::LeadForm::PullBack, "DFN", "NoLead"},
    {false, ipc::LeadForm::Flat, "SO", "SO"},
    {true, ipc::LeadForm::GullWing, "QFP", "QFP"},
    {true, ipc::LeadForm::JLead, "PLCC", "LCC"},
    {true, ipc::LeadForm::NoLead, "QFN", "NoLead"},
    {true, ipc::LeadForm::PullBack, "QFN", "NoLead"},
    {true, ipc::LeadForm::Flat, "QFP", "QFP"},
};

// The rows' kind; none for a grid.
const PackageKind* kindOf(Family family, std::optional<ipc::LeadForm> form)
{
    if (isGrid(family))
        return nullptr;
    const bool four = family == Family::Qfp;
    const ipc::LeadForm f = form.value_or(ipc::defaultLeadForm(family));
    for (const PackageKind& k : kPackageKinds)
        if (k.fourRows == four && k.form == f)
            return &k;
    return nullptr;
}

// As KiCad's library writes a pitch: "0.8", "1.27", "1".
std::string pitchText(double mm) { return plainReal(std::round(mm * 1000) / 1000); }

} // namespace

PinNumbering pinNumbering(Family family, std::optional<ipc::LeadForm> form)
{
    return family == Family::Qfp && form == ipc::LeadForm::JLead ? PinNumbering::Jedec
                                                                 : PinNumbering::Corner;
}

std::string packageTags(Family family, std::optional<ipc::LeadForm> form, std::string_view word,
                        int count, double pitchMm)
{
    std::string tags(word);
    if (isGrid(family))
        return tags + " " + std::to_string(count) + " " + pitchText(pitchMm);
    const PackageKind* kind = kindOf(family, form);
    return kind ? tags + " " + kind->tag : tags;
}

std::string defaultPackageWord(Family family, std::optional<ipc::LeadForm> form)
{
    const PackageKind* kind = kindOf(family, form);
    return kind ? kind->word : familyName(family);
}

} // namespace ferrolay
