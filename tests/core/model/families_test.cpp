/*
 * Checks what the program holds about each package family against a second table written by hand,
 * then follows the families through the code that relies on it. One test compares the two tables
 * row by row, and the next goes from the option name and from the record's flags back to the same
 * family. A third builds land patterns and counts their pads, and the last pins down the caption
 * texts that entries and messages share. The tests share only constant tables, so their order does
 * not matter.
 */
#include "core/model/families.h"

#include "core/model/land_pattern.h"
#include "core/model/package_name.h"
#include "core/record/entry_values.h"
#include "core/record/job.h"

#include "core/test_support.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace ferrolay;
using ipc::LeadForm;

namespace {

// What each family is, written out apart from the tables, so that a row
// that drifts (a swapped caption, a wrong flag, a lost lead form) fails.
struct Expected {
    Family family;
    const char* option;
    const char* name;
    bool grid;
    // Zero for the grids, whose pads are counted by columns and rows instead.
    int padRows;
    const char* countCaption;
    const char* aCaption;
    // One flag is enough because a family takes either all the lead forms or none; the test tries
    // each form against it.
    bool takesLeadForms;
    // Filled in even where takesLeadForms is false: BGA takes no lead form and still has GullWing
    // as its default.
    LeadForm defaultForm;
    const char* packageWord; // with no lead form chosen
    LandBuilder builder;
};

const Expected kExpected[] = {
    {Family::Soj, "soj", "SOJ", false, 2, "No. Pinos", "Dimensão  A", true, LeadForm::JLead, "SOJ",
     LandBuilder::PadRows},
    {Family::Qfp, "qfp", "QFP", false, 4, "No. Pinos", "Dimensão  A", true, LeadForm::GullWing,
     "QFP", LandBuilder::PadRows},
    {Family::Bga, "bga", "BGA", true, 0, "No. Colunas Nx", "No. Linhas  Ny", false,
     LeadForm::GullWing, "BGA", LandBuilder::BallGrid},
    {Family::Xbga, "xbga", "XBGA", true, 0, "No. Colunas Nx", "No. Linhas  Ny", false,
     LeadForm::GullWing, "XBGA", LandBuilder::BallGrid},
    {Family::Chip, "chip", "Chip", false, 2, "No. Pinos", "Dimensão  A", false, LeadForm::NoLead,
     "Chip", LandBuilder::Figures},
    {Family::Molded, "molded", "Molded", false, 2, "No. Pinos", "Dimensão  A", false,
     LeadForm::JLead, "Molded", LandBuilder::Figures},
    {Family::Sot, "sot", "SOT", false, 2, "No. Pinos", "Dimensão  A", false, LeadForm::GullWing,
     "SOT", LandBuilder::Figures},
    {Family::Tab, "tab", "TAB", false, 2, "No. Pinos", "Dimensão  A", false, LeadForm::GullWing,
     "TAB", LandBuilder::Figures},
};

// Raising kFamilyCount without adding a row above stops the build here.
static_assert(std::size(kExpected) == kFamilyCount);

TEST(FamilyTable, EachRowSaysWhatItsFamilyIs)
{
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.name);
        const FamilyRow& row = familyRow(e.family);
        EXPECT_STREQ(row.option, e.option);
        EXPECT_STREQ(familyName(e.family), e.name);
        EXPECT_EQ(isGrid(e.family), e.grid);
        EXPECT_EQ(padRowsOf(e.family), e.padRows);
        EXPECT_STREQ(caption(row.count), e.countCaption);
        EXPECT_STREQ(caption(row.a), e.aCaption);
        EXPECT_EQ(ipc::defaultLeadForm(e.family), e.defaultForm);
        for (const ipc::LeadFormName& form : ipc::kLeadForms)
            EXPECT_EQ(ipc::takesLeadForm(e.family, form.form), e.takesLeadForms) << form.name;
        EXPECT_EQ(defaultPackageWord(e.family, std::nullopt), e.packageWord);
        EXPECT_EQ(modelFamily(e.family).builder, e.builder);
        EXPECT_EQ(ipc::calculatorFamily(e.family).lands,
                  e.grid ? ipc::LandTables::Balls : ipc::LandTables::Fillets);
    }
}

// The option name, the record's flags and the entry reader all lead back to
// the same row: a family whose flags said another family would be drawn as
// that one.
TEST(FamilyTable, OptionFlagsAndCaptionsLeadBackToTheSameFamily)
{
    for (const FamilyRow& row : kFamilies) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(familyNamed(row.option), row.family);
        // The families made from their figures leave the record's flags at
        // zero, which still say SOJ to every reader of the record.
        if (!hasRecord(row.family)) {
            // These families have to be left out of the checks below: with all three flags at
            // zero, familyOf would read their state as SOJ.
            EXPECT_EQ(row.qfp + row.bga + row.xbga, 0);
            continue;
        }
        Job j;
        j.family = row.family;
        const FootprintState s = stateFor(j);
        EXPECT_EQ(familyOf(s), row.family);
        EXPECT_EQ(isGrid(s), row.layout == Layout::Grid);
        EXPECT_EQ(inFourRows(s), row.padRows == 4);
        EXPECT_EQ(inCheckerboard(s), row.checkerboard);
        const EntryValues read = readEntries(s, j.entries);
        EXPECT_STREQ(read.count.caption, caption(row.count));
        EXPECT_STREQ(read.a.caption, caption(row.a));
    }
    EXPECT_STREQ(kFamilyOptions.data(), "soj|qfp|bga|xbga|chip|molded|sot|tab");
    // Only the lower-case option is matched, not the displayed name, and an empty text finds no
    // family rather than the first one.
    EXPECT_EQ(familyNamed("QFP"), std::nullopt);
    EXPECT_EQ(familyNamed(""), std::nullopt);
}

TEST(FamilyTable, TheModelBuildsEachFamilyWithItsOwnBuilder)
{
    // A grid reads these two texts as columns and rows, while pad rows read them as the pin count
    // and dimension A. So only the grids get them, and the other families keep the window's
    // defaults.
    EntryTexts grid;
    grid.Text2 = "4";
    grid.Text3 = "3";
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.name);
        if (e.builder == LandBuilder::Figures)
            continue; // footprintOf's, from the figures
        const Job j = test::job(e.family, false, e.grid ? grid : EntryTexts{});
        const FootprintState s = stateFor(j);
        const LandPattern p = buildLandPattern(describePart(s, readEntries(s, j.entries)));
        EXPECT_EQ(p.summary.family, e.family);
        if (e.grid) {
            // 4 × 3 places; the checkerboard keeps every other one.
            EXPECT_EQ(p.pads.size(), familyRow(e.family).checkerboard ? 6u : 12u);
            // Circles mark the ball grids; the pad rows below are rectangles because the job is
            // not turned, and turned ones would be ovals.
            EXPECT_EQ(p.pads.front().shape, PadShape::Circle);
        } else {
            EXPECT_EQ(p.pads.size(), 24u); // the window's default N
            EXPECT_EQ(p.pads.front().shape, PadShape::Rect);
        }
    }
}

TEST(Captions, KeepTheirBytesAndAreEachOnce)
{
    struct Case {
        Caption id;
        const char* text;
    };
    // The accented letters are spelled out as UTF-8 bytes, so the check does not depend on how
    // this source is encoded. A hex escape runs on through any hex digit that follows, so a
    // caption with a letter from a to f after the accent needs its literal split in two.
    const Case cases[] = {
        {Caption::Pins, "No. Pinos"},
        {Caption::DimensionA, "Dimens\xc3\xa3o  A"},
        {Caption::DistanceA, "Dist\xc3\xa2ncia  A"},
        {Caption::Columns, "No. Colunas Nx"},
        {Caption::Rows, "No. Linhas  Ny"},
        {Caption::LengthB, "Comprimento  B"},
        {Caption::PitchC, "Passo  C"},
        {Caption::WidthD, "Largura  D"},
        {Caption::Swell, "Swell Masc. Solda"},
        {Caption::ExposedPadW, "Pad exposto W"},
        {Caption::ExposedPadL, "Pad exposto L"},
    };
    // With the sizes equal and each text seen only once below, no caption can be left out or
    // listed twice.
    ASSERT_EQ(std::size(cases), kCaptions.size());
    std::set<std::string> seen;
    for (const Case& c : cases) {
        EXPECT_STREQ(caption(c.id), c.text);
        EXPECT_TRUE(seen.insert(caption(c.id)).second) << c.text;
    }
    EXPECT_EQ(messageText(quotedCaption(Caption::PitchC)), "\"Passo  C\"");
}

} // namespace
