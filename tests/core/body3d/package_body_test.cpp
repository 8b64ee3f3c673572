/*
 * Builds package bodies for a table of parts and measures them against the sizes they were made
 * from. For each case, build turns the job into a library footprint and passes it with the heights
 * and lead sizes to packageBody. The tests rely on the order of the groups: the body first, the
 * leads or balls second, an exposed pad last. Later tests cover shared shapes, refused sizes and
 * the VRML text; they pick cases by index, so a case put in before the end of the table changes
 * what they build.
 */
#include "core/body3d/package_body.h"

#include "core/body3d/mesh.h"
#include "core/body3d/vrml_writer.h"
#include "core/model/land_pattern.h"
#include "core/record/run_error.h"

#include "core/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace ferrolay;
using namespace ferrolay::body3d;
using namespace ferrolay::test;

namespace {

struct Case {
    const char* name;
    Job job;
    ipc::LeadForm form;
    BodySize body;                          // mm
    // When empty, the body is made without datasheet lead sizes and the test leaves out its check
    // of where the leads end.
    std::optional<BodyInputs::Leads> leads; // the datasheet's, mm
    double height;
    // An expectation, not an input: the pad itself comes from the job's entries, and this says
    // whether a group for it must appear.
    bool exposedPad = false;
};

// Works on a copy of the job and gives both sides the same text, so the pad is square.
Job withPad(Job j, const char* side)
{
    j.entries.TextEpW = side;
    j.entries.TextEpL = side;
    return j;
}

// Every lead form on two- and four-row parts, and both grid kinds.
const Case kCases[] = {
    {"SoicGullWing",
     job(Family::Soj, false, entries("8", "4.95", "1.95", "1.27", "0.6"), true),
     ipc::LeadForm::GullWing,
     {3.9, 4.9},
     BodyInputs::Leads{6.0, 0.835, 0.41},
     1.75},
    {"LqfpGullWing",
     job(Family::Qfp, false, entries("48", "8.4", "1.5", "0.5", "0.3"), true),
     ipc::LeadForm::GullWing,
     {7, 7},
     BodyInputs::Leads{9.0, 0.6, 0.22},
     1.6},
    {"SojJLead",
     job(Family::Soj, false, entries("28", "7.0", "2.0", "1.27", "0.6"), true),
     ipc::LeadForm::JLead,
     {7.5, 18.4},
     BodyInputs::Leads{8.5, 0.8, 0.43},
     3.5},
    {"PlccJLead",
     job(Family::Qfp, false, entries("44", "16.3", "1.4", "1.27", "0.6"), true),
     ipc::LeadForm::JLead,
     {16.6, 16.6},
     std::nullopt,
     4.4},
    {"QfnNoLead",
     withPad(job(Family::Qfp, false, entries("24", "3.9", "0.85", "0.5", "0.25"), true), "2.65"),
     ipc::LeadForm::NoLead,
     {4, 4},
     BodyInputs::Leads{4, 0.4, 0.24},
     0.9,
     true},
    {"DfnPullBack",
     job(Family::Soj, false, entries("8", "2.6", "0.9", "0.65", "0.35"), true),
     ipc::LeadForm::PullBack,
     {3, 3},
     BodyInputs::Leads{3, 0.4, 0.3},
     0.8},
    {"SodFlat",
     job(Family::Soj, false, entries("2", "3.2", "1.2", "1.27", "1.0"), true),
     ipc::LeadForm::Flat,
     {1.8, 2.7},
     BodyInputs::Leads{3.7, 0.7, 0.9},
     1.0},
    {"Bga",
     job(Family::Bga, false, entries("8", "8", "0", "0.8", "0.4"), true),
     ipc::LeadForm::GullWing,
     {9, 9},
     std::nullopt,
     1.2},
    {"XbgaCheckerboard",
     job(Family::Xbga, false, entries("9", "9", "0", "0.8", "0.4"), true),
     ipc::LeadForm::GullWing,
     {8, 8},
     std::nullopt,
     1.2},
    {"QfpTurned45",
     job(Family::Qfp, true, entries("48", "8.4", "1.5", "0.5", "0.3"), true),
     ipc::LeadForm::GullWing,
     {7, 7},
     BodyInputs::Leads{9.0, 0.6, 0.22},
     1.6},
};

// Falls back to the first pad when none is named 1, so the pattern must not be empty. The
// reference points into the footprint and lives no longer than it.
const LandPad& pinOne(const LibraryFootprint& f)
{
    for (const LandPad& p : f.pattern.pads)
        if (p.name() == "1")
            return p;
    return f.pattern.pads.front();
}

// Keeps the footprint beside its model, because the tests compare the two.
struct Built {
    LibraryFootprint f;
    BodyModel m;
};

// Orientation and lead form go in twice, through the footprint's choices and through the body's
// inputs. They must agree, or the model would be made for another layout than the one it is
// measured against.
Built build(const Case& c, KicadOrientation o, double pullback = 0.1)
{
    KicadChoices k;
    k.orientation = o;
    k.body = c.body;
    k.leadForm = c.form;
    const FootprintState s = stateFor(c.job);
    LandPattern layout = buildLandPattern(describePart(s, readEntries(s, c.job.entries), k));
    // The model starts empty because packageBody needs the finished footprint.
    Built b{libraryFootprint(std::move(layout), k), {}};
    BodyInputs in;
    in.height = c.height;
    in.leadForm = c.form;
    in.leads = c.leads;
    in.pullback = pullback;
    in.orientation = o;
    b.m = packageBody(b.f, in);
    return b;
}

class PackageBody : public ::testing::TestWithParam<std::tuple<Case, KicadOrientation>> {};

TEST_P(PackageBody, BoxLeadsAndPinOneDimple)
{
    const auto& [c, o] = GetParam();
    const Built b = build(c, o);
    // A footprint without rows is a grid, with balls in place of leads.
    const bool grid = !b.f.rows;
    // Fatal, since the first two groups are read by position below.
    ASSERT_GE(b.m.groups.size(), 2u);
    const Group& body = b.m.groups.front();
    // The box lists the three minima, then the three maxima, so box[5] is the top.
    const auto box = groupBox(body);
    EXPECT_NEAR(box[5], c.height, 1e-9);

    // Every land has its lead or ball, and nothing else is a lead.
    std::size_t leads = 0;
    // Starts after the body and passes over the exposed pad, which has no land of its own in
    // pattern.pads.
    for (std::size_t g = 1; g < b.m.groups.size(); ++g)
        if (b.m.groups[g].name != "Pad exposto")
            leads += b.m.groups[g].count();
    EXPECT_EQ(leads, b.f.pattern.pads.size());
    EXPECT_EQ(b.m.groups.back().name == "Pad exposto", c.exposedPad);

    // The dimple lies in pad 1's quadrant, as KiCad shows the model.
    const Loft& loft = std::get<Loft>(body.solid);
    ASSERT_TRUE(loft.dimple);
    // The dimple is stored on the body's own axes, so it is turned by the body's angle before it
    // is compared with a pad.
    const double t = body.rows.front().at.angle * std::numbers::pi / 180;
    const double dx = loft.dimple->x * std::cos(t) - loft.dimple->y * std::sin(t);
    const double dy = loft.dimple->x * std::sin(t) + loft.dimple->y * std::cos(t);
    const LandPad& pin = pinOne(b.f);
    // Footprint y runs down and model y runs up, so a pad at (-2, -1) is at (-2, 1) in the model.
    const Point one{pin.centre.x, -pin.centre.y};
    // A positive dot product puts the dimple on pin 1's side of the centre. Unlike the checks by
    // axis below, this also holds for a turned part.
    EXPECT_GT(dx * one.x + dy * one.y, 0) << "dimple " << dx << "," << dy;
    // A PLCC's pin 1 is mid-row: its dimple is by the middle of that edge,
    // at the pin, not at a corner; every other part's is in its corner.
    const bool midRow = c.form == ipc::LeadForm::JLead && c.job.family == Family::Qfp;
    // The larger coordinate of pin 1 tells which edge it stands on: mostly y means the top or
    // bottom edge, and `along` is then measured in x.
    const bool acrossY = std::abs(one.y) >= std::abs(one.x);
    const double along = acrossY ? dx : dy, pinAlong = acrossY ? one.x : one.y;
    const double halfAlong = (acrossY ? box[3] - box[0] : box[4] - box[1]) / 2;
    if (midRow) {
        EXPECT_NEAR(along, pinAlong, 1e-9) << "dimple " << dx << "," << dy;
        EXPECT_LT(std::abs(along), 0.1 * halfAlong);
    } else if (!c.job.turned) {
        // Past half of the half edge counts as a corner: on the 4.9 mm side of the SOIC that is
        // more than 1.225 mm from the middle.
        EXPECT_GT(std::abs(along), 0.5 * halfAlong) << "dimple " << dx << "," << dy;
    }
    if (!c.job.turned) {
        // A pad on an axis (a two-pin part's) leaves that side open.
        if (std::abs(one.x) > 1e-9) {
            EXPECT_EQ(dx > 0, one.x > 0);
        }
        if (std::abs(one.y) > 1e-9) {
            EXPECT_EQ(dy > 0, one.y > 0);
        }
    }

    // The remaining checks read boxes along the axes, which no longer give W and L here: a 7 x 7
    // square turned by 45 degrees has a box of 9.9 x 9.9.
    if (c.job.turned)
        return;
    // The body is W x L on the footprint's axes, and the leads end at the span.
    const bool wAlongX = grid || (o == KicadOrientation::Ipc);
    const double bx = wAlongX ? c.body.width : c.body.length;
    const double by = wAlongX ? c.body.length : c.body.width;
    EXPECT_NEAR(box[3] - box[0], bx, 1e-9);
    EXPECT_NEAR(box[4] - box[1], by, 1e-9);
    const auto all = modelBox(b.m);
    // The lowest point of the whole model touches the board, whatever the standoff of the body.
    EXPECT_NEAR(all[2], 0, 1e-9);
    if (c.leads && !grid) {
        const bool noLead = c.form == ipc::LeadForm::NoLead || c.form == ipc::LeadForm::PullBack;
        // Terminals without leads end at the body's edge, the others at half the span, which is
        // 3.0 for the SOIC.
        const double half = noLead ? (wAlongX ? bx : by) / 2 : c.leads->span / 2;
        // The 0.1 is build's default pullback and must change with it: the 3 mm DFN ends at 1.5 -
        // 0.1 = 1.4.
        const double expected = c.form == ipc::LeadForm::PullBack ? half - 0.1 : half;
        const auto& g = b.m.groups[1];
        const auto lb = groupBox(g);
        // The greatest x or y of the lead group is the outer end of the row on the positive side.
        const double across = wAlongX ? lb[3] : lb[4];
        EXPECT_NEAR(across, expected, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryForm, PackageBody,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(KicadOrientation::Ipc,
                                                              KicadOrientation::Tango)),
                         [](const auto& param) {
                             // Makes names such as SoicGullWingTango. GoogleTest needs them unique
                             // and made of letters, digits or underscores, so the case names have
                             // to keep to that.
                             return std::string(std::get<0>(param.param).name)
                                 + (std::get<1>(param.param) == KicadOrientation::Ipc ? "Ipc"
                                                                                      : "Tango");
                         });

// One shape made once: a grid's balls are rows of one pattern, a QFP's
// leads one pattern placed four times.
TEST(PackageBodyInstances, RepeatedShapesAreSharedNotCopied)
{
    const Built bga = build(kCases[7], KicadOrientation::Ipc);
    const Group& balls = bga.m.groups[1];
    // Eight columns of eight balls: 64 placements from one pattern of eight offsets.
    EXPECT_EQ(balls.count(), 64u);
    EXPECT_EQ(balls.patterns.size(), 1u);
    EXPECT_EQ(balls.rows.size(), 8u);
    const Built xbga = build(kCases[8], KicadOrientation::Ipc);
    EXPECT_EQ(xbga.m.groups[1].patterns.size(), 2u); // the checkerboard's two rows
    const Built qfp = build(kCases[1], KicadOrientation::Ipc);
    EXPECT_EQ(qfp.m.groups[1].patterns.size(), 1u);
    EXPECT_EQ(qfp.m.groups[1].rows.size(), 4u);
}

TEST(PackageBodyHeights, RefusesAStandoffAtTheTopAndLeadsThickerThanThePart)
{
    const Case& c = kCases[0];
    KicadChoices k;
    k.body = c.body;
    const LibraryFootprint f
        = libraryFootprint(buildLandPattern(describePart(
                               stateFor(c.job), readEntries(stateFor(c.job), c.job.entries), k)),
                           k);
    BodyInputs in;
    in.height = 1.0;
    // A standoff equal to the height leaves the body no thickness.
    in.standoff = 1.0;
    EXPECT_THROW(packageBody(f, in), RunError);
    // The standoff is valid now, so the lead thickness is what is refused: 0.9 takes up all that
    // remains of 1.0 above 0.1.
    in.standoff = 0.1;
    in.leadThickness = 0.9;
    try {
        packageBody(f, in);
        FAIL();
    } catch (const RunError& e) {
        // The refusals share one exception type, so the message is what shows which rule was met.
        EXPECT_NE(std::string(e.what()).find("espessura dos terminais"), std::string::npos);
    }
    // Pull-back terminals set back past the middle, and a standoff above the
    // balls, have no body to make.
    const Case& dfn = kCases[5];
    try {
        // Half of the 3 mm body is 1.5, so terminals set back by 2.0 would start beyond the
        // centre.
        build(dfn, KicadOrientation::Ipc, 2.0);
        FAIL();
    } catch (const RunError& e) {
        EXPECT_NE(std::string(e.what()).find("não cabem no corpo"), std::string::npos);
    }
    const Case& bga = kCases[7];
    KicadChoices g;
    g.body = bga.body;
    const LibraryFootprint grid = libraryFootprint(
        buildLandPattern(
            describePart(stateFor(bga.job), readEntries(stateFor(bga.job), bga.job.entries), g)),
        g);
    BodyInputs balls;
    balls.height = 1.2;
    // A ball of 0.45 cannot reach a body that starts at 0.5.
    balls.ball = 0.45;
    balls.standoff = 0.5;
    EXPECT_THROW(packageBody(grid, balls), RunError);
}

// The VRML is in KiCad's 2.54 mm units, each shape and row defined once.
TEST(Vrml, UnitsOfATenthOfAnInchAndOneDefinitionPerShape)
{
    const Built b = build(kCases[7], KicadOrientation::Ipc);
    StringOutput out;
    writeVrml(b.m, out);
    const std::string& v = out.text;
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(v.rfind("#VRML V2.0 utf8\n", 0), 0u);
    // The space or line break at the end of each searched text keeps a longer name, such as
    // SHAPE10, from being counted as SHAPE1.
    auto count = [&](const std::string& what) {
        std::size_t n = 0;
        for (auto at = v.find(what); at != std::string::npos; at = v.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("DEF SHAPE1 "), 1u);
    EXPECT_EQ(count("USE SHAPE1\n"), 7u); // one row of eight, then seven USEs of it
    EXPECT_EQ(count("USE ROW1_0\n"), 7u);
    // The outermost ball's row, 2.8 mm from the centre, at 2.8 / 2.54.
    EXPECT_NE(v.find("translation 1.102362 0 0"), std::string::npos);
}

} // namespace
