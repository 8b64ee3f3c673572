#include "sot_footprint.h"

#include "core/geometry/distance.h"
#include "core/record/run_error.h"
#include "family_footprints.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace ferrolay {

namespace {

// 1 to 3 down the left (the SOT-23-3's 2 at the bottom), the rest up the
// right from the bottom; the SOT-23-5 leaves the right's middle empty.
// clang-format off
constexpr std::array<SotLead, 3> kSot3 = {{{-1, -1}, {-1, 1}, {1, 0}}};
constexpr std::array<SotLead, 5> kSot5 = {{{-1, -1}, {-1, 0}, {-1, 1}, {1, 1}, {1, -1}}};
constexpr std::array<SotLead, 6> kSot6 = {{{-1, -1}, {-1, 0}, {-1, 1}, {1, 1}, {1, 0}, {1, -1}}};
// clang-format on

// KiCad's arrow: its length along the way it points and its base; its near
// corner stands this far outside the silk's side.
constexpr double kArrowLength = 0.33;
constexpr double kArrowBase = 0.48;
constexpr double kArrowBeyondSilk = 0.3;
constexpr double kShortestSilk = 0.25; // shorter pieces between pads are dust
constexpr double kTextBeyondCourtyard = 0.7;
// KiCad's library begins every SOT's description and tags with the class.
constexpr const char* kSotClass = "SOT";
constexpr const char* kSot23 = "SOT-23";

double micrometres(double v, bool up)
{
    return (up ? std::ceil(v * 1e3 - 1e-6) : std::floor(v * 1e3 + 1e-6)) / 1e3;
}

double onCourtyardGrid(double v, bool up)
{
    return (up ? std::ceil(v * 1e2 - 1e-6) : std::floor(v * 1e2 + 1e-6)) / 1e2;
}

Box boxOf(const LandPad& pad)
{
    Box b;
    b.add(pad.centre, pad.size.x / 2, pad.size.y / 2);
    return b;
}

class SotDresser {
public:
    SotDresser(std::vector<LandPad> lands, const BodySize& body, double excess)
        : half_{body.width / 2, body.length / 2}, excess_(excess)
    {
        f_.pattern.pads = std::move(lands);
        f_.body = body;
    }

    LibraryFootprint build();

private:
    void drawFab();
    void drawSilk();
    void addSilk(Point a, Point b);
    void placeArrow();
    void drawCourtyard();
    void measureSilk();

    LibraryFootprint f_;
    Point half_;
    double excess_;
    Point silkHalf_;
};

// KiCad's order: from the chamfer's end on the top side, clockwise.
void SotDresser::drawFab()
{
    const double chamfer = std::min(1.0, std::min(half_.x, half_.y) / 2);
    const double x = half_.x, y = half_.y;
    f_.fabOutline = {{-x + chamfer, -y}, {x, -y}, {x, y}, {-x, y}, {-x, -y + chamfer}};
    f_.pinOneCorner = {-x, -y};
    f_.pinOnePad = f_.pattern.pads.empty() ? -1 : 0;
}

// A silk side, broken where it would come nearer to a land's box than the
// rule: the pieces at its ends stay however short, as KiCad's library keeps
// them at the corners.
void SotDresser::addSilk(Point a, Point b)
{
    const double need = kSilkToCopper + kSilkWidth / 2;
    const bool vertical = a.x == b.x;
    const double at = vertical ? a.x : a.y;
    const double lo = std::min(vertical ? a.y : a.x, vertical ? b.y : b.x);
    const double hi = std::max(vertical ? a.y : a.x, vertical ? b.y : b.x);
    std::vector<std::pair<double, double>> blocked;
    for (const LandPad& pad : f_.pattern.pads) {
        const Box g = boxOf(pad).grown(need);
        const double across0 = vertical ? g.x0 : g.y0, across1 = vertical ? g.x1 : g.y1;
        if (at <= across0 || at >= across1)
            continue;
        blocked.push_back({micrometres(vertical ? g.y0 : g.x0, false),
                           micrometres(vertical ? g.y1 : g.x1, true)});
    }
    std::sort(blocked.begin(), blocked.end());
    auto point = [&](double t) { return vertical ? Point{at, t} : Point{t, at}; };
    const bool forward = (vertical ? b.y - a.y : b.x - a.x) > 0;
    auto keep = [&](double from, double to) {
        const bool corner = from == lo || to == hi;
        if (to - from > 1e-9 && (corner || to - from >= kShortestSilk))
            f_.pattern.lines.push_back(forward ? SilkLine{point(from), point(to), kSilkWidth}
                                               : SilkLine{point(to), point(from), kSilkWidth});
    };
    double from = lo;
    for (const auto& [s, e] : blocked) {
        if (s > from)
            keep(from, std::min(s, hi));
        from = std::max(from, e);
    }
    if (from < hi)
        keep(from, hi);
}

void SotDresser::drawSilk()
{
    silkHalf_ = {half_.x + kSilkOutsideBody, half_.y + kSilkOutsideBody};
    const double x = silkHalf_.x, y = silkHalf_.y;
    const Point corners[5] = {{-x, -y}, {x, -y}, {x, y}, {-x, y}, {-x, -y}};
    for (int k = 0; k < 4; ++k)
        addSilk(corners[k], corners[k + 1]);
}

// Beside the left silk, pointing at pin 1 along its row from where that
// silk stops for the land: from below when the gap to the next land down
// holds the arrow (SOT-23-3), else from above.
void SotDresser::placeArrow()
{
    const auto& pads = f_.pattern.pads;
    if (pads.empty())
        return;
    const Box one = boxOf(pads.front());
    const double need = kSilkToCopper + kSilkWidth / 2;
    double below = INFINITY;
    for (const LandPad& pad : pads)
        if (pad.centre.x == pads.front().centre.x && pad.centre.y > pads.front().centre.y)
            below = std::min(below, boxOf(pad).y0 - one.y1);
    const double up = below >= 2 * need + kArrowLength ? -1 : 1; // the way it points
    const Point tip
        = {-silkHalf_.x - kArrowBeyondSilk - kArrowBase / 2,
           up < 0 ? micrometres(one.y1 + need, true) : micrometres(one.y0 - need, false)};
    const double base = tip.y - up * kArrowLength;
    f_.pinOneArrow
        = {tip, Point{tip.x - up * kArrowBase / 2, base}, Point{tip.x + up * kArrowBase / 2, base}};
    // The circle through the arrow's three corners.
    const double m
        = (kArrowLength * kArrowLength + kArrowBase * kArrowBase / 4) / (2 * kArrowLength);
    f_.pattern.pinOneMarker = {{tip.x, tip.y - up * m}, m, kSilkWidth};
}

void SotDresser::drawCourtyard()
{
    Box body;
    body.add({0, 0}, half_.x, half_.y);
    std::vector<Box> pieces{body};
    for (const LandPad& pad : f_.pattern.pads)
        pieces.push_back(boxOf(pad));
    f_.courtyard = steppedCourtyard(pieces, excess_);
    Box all;
    for (const Box& b : pieces)
        all.add(b.grown(excess_));
    all = {onCourtyardGrid(all.x0, false), onCourtyardGrid(all.y0, false),
           onCourtyardGrid(all.x1, true), onCourtyardGrid(all.y1, true)};
    if (f_.courtyard.empty())
        f_.courtyard = {{all.x0, all.y0}, {all.x1, all.y0}, {all.x1, all.y1}, {all.x0, all.y1}};
    f_.pattern.courtyard = all;
    // Never on the arrow, which stands above the courtyard's top over pin 1.
    double top = all.y0;
    for (const Point& p : f_.pinOneArrow)
        top = std::min(top, p.y - kSilkWidth / 2);
    f_.pattern.referencePlace = {0, onCourtyardGrid(top - kTextBeyondCourtyard, false)};
    f_.pattern.valuePlace = {0, onCourtyardGrid(all.y1 + kTextBeyondCourtyard, true)};
}

void SotDresser::measureSilk()
{
    double nearest = INFINITY;
    const SilkCircle& mark = f_.pattern.pinOneMarker;
    for (const LandPad& pad : f_.pattern.pads) {
        const RoundedShape copper = roundedShapeOf(pad);
        for (const SilkLine& l : f_.pattern.lines)
            nearest = std::min(nearest,
                               gapBetween(RoundedShape{2, {l.start, l.end}, l.width / 2}, copper));
        if (mark.radius > 0)
            nearest = std::min(
                nearest,
                gapBetween(RoundedShape{1, {mark.centre}, mark.radius + mark.width / 2}, copper));
    }
    f_.silkClearance = nearest;
}

LibraryFootprint SotDresser::build()
{
    drawFab();
    drawSilk();
    placeArrow();
    drawCourtyard();
    measureSilk();
    f_.fabReference = fabReferenceText(f_.fabOutline);
    f_.rows = true;
    for (const LandPad& pad : f_.pattern.pads)
        f_.rowSpan = std::max(f_.rowSpan, 2 * (std::abs(pad.centre.x) + pad.size.x / 2));
    return std::move(f_);
}

} // namespace

std::span<const SotLead> sotLeads(int leads)
{
    switch (leads) {
    case 3:
        return kSot3;
    case 5:
        return kSot5;
    case 6:
        return kSot6;
    default:
        return {};
    }
}

std::vector<LandPad> sotLands(int leads, const ipc::LandSizes& sizes, double pitchMm)
{
    const double across = static_cast<double>(sizes.A) / 1e6 / 2;
    const double length = static_cast<double>(sizes.B) / 1e6;
    const double width = static_cast<double>(sizes.D) / 1e6;
    std::vector<LandPad> lands;
    int number = 0;
    for (const SotLead& lead : sotLeads(leads)) {
        LandPad pad;
        pad.centre = {lead.side * across, lead.place * pitchMm};
        pad.size = {length, width};
        pad.shape = PadShape::RoundRect;
        pad.cornerRadius = std::min(kRoundRectRatio * std::min(length, width), kMaxCornerRadius);
        const auto end
            = std::to_chars(pad.nameChars, pad.nameChars + sizeof pad.nameChars, ++number).ptr;
        pad.nameLength = static_cast<std::uint8_t>(end - pad.nameChars);
        lands.push_back(pad);
    }
    return lands;
}

LibraryFootprint sotFootprintFrom(int leads, const ipc::CalculatorInputs& datasheet,
                                  std::optional<BodySize> body, ipc::DensityLevel level)
{
    ipc::CalculatorInputs in = datasheet;
    in.leadForm = ipc::LeadForm::GullWing;
    in.level = level;
    const ipc::LandSizes sizes = ipc::calculate(Family::Sot, in, true);
    std::vector<LandPad> lands = sotLands(leads, sizes, in.pitch);
    if (!body && in.bodyW && in.bodyL)
        body = BodySize{*in.bodyW, *in.bodyL};
    const bool estimated = !body;
    if (estimated) {
        // Through the lands' inner ends across, over them along.
        Box over;
        for (const LandPad& pad : lands)
            over.add(boxOf(pad));
        body = BodySize{static_cast<double>(sizes.G) / 1e6, over.empty() ? 0 : over.height()};
    }
    LibraryFootprint f = SotDresser(std::move(lands), *body, courtyardExcess(level, false)).build();
    // The courtyard holds body, lands and silk; the texts stand beyond it.
    const Box& all = f.pattern.courtyard;
    for (double v :
         {all.x0, all.y0, all.x1, all.y1, f.pattern.referencePlace.y, f.pattern.valuePlace.y})
        checkKicadRange(v);
    f.bodyEstimated = estimated;
    f.pattern.summary.millimetres = true;
    f.pattern.summary.count = leads;
    f.pattern.summary.pinsRead = leads;
    f.pattern.summary.pitch = in.pitch;
    f.pattern.summary.length = static_cast<double>(sizes.B) / 1e6;
    f.pattern.summary.width = static_cast<double>(sizes.D) / 1e6;
    return f;
}

LibraryFootprint sotFootprint(const PartDescription& part, const KicadChoices& choices)
{
    const LandFigures figures = part.figures.value_or(LandFigures{});
    if (sotLeads(figures.leads).empty())
        throw RunError(MessageId::SotPinCount, {std::to_string(figures.leads)});
    LibraryFootprint f
        = sotFootprintFrom(figures.leads, figures.datasheet, part.body, part.density);
    f.pattern.summary.family = Family::Sot;
    f.pattern.part = part;
    f.datasheet = choices.datasheet;
    f.model = choices.model;
    f.package = kSotClass;
    // Another package (SC-70) is named by its word and tagged by the name
    // too, as KiCad's library tags its SC-70-5.
    const std::string& word = figures.package.empty() ? part.package : figures.package;
    const std::string own
        = (word.empty() ? std::string(kSot23) : word) + "-" + std::to_string(figures.leads);
    f.name = figures.name.empty() ? own : figures.name;
    f.tags = std::string(kSotClass) + " TO_SOT_SMD" + (word.empty() ? "" : " " + own);
    return f;
}

} // namespace ferrolay
