#include "core/ipc/tab_lands.h"
#include "core/record/run_error.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace ferrolay;
using namespace ferrolay::ipc;

namespace {

std::string failure(const std::function<void()>& f)
{
    try {
        f();
    } catch (const RunError& e) {
        return e.what();
    }
    return "(no failure)";
}

struct RecommendedCase {
    const char* name;
    RecommendedLand lead, tab;
    double landLength, overall, body, overhang;
    double leadOuter, tabCentre; // from the body's centre, as KiCad's file has them
};

void PrintTo(const RecommendedCase& c, std::ostream* os) { *os << c.name; }

class Recommended : public ::testing::TestWithParam<RecommendedCase> {};

// The origin at the body's centre: the land pattern's outer edges centred
// on the lead tips and the tab's far end.
TEST_P(Recommended, OuterEdgesCentredOnTheOverallExtent)
{
    const RecommendedCase& c = GetParam();
    const TabLands lands = recommendedTabLands(c.lead, c.tab, c.landLength);
    const double at = extentCentre(c.overall, c.body, c.overhang);
    EXPECT_NEAR(lands.leadOuter + at, c.leadOuter, 1e-9);
    EXPECT_NEAR(lands.tabCentre() + at, c.tabCentre, 1e-9);
    EXPECT_NEAR(lands.tabOuter - lands.leadOuter, c.landLength, 1e-9);
    EXPECT_NEAR(lands.leadLength(), c.lead.length, 1e-9);
    EXPECT_NEAR(lands.tabLength(), c.tab.length, 1e-9);
    EXPECT_EQ(lands.leadWidth, c.lead.width);
    EXPECT_EQ(lands.tabWidth, c.tab.width);
}

INSTANTIATE_TEST_SUITE_P(
    KicadLibrary, Recommended,
    ::testing::Values(
        RecommendedCase{"TO252", {2.2, 1.2}, {6.4, 5.8}, 10.6, 9.9, 6.22, 1.0, -6.14, 1.26},
        RecommendedCase{"TO263", {4.6, 1.1}, {9.4, 10.8}, 16.15, 15.0, 9.25, 1.0, -9.95, 1.50},
        // Leads at both ends of the body: centred.
        RecommendedCase{"SOT223", {2, 1.5}, {2, 3.8}, 8.3, 7.0, 3.5, 1.75, -4.15, 3.15}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Recommended, LandsThatWouldMeetAreRefusedNamingTheLandLength)
{
    const std::string why = failure([] { recommendedTabLands({2.2, 1.2}, {6.4, 5.8}, 8.6); });
    EXPECT_NE(why.find(kLandLengthField.caption), std::string::npos) << why;
    EXPECT_NE(why.find("sobrepõem"), std::string::npos) << why;
    EXPECT_NE(failure([] {
                  recommendedTabLands({2.2, 1.2}, {6.4, 5.8}, 0);
              }).find("maior que zero"),
              std::string::npos);
}

CalculatorInputs dpakLeads()
{
    CalculatorInputs in;
    in.leadSpan = {9.4, 10.4};
    in.terminalLength = {0.9, 1.5};
    in.leadWidth = {0.64, 0.89};
    in.pitch = 2.28;
    return in;
}

// Worked by hand at level B, F 0.1, P 0.05. Leads (gull wing): Z = 9.4 + 0.7
// + √1.0125 → 11.10, G = 8.155744 − 0.7 − √1.7325 → 6.15, X → 0.95. Tab
// (flat, T 5.0–5.5, W 5.1–5.5): Z = 9.4 + 0.4 + √1.0125 → 10.80; Smax,rms =
// 0.4 − (2 − √1.5)/2, G = 0.012372 − √1.5125 = −1.217 → −1.20: the tab's
// land reaches past the part's centre; X = 5.1 + √0.1725 → 5.50.
TEST(Calculated, EachEndByItsOwnFilletRow)
{
    const TabLands lands = calculatedTabLands(dpakLeads(), {5.0, 5.5}, {5.1, 5.5});
    EXPECT_NEAR(lands.leadOuter, -5.55, 1e-9);
    EXPECT_NEAR(lands.leadInner, -3.075, 1e-9);
    EXPECT_NEAR(lands.leadWidth, 0.95, 1e-9);
    EXPECT_NEAR(lands.tabInner, -0.60, 1e-9);
    EXPECT_NEAR(lands.tabOuter, 5.40, 1e-9);
    EXPECT_NEAR(lands.tabWidth, 5.50, 1e-9);
    // Level A: longer toes at both ends; the flat row's toe is the shorter.
    CalculatorInputs a = dpakLeads();
    a.level = DensityLevel::A;
    const TabLands most = calculatedTabLands(a, {5.0, 5.5}, {5.1, 5.5});
    EXPECT_NEAR(lands.leadOuter - most.leadOuter, 0.20, 0.05 + 1e-9);
    EXPECT_NEAR(most.tabOuter - lands.tabOuter, 0.10, 0.05 + 1e-9);
}

TEST(Calculated, RefusalsNameTheTabsFigures)
{
    struct Case {
        const char* name;
        Span length, width;
        const char* field;
        const char* says;
    } cases[] = {
        {"length reversed", {5.5, 5.0}, {5.1, 5.5}, kTabLengthField.caption, "mínimo"},
        {"no width", {5.0, 5.5}, {0, 5.5}, kTabWidthField.caption, "maior que zero"},
        // A tab that reaches the leads' lands.
        {"too long", {8.5, 9.0}, {5.1, 5.5}, kTabLengthField.caption, "sobrepõem"},
    };
    for (const Case& c : cases) {
        const std::string why
            = failure([&] { calculatedTabLands(dpakLeads(), c.length, c.width); });
        EXPECT_NE(why.find(c.field), std::string::npos) << c.name << ": " << why;
        EXPECT_NE(why.find(c.says), std::string::npos) << c.name << ": " << why;
    }
    // The leads' own figures are refused as the calculator refuses them.
    CalculatorInputs wide = dpakLeads();
    wide.leadWidth = {2.2, 2.4};
    EXPECT_NE(failure([&] {
                  calculatedTabLands(wide, {5.0, 5.5}, {5.1, 5.5});
              }).find(kLeadWidthField.caption),
              std::string::npos);
}

} // namespace
