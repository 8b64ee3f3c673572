/*
 * Turns the texts typed for a family into a PartDescription in millimetres, sums up a footprint as
 * text and lists the standard chip sizes. otherPart starts from the family's default figures and
 * lets the texts that are given replace them, through small readers that check a text and, for
 * lengths, convert it. A reader that refuses its text throws, so a half-read part is never
 * returned. sizeList goes the other way: it writes table figures as texts under the same option
 * names, in the form otherPart reads.
 */
#include "other_part.h"

#include "core/body3d/heights.h"
#include "core/export/export_flow.h"
#include "core/ipc/chip_sizes.h"
#include "core/ipc/ipc7351.h"
#include "core/model/body_size.h"
#include "core/record/message_quote.h"
#include "core/record/run_error.h"

#include <QCoreApplication>

#include <algorithm>
#include <charconv>

namespace ferrolay::ui {

namespace {

// An empty text counts as absent, so a box left blank keeps the family's default instead of
// reaching a reader that would refuse it. The pointer leads into the map and holds only while that
// entry is there.
const std::string* given(const NamedTexts& texts, const char* option)
{
    const auto it = texts.find(option);
    return it == texts.end() || it->second.empty() ? nullptr : &it->second;
}

// As ferrolay-gen quotes what it refuses.
std::string excerpt(std::string_view v) { return "'" + messageExcerpt(v.substr(0, 40)) + "'"; }

// "MIN:MAX" in millimetres; a height may be one value.
ipc::Span spanOf(const std::string& text, const char* caption, double unit, bool oneValue = false)
{
    ipc::Span s;
    if (oneValue && text.find(':') == std::string::npos)
        s.min = s.max = ipc::readNumber(text, caption);
    else
        s = ipc::readSpan(text, caption);
    // With mils as the unit, "50:60" becomes 1.27 to 1.524 mm.
    return {s.min * unit, s.max * unit};
}

double lengthOf(const std::string& text, const char* option, double unit)
{
    double d = 0;
    const auto res
        = std::from_chars(text.data(), text.data() + text.size(), d, std::chars_format::fixed);
    // The whole text must be the number: "0.5" reads, while "0.5mm" and "5e-1" stop early and are
    // refused. Writing !(d > 0) refuses a NaN as well, which d <= 0 would let through. The upper
    // limit applies to the number as typed, before the unit.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size() || !(d > 0) || d > 1e6)
        throw RunError(MessageId::PositiveLengthText, {std::string(option), excerpt(text)});
    return d * unit;
}

// Reads a lead or pin number from 1 to 999. An empty piece gives nothing, which is how a stray
// comma in a list gets noticed; the caller picks the message.
std::optional<int> positionOf(std::string_view v)
{
    int n = 0;
    const auto res = std::from_chars(v.data(), v.data() + v.size(), n);
    if (res.ec != std::errc() || res.ptr != v.data() + v.size() || n < 1 || n > 999)
        return std::nullopt;
    return n;
}

BodySize landOf(const std::string& text, const char* option, double unit)
{
    const auto size = readBodySize(text);
    if (!size)
        throw RunError(MessageId::LandSizeText, {std::string(option), excerpt(text)});
    return {size->width * unit, size->length * unit};
}

std::string sizeCodeOf(const std::string& text)
{
    // The code stays a text because its leading zero counts: "0603" and "01005" pass, "603" does
    // not.
    const bool code = (text.size() == 4 || text.size() == 5)
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!code)
        throw RunError(MessageId::ChipSizeCode, {excerpt(text)});
    return text;
}

// The two-terminal families ignore "--n" altogether; the other two take 3 when it is blank.
int leadsOf(Family family, const NamedTexts& texts)
{
    if (family != Family::Sot && family != Family::Tab)
        return 2;
    const std::string* n = given(texts, "--n");
    if (!n)
        return 3;
    const auto leads = positionOf(*n);
    // Compared as text, so "03" is refused although it reads as 3. Whatever passes has also been
    // read by positionOf, which leaves `leads` with a value for the return below.
    if (family == Family::Sot && *n != "3" && *n != "5" && *n != "6")
        throw RunError(MessageId::SotPinCount, {excerpt(*n)});
    if (family == Family::Tab && (!leads || *leads < 2 || *leads > 16))
        throw RunError(MessageId::TabLeadCount, {excerpt(*n)});
    return *leads;
}

} // namespace

PartDescription otherPart(Family family, const NamedTexts& texts, bool millimetres,
                          const std::string& name)
{
    // The factor applied to each length read below, so that the figures are in millimetres
    // whatever the window shows.
    const double unit = millimetres ? 1.0 : kMmPerMil;
    LandFigures f;
    // A reference into `f`: what is written through `d` lands in the figures handed over at the
    // end.
    ipc::CalculatorInputs& d = f.datasheet;
    d = ipc::defaultInputs(family);
    const std::string* span = given(texts, "--lead-span");
    const std::string* terminal = given(texts, "--lead-length");
    const std::string* width = given(texts, "--lead-width");
    // The defaults fill the same fields as typed values do, so these flags are what still tells a
    // typed figure from a default one.
    f.leadSpanGiven = span != nullptr;
    f.terminalGiven = terminal != nullptr;
    f.leadWidthGiven = width != nullptr;
    if (span)
        d.leadSpan = spanOf(*span, ipc::kLeadSpanField.caption, unit);
    if (terminal)
        d.terminalLength = spanOf(*terminal, ipc::kTerminalLengthField.caption, unit);
    if (const std::string* s = given(texts, "--lead-inner-span"))
        d.innerSpan = spanOf(*s, ipc::kInnerSpanField.caption, unit);
    if (width)
        d.leadWidth = spanOf(*width, ipc::kLeadWidthField.caption, unit);
    if (const std::string* pitch = given(texts, "--pitch"))
        d.pitch = lengthOf(*pitch, "--pitch", unit);
    // An unknown level quietly becomes B, unlike the other texts here, which throw when they do
    // not read.
    if (const std::string* level = given(texts, "--density"))
        d.level = ipc::densityLevelNamed(*level).value_or(ipc::DensityLevel::B);
    if (const std::string* t = given(texts, "--fab-tol"))
        d.fabricationTolerance = ipc::readNumber(*t, ipc::kFabricationField.caption) * unit;
    if (const std::string* t = given(texts, "--place-tol"))
        d.placementTolerance = ipc::readNumber(*t, ipc::kPlacementField.caption) * unit;
    PartDescription part;
    if (const std::string* h = given(texts, "--height")) {
        // The height is read twice: as a range for the calculator's inputs, where a single value
        // serves as both ends, and as one nominal value for the part itself.
        d.height = spanOf(*h, "Altura A", unit, true);
        const auto nominal = body3d::nominalHeight(*h, false);
        if (!nominal)
            throw RunError(MessageId::PositiveLengthText, {std::string("--height"), excerpt(*h)});
        part.height = *nominal * unit;
    }
    if (const std::string* s = given(texts, "--size"))
        f.size = sizeCodeOf(*s);
    if (const std::string* s = given(texts, "--size-metric"))
        f.sizeMetric = sizeCodeOf(*s);
    f.leads = leadsOf(family, texts);
    // The loop runs while `at` is at most the size, not below it, so that a comma at the end
    // leaves one more, empty piece, which is refused. "2,4" gives 2, then 4, and ends with `at` at
    // 4; "2," fails on its second piece.
    if (const std::string* cut = given(texts, "--cut-leads"))
        for (std::size_t at = 0; at <= cut->size();) {
            // Without a further comma find gives npos, and min turns that into the end of the
            // text.
            const std::size_t comma = std::min(cut->find(',', at), cut->size());
            const auto n = positionOf(std::string_view(*cut).substr(at, comma - at));
            if (!n)
                throw RunError(MessageId::LeadPositionsText, {excerpt(*cut)});
            f.cutLeads.push_back(*n);
            at = comma + 1;
        }
    if (const std::string* pin = given(texts, "--tab-pin")) {
        f.tabPin = positionOf(*pin);
        if (!f.tabPin)
            throw RunError(MessageId::PinNumberText, {excerpt(*pin)});
    }
    if (const std::string* t = given(texts, "--lead-land"))
        f.leadLand = landOf(*t, "--lead-land", unit);
    if (const std::string* t = given(texts, "--tab-land"))
        f.tabLand = landOf(*t, "--tab-land", unit);
    if (const std::string* t = given(texts, "--land-length"))
        f.landLength = lengthOf(*t, "--land-length", unit);
    if (const std::string* t = given(texts, "--tab-overhang"))
        f.tabOverhang = lengthOf(*t, "--tab-overhang", unit);
    f.name = name;
    if (const std::string* p = given(texts, "--package")) {
        // The character ranges are spelled out so that the locale has no say in what counts as a
        // letter.
        const bool word = p->size() <= 32 && std::all_of(p->begin(), p->end(), [](char c) {
                              return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')
                                  || (c >= '0' && c <= '9') || c == '-';
                          });
        if (!word)
            throw RunError("A peça deve ser uma palavra de letras, algarismos e '-' (como R ou "
                           "CP), não "
                           + excerpt(*p) + ".");
        f.package = *p;
    }

    part.family = family;
    // The lengths were converted while being read, so the part is declared in millimetres even
    // when the window works in mils; passing the window's unit on would scale them twice.
    part.millimetres = true;
    part.unitMm = 1;
    if (const std::string* b = given(texts, "--body"))
        part.body = landOf(*b, "--body", unit);
    // `d` lives inside `f`, so the level, like the package below, is taken before `f` is moved
    // away.
    part.density = d.level;
    part.package = f.package;
    part.figures = std::move(f);
    return part;
}

std::string otherSummary(const LibraryFootprint& footprint, bool millimetres)
{
    const auto length = [&](double mm) { return ipc::displayLength(ipc::nm(mm), millimetres); };
    const char* unit = millimetres ? " mm" : " mils";
    std::string text = proposedFootprintName(footprint);
    for (const LandPad& pad : footprint.pattern.pads) {
        // A pad without copper, such as a paste aperture, gets no line.
        if (!(pad.roles & kCopperRole))
            continue;
        const QString line
            = QCoreApplication::translate("ferrolay::ui::OtherCalculatorDialog",
                                          "%1: %2 × %3%4 em (%5; %6)")
                  .arg(QString::fromStdString(std::string(pad.name())),
                       QString::fromStdString(length(pad.size.x)),
                       QString::fromStdString(length(pad.size.y)), QString::fromLatin1(unit),
                       QString::fromStdString(length(pad.centre.x)),
                       QString::fromStdString(length(pad.centre.y)));
        text += "\n" + line.toStdString();
    }
    return text;
}

SizeList sizeList(bool millimetres)
{
    // `millimetres` is captured by value because the returned function outlives this call.
    return [millimetres](const QString& package) {
        // KiCad's diodes and fuses take the inductors' figures.
        const ipc::ChipMaker maker = package == QLatin1String("R") ? ipc::ChipMaker::Resistor
            : package == QLatin1String("C")                        ? ipc::ChipMaker::Capacitor
                                                                   : ipc::ChipMaker::Inductor;
        const auto span = [millimetres](const ipc::Span& s) {
            const double unit = millimetres ? 1.0 : kMmPerMil;
            // Writes MIN:MAX in the window's unit, dividing where spanOf multiplies: 1.524 mm is
            // written as 60 in mils.
            return ipc::inputText(s.min / unit, millimetres) + ":"
                + ipc::inputText(s.max / unit, millimetres);
        };
        std::vector<SizeChoice> sizes;
        for (const ipc::ChipSize& s : ipc::kChipSizes) {
            if (s.maker != maker)
                continue;
            // Terminal and gap are added only where the table has them; a missing key then means
            // the same to otherPart as a blank box.
            NamedTexts figures{{"--lead-span", span(s.length)}, {"--lead-width", span(s.width)}};
            if (s.terminal)
                figures["--lead-length"] = span(*s.terminal);
            if (s.gap)
                figures["--lead-inner-span"] = span(*s.gap);
            sizes.push_back({QString::fromLatin1(s.imperial.data(), qsizetype(s.imperial.size())),
                             QString::fromLatin1(s.metric.data(), qsizetype(s.metric.size())),
                             std::move(figures)});
        }
        return sizes;
    };
}

} // namespace ferrolay::ui
