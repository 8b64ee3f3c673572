#include "two_terminal_footprint.h"

#include "core/geometry/distance.h"
#include "core/record/number_text.h"
#include "core/record/run_error.h"
#include "core/record/version.h"

#include <algorithm>
#include <cmath>

namespace ferrolay {

namespace {

constexpr double kShortestLine = 0.25;   // shorter silk between the lands is dust
constexpr double kTextAbove = 0.7;       // half the text's height and a clearance
constexpr double kFabChamferLeast = 0.3; // a marked body's cut corner, at least
constexpr double kSmallestFabText = 0.25;

double mm(ipc::Nanometres v) { return static_cast<double>(v) / 1e6; }

// Outward (up) or inward on a grid of `step` millimetres, through whole
// nanometres so that a figure already on it stays.
double stepped(double v, double step, bool up)
{
    const double n = std::round(v * 1e6), cell = std::round(step * 1e6);
    return (up ? std::ceil(n / cell) : std::floor(n / cell)) * cell / 1e6;
}

LandPad pad(const char* name, Point centre, Point size, std::uint8_t roles)
{
    LandPad p;
    p.centre = centre;
    p.size = size;
    p.shape = PadShape::RoundRect;
    p.cornerRadius = std::min(kRoundRectRatio * std::min(size.x, size.y), kMaxCornerRadius);
    p.roles = roles;
    p.nameLength = static_cast<std::uint8_t>(std::char_traits<char>::length(name));
    std::copy(name, name + p.nameLength, p.nameChars);
    return p;
}

class TwoTerminalBuilder {
public:
    explicit TwoTerminalBuilder(const TwoTerminalDrawing& d) : d_(d) {}
    LibraryFootprint build();

private:
    void placeLands();
    void drawFab();
    void drawSilk();
    void drawCourtyard();
    void measureSilk();
    void line(Point a, Point b) { f_.pattern.lines.push_back({a, b, kSilkWidth}); }

    const TwoTerminalDrawing& d_;
    LibraryFootprint f_;
    double centre_ = 0, length_ = 0, width_ = 0; // pad 2's
};

void TwoTerminalBuilder::placeLands()
{
    const ipc::TwoTerminalLands& l = d_.lands;
    centre_ = mm(l.Z + l.G) / 4;
    length_ = mm(l.Z - l.G) / 2;
    width_ = mm(l.X);
    const std::uint8_t roles = d_.separatePaste ? kCopperRole | kMaskRole : kLandRoles;
    auto& pads = f_.pattern.pads;
    pads.push_back(pad("1", {-centre_, 0}, {length_, width_}, roles));
    pads.push_back(pad("2", {centre_, 0}, {length_, width_}, roles));
    if (d_.separatePaste) {
        const ipc::PasteAperture a = ipc::separatePaste(centre_, length_, width_);
        for (double side : {-1.0, 1.0})
            pads.push_back(pad("", {side * a.centre, 0}, {a.length, a.width}, kPasteRole));
    }
}

// A plain rectangle; a marked part's top left corner (pad 1's) cut by a
// quarter of its width, as KiCad's library cuts it.
void TwoTerminalBuilder::drawFab()
{
    const double hx = d_.body.width / 2, hy = d_.body.length / 2;
    auto& fab = f_.fabOutline;
    if (d_.polarized) {
        double cut = std::min(1.0, std::max(d_.body.length / 4, kFabChamferLeast));
        if (cut > std::min(hx, hy))
            cut = d_.body.length / 4;
        fab = {{-hx + cut, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}, {-hx, -hy + cut}};
    } else {
        fab = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    }
    f_.pinOneCorner = {-hx, -hy};
    // KiCad's library: a quarter of the body's length, to 0.01 mm.
    const double size = std::round(d_.body.width / 4 * 100) / 100;
    f_.fabReference = {{0, 0}, std::clamp(size, kSmallestFabText, 1.0), 0};
}

// Silk keeps 0.2 mm from the lands' copper, their rounded corners measured
// as they are, and stays on the 0.001 mm grid.
void TwoTerminalBuilder::drawSilk()
{
    const double reach = kSilkToCopper + kSilkWidth / 2;
    const double hx = d_.body.width / 2, hy = d_.body.length / 2;
    if (d_.polarized) {
        if (!d_.silkMark)
            return;
        const double y = stepped(std::max(hy + kSilkOutsideBody, width_ / 2 + reach), 0.001, true);
        const double x
            = stepped(std::max(centre_ + length_ / 2 + reach, hx + kSilkOutsideBody), 0.001, true);
        const double end = stepped(hx, 0.001, false);
        line({end, -y}, {-x, -y});
        line({-x, -y}, {-x, y});
        line({-x, y}, {end, y});
        return;
    }
    // Lines above and below the body, between the lands: each end as far
    // out as the land's corner allows.
    const double y = stepped(hy + kSilkOutsideBody, 0.001, true);
    const LandPad& two = f_.pattern.pads[1];
    const double r = two.cornerRadius;
    const double cornerX = centre_ - length_ / 2 + r, cornerY = width_ / 2 - r;
    const double dy = y - cornerY;
    double end = hx;
    if (dy < reach + r)
        end = std::min(end, cornerX - std::sqrt((reach + r) * (reach + r) - dy * dy));
    end = stepped(end, 0.001, false);
    if (2 * end < kShortestLine)
        return;
    line({-end, -y}, {end, -y});
    line({-end, y}, {end, y});
}

void TwoTerminalBuilder::drawCourtyard()
{
    const double excess = mm(d_.lands.courtyardExcess);
    const double hx
        = stepped(std::max(centre_ + length_ / 2, d_.body.width / 2) + excess, 0.01, true);
    const double hy = stepped(std::max(width_, d_.body.length) / 2 + excess, 0.01, true);
    f_.courtyard = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    f_.pattern.courtyard = {-hx, -hy, hx, hy};
    f_.pattern.referencePlace = {0, -hy - kTextAbove};
    f_.pattern.valuePlace = {0, hy + kTextAbove};
}

void TwoTerminalBuilder::measureSilk()
{
    double nearest = INFINITY;
    for (const SilkLine& l : f_.pattern.lines) {
        const RoundedShape s{2, {l.start, l.end}, l.width / 2};
        for (const LandPad& p : f_.pattern.pads)
            if (p.roles & kCopperRole)
                nearest = std::min(nearest, gapBetween(s, roundedShapeOf(p)));
    }
    f_.silkClearance = nearest;
}

LibraryFootprint TwoTerminalBuilder::build()
{
    placeLands();
    drawFab();
    drawSilk();
    drawCourtyard();
    measureSilk();
    f_.body = d_.body;
    f_.pinOnePad = 0;
    f_.rows = true;
    f_.rowSpan = mm(d_.lands.Z);
    PatternSummary& s = f_.pattern.summary;
    s.millimetres = true;
    s.count = s.pinsRead = 2;
    s.pitch = 2 * centre_;
    s.length = d_.body.width;
    s.width = d_.body.length;
    return std::move(f_);
}

} // namespace

LibraryFootprint twoTerminalFootprint(const TwoTerminalDrawing& drawing)
{
    return TwoTerminalBuilder(drawing).build();
}

void checkPartSize(const BodySize& body, double height)
{
    auto check = [](double v, const char* field, bool zeroAllowed) {
        if (!(v > 0) && !(zeroAllowed && v == 0))
            throw RunError(
                MessageId::FieldFault,
                {term(field),
                 Message(MessageId::NotAboveZero,
                         {MessageId::TheValue, Message(MessageId::LengthMm, {plainReal(v)})})});
        if (v > kMaxCoordinateMm)
            throw RunError(
                MessageId::FieldFault,
                {term(field), Message(MessageId::TooLargeForPart, {MessageId::TheValue})});
    };
    check(body.width, N_("Corpo (--body)"), false);
    check(body.length, N_("Corpo (--body)"), false);
    check(height, N_("Altura A (--height)"), true);
}

std::string tenths(double mm)
{
    // Halves to even, as 1.05 mm names an 0402 "1005".
    const double n = std::round(mm * 1e6) / 1e5;
    const double below = std::floor(n);
    double whole = std::round(n);
    if (std::abs(n - below - 0.5) < 1e-6)
        whole = std::fmod(below, 2.0) == 0 ? below : below + 1;
    const std::string digits = std::to_string(static_cast<long long>(whole));
    return digits.size() < 2 ? "0" + digits : digits;
}

std::string bodyCode(const BodySize& body) { return tenths(body.width) + tenths(body.length); }

std::string densityWord(ipc::DensityLevel level)
{
    switch (level) {
    case ipc::DensityLevel::A:
        return "most";
    case ipc::DensityLevel::B:
        break;
    case ipc::DensityLevel::C:
        return "least";
    }
    return "nominal";
}

std::string generatedWith(std::string_view source, std::string_view datasheet)
{
    std::string out;
    if (!datasheet.empty())
        out = ", (" + std::string(source) + " " + std::string(datasheet) + ")";
    return out + ", generated with Ferrolay " + kShortVersion;
}

std::string lowerCase(std::string_view word)
{
    std::string out(word);
    for (char& ch : out)
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    return out;
}

void dressTwoTerminal(LibraryFootprint& f, const PartDescription& part, std::string_view package,
                      const KicadChoices& choices)
{
    f.pattern.part = part;
    f.pattern.summary.family = part.family;
    f.package = package;
    f.datasheet = choices.datasheet;
    f.model = choices.model;
}

} // namespace ferrolay
