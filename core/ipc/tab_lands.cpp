#include "tab_lands.h"

#include "core/record/number_text.h"
#include "core/record/run_error.h"

#include <cmath>

namespace ferrolay::ipc {

namespace {

// As the calculator takes a part's figures.
constexpr double kMaxPartMillimetres = 1000;

Message millimetres(double v) { return {MessageId::LengthMm, {plainReal(v)}}; }

[[noreturn]] void fail(const FieldName& field, MessageId id, std::vector<Message> args = {})
{
    throw RunError(MessageId::FieldFault, {term(field.caption), Message(id, std::move(args))});
}

void checkLength(double v, const FieldName& field, MessageId the)
{
    if (!std::isfinite(v))
        fail(field, MessageId::NotFinite, {the});
    if (v <= 0)
        fail(field, MessageId::NotAboveZero, {the, millimetres(v)});
    if (v > kMaxPartMillimetres)
        fail(field, MessageId::TooLargeForPart, {the});
}

void checkSpan(const Span& s, const FieldName& field)
{
    checkLength(s.min, field, MessageId::TheMinimum);
    checkLength(s.max, field, MessageId::TheMaximum);
    if (s.min > s.max)
        fail(field, MessageId::MinimumAboveMaximum, {millimetres(s.min), millimetres(s.max)});
}

// The lands keep some copper apart; what the design checks make of a
// narrow gap is theirs to say.
void checkApart(const TabLands& lands, const FieldName& field)
{
    const double gap = lands.tabInner - lands.leadInner;
    if (!(gap > 0))
        fail(field, MessageId::TabLandsMeet, {millimetres(std::round(gap * 1e6) / 1e6)});
}

double mm(Nanometres v) { return static_cast<double>(v) / 1e6; }

} // namespace

double extentCentre(double overall, double bodyLength, double overhang)
{
    return bodyLength / 2 + overhang - overall / 2;
}

TabLands recommendedTabLands(RecommendedLand lead, RecommendedLand tab, double landLength)
{
    checkLength(landLength, kLandLengthField, MessageId::TheValue);
    TabLands lands;
    lands.leadOuter = -landLength / 2;
    lands.leadInner = lands.leadOuter + lead.length;
    lands.leadWidth = lead.width;
    lands.tabOuter = landLength / 2;
    lands.tabInner = lands.tabOuter - tab.length;
    lands.tabWidth = tab.width;
    checkApart(lands, kLandLengthField);
    return lands;
}

TabLands calculatedTabLands(const CalculatorInputs& leads, const Span& tabLength,
                            const Span& tabWidth)
{
    CalculatorInputs in = leads;
    in.leadForm = LeadForm::GullWing;
    in.innerSpan.reset();
    const LandSizes l = calculate(Family::Soj, in, true);
    checkSpan(tabLength, kTabLengthField);
    checkSpan(tabWidth, kTabWidthField);

    // The tab is longer than half the part, so no part could have one at
    // both ends: the span is taken a whole number of millimetres longer at
    // each end, which moves both of its edges out by as much and leaves the
    // 0.05 mm rounding where it was.
    const double d = std::ceil(tabLength.max) + 1;
    CalculatorInputs t = leads;
    t.leadForm = LeadForm::Flat;
    t.innerSpan.reset();
    t.leadSpan = {leads.leadSpan.min + 2 * d, leads.leadSpan.max + 2 * d};
    t.terminalLength = tabLength;
    t.leadWidth = tabWidth;
    t.pitch = kMaxPartMillimetres; // one tab: no neighbour to keep clear of
    t.finePitchFillets = false;
    const LandSizes r = calculate(Family::Soj, t, true);

    TabLands lands;
    lands.leadOuter = -mm(l.Z) / 2;
    lands.leadInner = -mm(l.G) / 2;
    lands.leadWidth = mm(l.X);
    lands.tabOuter = mm(r.Z) / 2 - d;
    lands.tabInner = mm(r.G) / 2 - d;
    lands.tabWidth = mm(r.X);
    checkApart(lands, kTabLengthField);
    return lands;
}

} // namespace ferrolay::ipc
