// The part of a family of "Outros" as its texts describe it: read once, in
// the window's unit, and refused by name when a text does not read.

#include "ui/other_part.h"

#include "core/record/run_error.h"

#include <gtest/gtest.h>

namespace ferrolay::ui::test {
namespace {

// With the last argument false, plain numbers are taken as mils and multiplied by 0.0254, so the
// pitch 37.4 comes out as 0.94996 mm. The later calls pass true and their figures stay as typed.
TEST(OtherPart, ReadsTheFiguresInTheWindowsUnitIntoMillimetres)
{
    const PartDescription p = otherPart(Family::Sot,
                                        {{"--n", "5"},
                                         {"--lead-span", "110:114"},
                                         {"--lead-length", "12:24"},
                                         {"--pitch", "37.4"},
                                         {"--body", "63x114"},
                                         {"--density", "C"}},
                                        false);
    // The figures and the body are optional, so each is asserted before it is dereferenced.
    ASSERT_TRUE(p.figures);
    const LandFigures& f = *p.figures;
    EXPECT_EQ(f.leads, 5);
    EXPECT_DOUBLE_EQ(f.datasheet.leadSpan.min, 110 * 0.0254);
    EXPECT_DOUBLE_EQ(f.datasheet.leadSpan.max, 114 * 0.0254);
    EXPECT_DOUBLE_EQ(f.datasheet.pitch, 37.4 * 0.0254);
    // The flags tell a typed figure from a default: --lead-width was left out, so its flag stays
    // false although the field below holds a usable value.
    EXPECT_TRUE(f.leadSpanGiven && f.terminalGiven && !f.leadWidthGiven);
    // What was not given is the family's own starting point.
    EXPECT_EQ(f.datasheet.leadWidth.min, ipc::defaultInputs(Family::Sot).leadWidth.min);
    EXPECT_EQ(f.datasheet.level, ipc::DensityLevel::C);
    EXPECT_EQ(p.density, ipc::DensityLevel::C);
    ASSERT_TRUE(p.body);
    EXPECT_DOUBLE_EQ(p.body->width, 63 * 0.0254);
    // The conversion is already done, so the description calls itself millimetres with a unit of 1
    // even though the texts were in mils. Scaling it again would shrink the part a second time.
    EXPECT_TRUE(p.millimetres);
    EXPECT_EQ(p.unitMm, 1);

    // A SOT without a count is an SOT-23-3; a chip always has two.
    EXPECT_EQ(otherPart(Family::Sot, {}, true).figures->leads, 3);
    EXPECT_EQ(otherPart(Family::Chip, {{"--size", "0603"}}, true).figures->leads, 2);
    const PartDescription tab = otherPart(
        Family::Tab, {{"--cut-leads", "2"}, {"--tab-pin", "4"}, {"--lead-land", "2.2x1.2"}}, true);
    EXPECT_EQ(tab.figures->cutLeads, std::vector<int>{2});
    EXPECT_EQ(tab.figures->tabPin, 4);
    EXPECT_DOUBLE_EQ(tab.figures->leadLand->width, 2.2);
}

// One option and one text that must be refused, tried alone for the given family.
struct Refusal {
    Family family;
    const char* option;
    const char* text;
    // Either the faulty text itself or the option it was given for: "-0.95" is looked for as
    // "--pitch".
    const char* named; // what the message must name
};

class OtherPartRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(OtherPartRefuses, NamingTheTextThatDoesNotRead)
{
    const Refusal& r = GetParam();
    try {
        otherPart(r.family, {{r.option, r.text}}, true);
        // Reached only if nothing was thrown. FAIL records the failure and returns, so the handler
        // below does not see it.
        FAIL() << r.option << ' ' << r.text << " was taken";
    } catch (const RunError& e) {
        EXPECT_NE(std::string(e.what()).find(r.named), std::string::npos) << e.what();
    }
}

// Some texts do not parse, such as a letter in a size, a dash where a range takes a colon, an
// empty item in a list or a land with one side. Others are well-formed numbers the family does not
// take: 4 or 40 leads, a negative pitch, a height of 0:0.
INSTANTIATE_TEST_SUITE_P(Texts, OtherPartRefuses,
                         ::testing::Values(Refusal{Family::Chip, "--size", "06o3", "06o3"},
                                           Refusal{Family::Chip, "--lead-span", "1.5-1.7",
                                                   "1.5-1.7"},
                                           Refusal{Family::Chip, "--package", "R 1", "R 1"},
                                           Refusal{Family::Sot, "--n", "4", "4"},
                                           Refusal{Family::Sot, "--pitch", "-0.95", "--pitch"},
                                           Refusal{Family::Tab, "--n", "40", "40"},
                                           Refusal{Family::Tab, "--cut-leads", "2,,3", "2,,3"},
                                           Refusal{Family::Tab, "--tab-land", "6x", "--tab-land"},
                                           Refusal{Family::Molded, "--height", "0:0", "--height"}));

} // namespace
} // namespace ferrolay::ui::test
