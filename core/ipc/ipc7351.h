#pragma once

#include "core/record/entry_texts.h"
#include "core/record/job.h"
#include "core/record/message.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The IPC-7351B land-pattern calculator: from a datasheet's dimensions with
// their tolerances to the window's entries A, B, C and D.
namespace ferrolay::ipc {

// Lengths inside the calculator are whole nanometres, so that the decimal
// figures of the tables and of the datasheet stay exact.
using Nanometres = std::int64_t;

constexpr Nanometres nm(double millimetres)
{
    return millimetres < 0 ? -static_cast<Nanometres>(-millimetres * 1e6 + 0.5)
                           : static_cast<Nanometres>(millimetres * 1e6 + 0.5);
}

inline constexpr Nanometres kNanometresPerMil = 25400;

// A: most material (largest lands), B: nominal, C: least material.
enum class DensityLevel { A, B, C };

struct DensityLevelName {
    DensityLevel level;
    const char* letter;  // as ferrolay-gen takes it
    const char* caption; // the dialog's option button
};

inline constexpr std::array<DensityLevelName, 3> kDensityLevels = {{
    {DensityLevel::A, "A", N_("A – máximo")},
    {DensityLevel::B, "B", N_("B – nominal")},
    {DensityLevel::C, "C", N_("C – mínimo")},
}};

std::optional<DensityLevel> densityLevelNamed(std::string_view letter);

enum class BallKind { Collapsible, NonCollapsible };

struct BallKindName {
    BallKind kind;
    const char* name;    // as ferrolay-gen takes it
    const char* caption; // as messages name the table
};

inline constexpr std::array<BallKindName, 2> kBallKinds = {{
    {BallKind::Collapsible, "collapsible", N_("esferas colapsáveis")},
    {BallKind::NonCollapsible, "non-collapsible", N_("esferas não colapsáveis")},
}};

std::optional<BallKind> ballKindNamed(std::string_view name);

// Solder-fillet goals of one density level: toe JT, heel JH, side JS.
struct FilletGoals {
    Nanometres toe;
    Nanometres heel;
    Nanometres side;
};

enum class LeadForm { GullWing, JLead, NoLead, PullBack, Flat };

struct LeadFormName {
    LeadForm form;
    const char* name;    // as ferrolay-gen takes it
    const char* caption; // the dialog's choice
    const char* covers;  // the packages it is for, for the tool tip
    bool noLead;         // the span is the body: the terminals end at its edge
};

inline constexpr std::array<LeadFormName, 5> kLeadForms = {{
    {LeadForm::GullWing, "gull-wing", N_("Asa de gaivota"),
     N_("SOIC, SSOP, TSSOP, MSOP, QFP, LQFP"), false},
    {LeadForm::JLead, "j-lead", N_("Terminal em J"), N_("SOJ, PLCC"), false},
    {LeadForm::NoLead, "no-lead", N_("Sem terminais"), N_("QFN, DFN, SON"), true},
    {LeadForm::PullBack, "pullback", N_("Sem terminais, recuados"), N_("QFN, DFN, SON recuados"),
     true},
    {LeadForm::Flat, "flat", N_("Terminal plano"), N_("SOD, SOT-89, SMA"), false},
}};

std::optional<LeadForm> leadFormNamed(std::string_view name);
const LeadFormName& leadFormName(LeadForm form);

LeadForm defaultLeadForm(Family family);

// One fillet table: a lead form, the pitches it holds for, and the goals
// of levels A, B and C in that order.
struct FilletTable {
    LeadForm form;
    Nanometres pitchAbove; // the table holds for pitches above this
    Nanometres pitchUpTo;  // ... up to and including this
    std::array<FilletGoals, 3> goals;
    const char* name; // for the dialog: which table was used
};

inline constexpr Nanometres kNoPitchLimit = INT64_MAX;

inline constexpr std::array<FilletTable, 6> kFilletTables = {{
    {LeadForm::GullWing,
     nm(0.625),
     kNoPitchLimit,
     {{{nm(0.55), nm(0.45), nm(0.05)},
       {nm(0.35), nm(0.35), nm(0.03)},
       {nm(0.15), nm(0.25), nm(0.01)}}},
     N_("asa de gaivota, passo > 0.625 mm")},
    {LeadForm::GullWing,
     0,
     nm(0.625),
     {{{nm(0.55), nm(0.45), nm(0.01)},
       {nm(0.35), nm(0.35), nm(-0.02)},
       {nm(0.15), nm(0.25), nm(-0.04)}}},
     N_("asa de gaivota, passo ≤ 0.625 mm")},
    {LeadForm::JLead,
     0,
     kNoPitchLimit,
     {{{nm(0.10), nm(0.55), nm(0.05)},
       {nm(0.00), nm(0.35), nm(0.03)},
       {nm(-0.10), nm(0.15), nm(0.01)}}},
     N_("terminal em J")},
    {LeadForm::NoLead,
     0,
     kNoPitchLimit,
     {{{nm(0.40), nm(0.00), nm(-0.04)},
       {nm(0.30), nm(0.00), nm(-0.04)},
       {nm(0.20), nm(0.00), nm(-0.04)}}},
     N_("sem terminais (QFN, DFN, SON)")},
    {LeadForm::PullBack,
     0,
     kNoPitchLimit,
     {{{nm(0.05), nm(0.05), nm(0.05)},
       {nm(0.00), nm(0.00), nm(0.00)},
       {nm(-0.05), nm(-0.05), nm(-0.05)}}},
     N_("sem terminais, recuados")},
    {LeadForm::Flat,
     0,
     kNoPitchLimit,
     {{{nm(0.30), nm(0.00), nm(0.05)},
       {nm(0.20), nm(0.00), nm(0.00)},
       {nm(0.10), nm(0.00), nm(-0.05)}}},
     N_("terminal plano")},
}};

// Z, G and X are rounded to multiples of this.
inline constexpr Nanometres kRoundOff = nm(0.05);

inline constexpr Nanometres kDefaultFabricationTolerance = nm(0.10); // F
inline constexpr Nanometres kDefaultPlacementTolerance = nm(0.05);   // P
// The least copper between an exposed pad and a lead's land.
inline constexpr Nanometres kDefaultExposedPadGap = nm(0.2);

// A round land for one nominal ball diameter.
struct BallLand {
    Nanometres ball;
    Nanometres nominal;
    Nanometres largest;
    Nanometres smallest;
};

inline constexpr std::array<BallLand, 13> kCollapsibleBallLands = {{
    {nm(0.75), nm(0.55), nm(0.60), nm(0.50)},
    {nm(0.65), nm(0.50), nm(0.55), nm(0.45)},
    {nm(0.60), nm(0.45), nm(0.50), nm(0.40)},
    {nm(0.55), nm(0.40), nm(0.50), nm(0.40)},
    {nm(0.50), nm(0.40), nm(0.45), nm(0.35)},
    {nm(0.45), nm(0.35), nm(0.40), nm(0.30)},
    {nm(0.40), nm(0.30), nm(0.35), nm(0.25)},
    {nm(0.35), nm(0.28), nm(0.33), nm(0.23)},
    {nm(0.30), nm(0.25), nm(0.25), nm(0.20)},
    {nm(0.25), nm(0.20), nm(0.20), nm(0.17)},
    {nm(0.20), nm(0.17), nm(0.20), nm(0.14)},
    {nm(0.17), nm(0.15), nm(0.18), nm(0.12)},
    {nm(0.15), nm(0.13), nm(0.15), nm(0.10)},
}};

inline constexpr std::array<BallLand, 11> kNonCollapsibleBallLands = {{
    {nm(0.75), nm(0.85), nm(0.90), nm(0.80)},
    {nm(0.60), nm(0.70), nm(0.75), nm(0.65)},
    {nm(0.55), nm(0.65), nm(0.70), nm(0.60)},
    {nm(0.50), nm(0.55), nm(0.60), nm(0.50)},
    {nm(0.45), nm(0.50), nm(0.55), nm(0.45)},
    {nm(0.40), nm(0.45), nm(0.50), nm(0.40)},
    {nm(0.30), nm(0.33), nm(0.38), nm(0.28)},
    {nm(0.25), nm(0.28), nm(0.33), nm(0.23)},
    {nm(0.20), nm(0.21), nm(0.24), nm(0.18)},
    {nm(0.17), nm(0.18), nm(0.21), nm(0.15)},
    {nm(0.15), nm(0.16), nm(0.19), nm(0.13)},
}};

// A typed ball diameter finds its table row within this.
inline constexpr Nanometres kBallMatch = nm(0.001);

// A datasheet dimension with its tolerance.
struct Span {
    double min = 0;
    double max = 0;
};

// What the calculator is given, in one unit (the window's unit, or
// millimetres for what the dialog remembers). Pad rows use the three
// spans, grids the ball; both use the pitch.
struct CalculatorInputs {
    Span leadSpan;       // L: over the leads, tip to tip
    Span terminalLength; // T: the part of the lead that sits on the land
    // S: the datasheet's gap between the leads' inner ends; when given it
    // wins over T, with its own tolerance.
    std::optional<Span> innerSpan;
    Span leadWidth;          // W
    double ballDiameter = 0; // nominal
    BallKind ballKind = BallKind::Collapsible;
    double pitch = 0;
    DensityLevel level = DensityLevel::B;
    // Board fabrication F and part placement P; nothing: the defaults,
    // exact in any unit.
    std::optional<double> fabricationTolerance;
    std::optional<double> placementTolerance;
    // Nothing: the family's own form.
    std::optional<LeadForm> leadForm;
    // The side fillet of the fine-pitch row for a gull-wing part above its
    // pitch, as KiCad's library takes it for some parts.
    bool finePitchFillets = false;
    std::optional<double> pullback; // D, from the body's edge to each lead's end
    // The exposed pad's land, whose side across the rows the leads' lands
    // keep clear by the gap (the larger side for four rows).
    std::optional<double> exposedPadAcross;
    std::optional<double> exposedPadGap; // nothing: 0.2 mm
    // The datasheet's exposed pad (D2 × E2), min and max of each side; the
    // land proposed is the largest.
    std::optional<Span> exposedPadW;
    std::optional<Span> exposedPadL;
    // The datasheet's body, W across the rows and L along them (x and y for
    // four rows and grids). It shapes no land; the KiCad export takes it.
    std::optional<double> bodyW;
    std::optional<double> bodyL;
    // The seated height A and the standoff A1, for the 3D model alone; one
    // value typed is a span of that value twice.
    std::optional<Span> height;
    std::optional<Span> standoff;
};

// Where a family's lands come from: the fillet tables of its lead forms
// (kFilletTables), or the ball tables (kCollapsibleBallLands, ...).
enum class LandTables : std::uint8_t { Fillets, Balls };

constexpr unsigned leadFormBit(LeadForm f) { return 1u << static_cast<unsigned>(f); }
inline constexpr unsigned kEveryLeadForm = (1u << kLeadForms.size()) - 1;

// The calculator's side of each family, one row per family in the order of
// kFamilies (core/record/families.h).
struct CalculatorFamily {
    Family family;
    LandTables lands;
    unsigned leadForms;   // the forms it takes, as leadFormBit; none for grids
    LeadForm defaultForm; // when none is chosen; grids' 3D bodies take it too
    // The starting point of the dialog, in millimetres.
    Span leadSpan, terminalLength, leadWidth;
    double ballDiameter;
    double pitch;
};

// Two-row parts have been J-lead parts and four-row parts gull-wing parts
// since before the choice existed. The starting points: a 300-mil SOJ, the
// 100-pin QFP of the worked case and a 0.5 mm ball at 0.8 mm pitch.
// clang-format off
inline constexpr std::array<CalculatorFamily, kFamilyCount> kCalculatorFamilies = {{
    {Family::Soj,  LandTables::Fillets, kEveryLeadForm, LeadForm::JLead,
     {8.26, 8.76},   {0.60, 1.00}, {0.38, 0.51}, 0,   1.27},
    {Family::Qfp,  LandTables::Fillets, kEveryLeadForm, LeadForm::GullWing,
     {15.80, 16.20}, {0.45, 0.75}, {0.17, 0.27}, 0,   0.5},
    {Family::Bga,  LandTables::Balls,   0,              LeadForm::GullWing,
     {},             {},           {},           0.5, 0.8},
    {Family::Xbga, LandTables::Balls,   0,              LeadForm::GullWing,
     {},             {},           {},           0.5, 0.8},
    // The new families' starting points: an 0603 chip, a 3216 tantalum, an
    // SOT-23 and a DPAK; their own land rows are the family builders'.
    {Family::Chip,   LandTables::Fillets, 0, LeadForm::NoLead,
     {1.45, 1.75},   {0.10, 0.50}, {0.65, 0.95}, 0,   0},
    {Family::Molded, LandTables::Fillets, 0, LeadForm::JLead,
     {3.00, 3.40},   {0.50, 1.10}, {1.10, 1.30}, 0,   0},
    {Family::Sot,    LandTables::Fillets, 0, LeadForm::GullWing,
     {2.10, 2.64},   {0.30, 0.60}, {0.30, 0.50}, 0,   0.95},
    {Family::Tab,    LandTables::Fillets, 0, LeadForm::GullWing,
     {9.40, 10.40},  {0.60, 1.00}, {0.64, 0.89}, 0,   2.28},
}};
// clang-format on
static_assert(coversEveryFamily(kCalculatorFamilies));

constexpr const CalculatorFamily& calculatorFamily(Family f)
{
    return kCalculatorFamilies[static_cast<std::size_t>(f)];
}

constexpr bool takesLeadForm(Family family, LeadForm form)
{
    return (calculatorFamily(family).leadForms & leadFormBit(form)) != 0;
}

// The family's starting point, with the default tolerances.
CalculatorInputs defaultInputs(Family family);

// The same inputs in another unit. Values are taken to whole nanometres,
// so a round trip gives back what was typed.
CalculatorInputs toMillimetres(const CalculatorInputs& in, bool millimetres);
CalculatorInputs fromMillimetres(const CalculatorInputs& mm, bool millimetres);

// The result. Pad rows: Z, G, X and A, B, D; grids: D only. C is the pitch.
struct LandSizes {
    bool grid = false;
    const FilletTable* table = nullptr; // pad rows
    const BallLand* land = nullptr;     // grids
    Nanometres Z = 0;                   // outer span of the lands
    Nanometres G = 0;                   // inner span
    Nanometres X = 0;                   // land width
    Nanometres A = 0;
    Nanometres B = 0;
    Nanometres D = 0;
    // G was widened to keep the gap to the exposed pad.
    bool clearedForExposedPad = false;
    // The exposed pad's land proposed from the datasheet, W × L.
    Nanometres exposedW = 0, exposedL = 0;
};

// Z, G and X (nanometres) before any rounding, for the fillet goals of a
// row of another class; the inputs are checked as calculate() checks them,
// `form` naming the span in its messages.
struct UnroundedLands {
    long double Z = 0, G = 0, X = 0;
};
UnroundedLands unroundedLands(const CalculatorInputs& in, const FilletGoals& goals,
                              bool millimetres, LeadForm form = LeadForm::GullWing);

// Fails with a RunError naming the field when an input is out of range or
// the result cannot be a land pattern.
LandSizes calculate(Family family, const CalculatorInputs& in, bool millimetres);

// The entries as the window shows them, "." as the point, in the window's
// unit: millimetres as computed; mils rounded to whole mils, but C the
// pitch as typed. B is empty for grids, whose A box holds the rows.
struct CalculatedEntries {
    bool grid = false;
    std::string A;
    std::string B;
    std::string C;
    std::string D;
};

CalculatedEntries entriesFor(const LandSizes& result, const CalculatorInputs& in, bool millimetres);

// Says that the inner ends of the lands were moved out for the exposed
// pad, and to what inner span.
Message clearanceNote(const LandSizes& result, bool millimetres);

// "A=15.35 B=1.55 C=0.5 D=0.3", or "C=0.8 D=0.4" for grids.
std::string entriesLine(const CalculatedEntries& e);

// Puts the entries into the boxes they belong to: Text3 to Text6, or Text5
// and Text6 for grids.
void applyEntries(const CalculatedEntries& e, EntryTexts& texts);

// A length in nanometres as the window's display rule shows it in a unit.
std::string displayLength(Nanometres length, bool millimetres);

// How the dialog shows an input of its own: mm to 4 decimals, mils to 3.
std::string inputText(double value, bool millimetres);

// A number typed into a calculator field: the whole text, "." as the point.
// Fails naming the field when it is no number.
double readNumber(std::string_view text, std::string_view field);
// "MIN:MAX", as ferrolay-gen takes a span.
Span readSpan(std::string_view text, std::string_view field);

// The captions by which messages, the dialog and ferrolay-gen name the
// fields.
struct FieldName {
    const char* caption;
    const char* option; // ferrolay-gen
};
inline constexpr FieldName kLeadSpanField{N_("Largura total L"), "--lead-span"};
inline constexpr FieldName kTerminalLengthField{N_("Comprimento do terminal T"), "--lead-length"};
inline constexpr FieldName kInnerSpanField{N_("Vão interno S"), "--lead-inner-span"};
inline constexpr FieldName kLeadWidthField{N_("Largura do terminal W"), "--lead-width"};
inline constexpr FieldName kBallField{N_("Diâmetro da esfera"), "--ball"};
inline constexpr FieldName kPitchField{N_("Passo"), "--c"};
inline constexpr FieldName kFabricationField{N_("Tolerância de fabricação F"), "--fab-tol"};
inline constexpr FieldName kPlacementField{N_("Tolerância de montagem P"), "--place-tol"};
inline constexpr FieldName kBodyField{N_("Corpo D/E"), "--lead-span"};
inline constexpr FieldName kPullbackField{N_("Recuo D"), "--pullback"};
inline constexpr FieldName kExposedPadField{N_("Pad exposto"), "--ep"};
inline constexpr FieldName kBodyWField{N_("Corpo W"), "--body"};
inline constexpr FieldName kBodyLField{N_("Corpo L"), "--body"};

// The remembered inputs of one family as one text, "." as the point, and
// back. Reading is lenient: an item that is missing or does not read keeps
// the family's default.
std::string rememberedText(const CalculatorInputs& mm);
CalculatorInputs readRemembered(std::string_view text, Family family);

} // namespace ferrolay::ipc
