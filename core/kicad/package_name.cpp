#include "package_name.h"

#include "core/record/number_text.h"

#include <cmath>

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

// As the library writes sizes: at most three decimals, no trailing zeros.
std::string mm(double v) { return plainReal(std::round(v * 1000) / 1000); }

std::string size(const SizeMm& s) { return mm(s.w) + "x" + mm(s.l) + "mm"; }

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

std::string libraryStyleName(const LibraryNameParts& p)
{
    std::string name = p.package + "-" + std::to_string(p.pins);
    if (p.exposedPad)
        name += "-1EP";
    if (p.body)
        name += "_" + size(*p.body);
    name += "_P" + mm(p.pitchMm) + "mm";
    if (p.exposedPad)
        name += "_EP" + size(*p.exposedPad);
    return name;
}

} // namespace ferrolay
