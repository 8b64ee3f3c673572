/*
 * Turns a part's datasheet dimensions into land sizes and into the texts shown for them.
 * `calculate` checks the inputs it uses and works in whole nanometres; ball grids then take their
 * land from a table, while rows of pads go through three fillet equations, are rounded and are
 * moved clear of an exposed pad. A refused input throws a RunError that names its field. Other
 * routines read typed numbers, change units, and save and restore the inputs as one line of text.
 * Nothing here keeps state between calls.
 */
#include "ipc7351.h"

#include "core/record/message_quote.h"
#include "core/record/number_text.h"
#include "core/record/run_error.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>

namespace ferrolay::ipc {

namespace {

// Nothing a footprint on the board could need; keeps the squares of
// nanometre lengths well inside 64 bits.
constexpr double kLargestMillimetres = 1000;

// Rounding compares with this, so that a decimal half computed in binary
// still rounds away from zero.
constexpr long double kRoundingTolerance = 1e-3L; // nm, 1e-9 mm

Message inUnit(std::string number, bool millimetres)
{
    return {millimetres ? MessageId::LengthMm : MessageId::LengthMils, {std::move(number)}};
}

Message typed(double v, bool millimetres) { return inUnit(plainReal(v), millimetres); }

Message shown(Nanometres v, bool millimetres)
{
    return inUnit(displayLength(v, millimetres), millimetres);
}

Message quoted(std::string_view text) { return {MessageId::CurlyQuoted, {messageExcerpt(text)}}; }

// It must not return: `readNumber` ends on a call to it without a value to give back, and the
// checks count on the code after it not running.
[[noreturn]] void fail(std::string_view field, MessageId id, std::vector<Message> args = {})
{
    throw RunError(MessageId::FieldFault, {term(field), Message(id, std::move(args))});
}

// Halves go away from zero. 0.5 mm gives 500000 and 10 mils give 254000, so both units meet in the
// same whole number.
Nanometres toNanometres(double v, bool millimetres)
{
    return static_cast<Nanometres>(std::llround(millimetres ? v * 1e6 : v * kNanometresPerMil));
}

// A dimension of the part: above zero, and small enough for the arithmetic.
// `the` is the minimum, the maximum or the value.
Nanometres dimension(double v, std::string_view field, MessageId the, bool millimetres)
{
    // This test has to come first: a NaN compares false with everything, so it would slip through
    // both checks below.
    if (!std::isfinite(v))
        fail(field, MessageId::NotFinite, {the});
    if (v <= 0)
        fail(field, MessageId::NotAboveZero, {the, typed(v, millimetres)});
    // The limit is compared in millimetres whichever unit was typed, while the messages keep the
    // typed unit. Exactly 1000 mm still passes.
    if ((millimetres ? v : v * 0.0254) > kLargestMillimetres)
        fail(field, MessageId::TooLargeForPart, {the});
    return toNanometres(v, millimetres);
}

// A range in whole nanometres. Its tolerance is the full width, not a plus-or-minus half: 5.8 to
// 6.2 mm has a tolerance of 0.4 mm.
struct SpanNm {
    Nanometres min;
    Nanometres max;
    Nanometres tolerance() const { return max - min; }
};

SpanNm span(const Span& s, const FieldName& field, bool millimetres)
{
    SpanNm out{dimension(s.min, field.caption, MessageId::TheMinimum, millimetres),
               dimension(s.max, field.caption, MessageId::TheMaximum, millimetres)};
    // Compared after rounding, so ends that differ by less than a nanometre may count as equal.
    // Equal ends are allowed and give a zero tolerance.
    if (out.min > out.max)
        fail(field.caption, MessageId::MinimumAboveMaximum,
             {typed(s.min, millimetres), typed(s.max, millimetres)});
    return out;
}

// Unlike `dimension`, this accepts zero, and an absent value takes the fallback without any check.
// It also serves the pull-back and the gap to the exposed pad, which may be zero too.
Nanometres tolerance(const std::optional<double>& v, Nanometres fallback, const FieldName& field,
                     bool millimetres)
{
    if (!v)
        return fallback;
    if (!std::isfinite(*v))
        fail(field.caption, MessageId::NotFinite, {MessageId::TheValue});
    if (*v < 0)
        fail(field.caption, MessageId::ToleranceNegative, {typed(*v, millimetres)});
    if ((millimetres ? *v : *v * 0.0254) > kLargestMillimetres)
        fail(field.caption, MessageId::ValueTooLarge);
    return toNanometres(*v, millimetres);
}

// The root of a sum of squares of nanometre lengths.
long double rss(std::initializer_list<Nanometres> terms)
{
    // Each term is widened before it is multiplied, so the squares are not formed in integers.
    // Terms of 400000, 100000 and 100000 nm give about 424264 nm.
    long double sum = 0;
    for (Nanometres t : terms)
        sum += static_cast<long double>(t) * static_cast<long double>(t);
    return std::sqrt(sum);
}

// To the nearest multiple of `step`, an exact half away from zero.
Nanometres roundTo(long double v, Nanometres step)
{
    // The sign is put back at the end, so negative values mirror positive ones. With a step of
    // 50000, 125000 is 2.5 steps and becomes 150000, and -125000 becomes -150000; 124999.9995 also
    // reaches 150000 thanks to the tolerance.
    long double steps = std::floor(std::fabs(v) / step + 0.5L + kRoundingTolerance / step);
    auto n = static_cast<Nanometres>(steps) * step;
    return v < 0 ? -n : n;
}

// A table covers pitches above `pitchAbove` up to and including `pitchUpTo`, so a pitch on the
// split takes the finer table. `finePitch` caps a wider pitch at that split, which makes the
// search land on the fine table. The cap is read from entry 1 of the tables, so reordering them
// would change the result.
const FilletTable& filletTable(LeadForm form, Nanometres pitch, bool finePitch)
{
    // Every form's tables that split by pitch split at the same place.
    if (finePitch)
        pitch = std::min(pitch, kFilletTables[1].pitchUpTo);
    for (const FilletTable& t : kFilletTables)
        if (t.form == form && pitch > t.pitchAbove && pitch <= t.pitchUpTo)
            return t;
    throw RunError(MessageId::NoFilletTable); // the tables cover all
}

std::span<const BallLand> ballLands(BallKind kind)
{
    if (kind == BallKind::Collapsible)
        return kCollapsibleBallLands;
    return kNonCollapsibleBallLands;
}

const char* ballKindCaption(BallKind kind)
{
    for (const auto& k : kBallKinds)
        if (k.kind == kind)
            return k.caption;
    return "";
}

std::string millimetreText(Nanometres v) { return plainReal(static_cast<double>(v) / 1e6); }

// The exposed pad's land, W × L: the datasheet's largest size.
void proposeExposedPad(const CalculatorInputs& in, LandSizes& r, bool mm)
{
    // No exposed pad at all is fine and leaves the result as it was; one side without the other is
    // refused, since a land needs both.
    if (!in.exposedPadW && !in.exposedPadL)
        return;
    if (!in.exposedPadW || !in.exposedPadL)
        fail(kExposedPadField.caption, MessageId::ExposedPadBothSides);
    r.exposedW = span(*in.exposedPadW, kExposedPadField, mm).max;
    r.exposedL = span(*in.exposedPadL, kExposedPadField, mm).max;
}

// The side of the exposed pad the inner ends of the lands face.
std::optional<Nanometres> exposedAcross(Family family, const CalculatorInputs& in,
                                        const LandSizes& r, bool mm)
{
    // An explicit size across takes precedence over the one derived from the pad's sides.
    if (in.exposedPadAcross)
        return dimension(*in.exposedPadAcross, kExposedPadField.caption, MessageId::TheValue, mm);
    // Zero stands for no exposed pad here, so `proposeExposedPad` has to run before this is asked.
    if (r.exposedW == 0)
        return std::nullopt;
    // With four rows a single G serves both directions, so the longer side decides. A pad of 3 by
    // 4 mm counts as 4 on four rows and as its W, 3, otherwise.
    return padRowsOf(family) == 4 ? std::max(r.exposedW, r.exposedL) : r.exposedW;
}

// G from a datasheet's S, used with its own tolerance and no pull-in.
long double innerFromS(const CalculatorInputs& in, const SpanNm& L, const FilletGoals& J,
                       Nanometres F, Nanometres P, bool mm)
{
    const SpanNm S = span(*in.innerSpan, kInnerSpanField, mm);
    // The inner span has to stay inside the outer one, or nothing is left for the terminals.
    if (S.max >= L.max)
        fail(kInnerSpanField.caption, MessageId::InnerSpanTooWide, {typed(in.innerSpan->max, mm)});
    // S of 3.8 to 4.0 mm, a heel of 0.35 and F and P of 0.1 give 4.0 - 0.7 - 0.245, so G is about
    // 3.055 mm.
    return S.max - 2 * J.heel - rss({S.tolerance(), F, P});
}

// G from the terminal length: S derived from L and T, its tolerance in the
// root-mean-square form, and the largest S that goes with it.
long double innerFromT(const CalculatorInputs& in, const SpanNm& L, const FilletGoals& J,
                       Nanometres F, Nanometres P, bool mm, LeadForm form)
{
    const SpanNm T = span(in.terminalLength, kTerminalLengthField, mm);
    // The smallest S pairs the shortest span with the longest terminals, and the largest S the
    // reverse. L of 5.8 to 6.2 and T of 0.4 to 1.0 mm give S from 3.8 to 5.4.
    const Nanometres Smin = L.min - 2 * T.max;
    const Nanometres Smax = L.max - 2 * T.min;
    // The longest terminals would meet or overlap in the shortest part. The message says body or
    // span to match what L measures for this lead form.
    if (Smin <= 0)
        fail(kTerminalLengthField.caption,
             form == LeadForm::NoLead || form == LeadForm::PullBack
                 ? MessageId::TerminalTooLongForBody
                 : MessageId::TerminalTooLongForSpan,
             {typed(in.terminalLength.max, mm), shown(Smin, mm)});
    const long double CS = Smax - Smin;
    // T counts twice because there is a terminal at each end. In the example the plain sum CS is
    // 1.6 mm, while the root form is sqrt(0.16 + 0.36 + 0.36), about 0.938.
    const long double CSrms = rss({L.tolerance(), T.tolerance(), T.tolerance()});
    // Half the difference comes off the top, so the narrower range keeps the same middle: 5.4 -
    // (1.6 - 0.938) / 2 is about 5.069 mm.
    const long double SmaxRms = Smax - (CS - CSrms) / 2;
    const long double sumS
        = CSrms * CSrms + static_cast<long double>(F) * F + static_cast<long double>(P) * P;
    return SmaxRms - 2 * J.heel - std::sqrt(sumS);
}

// The three equations for a span L already checked; the other inputs are
// checked here, T before W as the window has always refused them.
UnroundedLands equations(const CalculatorInputs& in, const SpanNm& L, const FilletGoals& J, bool mm,
                         LeadForm form)
{
    // The result is dropped: the call is made just so that a fault in T is raised before one in W.
    // `innerFromT` reads T again for its value.
    if (!in.innerSpan)
        span(in.terminalLength, kTerminalLengthField, mm);
    const SpanNm W = span(in.leadWidth, kLeadWidthField, mm);
    const Nanometres F
        = tolerance(in.fabricationTolerance, kDefaultFabricationTolerance, kFabricationField, mm);
    const Nanometres P
        = tolerance(in.placementTolerance, kDefaultPlacementTolerance, kPlacementField, mm);
    UnroundedLands u;
    // Z and X grow outwards from the minimum, while G shrinks inwards from the maximum. L of 5.8
    // to 6.2 mm, a toe of 0.35 and F and P of 0.1 give 5.8 + 0.7 + 0.424, so Z is about 6.924 mm.
    u.Z = L.min + 2 * J.toe + rss({L.tolerance(), F, P});
    u.X = W.min + 2 * J.side + rss({W.tolerance(), F, P});
    u.G = in.innerSpan ? innerFromS(in, L, J, F, P, mm) : innerFromT(in, L, J, F, P, mm, form);
    return u;
}

LandSizes padRows(Family family, const CalculatorInputs& in, Nanometres pitch, bool mm)
{
    const LeadForm form = in.leadForm ? *in.leadForm : defaultLeadForm(family);
    // For forms without leads L is the body's own size, so faults name the body field instead of
    // the lead span.
    const FieldName& spanField = leadFormName(form).noLead ? kBodyField : kLeadSpanField;
    SpanNm L = span(in.leadSpan, spanField, mm);
    if (form == LeadForm::PullBack) {
        if (!in.pullback)
            fail(kPullbackField.caption, MessageId::PullbackMissing);
        const Nanometres D = tolerance(in.pullback, 0, kPullbackField, mm);
        // Terminals set back by D at each end shorten both limits by 2 D, so the tolerance stays
        // the same. A body of 4.9 to 5.1 mm with D of 0.1 is worked as 4.7 to 4.9.
        L.min -= 2 * D;
        L.max -= 2 * D;
        if (L.min <= 0)
            fail(kPullbackField.caption, MessageId::PullbackLeavesNoBody,
                 {typed(*in.pullback, mm), term(spanField.caption), shown(L.min, mm)});
    }
    LandSizes r;
    // The result keeps the address of the table entry, not a copy, so callers can see which table
    // was used.
    r.table = &filletTable(form, pitch, in.finePitchFillets);
    // The level is used as an index, so the order of the goals in each table has to follow the
    // values of DensityLevel.
    const FilletGoals& J = r.table->goals[static_cast<std::size_t>(in.level)];
    const UnroundedLands u = equations(in, L, J, mm, form);
    // Rounding comes before the clearance and the checks below, so these judge the values that are
    // handed out.
    r.Z = roundTo(u.Z, kRoundOff);
    r.G = roundTo(u.G, kRoundOff);
    r.X = roundTo(u.X, kRoundOff);

    // As KiCad's library does: the inner ends move out, Z stays.
    proposeExposedPad(in, r, mm);
    if (auto across = exposedAcross(family, in, r, mm)) {
        const Nanometres gap = in.exposedPadGap
            ? tolerance(in.exposedPadGap, 0, {"Vão mínimo ao pad exposto", "--min-gap"}, mm)
            : kDefaultExposedPadGap;
        // The gap is needed on both sides of the pad. With G at 3.0 mm, a pad of 2.8 and a gap of
        // 0.2, G becomes 3.2. It is not rounded again, so the clearance is met exactly.
        if (r.G < *across + 2 * gap) {
            r.G = *across + 2 * gap;
            r.clearedForExposedPad = true;
        }
    }

    // Tested after the clearance on purpose: an exposed pad may already have moved a G of zero or
    // less out to a usable value.
    if (r.G <= 0)
        fail(N_("Vão interno G"), MessageId::InnerGapNotPositive, {shown(r.G, mm)});
    // Z - G before rounding is at least 2 (JT + JH + Tmin), above the
    // round-off for every table; kept for tables yet to come.
    if (r.Z <= r.G)
        fail(N_("Comprimento B"), MessageId::LandLengthNotPositive, {shown((r.Z - r.G) / 2, mm)});
    if (r.X <= 0)
        fail(kLeadWidthField.caption, MessageId::LandWidthNotPositive, {shown(r.X, mm)});
    // Equality is refused as well: lands as wide as the pitch would touch their neighbours.
    if (r.X >= pitch)
        fail(kLeadWidthField.caption, MessageId::LandWiderThanPitch,
             {shown(r.X, mm), typed(in.pitch, mm)});
    // A is the distance between the centres of opposite lands and B the length of one. Z of 7.0
    // and G of 4.0 mm give A 5.5 and B 1.5.
    r.A = (r.Z + r.G) / 2;
    r.B = (r.Z - r.G) / 2;
    r.D = r.X;
    return r;
}

LandSizes grid(const CalculatorInputs& in, Nanometres pitch, bool mm)
{
    const Nanometres ball = dimension(in.ballDiameter, kBallField.caption, MessageId::TheValue, mm);
    LandSizes r;
    // A and B are not worked out for a grid; `entriesFor` goes by this flag and leaves their texts
    // empty.
    r.grid = true;
    // The search does not stop at a match, so if two entries lay within `kBallMatch` of the ball,
    // the later one would be taken.
    for (const BallLand& land : ballLands(in.ballKind))
        if (std::llabs(land.ball - ball) <= kBallMatch)
            r.land = &land;
    // Sizes between the entries are not interpolated. The refusal lists every ball diameter of the
    // chosen kind, in millimetres whatever unit was typed.
    if (!r.land) {
        std::string values;
        for (const BallLand& land : ballLands(in.ballKind))
            values += (values.empty() ? "" : ", ") + millimetreText(land.ball);
        fail(kBallField.caption, MessageId::BallNotInTable,
             {typed(in.ballDiameter, mm), term(ballKindCaption(in.ballKind)), values});
    }
    switch (in.level) {
    case DensityLevel::A:
        r.D = r.land->largest;
        break;
    case DensityLevel::B:
        r.D = r.land->nominal;
        break;
    case DensityLevel::C:
        r.D = r.land->smallest;
        break;
    }
    if (r.D >= pitch)
        fail(kPitchField.caption, MessageId::PitchNotAboveBallLand,
             {typed(in.pitch, mm), shown(r.D, mm)});
    return r;
}

// Takes a length from one unit to another through whole nanometres.
double converted(double v, bool fromMm, bool toMm)
{
    // An infinity or NaN has no nanometre count, so it is handed on as it is and left for the
    // later checks to refuse.
    if (!std::isfinite(v))
        return v;
    // The rounding happens even when both units are the same: 1.23456789 mm comes back as
    // 1.234568.
    Nanometres n = toNanometres(v, fromMm);
    return toMm ? static_cast<double>(n) / 1e6 : static_cast<double>(n) / kNanometresPerMil;
}

CalculatorInputs convertedInputs(const CalculatorInputs& in, bool fromMm, bool toMm)
{
    auto c = [&](double v) { return converted(v, fromMm, toMm); };
    auto cs = [&](const Span& s) { return Span{c(s.min), c(s.max)}; };
    // Starting from a copy carries over what has no unit, such as the level, the lead form and the
    // ball kind. A length added to CalculatorInputs needs its own line below, or it would keep its
    // old unit.
    CalculatorInputs out = in;
    out.leadSpan = cs(in.leadSpan);
    out.terminalLength = cs(in.terminalLength);
    if (in.innerSpan)
        out.innerSpan = cs(*in.innerSpan);
    out.leadWidth = cs(in.leadWidth);
    out.ballDiameter = c(in.ballDiameter);
    out.pitch = c(in.pitch);
    if (in.fabricationTolerance)
        out.fabricationTolerance = c(*in.fabricationTolerance);
    if (in.placementTolerance)
        out.placementTolerance = c(*in.placementTolerance);
    if (in.pullback)
        out.pullback = c(*in.pullback);
    if (in.exposedPadAcross)
        out.exposedPadAcross = c(*in.exposedPadAcross);
    if (in.exposedPadGap)
        out.exposedPadGap = c(*in.exposedPadGap);
    if (in.exposedPadW)
        out.exposedPadW = cs(*in.exposedPadW);
    if (in.exposedPadL)
        out.exposedPadL = cs(*in.exposedPadL);
    if (in.bodyW)
        out.bodyW = c(*in.bodyW);
    if (in.bodyL)
        out.bodyL = c(*in.bodyL);
    if (in.height)
        out.height = cs(*in.height);
    if (in.standoff)
        out.standoff = cs(*in.standoff);
    return out;
}

// The window's display rule for a value typed in a unit.
std::string displayTyped(double v, bool millimetres)
{
    // Both units reach `displayText` as mils; the second argument carries the factor used, which
    // is 1 for mils.
    return millimetres ? displayText(v * kMilsPerMm, kMilsPerMm) : displayText(v, 1);
}

std::string wholeMilsText(Nanometres v)
{
    // Adding half a mil before the integer division rounds halves up, and the sign is put back
    // afterwards. 38100 nm is 1.5 mils: (76200 + 25400) / 50800 gives 2.
    Nanometres n = (2 * std::llabs(v) + kNanometresPerMil) / (2 * kNanometresPerMil);
    return std::to_string(v < 0 ? -n : n);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// A decimal number, with an exponent or not: "-1.5", "+2", "1e308".
bool numberShaped(std::string_view s)
{
    // The shape is checked by hand so that words such as "inf" and "nan" are refused. ".5" and
    // "5." pass, but "." and "e5" do not, because the part before the exponent needs a digit.
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        ++i;
    bool digits = false;
    bool point = false;
    for (; i < s.size() && s[i] != 'e' && s[i] != 'E'; ++i) {
        if (isDigit(s[i]))
            digits = true;
        else if (s[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    if (!digits)
        return false;
    if (i == s.size())
        return true;
    if (++i < s.size() && (s[i] == '-' || s[i] == '+'))
        ++i;
    // An exponent mark needs digits after it, so "1e" and "1e+" are refused.
    if (i == s.size())
        return false;
    for (; i < s.size(); ++i)
        if (!isDigit(s[i]))
            return false;
    return true;
}

// The whole text as a finite decimal number, or nothing.
std::optional<double> plainNumber(std::string_view s)
{
    if (!numberShaped(s))
        return std::nullopt;
    // `std::from_chars` does not accept a leading plus, so it is taken off first.
    std::string number(s.front() == '+' ? s.substr(1) : s);
    if (const auto dot = number.find('.');
        dot != std::string::npos && (dot + 1 == number.size() || !isDigit(number[dot + 1])))
        number.erase(dot, 1); // "2." and "2.e3"
    double v = 0;
    auto r = std::from_chars(number.data(), number.data() + number.size(), v);
    // The shape check has already covered the whole text, so the end pointer needs no test. What
    // can still fail is the range: "1e999" has the right shape but no finite value, which
    // `readNumber` uses to tell the two faults apart.
    if (r.ec != std::errc() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

std::optional<DensityLevel> densityLevelNamed(std::string_view letter)
{
    // A lower-case letter is matched by shifting the table's capital, so "b" finds the same level
    // as "B".
    for (const auto& l : kDensityLevels)
        if (letter == l.letter || (letter.size() == 1 && letter[0] == l.letter[0] + ('a' - 'A')))
            return l.level;
    return std::nullopt;
}

std::optional<LeadForm> leadFormNamed(std::string_view name)
{
    for (const auto& f : kLeadForms)
        if (name == f.name)
            return f.form;
    return std::nullopt;
}

const LeadFormName& leadFormName(LeadForm form)
{
    for (const auto& f : kLeadForms)
        if (f.form == form)
            return f;
    // A form missing from the table gets the first entry, so callers can always use the reference.
    return kLeadForms[0];
}

LeadForm defaultLeadForm(Family family) { return calculatorFamily(family).defaultForm; }

std::optional<BallKind> ballKindNamed(std::string_view name)
{
    for (const auto& k : kBallKinds)
        if (name == k.name)
            return k.kind;
    return std::nullopt;
}

CalculatorInputs defaultInputs(Family family)
{
    const CalculatorFamily& start = calculatorFamily(family);
    CalculatorInputs in;
    in.leadSpan = start.leadSpan;
    in.terminalLength = start.terminalLength;
    in.leadWidth = start.leadWidth;
    in.ballDiameter = start.ballDiameter;
    in.pitch = start.pitch;
    // Both tolerances have to be set here: `readRemembered` writes through these optionals without
    // testing them.
    in.fabricationTolerance = static_cast<double>(kDefaultFabricationTolerance) / 1e6;
    in.placementTolerance = static_cast<double>(kDefaultPlacementTolerance) / 1e6;
    return in;
}

// `millimetres` tells the unit of `in`. Values already in millimetres are still rounded to whole
// nanometres.
CalculatorInputs toMillimetres(const CalculatorInputs& in, bool millimetres)
{
    return convertedInputs(in, millimetres, true);
}

CalculatorInputs fromMillimetres(const CalculatorInputs& mm, bool millimetres)
{
    return convertedInputs(mm, true, millimetres);
}

// Gives the bare equations for goals the caller chooses. No rounding, pull-back or exposed-pad
// clearance is applied, and the pitch plays no part.
UnroundedLands unroundedLands(const CalculatorInputs& in, const FilletGoals& goals,
                              bool millimetres, LeadForm form)
{
    const FieldName& spanField = leadFormName(form).noLead ? kBodyField : kLeadSpanField;
    return equations(in, span(in.leadSpan, spanField, millimetres), goals, millimetres, form);
}

LandSizes calculate(Family family, const CalculatorInputs& in, bool millimetres)
{
    // The pitch is checked before anything else, so its fault is the one reported when several
    // inputs are bad.
    const Nanometres pitch
        = dimension(in.pitch, kPitchField.caption, MessageId::TheValue, millimetres);
    // A bad body is refused here so that no caller hands it on.
    if (in.bodyW)
        dimension(*in.bodyW, kBodyWField.caption, MessageId::TheValue, millimetres);
    if (in.bodyL)
        dimension(*in.bodyL, kBodyLField.caption, MessageId::TheValue, millimetres);
    switch (calculatorFamily(family).lands) {
    case LandTables::Balls:
        return grid(in, pitch, millimetres);
    case LandTables::Fillets:
        break;
    }
    return padRows(family, in, pitch, millimetres);
}

std::string displayLength(Nanometres length, bool millimetres)
{
    if (!millimetres)
        return displayTyped(static_cast<double>(length) / kNanometresPerMil, false);
    return displayTyped(static_cast<double>(length) / 1e6, true);
}

CalculatedEntries entriesFor(const LandSizes& r, const CalculatorInputs& in, bool millimetres)
{
    // In mils the calculated entries are whole numbers, so 38100 nm shows as 2; in millimetres
    // they keep the usual display. The pitch is not calculated, so it is shown from the typed
    // value.
    auto entry
        = [&](Nanometres v) { return millimetres ? displayLength(v, true) : wholeMilsText(v); };
    CalculatedEntries e;
    e.grid = r.grid;
    if (!r.grid) {
        e.A = entry(r.A);
        e.B = entry(r.B);
    }
    e.C = displayTyped(in.pitch, millimetres);
    e.D = entry(r.D);
    return e;
}

Message clearanceNote(const LandSizes& r, bool millimetres)
{
    return {MessageId::ClearanceNote, {shown(r.G, millimetres)}};
}

std::string entriesLine(const CalculatedEntries& e)
{
    std::string line = e.grid ? std::string() : "A=" + e.A + " B=" + e.B + " ";
    return line + "C=" + e.C + " D=" + e.D;
}

void applyEntries(const CalculatedEntries& e, EntryTexts& texts)
{
    // For a grid, Text3 and Text4 keep whatever they held before.
    if (!e.grid) {
        texts.Text3 = e.A;
        texts.Text4 = e.B;
    }
    texts.Text5 = e.C;
    texts.Text6 = e.D;
}

std::string inputText(double value, bool millimetres)
{
    // Four decimals are kept in millimetres and three in mils, so 0.12346 mm becomes 0.1235 and
    // 19.68504 mils become 19.685.
    const double scale = millimetres ? 1e4 : 1e3;
    return plainReal(std::round(value * scale) / scale);
}

double readNumber(std::string_view text, std::string_view field)
{
    std::string_view s = trimmed(text);
    if (s.empty())
        fail(field, MessageId::ValueMissing);
    if (auto v = plainNumber(s))
        return *v;
    // `plainNumber` has just failed, so a text that still has the shape of a number must be out of
    // range.
    if (numberShaped(s))
        fail(field, MessageId::NumberTooLarge, {quoted(s)});
    // The comma is replaced only to choose a clearer message; the text is refused all the same.
    // Just the first comma changes, so "1,2,3" ends as not a number.
    if (s.find(',') != std::string_view::npos
        && plainNumber(std::string(s).replace(s.find(','), 1, ".")))
        fail(field, MessageId::DecimalComma, {quoted(s)});
    fail(field, MessageId::NotANumber, {quoted(s)});
}

Span readSpan(std::string_view text, std::string_view field)
{
    auto colon = text.find(':');
    if (colon == std::string_view::npos || text.find(':', colon + 1) != std::string_view::npos)
        fail(field, MessageId::NotASpan, {quoted(text)});
    // Braces evaluate from left to right, so a fault in the minimum is reported first. The order
    // of the two ends is not checked here; `span` does that when the lands are calculated.
    return {readNumber(text.substr(0, colon), field), readNumber(text.substr(colon + 1), field)};
}

// Writes `key=value` items parted by single spaces, in millimetres, for `readRemembered` to take
// apart. Keys have to match on both sides, and a value with a space in it would be cut in two.
std::string rememberedText(const CalculatorInputs& mm)
{
    auto spanText = [](const Span& s) { return plainReal(s.min) + ":" + plainReal(s.max); };
    std::string out = "L=" + spanText(mm.leadSpan) + " T=" + spanText(mm.terminalLength)
        + " W=" + spanText(mm.leadWidth) + " ball=" + plainReal(mm.ballDiameter);
    for (const auto& k : kBallKinds)
        if (k.kind == mm.ballKind)
            out += std::string(" kind=") + k.name;
    out += " pitch=" + plainReal(mm.pitch);
    for (const auto& l : kDensityLevels)
        if (l.level == mm.level)
            out += std::string(" level=") + l.letter;
    if (mm.fabricationTolerance)
        out += " F=" + plainReal(*mm.fabricationTolerance);
    if (mm.placementTolerance)
        out += " P=" + plainReal(*mm.placementTolerance);
    if (mm.leadForm)
        out += std::string(" form=") + leadFormName(*mm.leadForm).name;
    if (mm.pullback)
        out += " pullback=" + plainReal(*mm.pullback);
    if (mm.innerSpan)
        out += " S=" + spanText(*mm.innerSpan);
    if (mm.finePitchFillets)
        out += " fine=1";
    if (mm.exposedPadW)
        out += " epW=" + spanText(*mm.exposedPadW);
    if (mm.exposedPadL)
        out += " epL=" + spanText(*mm.exposedPadL);
    // Both sides share one item, such as "3x4", so a body with just one side known is not written.
    if (mm.bodyW && mm.bodyL)
        out += " body=" + plainReal(*mm.bodyW) + "x" + plainReal(*mm.bodyL);
    if (mm.height)
        out += " A=" + spanText(*mm.height);
    if (mm.standoff)
        out += " A1=" + spanText(*mm.standoff);
    return out;
}

CalculatorInputs readRemembered(std::string_view text, Family family)
{
    // The family's defaults come first, and items then overwrite them one by one. Unknown keys and
    // unreadable values are passed over without an error, so a damaged text still gives a full set
    // of inputs.
    CalculatorInputs in = defaultInputs(family);
    auto number = [](std::string_view v, double& into) {
        if (auto n = plainNumber(v))
            into = *n;
    };
    auto spanOf = [](std::string_view v, Span& into) {
        auto colon = v.find(':');
        if (colon == std::string_view::npos)
            return;
        auto lo = plainNumber(v.substr(0, colon));
        auto hi = plainNumber(v.substr(colon + 1));
        // Both ends must be readable or neither is stored, so a range never mixes an old end with
        // a new one.
        if (lo && hi)
            into = {*lo, *hi};
    };
    while (!text.empty()) {
        auto end = text.find(' ');
        std::string_view item = text.substr(0, end);
        // The text is cut before the item is examined, so each `continue` below still moves on.
        // Doubled spaces give an empty item, which has no `=` and is skipped.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        auto eq = item.find('=');
        if (eq == std::string_view::npos)
            continue;
        std::string_view key = item.substr(0, eq);
        std::string_view value = item.substr(eq + 1);
        if (key == "L")
            spanOf(value, in.leadSpan);
        else if (key == "T")
            spanOf(value, in.terminalLength);
        else if (key == "W")
            spanOf(value, in.leadWidth);
        else if (key == "ball")
            number(value, in.ballDiameter);
        else if (key == "kind" && ballKindNamed(value))
            in.ballKind = *ballKindNamed(value);
        else if (key == "pitch")
            number(value, in.pitch);
        else if (key == "level" && densityLevelNamed(value))
            in.level = *densityLevelNamed(value);
        else if (key == "F")
            number(value, *in.fabricationTolerance);
        else if (key == "P")
            number(value, *in.placementTolerance);
        else if (key == "form" && leadFormNamed(value))
            in.leadForm = *leadFormNamed(value);
        else if (key == "pullback") {
            if (auto n = plainNumber(value))
                in.pullback = *n;
        } else if (key == "S") {
            // The -1 marks a range that was not read. If it is still there the optional stays
            // unset, which matters because a set S switches `equations` away from the terminal
            // length. A negative minimum is dropped in the same way.
            Span sp{-1, -1};
            spanOf(value, sp);
            if (sp.min >= 0)
                in.innerSpan = sp;
        } else if (key == "fine") {
            in.finePitchFillets = value == "1";
        } else if (key == "epW" || key == "epL") {
            Span sp{-1, -1};
            spanOf(value, sp);
            if (sp.min >= 0)
                (key == "epW" ? in.exposedPadW : in.exposedPadL) = sp;
        } else if (key == "A" || key == "A1") {
            Span sp{-1, -1};
            spanOf(value, sp);
            // Height and standoff are not checked by `calculate`, so a reversed range is dropped
            // here.
            if (sp.min >= 0 && sp.max >= sp.min)
                (key == "A" ? in.height : in.standoff) = sp;
        } else if (key == "body") {
            auto x = value.find('x');
            if (x == std::string_view::npos)
                continue;
            auto w = plainNumber(value.substr(0, x));
            auto l = plainNumber(value.substr(x + 1));
            // Both sides have to be above zero and are stored together, since `calculate` refuses
            // a body side that is not.
            if (w && l && *w > 0 && *l > 0) {
                in.bodyW = *w;
                in.bodyL = *l;
            }
        }
    }
    return in;
}

} // namespace ferrolay::ipc
