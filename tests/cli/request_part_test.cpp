/*
 * Follows command-line options all the way to a part description, with no file written in between.
 * The arguments become a request, its job gives a footprint state, and that state is used to read
 * the job's entries before describePart joins the three. The tests look only at the resulting
 * PartDescription: first at lengths turned into millimetres, then at the choices a library
 * footprint needs.
 */
#include "cli/gen_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ferrolay;

namespace {

PartDescription partOf(const std::vector<std::string>& args)
{
    const cli::GenRequest r = cli::parseArguments(args);
    // The state comes from the request's own job and also reads that job's entries, so the texts
    // are interpreted under the same settings the part is described with.
    const FootprintState s = stateFor(r.job);
    return cli::describePart(r, s, readEntries(s, r.job.entries));
}

// The request's sizes reach the part as numbers, in millimetres: the unit
// given after them still applies, and the exposed pad keeps W across the rows.
TEST(RequestPart, SizesAndHeightsInMillimetresWhateverTheOrder)
{
    // No --unit is given, so the numbers count as mils. The two ranges come out as their means:
    // 40:60 gives 50 and 2:6 gives 4.
    const PartDescription mils = partOf({"--body", "150x200", "--ep", "60x90", "--3d", "--height",
                                         "40:60", "--standoff", "2:6", "--kicad", "x.kicad_mod"});
    // Fatal, because the next lines dereference the optional.
    ASSERT_TRUE(mils.body);
    EXPECT_DOUBLE_EQ(mils.body->width, 150 * kMmPerMil);
    EXPECT_DOUBLE_EQ(mils.body->length, 200 * kMmPerMil);
    ASSERT_TRUE(mils.exposedPad);
    EXPECT_DOUBLE_EQ(mils.exposedPad->width, 60 * kMmPerMil);
    EXPECT_DOUBLE_EQ(mils.exposedPad->length, 90 * kMmPerMil);
    EXPECT_DOUBLE_EQ(mils.height, 50 * kMmPerMil);
    EXPECT_DOUBLE_EQ(mils.standoff, 4 * kMmPerMil);

    // Here --unit follows the sizes. Converting each size as it is met would take 3.9 for mils and
    // give about 0.099 mm.
    const PartDescription mm
        = partOf({"--body", "3.9x4.9",  "--family", "qfp", "--n",     "24",         "--a",
                  "3.9",    "--b",      "0.85",     "--c", "0.5",     "--d",        "0.25",
                  "--ep",   "2.65x2.1", "--unit",   "mm",  "--kicad", "x.kicad_mod"});
    EXPECT_DOUBLE_EQ(mm.body->width, 3.9);
    EXPECT_DOUBLE_EQ(mm.exposedPad->width, 2.65);
    EXPECT_DOUBLE_EQ(mm.exposedPad->length, 2.1);
    // Without --height the part carries 0 instead of a guessed height.
    EXPECT_EQ(mm.height, 0);
    EXPECT_FALSE(mm.calculated);
}

// The library side of the options belongs to the part, not to the writer.
TEST(RequestPart, CarriesTheLibrarySide)
{
    const PartDescription p = partOf({"--family",
                                      "qfp",
                                      "--unit",
                                      "mm",
                                      "--n",
                                      "24",
                                      "--c",
                                      "0.5",
                                      "--ep",
                                      "2.65x2.65",
                                      "--ep-paste-grid",
                                      "3x2",
                                      "--ep-paste-coverage",
                                      "0.5",
                                      "--density",
                                      "A",
                                      "--lead-form",
                                      "no-lead",
                                      "--package",
                                      "VQFN",
                                      "--lead-span",
                                      "3.9:4.1",
                                      "--lead-length",
                                      "0.3:0.5",
                                      "--lead-width",
                                      "0.18:0.3",
                                      "--kicad",
                                      "x.kicad_mod"});
    // The outer parentheses keep the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(p.paste.grid, (std::pair{3, 2}));
    EXPECT_DOUBLE_EQ(p.paste.coverage, 0.5);
    EXPECT_EQ(p.density, ipc::DensityLevel::A);
    EXPECT_EQ(p.leadForm, ipc::LeadForm::NoLead);
    EXPECT_EQ(p.package, "VQFN");
    // No --body was given, so the size stays absent, even though the lead span is known.
    EXPECT_FALSE(p.body);
}

} // namespace
