#include "family_footprints.h"

#include "core/record/run_error.h"
#include "two_terminal_footprint.h"

#include <array>
#include <cmath>

namespace ferrolay {

namespace {

// How KiCad's library names, describes and tags molded parts of each
// package word.
struct MoldedPackage {
    std::string_view word;
    std::string_view prefix; // of the name, before the body's metric code
    std::string_view what;   // the description's first words
    std::string_view tag;
    bool polarized;
};

// clang-format off
constexpr std::array<MoldedPackage, 3> kMoldedPackages = {{
    {"CP", "CP_EIA-", "Tantalum Capacitor", "capacitor tantalum", true},
    {"D",  "D_",      "Diode",              "diode",              true},
    {"L",  "L_",      "Inductor",           "inductor",           false},
}};
// clang-format on

MoldedPackage moldedPackage(std::string_view word)
{
    for (const MoldedPackage& p : kMoldedPackages)
        if (p.word == word)
            return p;
    return {word, {}, word, {}, true};
}

void require(bool given, const ipc::FieldName& field)
{
    if (!given)
        throw RunError(
            MessageId::FieldFault,
            {term(field.caption), Message(MessageId::MoldedFigureMissing, {field.option})});
}

} // namespace

LibraryFootprint moldedFootprint(const PartDescription& part, const KicadChoices& choices)
{
    const LandFigures& fig = *part.figures;
    const MoldedPackage package = moldedPackage(
        fig.package.empty() ? std::string_view("CP") : std::string_view(fig.package));
    ipc::CalculatorInputs in = fig.datasheet;
    require(fig.leadSpanGiven, ipc::kLeadSpanField);
    require(fig.terminalGiven || in.innerSpan, ipc::kTerminalLengthField);
    require(fig.leadWidthGiven, ipc::kLeadWidthField);

    TwoTerminalDrawing d;
    d.lands = ipc::twoTerminalLands(ipc::twoTerminalRow(ipc::TwoTerminalClass::MoldedBody), in);
    d.polarized = package.polarized;
    // Without the datasheet's body: its length from L, its width the lands'.
    const bool estimated = !part.body;
    d.body = part.body
        ? *part.body
        : BodySize{(in.leadSpan.min + in.leadSpan.max) / 2, static_cast<double>(d.lands.X) / 1e6};
    const double height = in.height ? in.height->max : part.height;
    checkPartSize(d.body, height);
    LibraryFootprint f = twoTerminalFootprint(d);
    f.bodyEstimated = estimated;

    // "3216-18": the body's metric code and the seated height in tenths.
    std::string code = bodyCode(d.body);
    if (height > 0)
        code += "-" + tenths(height);
    const std::string word(package.word);
    const std::string base
        = package.prefix.empty() ? word + "_" + code : std::string(package.prefix) + code;
    f.name = fig.name.empty() ? base : fig.name;
    // The maker's case from the name given: "Kemet-A" of CP_EIA-3216-18_Kemet-A.
    std::string what = std::string(package.what) + " SMD ";
    if (f.name.size() > base.size() + 1 && f.name.compare(0, base.size() + 1, base + "_") == 0)
        what += f.name.substr(base.size() + 1) + " ";
    f.description = what + "(" + code + " Metric), IPC-7351 " + densityWord(in.level)
        + generatedWith("Body size from:", choices.datasheet);
    f.tags = package.tag.empty() ? lowerCase(package.word) : std::string(package.tag);
    dressTwoTerminal(f, part, package.word, choices);
    return f;
}

} // namespace ferrolay
