#include "family_footprints.h"

#include "core/ipc/tab_lands.h"
#include "core/record/number_text.h"
#include "core/record/run_error.h"
#include "exposed_pad.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace ferrolay {

namespace {

// As KiCad's TO-252 and TO-263: the silk 0.2 mm outside the body, its side
// line stopping 0.3 mm short of the outer leads' lands, a larger arrow.
constexpr double kSilkOutside = 0.2;
constexpr double kSilkShortOfLeads = 0.3;
constexpr double kArrowLength = 0.47;
constexpr double kArrowBase = 0.68;
constexpr double kTextBeyondCourtyard = 1.0;
constexpr double kPasteGutter = 0.3;
constexpr int kDefaultFrame = 3;

constexpr ipc::FieldName kCutLeadsField{N_("Terminais cortados"), "--cut-leads"};
constexpr ipc::FieldName kTabPinField{N_("Número da aba"), "--tab-pin"};
constexpr ipc::FieldName kLeadLandField{N_("Ilha dos terminais"), "--lead-land"};
constexpr ipc::FieldName kTabLandField{N_("Ilha da aba"), "--tab-land"};

// How KiCad's library describes and tags each package; `framed` words are
// tagged again with the frame's lead count ("DPAK-3 TO-252-3").
struct TabPackage {
    const char* word;
    const char* description;
    const char* tags;
    const char* framed;
};

constexpr TabPackage kTabPackages[] = {
    {"TO-252", "TO-252/DPAK SMD package", "DPAK TO-252", "DPAK TO-252"},
    {"TO-263", "TO-263/D2PAK/DDPAK SMD package", "D2PAK DDPAK TO-263", "D2PAK TO-263"},
    {"SOT-223", "module CMS SOT223 %1 pins", "CMS SOT", ""},
};

// The frames that carry an SOT number of their own.
struct SotCode {
    const char* word;
    int frame;
    const char* code;
};
constexpr SotCode kSotCodes[] = {
    {"TO-252", 3, "SOT-428"},
    {"TO-263", 3, "SOT-404"},
    {"TO-263", 5, "SOT-426"},
    {"TO-263", 7, "SOT-427"},
};

const TabPackage* tabPackage(std::string_view word)
{
    for (const TabPackage& p : kTabPackages)
        if (word == p.word)
            return &p;
    return nullptr;
}

[[noreturn]] void fail(const ipc::FieldName& field, Message why)
{
    throw RunError(MessageId::FieldFault, {term(field.caption), std::move(why)});
}

Message millimetres(double v) { return {MessageId::LengthMm, {plainReal(v)}}; }

// The frame's lead positions, those left in, and the tab's number.
struct TabFrame {
    int positions = kDefaultFrame;
    std::vector<int> leads;
    int tabPin = 0;
    bool tabTakesCut = false;
};

TabFrame tabFrame(const LandFigures& f)
{
    TabFrame frame;
    frame.positions = f.leads > 0 ? f.leads : kDefaultFrame;
    for (int cut : f.cutLeads)
        if (cut < 1 || cut > frame.positions)
            fail(kCutLeadsField,
                 Message(MessageId::CutOutsideFrame,
                         {std::to_string(cut), std::to_string(frame.positions)}));
    for (int k = 1; k <= frame.positions; ++k)
        if (std::find(f.cutLeads.begin(), f.cutLeads.end(), k) == f.cutLeads.end())
            frame.leads.push_back(k);
    if (frame.leads.empty())
        fail(kCutLeadsField, Message(MessageId::EveryLeadCut, {std::to_string(frame.positions)}));
    if (f.tabPin && *f.tabPin < 1)
        fail(kTabPinField,
             Message(MessageId::NotAboveZero, {MessageId::TheValue, std::to_string(*f.tabPin)}));
    // KiCad's library: the tab takes the cut lead's number, else one past the last.
    frame.tabPin
        = f.tabPin ? *f.tabPin : (f.cutLeads.empty() ? frame.positions + 1 : f.cutLeads.front());
    frame.tabTakesCut
        = std::find(f.cutLeads.begin(), f.cutLeads.end(), frame.tabPin) != f.cutLeads.end();
    return frame;
}

// The family starts from a DPAK, as its calculator does.
std::string word(const PartDescription& part)
{
    return part.figures->package.empty() ? "TO-252" : part.figures->package;
}

// "TO-252-2", "TO-252-3_TabPin4", "TO-263-3_TabPin2"; KiCad's SOT-223 with
// its tab as 4 is plain "SOT-223".
std::string tabFootprintName(std::string_view package, const TabFrame& frame)
{
    const int leads = int(frame.leads.size());
    if (package == "SOT-223" && leads == 3 && frame.positions == 3 && frame.tabPin == 4)
        return std::string(package);
    std::string name = std::string(package) + "-" + std::to_string(leads);
    if (!frame.tabTakesCut)
        name += "_TabPin" + std::to_string(frame.tabPin);
    return name;
}

std::string tabTags(std::string_view package, const TabFrame& frame)
{
    const TabPackage* p = tabPackage(package);
    if (!p)
        return std::string(package) + " " + std::string(package) + "-"
            + std::to_string(frame.positions);
    std::string tags = p->tags;
    std::string_view framed = p->framed;
    while (!framed.empty()) {
        const std::size_t end = std::min(framed.find(' '), framed.size());
        tags += " " + std::string(framed.substr(0, end)) + "-" + std::to_string(frame.positions);
        framed.remove_prefix(std::min(end + 1, framed.size()));
    }
    for (const SotCode& c : kSotCodes)
        if (package == c.word && frame.positions == c.frame)
            tags += std::string(" ") + c.code;
    return tags;
}

std::string tabDescription(std::string_view package, int pads, const std::string& datasheet)
{
    const TabPackage* p = tabPackage(package);
    std::string d = p ? p->description : std::string(package) + " SMD package";
    if (const std::size_t at = d.find("%1"); at != std::string::npos)
        d.replace(at, 2, std::to_string(pads));
    if (!datasheet.empty())
        d += ", " + datasheet;
    return d;
}

ipc::TabLands tabLands(const LandFigures& f)
{
    if (f.leadLand || f.tabLand || f.landLength) {
        const ipc::FieldName* missing = !f.leadLand ? &kLeadLandField
            : !f.tabLand                            ? &kTabLandField
            : !f.landLength                         ? &ipc::kLandLengthField
                                                    : nullptr;
        if (missing)
            throw RunError(MessageId::RecommendedLandsIncomplete, {term(missing->caption)});
        return ipc::recommendedTabLands({f.leadLand->width, f.leadLand->length},
                                        {f.tabLand->width, f.tabLand->length}, *f.landLength);
    }
    if (!f.tabLength || !f.tabWidth)
        throw RunError(MessageId::TabFiguresMissing,
                       {term((!f.tabLength ? ipc::kTabLengthField : ipc::kTabWidthField).caption)});
    return ipc::calculatedTabLands(f.datasheet, *f.tabLength, *f.tabWidth);
}

double nominal(const ipc::Span& s) { return (s.min + s.max) / 2; }

double onGrid(double v, bool up)
{
    const double nm = std::round(v * 1e6);
    return (up ? std::ceil(nm / 1e4) : std::floor(nm / 1e4)) / 100;
}

Point onSilkGrid(Point p) { return {std::round(p.x * 1e3) / 1e3, std::round(p.y * 1e3) / 1e3}; }

LandPad land(Point centre, double length, double width, std::uint8_t roles, std::string_view name)
{
    LandPad pad;
    pad.centre = centre;
    pad.size = {length, width};
    pad.shape = PadShape::RoundRect;
    pad.roles = roles;
    pad.cornerRadius = std::min(kRoundRectRatio * std::min(length, width), kMaxCornerRadius);
    pad.nameLength = static_cast<std::uint8_t>(std::min(name.size(), sizeof pad.nameChars));
    std::copy_n(name.begin(), pad.nameLength, pad.nameChars);
    return pad;
}

Box boxOf(const LandPad& pad)
{
    Box b;
    b.add(pad.centre, pad.size.x / 2, pad.size.y / 2);
    return b;
}

// The stretch of a to b, as fractions of it, inside `box`; empty if none.
std::pair<double, double> inside(Point a, Point b, const Box& box)
{
    double t0 = 0, t1 = 1;
    const double d[2] = {b.x - a.x, b.y - a.y}, p[2] = {a.x, a.y};
    const double lo[2] = {box.x0, box.y0}, hi[2] = {box.x1, box.y1};
    for (int k = 0; k < 2; ++k) {
        if (d[k] == 0) {
            if (p[k] < lo[k] || p[k] > hi[k])
                return {1, 0};
            continue;
        }
        double u = (lo[k] - p[k]) / d[k], v = (hi[k] - p[k]) / d[k];
        if (u > v)
            std::swap(u, v);
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
    }
    return {t0, t1};
}

double distance(Point p, const Box& b)
{
    const double dx = std::max({b.x0 - p.x, 0.0, p.x - b.x1});
    const double dy = std::max({b.y0 - p.y, 0.0, p.y - b.y1});
    return std::hypot(dx, dy);
}

class TabBuilder {
public:
    TabBuilder(const PartDescription& part, const KicadChoices& choices)
        : part_(part), figures_(*part.figures), choices_(choices)
    {
    }
    LibraryFootprint build();

private:
    void placeBody(const ipc::TabLands& lands);
    void placePads(const ipc::TabLands& lands);
    void drawFab();
    void drawSilk();
    void addSilk(Point a, Point b);
    void placeArrow();
    void drawCourtyard();
    void placeTexts();
    void measureSilk();

    const PartDescription& part_;
    const LandFigures& figures_;
    const KicadChoices& choices_;
    LibraryFootprint f_;
    TabFrame frame_;
    Point half_;           // the body's half sides
    double at_ = 0;        // the overall extent's centre from the body's
    double tips_ = 0;      // x of the lead tips
    double overhang_ = 0;  // of the tab past the body
    double tabWidth_ = 0;  // the device's tab, across
    double leadWidth_ = 0; // the device's leads, across
    double pitch_ = 0;
    std::vector<double> leadYs_; // of the leads left in, top first
};

void TabBuilder::placeBody(const ipc::TabLands& lands)
{
    const ipc::CalculatorInputs& d = figures_.datasheet;
    // The recommended lands take no figure of the family's own DPAK for one
    // the datasheet did not give: without the overall length they stand
    // centred on the body.
    const bool recommended = figures_.leadLand || figures_.tabLand || figures_.landLength;
    const double overall = figures_.leadSpanGiven || !recommended ? nominal(d.leadSpan) : 0;
    if (part_.body) {
        half_ = {part_.body->width / 2, part_.body->length / 2};
    } else {
        // Between the lead lands' inner ends, as wide as the lands reach.
        const double across = std::max(lands.tabWidth, 2 * (leadYs_.back() + lands.leadWidth / 2));
        half_ = {std::max(-lands.leadInner, 0.5), across / 2};
        f_.bodyEstimated = true;
    }
    // Without the tab's own overhang the part is taken as centred on its body.
    overhang_ = figures_.tabOverhang ? *figures_.tabOverhang
        : overall > 0                ? std::max((overall - 2 * half_.x) / 2, 0.0)
                                     : 0;
    at_ = overall > 0 ? ipc::extentCentre(overall, 2 * half_.x, overhang_) : 0;
    tips_ = overall > 0 ? half_.x + overhang_ - overall : at_ + lands.leadOuter;
    tabWidth_
        = figures_.tabWidth ? nominal(*figures_.tabWidth) : std::min(lands.tabWidth, 2 * half_.y);
    leadWidth_ = figures_.leadWidthGiven || !recommended ? nominal(d.leadWidth) : lands.leadWidth;
    f_.body = {2 * half_.x, 2 * half_.y};
}

void TabBuilder::placePads(const ipc::TabLands& lands)
{
    auto& pads = f_.pattern.pads;
    const double x = at_ + lands.leadCentre();
    for (std::size_t i = 0; i < frame_.leads.size(); ++i)
        pads.push_back(land({x, leadYs_[i]}, lands.leadLength(), lands.leadWidth, kLandRoles,
                            std::to_string(frame_.leads[i])));
    const Point tab = {at_ + lands.tabCentre(), 0};
    pads.push_back(land(tab, lands.tabLength(), lands.tabWidth, kCopperRole | kMaskRole,
                        std::to_string(frame_.tabPin)));
    // Four deposits with a gutter between them, on the tab's land alone.
    ExposedPadLand paste;
    paste.sx = lands.tabLength();
    paste.sy = lands.tabWidth;
    const double ax = (paste.sx - kPasteGutter) / 2, ay = (paste.sy - kPasteGutter) / 2;
    for (double sy : {-1.0, 1.0})
        for (double sx : {-1.0, 1.0}) {
            LandPad a = land({tab.x + sx * (ax + kPasteGutter) / 2, sy * (ay + kPasteGutter) / 2},
                             ax, ay, kPasteRole, "");
            paste.paste.push_back(a);
        }
    putPasteOnKicadGrid(paste);
    pads.insert(pads.end(), paste.paste.begin(), paste.paste.end());
    f_.pinOnePad = 0;
}

void TabBuilder::drawFab()
{
    const double ch = std::min(1.0, std::min(half_.x, half_.y) / 2);
    const double bx = half_.x, by = half_.y;
    f_.fabOutline = {{bx, -by}, {bx, by}, {-bx, by}, {-bx, -by + ch}, {-bx + ch, -by}};
    auto line = [&](Point a, Point b) {
        f_.fabLines.push_back({onSilkGrid(a), onSilkGrid(b), kFabWidth});
    };
    if (overhang_ > 0) {
        const double end = bx + overhang_, w = tabWidth_ / 2;
        line({bx, -w}, {end, -w});
        line({end, -w}, {end, w});
        line({end, w}, {bx, w});
    }
    if (tips_ < -bx)
        for (double y : leadYs_) {
            const double top = y - leadWidth_ / 2, bottom = y + leadWidth_ / 2;
            // Into the chamfer where the lead meets it, as KiCad draws pin 1.
            const double meets = top < -by + ch ? std::min(-bx + (-by + ch - top), bx) : -bx;
            line({tips_, top}, {tips_, bottom});
            line({tips_, bottom}, {-bx, bottom});
            line({meets, top}, {tips_, top});
        }
    for (Point& p : f_.fabOutline)
        p = onSilkGrid(p);
    f_.pinOneCorner = {-bx, -by};
}

// A silk line without the stretches nearer copper than the rule allows.
void TabBuilder::addSilk(Point a, Point b)
{
    const double clear = kSilkToCopper + kSilkWidth / 2 + 0.001;
    std::vector<std::pair<double, double>> blocked;
    for (const LandPad& pad : f_.pattern.pads)
        if (pad.roles & kCopperRole) {
            const auto [t0, t1] = inside(a, b, boxOf(pad).grown(clear));
            if (t0 < t1)
                blocked.push_back({t0, t1});
        }
    const std::size_t first = f_.pattern.lines.size();
    addSilkPieces(f_.pattern.lines, a, b, std::move(blocked));
    for (std::size_t i = first; i < f_.pattern.lines.size(); ++i) {
        SilkLine& l = f_.pattern.lines[i];
        l.start = onSilkGrid(l.start);
        l.end = onSilkGrid(l.end);
    }
}

// Above and below the body, from its tab side round to the lead side, which
// runs on towards the outer leads: the tab side stays open, as KiCad's.
void TabBuilder::drawSilk()
{
    const double x = -half_.x - kSilkOutside, y = half_.y + kSilkOutside;
    const auto& pads = f_.pattern.pads;
    const double first = pads.front().centre.y - pads.front().size.y / 2 - kSilkShortOfLeads;
    const double last = pads[frame_.leads.size() - 1].centre.y
        + pads[frame_.leads.size() - 1].size.y / 2 + kSilkShortOfLeads;
    addSilk({half_.x, -y}, {x, -y});
    if (first > -y)
        addSilk({x, -y}, {x, first});
    addSilk({half_.x, y}, {x, y});
    if (last < y)
        addSilk({x, y}, {x, last});
}

// KiCad's arrow above pin 1's land, pointing down at it.
void TabBuilder::placeArrow()
{
    const LandPad& one = f_.pattern.pads.front();
    const double tipY = one.centre.y - one.size.y / 2 - kSilkToCopper - kSilkWidth / 2;
    const Point tip = {one.centre.x, tipY};
    f_.pinOneArrow = {onSilkGrid(tip), onSilkGrid({tip.x - kArrowBase / 2, tipY - kArrowLength}),
                      onSilkGrid({tip.x + kArrowBase / 2, tipY - kArrowLength})};
    // The circle round it, through its tip.
    const double m
        = (kArrowLength * kArrowLength + kArrowBase * kArrowBase / 4) / (2 * kArrowLength);
    f_.pattern.pinOneMarker = {{tip.x, tipY - m}, m, kSilkWidth};
}

void TabBuilder::drawCourtyard()
{
    Box all;
    all.add(Point{-half_.x, -half_.y});
    all.add(Point{half_.x, half_.y});
    all.add(Point{half_.x + overhang_, 0});
    all.add(Point{tips_, 0});
    for (const LandPad& pad : f_.pattern.pads)
        all.add(boxOf(pad));
    const Box b = all.grown(courtyardExcess(part_.density, false));
    // The courtyard holds everything else: within KiCad's range, all is.
    for (double v : {b.x0, b.y0, b.x1, b.y1})
        if (!(std::abs(v) <= kMaxCoordinateMm))
            throw RunError(MessageId::BeyondKicadRange, {std::to_string(long(kMaxCoordinateMm))});
    const Box yard{onGrid(b.x0, false), onGrid(b.y0, false), onGrid(b.x1, true),
                   onGrid(b.y1, true)};
    f_.courtyard = {{yard.x0, yard.y0}, {yard.x1, yard.y0}, {yard.x1, yard.y1}, {yard.x0, yard.y1}};
    f_.pattern.courtyard = yard;
}

void TabBuilder::placeTexts()
{
    const Box& yard = f_.pattern.courtyard;
    f_.pattern.referencePlace = {0, yard.y0 - kTextBeyondCourtyard};
    f_.pattern.valuePlace = {0, yard.y1 + kTextBeyondCourtyard};
    f_.fabReference = fabReferenceText(f_.fabOutline);
}

void TabBuilder::measureSilk()
{
    double nearest = INFINITY;
    for (const LandPad& pad : f_.pattern.pads) {
        if (!(pad.roles & kCopperRole))
            continue;
        const Box b = boxOf(pad);
        for (const SilkLine& l : f_.pattern.lines)
            for (int k = 0; k <= 16; ++k) {
                const Point p = {l.start.x + (l.end.x - l.start.x) * k / 16,
                                 l.start.y + (l.end.y - l.start.y) * k / 16};
                nearest = std::min(nearest, distance(p, b) - l.width / 2);
            }
        const SilkCircle& mark = f_.pattern.pinOneMarker;
        nearest = std::min(nearest, distance(mark.centre, b) - mark.radius - mark.width / 2);
    }
    f_.silkClearance = nearest;
}

LibraryFootprint TabBuilder::build()
{
    frame_ = tabFrame(figures_);
    const ipc::TabLands lands = tabLands(figures_);
    pitch_ = figures_.datasheet.pitch;
    if (frame_.leads.size() > 1 && !(pitch_ > 0))
        fail(ipc::kPitchField,
             Message(MessageId::NotAboveZero, {MessageId::TheValue, millimetres(pitch_)}));
    for (std::size_t i = 1; i < frame_.leads.size(); ++i)
        if (frame_.leads[i] == frame_.leads[i - 1] + 1 && lands.leadWidth >= pitch_)
            fail(kLeadLandField,
                 Message(MessageId::LandWiderThanPitch,
                         {millimetres(lands.leadWidth), millimetres(pitch_)}));
    for (int k : frame_.leads)
        leadYs_.push_back((k - (frame_.positions + 1) / 2.0) * pitch_);
    placeBody(lands);
    placePads(lands);
    drawFab();
    drawSilk();
    placeArrow();
    drawCourtyard();
    placeTexts();
    measureSilk();

    const std::string package = word(part_);
    const int copper = int(frame_.leads.size()) + 1;
    f_.package = package;
    f_.name = figures_.name.empty() ? tabFootprintName(package, frame_) : figures_.name;
    f_.tags = tabTags(package, frame_);
    f_.description = tabDescription(package, copper, choices_.datasheet);
    f_.datasheet = choices_.datasheet;
    f_.model = choices_.model;
    f_.rows = true;
    f_.rowSpan = lands.tabOuter - lands.leadOuter;
    PatternSummary& s = f_.pattern.summary;
    s.family = part_.family;
    s.millimetres = true;
    s.count = copper;
    s.pinsRead = frame_.positions;
    s.pitch = pitch_;
    s.length = lands.leadLength();
    s.width = lands.leadWidth;
    f_.pattern.part = part_;
    return std::move(f_);
}

} // namespace

LibraryFootprint tabFootprint(const PartDescription& part, const KicadChoices& choices)
{
    return TabBuilder(part, choices).build();
}

} // namespace ferrolay
