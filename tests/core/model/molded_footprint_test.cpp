/*
 * Checks the two-terminal footprint that moldedFootprint makes straight from a part description,
 * without typed entries or a record. The tests start from one complete 3.2 by 1.6 mm part, then
 * clear or change single figures to see what is derived, estimated or refused. Results are judged
 * by lands, courtyard, name, tags and description; refusals arrive as a RunError whose exact text
 * is compared.
 */
#include "core/model/family_footprints.h"
#include "core/record/run_error.h"

#include <gtest/gtest.h>

#include <string>

using namespace ferrolay;

namespace {

// Builds a part with every figure moldedFootprint needs, in millimetres. An empty name asks for
// one made from the package word, the body and the height.
PartDescription tantalumA(std::string name, std::string package = "CP")
{
    PartDescription p;
    p.family = Family::Molded;
    p.millimetres = true;
    p.unitMm = 1;
    p.body = BodySize{3.2, 1.6};
    LandFigures f;
    f.datasheet = ipc::defaultInputs(Family::Molded);
    f.datasheet.leadSpan = {3.0, 3.4};
    f.datasheet.terminalLength = {0.5, 1.0};
    f.datasheet.leadWidth = {1.1, 1.3};
    f.datasheet.height = ipc::Span{1.8, 1.8};
    // The flags, not the numbers, mark a figure as given; the default inputs already fill the
    // fields, so a value alone would not tell.
    f.leadSpanGiven = f.terminalGiven = f.leadWidthGiven = true;
    f.package = std::move(package);
    f.name = std::move(name);
    p.figures = f;
    return p;
}

} // namespace

// KiCad's CP_EIA-3216-18_Kemet-A: its lands, courtyard, name, words and
// the anode's marks.
TEST(MoldedFootprint, TantalumAsKicadsLibrary)
{
    const LibraryFootprint f = moldedFootprint(tantalumA("CP_EIA-3216-18_Kemet-A"), {});
    EXPECT_EQ(f.name, "CP_EIA-3216-18_Kemet-A");
    EXPECT_EQ(f.tags, "capacitor tantalum");
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves open what follows it.
    EXPECT_EQ(f.description.rfind("Tantalum Capacitor SMD Kemet-A (3216-18 Metric), IPC-7351 "
                                  "nominal, generated with Ferrolay ",
                                  0),
              0u)
        << f.description;
    ASSERT_EQ(f.pattern.pads.size(), 2u);
    EXPECT_EQ(f.pattern.pads[0].name(), "1");
    // The land runs from 0.645 to 2.06 mm from the middle: 1.3525 less and plus half of 1.415.
    EXPECT_NEAR(f.pattern.pads[0].centre.x, -1.3525, 1e-9);
    EXPECT_NEAR(f.pattern.pads[0].size.x, 1.415, 1e-9);
    EXPECT_NEAR(f.pattern.pads[0].size.y, 1.39, 1e-9);
    // Along x the land's end rules, 2.06 + 0.25 = 2.31; along y the body does, 0.8 + 0.25 = 1.05,
    // being wider than the 1.39 mm land.
    EXPECT_NEAR(f.courtyard[2].x, 2.31, 1e-9);
    EXPECT_NEAR(f.courtyard[2].y, 1.05, 1e-9);
    EXPECT_EQ(f.fabOutline.size(), 5u);
    EXPECT_EQ(f.pattern.lines.size(), 3u);
    EXPECT_FALSE(f.bodyEstimated);
    EXPECT_EQ(f.pattern.summary.family, Family::Molded);
}

TEST(MoldedFootprint, NamedFromBodyAndHeight)
{
    // The digits are tenths of a millimetre: 3.2 by 1.6 gives 3216 and a height of 1.8 gives 18.
    // EIA is added for CP but not for D.
    EXPECT_EQ(moldedFootprint(tantalumA(""), {}).name, "CP_EIA-3216-18");
    const LibraryFootprint d = moldedFootprint(tantalumA("", "D"), {});
    EXPECT_EQ(d.name, "D_3216-18");
    EXPECT_EQ(d.tags, "diode");
    EXPECT_EQ(d.fabOutline.size(), 5u);
    // An inductor has no pole to mark.
    const LibraryFootprint l = moldedFootprint(tantalumA("", "L"), {});
    EXPECT_EQ(l.fabOutline.size(), 4u);
    EXPECT_EQ(l.tags, "inductor");
    PartDescription unnamed = tantalumA("");
    // Without a height the name simply ends after the body's digits.
    unnamed.figures->datasheet.height.reset();
    EXPECT_EQ(moldedFootprint(unnamed, {}).name, "CP_EIA-3216");
    KicadChoices sheet;
    sheet.datasheet = "https://example.com/t.pdf";
    EXPECT_NE(moldedFootprint(tantalumA(""), sheet)
                  .description.find(", (Body size from: https://example.com/t.pdf), generated"),
              std::string::npos);
}

// Without the datasheet's body its length is L's middle and its width the
// lands'; the footprint says it was estimated.
TEST(MoldedFootprint, BodyEstimatedWithoutOne)
{
    PartDescription p = tantalumA("");
    p.body.reset();
    const LibraryFootprint f = moldedFootprint(p, {});
    EXPECT_TRUE(f.bodyEstimated);
    // BodySize's width runs through the terminals here, so it takes the middle of 3.0 and 3.4; its
    // length, across them, takes the land's 1.39.
    EXPECT_NEAR(f.body.width, 3.2, 1e-9);
    EXPECT_NEAR(f.body.length, 1.39, 1e-9);
}

TEST(MoldedFootprint, EveryFigureFromTheDatasheet)
{
    PartDescription p = tantalumA("");
    // The terminal's values stay in place and only the flag is cleared, yet the part must be
    // refused, with the option that supplies the figure named.
    p.figures->terminalGiven = false;
    try {
        moldedFootprint(p, {});
        FAIL() << "no failure";
    } catch (const RunError& e) {
        EXPECT_STREQ(e.what(),
                     "Comprimento do terminal T: falta o valor do datasheet: informe-o "
                     "com --lead-length.");
    }
}

// Nothing a board could hold names no part: refused before a name is made.
TEST(MoldedFootprint, RefusesBodiesAndHeightsNoPartHas)
{
    // Takes the part by value and turns the refusal into text; a part that passes returns a phrase
    // that matches none of the expected messages.
    auto failure = [](PartDescription p) {
        try {
            moldedFootprint(p, {});
        } catch (const RunError& e) {
            return std::string(e.what());
        }
        return std::string("(no failure)");
    };
    PartDescription tall = tantalumA("");
    // Only the upper limit is absurd, so a plausible minimum does not save the height.
    tall.figures->datasheet.height = ipc::Span{1, 1e300};
    EXPECT_EQ(failure(tall), "Altura A (--height): o valor é grande demais para um componente.");
    PartDescription wide = tantalumA("");
    wide.body = BodySize{3.2, 1e9};
    EXPECT_EQ(failure(wide), "Corpo (--body): o valor é grande demais para um componente.");
    // One side at zero is enough to refuse the body, even with a sound 1.6 mm for the other.
    wide.body = BodySize{0, 1.6};
    EXPECT_EQ(failure(wide), "Corpo (--body): o valor deve ser maior que zero (0 mm).");
}
