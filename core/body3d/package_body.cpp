#include "package_body.h"

#include "core/model/package_name.h"
#include "core/record/number_text.h"
#include "core/record/run_error.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

namespace ferrolay::body3d {

namespace {

constexpr double kDegree = std::numbers::pi / 180;
constexpr double kInsideBody = 0.1; // how far a lead reaches into the body
// A collapsed ball stands at this share of its diameter, as datasheets give A1.
constexpr double kBallHeightShare = 0.6;

std::string mmText(double v) { return plainReal(std::round(v * 1e4) / 1e4) + " mm"; }

// Clockwise on the screen (y down) by `degrees`, as the footprint turns.
Point turn(Point p, double degrees)
{
    const double c = std::cos(degrees * kDegree), s = std::sin(degrees * kDegree);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// One lead's sizes across its row, measured from the part's centre line.
struct LeadSize {
    double edge = 0;     // the body's side
    double tip = 0;      // the lead's outer end
    double terminal = 0; // its length on the land, back from the tip
    double width = 0, thickness = 0;
    double standoff = 0, height = 0;
};

// The lead's centre line offset to both sides by half its thickness, the
// corners mitred.
Strip strip(const std::vector<ProfilePoint>& centre, double thickness, double width)
{
    Strip s;
    s.width = width;
    const std::size_t n = centre.size();
    auto normal = [&](std::size_t i) {
        const double du = centre[i + 1].x - centre[i].x, dz = centre[i + 1].z - centre[i].z;
        const double len = std::hypot(du, dz);
        return ProfilePoint{-dz / len, du / len};
    };
    for (std::size_t i = 0; i < n; ++i) {
        ProfilePoint m;
        if (i == 0) {
            m = normal(0);
        } else if (i + 1 == n) {
            m = normal(n - 2);
        } else {
            const ProfilePoint a = normal(i - 1), b = normal(i);
            const double k = 1 + a.x * b.x + a.z * b.z;
            m = {(a.x + b.x) / k, (a.z + b.z) / k};
        }
        const double h = thickness / 2;
        s.left.push_back({centre[i].x + m.x * h, centre[i].z + m.z * h});
        s.right.push_back({centre[i].x - m.x * h, centre[i].z - m.z * h});
    }
    return s;
}

// Where a lead leaves the moulding: a little below the body's middle.
double shoulderHeight(const LeadSize& s)
{
    const double t = s.thickness;
    const double z = std::max(s.standoff + 0.4 * (s.height - s.standoff), 1.5 * t);
    if (z + t / 2 > s.height)
        throw RunError("A espessura dos terminais (" + mmText(t)
                       + ") não cabe na altura do "
                         "componente ("
                       + mmText(s.height) + ").");
    return z;
}

void needRoomOutside(const LeadSize& s, const char* form)
{
    if (s.tip - s.edge < 2 * s.thickness)
        throw RunError(std::string("Os terminais ") + form
                       + " precisam sair do corpo: a largura "
                         "total L ("
                       + mmText(2 * s.tip) + ") não passa do corpo (" + mmText(2 * s.edge)
                       + ") por duas espessuras de terminal.");
}

// Shoulder, leg and foot; the foot ends at the tip with the terminal length.
Solid gullWing(const LeadSize& s)
{
    const double t = s.thickness, zc = shoulderHeight(s);
    needRoomOutside(s, "em asa de gaivota");
    const double outside = s.tip - s.edge;
    const double foot = std::max(s.tip - s.terminal, s.edge + 0.6 * outside);
    const double bend = s.edge + std::max(0.3 * (foot - s.edge), t);
    return strip({{s.edge - kInsideBody, zc}, {bend, zc}, {foot, t / 2}, {s.tip, t / 2}}, t,
                 s.width);
}

// Out of the side, down, and curled back under the body.
Solid jLead(const LeadSize& s)
{
    const double t = s.thickness, zc = shoulderHeight(s);
    needRoomOutside(s, "em J");
    const double u = s.tip - t / 2;
    const double r = std::max(0.02, std::min({0.3 * s.terminal, (zc - t / 2) / 3, 0.4}));
    const double end = std::min(s.tip - s.terminal + t / 2, u - 2 * r);
    return strip({{s.edge - kInsideBody, zc},
                  {u - r, zc},
                  {u, zc - r},
                  {u, t / 2 + r},
                  {u - r, t / 2},
                  {end, t / 2},
                  {end - r, t / 2 + 2 * r}},
                 t, s.width);
}

// Straight out along the board.
Solid flatLead(const LeadSize& s)
{
    const double t = s.thickness;
    return strip({{std::min(s.edge - kInsideBody, s.tip - s.terminal), t / 2}, {s.tip, t / 2}}, t,
                 s.width);
}

// A plate flush with the bottom, ending at the tip (the end face, or set
// back by the pull-back).
Solid plate(const LeadSize& s)
{
    Loft p;
    p.levels = {{0, s.terminal / 2, s.width / 2}, {s.thickness, s.terminal / 2, s.width / 2}};
    p.x = s.tip - s.terminal / 2;
    return p;
}

struct LeadBuilder {
    ipc::LeadForm form;
    double thickness;     // mm, when none is given
    double standoffShare; // of the height, when none is given
    double standoffLeast; // mm
    bool tipAtBody;       // the terminals end at the body's side
    Solid (*build)(const LeadSize&);
};

constexpr LeadBuilder kLeadBuilders[] = {
    {ipc::LeadForm::GullWing, 0.15, 0, 0.1, false, gullWing},
    {ipc::LeadForm::JLead, 0.2, 0.15, 0, false, jLead},
    {ipc::LeadForm::NoLead, 0.2, 0, 0.02, true, plate},
    {ipc::LeadForm::PullBack, 0.2, 0, 0.02, true, plate},
    {ipc::LeadForm::Flat, 0.15, 0, 0, false, flatLead},
};

const LeadBuilder& builderFor(ipc::LeadForm form)
{
    for (const LeadBuilder& b : kLeadBuilders)
        if (b.form == form)
            return b;
    return kLeadBuilders[0];
}

const ipc::FilletGoals& goalsFor(ipc::LeadForm form, double pitchMm, ipc::DensityLevel level)
{
    const ipc::Nanometres pitch = ipc::nm(pitchMm);
    for (const ipc::FilletTable& t : ipc::kFilletTables)
        if (t.form == form && pitch > t.pitchAbove && pitch <= t.pitchUpTo)
            return t.goals[std::size_t(level)];
    return ipc::kFilletTables[0].goals[std::size_t(level)];
}

double ballFromLand(double land)
{
    const ipc::BallLand* best = nullptr;
    for (const ipc::BallLand& b : ipc::kCollapsibleBallLands)
        if (!best || std::abs(b.nominal / 1e6 - land) < std::abs(best->nominal / 1e6 - land))
            best = &b;
    return best->ball / 1e6;
}

// The footprint's body frame: the rows' frame before any turn, as the fab
// outline is drawn (x along the first row), turned by this to the footprint.
double bodyAngle(const LibraryFootprint& f, KicadOrientation o)
{
    return (f.pattern.summary.turned ? 45.0 : 0.0)
        + (f.rows && o == KicadOrientation::Ipc ? 90.0 : 0.0);
}

class Builder {
public:
    Builder(const LibraryFootprint& f, const BodyInputs& in) : f_(f), in_(in)
    {
        angle_ = bodyAngle(f, in.orientation);
        // In the body's own frame, x along the first row (or the columns).
        half_ = f.rows ? Point{f.body.length / 2, f.body.width / 2}
                       : Point{f.body.width / 2, f.body.length / 2};
        const LeadBuilder& lb = builderFor(in.leadForm);
        thickness_ = in.leadThickness.value_or(lb.thickness);
        if (!f.rows) {
            const double land = f.pattern.pads.empty() ? 0.5 : f.pattern.pads.front().size.x;
            ball_ = in.ball.value_or(ballFromLand(land));
        }
        standoff_ = in.standoff.value_or(
            f.rows ? std::max(lb.standoffLeast, lb.standoffShare * in.height)
                   : (in.ballKind == ipc::BallKind::Collapsible ? kBallHeightShare : 0.8) * ball_);
        if (!f.rows && standoff_ > ball_)
            throw RunError("O afastamento A1 (" + mmText(standoff_)
                           + ") passa do diâmetro da esfera (" + mmText(ball_)
                           + "): as esferas não tocariam a placa.");
        if (!(standoff_ < in.height))
            throw RunError("O afastamento A1 (" + mmText(standoff_)
                           + ") precisa ficar abaixo da altura A (" + mmText(in.height) + ").");
    }

    BodyModel build()
    {
        m_.colours = {kBodyColour, kLeadColour, kPadColour, kBallColour};
        addBody();
        if (f_.rows)
            addLeads();
        else
            addBalls();
        if (f_.pattern.exposedPad)
            addExposedPad();
        return std::move(m_);
    }

private:
    // A footprint point (y down) in the model's frame (y up).
    static Point modelPoint(Point p) { return {p.x, -p.y}; }
    Point own(Point footprint) const { return turn(footprint, -angle_); }

    // The pad named "1": not the first written on a part numbered from
    // mid-row.
    const LandPad* pinOne() const
    {
        for (const LandPad& p : f_.pattern.pads)
            if (p.name() == "1")
                return &p;
        return f_.pattern.pads.empty() ? nullptr : &f_.pattern.pads.front();
    }

    void addBody()
    {
        const double h = in_.height, below = standoff_;
        const double c = std::min({0.15 * (h - below), 0.1 * std::min(half_.x, half_.y), 0.2});
        Loft body;
        body.levels
            = {{below, half_.x, half_.y}, {h - c, half_.x, half_.y}, {h, half_.x - c, half_.y - c}};
        // The dimple by pin 1: in from both sides at its corner, or, where
        // pin 1 sits mid-row (a J-lead part on four sides), in from its edge
        // at the pin's place along it.
        const double r = std::clamp(0.12 * 2 * std::min(half_.x, half_.y), 0.1, 0.5);
        const double inset = c + 1.5 * r;
        if (const LandPad* pin = pinOne(); pin && inset < std::min(half_.x, half_.y)) {
            const Point one = own(pin->centre);
            const double sx = one.x > 0 ? 1 : -1, sy = one.y > 0 ? 1 : -1;
            Point at{sx * (half_.x - inset), sy * (half_.y - inset)};
            if (f_.rows
                && pinNumbering(f_.pattern.summary.family, in_.leadForm) == PinNumbering::Jedec) {
                if (std::abs(one.y) >= std::abs(one.x))
                    at.x = std::clamp(one.x, -(half_.x - inset), half_.x - inset);
                else
                    at.y = std::clamp(one.y, -(half_.y - inset), half_.y - inset);
            }
            const Point m = modelPoint(at);
            body.dimple = Dimple{m.x, m.y, r, std::min(0.1, 0.2 * (h - below))};
        }
        m_.groups.push_back(singleGroup("Corpo", 0, body, {0, 0, 0, -angle_}));
    }

    void addLeads()
    {
        const LeadBuilder& lb = builderFor(in_.leadForm);
        const bool four = padRowsOf(f_.pattern.summary.family) == 4;
        const double pitch
            = f_.pattern.summary.pitch * (f_.pattern.summary.millimetres ? 1.0 : kMmPerMil);
        const ipc::FilletGoals& goals = goalsFor(in_.leadForm, pitch, in_.density);
        std::map<std::tuple<long long, long long, long long, long long>, std::size_t> shapeOf;
        std::vector<std::vector<Placement>> places;
        std::vector<LeadSize> sizes;
        for (const LandPad& pad : f_.pattern.pads) {
            const Point p = own(pad.centre);
            const bool acrossY = !four || std::abs(p.y) >= std::abs(p.x);
            Point size = pad.size;
            if (pad.shape != PadShape::Oval && std::abs(std::remainder(angle_, 180.0)) > 45)
                std::swap(size.x, size.y);
            const double halfAcross
                = pad.shape == PadShape::Oval ? size.x / 2 : (acrossY ? size.y / 2 : size.x / 2);
            const double halfAlong
                = pad.shape == PadShape::Oval ? size.y / 2 : (acrossY ? size.x / 2 : size.y / 2);
            const double across = acrossY ? std::abs(p.y) : std::abs(p.x);
            LeadSize s;
            s.edge = acrossY ? half_.y : half_.x;
            s.thickness = thickness_;
            s.standoff = standoff_;
            s.height = in_.height;
            if (in_.leads) {
                s.tip = in_.leads->span / 2;
                s.terminal = in_.leads->terminal;
                s.width = in_.leads->width;
            } else {
                // The lead the lands were made for, at the fillet goals.
                s.tip = across + halfAcross - goals.toe / 1e6;
                const double heel = across - halfAcross + goals.heel / 1e6;
                s.terminal = std::max(s.tip - heel, halfAcross);
                s.width
                    = std::clamp(2 * halfAlong - 2 * goals.side / 1e6, halfAlong, 2 * halfAlong);
            }
            if (lb.tipAtBody)
                s.tip = s.edge - (in_.leadForm == ipc::LeadForm::PullBack ? in_.pullback : 0);
            s.terminal = std::min(s.terminal, s.tip);
            if (!(s.terminal > 0) || !(s.width > 0))
                throw RunError("Os terminais não cabem no corpo: com o recuo e o corpo dados, o "
                               "comprimento do terminal fica em "
                               + mmText(s.terminal) + ".");
            // Outward from the body, in the model's frame.
            const Point out
                = acrossY ? Point{0, p.y > 0 ? -1.0 : 1.0} : Point{p.x > 0 ? 1.0 : -1.0, 0};
            const double a = std::atan2(out.y, out.x) / kDegree - angle_;
            const Point at = modelPoint(pad.centre);
            const double ca = std::cos(a * kDegree), sa = std::sin(a * kDegree);
            const double u = at.x * ca + at.y * sa;
            const auto key
                = std::tuple{std::llround(s.edge * 1e6), std::llround(s.tip * 1e6),
                             std::llround(s.terminal * 1e6), std::llround(s.width * 1e6)};
            auto [it, fresh] = shapeOf.try_emplace(key, sizes.size());
            if (fresh) {
                sizes.push_back(s);
                places.emplace_back();
            }
            places[it->second].push_back({at.x - u * ca, at.y - u * sa, 0, a});
        }
        for (std::size_t k = 0; k < sizes.size(); ++k) {
            Group g{sizes.size() > 1 ? "Terminais " + std::to_string(k + 1) : "Terminais",
                    1,
                    lb.build(sizes[k]),
                    {},
                    {}};
            addInstances(g, places[k]);
            m_.groups.push_back(std::move(g));
        }
    }

    void addBalls()
    {
        if (f_.pattern.pads.empty())
            return;
        const double r = ball_ / 2;
        Group g{"Esferas", 3, Ball{r, standoff_ / 2, standoff_}, {}, {}};
        std::vector<Placement> places;
        places.reserve(f_.pattern.pads.size());
        for (const LandPad& pad : f_.pattern.pads) {
            const Point at = modelPoint(pad.centre);
            places.push_back({at.x, at.y, 0, -angle_});
        }
        addInstances(g, places);
        m_.groups.push_back(std::move(g));
    }

    void addExposedPad()
    {
        const ExposedPadLand& ep = *f_.pattern.exposedPad;
        const double top = std::max(thickness_, standoff_ + 0.01);
        Loft pad;
        pad.levels = {{0, ep.sx / 2, ep.sy / 2}, {top, ep.sx / 2, ep.sy / 2}};
        m_.groups.push_back(singleGroup("Pad exposto", 2, pad));
    }

    const LibraryFootprint& f_;
    const BodyInputs& in_;
    BodyModel m_;
    double angle_ = 0;
    Point half_;
    double thickness_ = 0, standoff_ = 0, ball_ = 0;
};

} // namespace

double defaultLeadThickness(ipc::LeadForm form) { return builderFor(form).thickness; }

BodyModel packageBody(const LibraryFootprint& f, const BodyInputs& in)
{
    return Builder(f, in).build();
}

} // namespace ferrolay::body3d
