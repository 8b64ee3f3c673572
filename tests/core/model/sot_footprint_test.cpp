#include "core/model/sot_footprint.h"

#include "core/model/family_footprints.h"
#include "core/record/run_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace ferrolay;

namespace {

// SOT-23 as KiCad's library takes JEDEC MO-178.
ipc::CalculatorInputs sot23()
{
    ipc::CalculatorInputs in;
    in.leadSpan = {2.8, 2.8};
    in.terminalLength = {0.3, 0.6};
    in.leadWidth = {0.3, 0.5};
    in.pitch = 0.95;
    in.bodyW = 1.6;
    in.bodyL = 2.9;
    return in;
}

LibraryFootprint sot(int leads, ipc::CalculatorInputs in = sot23())
{
    return sotFootprintFrom(leads, in, std::nullopt, ipc::DensityLevel::B);
}

struct Land {
    std::string name;
    double x, y;
};

struct Shipped {
    int leads;
    std::vector<Land> lands;
};

// The pads of KiCad's Package_TO_SOT_SMD SOT-23-3, -5 and -6, all 1.325 x 0.6.
const Shipped kShipped[] = {
    {3, {{"1", -1.1375, -0.95}, {"2", -1.1375, 0.95}, {"3", 1.1375, 0}}},
    {5,
     {{"1", -1.1375, -0.95},
      {"2", -1.1375, 0},
      {"3", -1.1375, 0.95},
      {"4", 1.1375, 0.95},
      {"5", 1.1375, -0.95}}},
    {6,
     {{"1", -1.1375, -0.95},
      {"2", -1.1375, 0},
      {"3", -1.1375, 0.95},
      {"4", 1.1375, 0.95},
      {"5", 1.1375, 0},
      {"6", 1.1375, -0.95}}},
};

class ShippedLands : public ::testing::TestWithParam<Shipped> {};

TEST_P(ShippedLands, StandWhereKicadsLibraryHasThem)
{
    const Shipped& want = GetParam();
    const LibraryFootprint f = sot(want.leads);
    ASSERT_EQ(f.pattern.pads.size(), want.lands.size());
    for (std::size_t i = 0; i < want.lands.size(); ++i) {
        const LandPad& pad = f.pattern.pads[i];
        SCOPED_TRACE(want.lands[i].name);
        EXPECT_EQ(pad.name(), want.lands[i].name);
        EXPECT_NEAR(pad.centre.x, want.lands[i].x, 1e-9);
        EXPECT_NEAR(pad.centre.y, want.lands[i].y, 1e-9);
        EXPECT_NEAR(pad.size.x, 1.325, 1e-9);
        EXPECT_NEAR(pad.size.y, 0.6, 1e-9);
        EXPECT_EQ(pad.shape, PadShape::RoundRect);
        EXPECT_NEAR(pad.cornerRadius, 0.15, 1e-9);
        EXPECT_EQ(pad.roles, kLandRoles);
    }
    // Every count keeps the body's corner courtyard and text places.
    EXPECT_NEAR(f.pattern.courtyard.x0, -2.05, 1e-9);
    EXPECT_NEAR(f.pattern.courtyard.y0, -1.7, 1e-9);
    EXPECT_NEAR(f.pattern.courtyard.x1, 2.05, 1e-9);
    EXPECT_NEAR(f.pattern.courtyard.y1, 1.7, 1e-9);
    // Above the arrow where it stands over pin 1, as KiCad's SOT-23-5 and
    // -6 do not (their reference overlaps it).
    EXPECT_NEAR(f.pattern.referencePlace.y, want.leads == 3 ? -2.4 : -2.6, 1e-9);
    EXPECT_NEAR(f.pattern.valuePlace.y, 2.4, 1e-9);
    EXPECT_GE(f.silkClearance, kSilkToCopper - 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Sot23, ShippedLands, ::testing::ValuesIn(kShipped));

TEST(SotLeads, OnlyTheFamilysCounts)
{
    for (int n : {0, 1, 2, 4, 7, 8, -3})
        EXPECT_TRUE(sotLeads(n).empty()) << n;
    for (int n : {3, 5, 6})
        EXPECT_EQ(sotLeads(n).size(), std::size_t(n));
}

std::vector<std::pair<double, double>> rounded(const std::vector<Point>& outline)
{
    std::vector<std::pair<double, double>> out;
    for (const Point& p : outline)
        out.push_back({std::round(p.x * 1e3) / 1e3, std::round(p.y * 1e3) / 1e3});
    return out;
}

// The stepped union of body and lands, each grown by 0.25: the SOT-23-3's
// left side notched between its two lands (KiCad's own files stand the notch
// at 0.39, its generator's binary fuzz; the union of the figures gives 0.4),
// its right side one step round pin 3; the SOT-23-5's right side notched
// where the middle lead is missing.
TEST(SotCourtyard, StepsRoundLandsAndBody)
{
    using P = std::vector<std::pair<double, double>>;
    const P three = rounded(sot(3).courtyard);
    const P want3
        = {{-2.05, -1.5}, {-1.05, -1.5}, {-1.05, -1.7}, {1.05, -1.7}, {1.05, -0.55}, {2.05, -0.55},
           {2.05, 0.55},  {1.05, 0.55},  {1.05, 1.7},   {-1.05, 1.7}, {-1.05, 1.5},  {-2.05, 1.5},
           {-2.05, 0.4},  {-1.05, 0.4},  {-1.05, -0.4}, {-2.05, -0.4}};
    ASSERT_EQ(three.size(), want3.size());
    EXPECT_TRUE(std::is_permutation(three.begin(), three.end(), want3.begin()));
    const P five = rounded(sot(5).courtyard);
    EXPECT_EQ(five.size(), 16u);
    EXPECT_NE(std::find(five.begin(), five.end(), std::pair{1.05, 0.4}), five.end());
    EXPECT_EQ(std::find(five.begin(), five.end(), std::pair{-1.05, 0.4}), five.end());
    EXPECT_EQ(rounded(sot(6).courtyard).size(), 12u);
}

// KiCad's SOT-23-3: the top and bottom whole, the left side broken round
// both lands with the stubs at the corners kept, the right side round pin 3;
// the arrow beside the left silk, pointing up at pin 1 from the gap below
// it (KiCad's at -0.38: its generator's fuzz), down from above on the
// SOT-23-5 whose lands leave no gap.
TEST(SotSilk, BrokenAtTheLandsAsKicadsLibrary)
{
    const LibraryFootprint f = sot(3);
    std::vector<std::vector<double>> got;
    for (const SilkLine& l : f.pattern.lines) {
        EXPECT_EQ(l.width, kSilkWidth);
        const double x0 = std::min(l.start.x, l.end.x), x1 = std::max(l.start.x, l.end.x);
        const double y0 = std::min(l.start.y, l.end.y), y1 = std::max(l.start.y, l.end.y);
        got.push_back({std::round(x0 * 1e3) / 1e3, std::round(y0 * 1e3) / 1e3,
                       std::round(x1 * 1e3) / 1e3, std::round(y1 * 1e3) / 1e3});
    }
    const std::vector<std::vector<double>> want
        = {{-0.91, -1.56, 0.91, -1.56}, {0.91, -1.56, 0.91, -0.56}, {0.91, 0.56, 0.91, 1.56},
           {-0.91, 1.56, 0.91, 1.56},   {-0.91, 1.51, -0.91, 1.56}, {-0.91, -0.39, -0.91, 0.39},
           {-0.91, -1.56, -0.91, -1.51}};
    ASSERT_EQ(got.size(), want.size());
    EXPECT_TRUE(std::is_permutation(got.begin(), got.end(), want.begin()));
    struct Arrow {
        int leads;
        double tipY, baseY;
    };
    for (const Arrow& a : {Arrow{3, -0.39, -0.06}, Arrow{5, -1.51, -1.84}}) {
        const LibraryFootprint g = sot(a.leads);
        EXPECT_NEAR(g.pinOneArrow[0].x, -1.45, 1e-9);
        EXPECT_NEAR(g.pinOneArrow[0].y, a.tipY, 1e-9);
        for (int k : {1, 2})
            EXPECT_NEAR(g.pinOneArrow[k].y, a.baseY, 1e-9);
        EXPECT_NEAR(std::abs(g.pinOneArrow[1].x - g.pinOneArrow[2].x), 0.48, 1e-9);
    }
}

TEST(SotBody, ChamferedAtPinOneAndEstimatedWhenNotGiven)
{
    const LibraryFootprint f = sot(5);
    ASSERT_EQ(f.fabOutline.size(), 5u);
    EXPECT_NEAR(f.fabOutline[0].x, -0.4, 1e-9);
    EXPECT_NEAR(f.fabOutline[0].y, -1.45, 1e-9);
    EXPECT_NEAR(f.fabOutline[4].x, -0.8, 1e-9);
    EXPECT_NEAR(f.fabOutline[4].y, -1.05, 1e-9);
    EXPECT_FALSE(f.bodyEstimated);
    EXPECT_NEAR(f.fabReference.size, 0.72, 1e-9);
    EXPECT_EQ(f.fabReference.angle, 90);

    ipc::CalculatorInputs bare = sot23();
    bare.bodyW.reset();
    bare.bodyL.reset();
    const LibraryFootprint e = sot(5, bare);
    EXPECT_TRUE(e.bodyEstimated);
    // Between the lands' inner ends (G = 0.95) and over them along.
    EXPECT_NEAR(e.body.width, 0.95, 1e-9);
    EXPECT_NEAR(e.body.length, 2.5, 1e-9);
    // A typed body wins over the datasheet's.
    const LibraryFootprint typed
        = sotFootprintFrom(3, sot23(), BodySize{1.3, 2.2}, ipc::DensityLevel::B);
    EXPECT_NEAR(typed.body.width, 1.3, 1e-9);
    EXPECT_NEAR(typed.body.length, 2.2, 1e-9);
}

// Level A's larger lands and courtyard, C's smaller ones.
TEST(SotLevels, LandsAndCourtyardFollowTheLevel)
{
    const LibraryFootprint a = sotFootprintFrom(3, sot23(), std::nullopt, ipc::DensityLevel::A);
    const LibraryFootprint c = sotFootprintFrom(3, sot23(), std::nullopt, ipc::DensityLevel::C);
    EXPECT_GT(a.pattern.pads[0].size.x, c.pattern.pads[0].size.x);
    EXPECT_NEAR(a.pattern.courtyard.y0, -1.45 - 0.5, 1e-9);
    EXPECT_NEAR(c.pattern.courtyard.y0, -1.45 - 0.1, 1e-9);
}

struct Naming {
    int leads;
    std::string package, name;
    std::string wantName, wantTags;
};

const Naming kNamings[] = {
    {3, "", "", "SOT-23-3", "SOT TO_SOT_SMD"},
    {5, "", "", "SOT-23-5", "SOT TO_SOT_SMD"},
    {6, "", "", "SOT-23-6", "SOT TO_SOT_SMD"},
    {5, "SC-70", "", "SC-70-5", "SOT TO_SOT_SMD SC-70-5"},
    {6, "", "SOT-363_SC-70-6", "SOT-363_SC-70-6", "SOT TO_SOT_SMD"},
};

PartDescription sotPart(int leads, std::string package = {}, std::string name = {})
{
    PartDescription part;
    part.family = Family::Sot;
    part.millimetres = true;
    part.unitMm = 1;
    part.package = package;
    LandFigures figures;
    figures.datasheet = sot23();
    figures.leads = leads;
    figures.package = std::move(package);
    figures.name = std::move(name);
    part.figures = figures;
    return part;
}

class SotNaming : public ::testing::TestWithParam<Naming> {};

// The family's builder, as every output reaches it: named and tagged as
// KiCad's library, its lands the datasheet's.
TEST_P(SotNaming, AsKicadsLibrary)
{
    const Naming& n = GetParam();
    KicadChoices choices;
    choices.datasheet = "https://example.com/sot.pdf";
    const LibraryFootprint f = footprintOf(sotPart(n.leads, n.package, n.name), choices);
    EXPECT_EQ(f.name, n.wantName);
    EXPECT_EQ(f.tags, n.wantTags);
    EXPECT_EQ(f.package, "SOT");
    EXPECT_EQ(f.datasheet, choices.datasheet);
    EXPECT_EQ(f.pattern.summary.family, Family::Sot);
    EXPECT_EQ(f.pattern.summary.count, n.leads);
    ASSERT_EQ(f.pattern.pads.size(), std::size_t(n.leads));
    EXPECT_NEAR(f.pattern.pads[0].centre.x, -1.1375, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Sot23, SotNaming, ::testing::ValuesIn(kNamings));

// KiCad's coordinates end near 2147 mm; the row families' limit holds.
TEST(SotBody, BeyondKicadsRangeIsRefused)
{
    try {
        sotFootprintFrom(3, sot23(), BodySize{5000, 5000}, ipc::DensityLevel::B);
        ADD_FAILURE() << "a 5 m body made a footprint";
    } catch (const RunError& e) {
        EXPECT_EQ(e.message().id, MessageId::BeyondKicadRange);
    }
    EXPECT_NO_THROW(sotFootprintFrom(3, sot23(), BodySize{1990, 1990}, ipc::DensityLevel::B));
}

TEST(SotNaming, RefusesCountsTheFamilyDoesNotComeIn)
{
    for (int leads : {0, 2, 4, 8}) {
        try {
            footprintOf(sotPart(leads), {});
            ADD_FAILURE() << leads << " leads made a footprint";
        } catch (const RunError& e) {
            EXPECT_EQ(e.message().id, MessageId::SotPinCount) << leads;
        }
    }
}

} // namespace
