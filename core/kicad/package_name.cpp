#include "package_name.h"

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

} // namespace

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
