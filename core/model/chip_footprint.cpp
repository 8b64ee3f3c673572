/*
 * Builds the library footprint of a two-terminal chip from a size code, datasheet figures or both.
 * The package word picks which maker's size table applies, and that table fills the gaps the
 * datasheet leaves. The lands are computed from the completed figures, then drawn, and the drawing
 * gets its name, description and tags. The nominal body must be settled before the lands, since
 * its length picks the row of fillet goals and whether the paste has separate apertures.
 */
#include "family_footprints.h"

#include "core/ipc/chip_sizes.h"
#include "core/record/run_error.h"
#include "two_terminal_footprint.h"

#include <array>

namespace ferrolay {

namespace {

// How KiCad's library names, describes and tags the chips of each package
// word, and whose size figures it takes.
struct ChipPackage {
    // These are views: for a word outside the table they point at the caller's text, which must
    // outlive the ChipPackage.
    std::string_view word;
    ipc::ChipMaker maker;
    std::string_view what; // the description's first word
    std::string_view tag;
    bool polarized;
};

// clang-format off
constexpr std::array<ChipPackage, 5> kChipPackages = {{
    {"R",    ipc::ChipMaker::Resistor,  "Resistor",  "resistor",  false},
    {"C",    ipc::ChipMaker::Capacitor, "Capacitor", "capacitor", false},
    {"L",    ipc::ChipMaker::Inductor,  "Inductor",  "inductor",  false},
    {"D",    ipc::ChipMaker::Inductor,  "Diode",     "diode",     true},
    {"Fuse", ipc::ChipMaker::Inductor,  "Fuse",      "fuse",      false},
}};
// clang-format on

// Another word names the part as it is and takes the resistors' sizes.
ChipPackage chipPackage(std::string_view word)
{
    for (const ChipPackage& p : kChipPackages)
        if (p.word == word)
            return p;
    return {word, ipc::ChipMaker::Resistor, word, {}, false};
}

std::string sizeList(bool metric)
{
    std::string list;
    for (const ipc::ChipCode& c : ipc::kChipCodes)
        list += (list.empty() ? "" : ", ") + std::string(metric ? c.metric : c.imperial);
    return list;
}

// The size --size and --size-metric name, which must be one and the same.
std::optional<ipc::ChipCode> namedSize(const LandFigures& fig)
{
    std::optional<ipc::ChipCode> code;
    // The assignment inside the condition looks the size up only when one was typed; a lookup that
    // finds nothing is a refusal, while no size at all leaves `code` empty.
    if (!fig.size.empty() && !(code = ipc::chipCodeOfImperial(fig.size)))
        throw RunError(MessageId::ChipSizeUnknown, {fig.size, sizeList(false)});
    if (fig.sizeMetric.empty())
        return code;
    const auto metric = ipc::chipCodeOfMetric(fig.sizeMetric);
    if (!metric)
        throw RunError(MessageId::ChipMetricSizeUnknown, {fig.sizeMetric, sizeList(true)});
    // Compared on the metric side, because the same digits name different chips in the two
    // systems: imperial 0603 agrees with metric 1608, while metric 0603 is imperial 0201.
    if (code && code->metric != metric->metric)
        throw RunError(MessageId::ChipSizesDisagree,
                       {fig.size, std::string(code->metric), fig.sizeMetric});
    return metric;
}

// A figure the datasheet did not give: the size's, or a refusal naming it.
[[noreturn]] void missing(const ipc::FieldName& field, const std::optional<ipc::ChipCode>& code)
{
    // With a size known, the message says that this size has no such figure; without one, it asks
    // for the figure itself.
    if (code)
        throw RunError(
            MessageId::FieldFault,
            {term(field.caption),
             Message(MessageId::ChipSizeHasNoFigure, {std::string(code->imperial), field.option})});
    throw RunError(MessageId::FieldFault,
                   {term(field.caption), Message(MessageId::ChipFigureMissing, {field.option})});
}

} // namespace

LibraryFootprint chipFootprint(const PartDescription& part, const KicadChoices& choices)
{
    // The caller must have set part.figures.
    const LandFigures& fig = *part.figures;
    const ChipPackage package
        = chipPackage(fig.package.empty() ? std::string_view("R") : std::string_view(fig.package));
    std::optional<ipc::ChipCode> code = namedSize(fig);
    // Null without a code, but also when this maker's table lacks the size, so a valid code can
    // still end in missing().
    const ipc::ChipSize* row = code ? ipc::chipSize(package.maker, code->imperial) : nullptr;

    // Each figure the datasheet gives wins over the size's own.
    ipc::CalculatorInputs in = fig.datasheet;
    if (!fig.leadSpanGiven) {
        if (!row)
            missing(ipc::kLeadSpanField, code);
        in.leadSpan = row->length;
    }
    if (!fig.leadWidthGiven) {
        if (!row)
            missing(ipc::kLeadWidthField, code);
        in.leadWidth = row->width;
    }
    // The terminal length and the gap between terminals are two ways to give the same thing, so
    // either one from the datasheet keeps the table's out.
    if (!fig.terminalGiven && !in.innerSpan) {
        if (!row)
            missing(ipc::kTerminalLengthField, code);
        if (row->terminal)
            in.terminalLength = *row->terminal;
        in.innerSpan = row->gap;
    }
    // The nominal body: as typed, else the size's where its figures stand,
    // else the middle of the datasheet's range.
    BodySize body{(in.leadSpan.min + in.leadSpan.max) / 2,
                  (in.leadWidth.min + in.leadWidth.max) / 2};
    // The body's width runs along the part here, as it comes from the lead span, and its length
    // runs across; hence the nominal length goes into width.
    if (row && !fig.leadSpanGiven)
        body.width = row->nominalLength;
    if (row && !fig.leadWidthGiven)
        body.length = row->nominalWidth;
    if (part.body)
        body = *part.body;
    checkPartSize(body, 0);
    // The lookup comes after the figures are settled and serves only the name and description: a
    // part typed by its figures alone is still called by a standard size when it matches one.
    if (!code)
        if (const ipc::ChipSize* match
            = ipc::matchingChipSize(package.maker, in.leadSpan, in.leadWidth))
            code = ipc::ChipCode{match->imperial, match->metric};

    // The nominal length decides twice. An 0402, 1.0 mm long, is under 1.3 and takes the small row
    // but keeps its paste on the land; an 0201 of 0.6 mm is also under 0.8 and gets separate
    // apertures.
    const ipc::Nanometres length = ipc::nm(body.width);
    TwoTerminalDrawing d;
    d.lands = ipc::twoTerminalLands(ipc::chipRow(length), in);
    d.body = body;
    d.separatePaste = length < ipc::kSeparatePasteLength;
    d.polarized = package.polarized;
    d.silkMark = d.lands.row->kind != ipc::TwoTerminalClass::SmallChip;
    LibraryFootprint f = twoTerminalFootprint(d);

    const std::string metric = code ? std::string(code->metric) : bodyCode(body);
    const std::string word(package.word);
    // A typed name wins unchanged. Otherwise "R" with size 0603 gives "R_0603_1608Metric", and
    // without a known size the body's own code takes the metric place.
    f.name = !fig.name.empty() ? fig.name
        : code                 ? word + "_" + std::string(code->imperial) + "_" + metric + "Metric"
                               : word + "_" + metric + "Metric";
    std::string what = std::string(package.what) + " SMD ";
    if (code)
        what += std::string(code->imperial) + " ";
    f.description = what + "(" + metric + " Metric), square (rectangular) end terminal, IPC-7351 "
        + densityWord(in.level) + generatedWith("Body size source:", choices.datasheet);
    // Words outside the table have an empty tag, so the word itself in lower case stands in for
    // it.
    f.tags = package.tag.empty() ? lowerCase(package.word) : std::string(package.tag);
    dressTwoTerminal(f, part, package.word, choices);
    return f;
}

} // namespace ferrolay
