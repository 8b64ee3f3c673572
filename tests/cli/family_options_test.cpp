/*
 * Checks how the options of the chip, sot, tab and molded families are read, refused and carried
 * through to a written footprint. The reading tests call the parser through parsed() and look at
 * the request it returns. The others go through genCall, which runs the program in process and
 * hands back its exit status and captured stderr. They tell the outcomes apart by status: 2 is a
 * usage error, 1 a run that failed and 0 success. Tests that write files work in a temporary
 * folder and remove it at the end.
 */
#include "cli/gen_options.h"

#include <gtest/gtest.h>

#include "common/files.h"
#include "gen_call.h"

#include <filesystem>

using namespace ferrolay;
namespace fs = std::filesystem;

namespace {

// Takes the list by value so that it can append an output option, which leaves each call below
// with only the options it is about. Only the parser is called, not the run.
cli::GenRequest parsed(std::vector<std::string> args)
{
    args.push_back("--kicad");
    args.push_back("x.kicad_mod");
    return cli::parseArguments(args);
}

// The families made from their figures read them once, in millimetres
// unless another unit is asked for.
TEST(FamilyFigures, AreReadIntoTheFiguresInMillimetres)
{
    // No --n is given, so the two leads expected below come from the family itself. A range such
    // as 0.65:0.95 is split into min and max.
    const cli::GenRequest chip = parsed({"--family", "chip", "--size", "0603", "--size-metric",
                                         "1608", "--lead-width", "0.65:0.95", "--package", "C"});
    ASSERT_TRUE(chip.figures);
    EXPECT_EQ(chip.figures->size, "0603");
    EXPECT_EQ(chip.figures->sizeMetric, "1608");
    EXPECT_EQ(chip.figures->leads, 2);
    EXPECT_EQ(chip.figures->package, "C");
    // The Given flags tell a range that was typed from one that was not: here the lead width was,
    // the lead span was not.
    EXPECT_TRUE(chip.figures->leadWidthGiven);
    EXPECT_FALSE(chip.figures->leadSpanGiven);
    EXPECT_DOUBLE_EQ(chip.figures->datasheet.leadWidth.min, 0.65);
    EXPECT_DOUBLE_EQ(chip.figures->datasheet.leadWidth.max, 0.95);

    // Mils are turned into millimetres while parsing: 100 becomes 2.54 and 50 becomes 1.27. The
    // expected values repeat the product by 0.0254, so rounding does not make them differ.
    const cli::GenRequest sot
        = parsed({"--family", "sot", "--n", "5", "--unit", "mils", "--lead-span", "100:110",
                  "--pitch", "37.4", "--height", "40:50"});
    ASSERT_TRUE(sot.figures);
    EXPECT_EQ(sot.figures->leads, 5);
    EXPECT_DOUBLE_EQ(sot.figures->datasheet.leadSpan.min, 100 * 0.0254);
    EXPECT_DOUBLE_EQ(sot.figures->datasheet.pitch, 37.4 * 0.0254);
    ASSERT_TRUE(sot.figures->datasheet.height);
    EXPECT_DOUBLE_EQ(sot.figures->datasheet.height->max, 50 * 0.0254);
    EXPECT_EQ(parsed({"--family", "sot"}).figures->leads, 3);

    // The cut position still counts as a lead: without --n the tab has 3 positions, and position 2
    // is listed as cut.
    const cli::GenRequest tab
        = parsed({"--family", "tab", "--lead-land", "2.2x1.2", "--tab-land", "6.4x5.8",
                  "--land-length", "10.6", "--cut-leads", "2", "--tab-pin", "2", "--tab-overhang",
                  "1.0", "--lead-span", "9.9:9.9", "--body", "6.22x6.6"});
    ASSERT_TRUE(tab.figures);
    const LandFigures& f = *tab.figures;
    EXPECT_EQ(f.leads, 3);
    EXPECT_EQ(f.cutLeads, std::vector<int>{2});
    EXPECT_EQ(f.tabPin, 2);
    // ASSERT rather than EXPECT, because the optionals are dereferenced next. In a pair such as
    // 6.4x5.8 the first number goes to the width and the second to the length.
    ASSERT_TRUE(f.leadLand && f.tabLand && f.landLength && f.tabOverhang);
    EXPECT_DOUBLE_EQ(f.leadLand->width, 2.2);
    EXPECT_DOUBLE_EQ(f.tabLand->length, 5.8);
    EXPECT_DOUBLE_EQ(*f.landLength, 10.6);
    EXPECT_DOUBLE_EQ(*f.tabOverhang, 1.0);

    const PartDescription part = cli::describePart(tab, {}, {});
    EXPECT_EQ(part.family, Family::Tab);
    ASSERT_TRUE(part.body && part.figures);
    EXPECT_DOUBLE_EQ(part.body->width, 6.22);

    // A qfp is not made from these figures, so the request leaves them empty instead of holding
    // defaults.
    EXPECT_FALSE(parsed({"--family", "qfp"}).figures);
}

// One refused command line, without its output option, and a fragment that must appear in stderr.
// The fragment may be just the start of the message.
struct Refusal {
    std::vector<std::string> args;
    const char* message;
};

class FamilyOptionRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(FamilyOptionRefusal, IsAUsageErrorNamingTheCause)
{
    auto args = GetParam().args;
    // The output option is added here so that the table holds only what is refused.
    args.insert(args.end(), {"--kicad", "x.kicad_mod"});
    const auto r = test::genCall(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
}

// Cases without --family are judged as soj, which the message about --size shows. Malformed values
// are covered too: a letter inside a size code, an empty item in a list, and a single number where
// a min:max range is expected.
INSTANTIATE_TEST_SUITE_P(
    Cases, FamilyOptionRefusal,
    ::testing::Values(
        Refusal{{"--family", "chip", "--n", "2"},
                "--n não vale para chip: a peça tem sempre dois terminais."},
        Refusal{{"--family", "molded", "--n", "3"}, "--n não vale para molded"},
        Refusal{{"--family", "sot", "--n", "4"}, "--n em sot deve ser 3, 5 ou 6, não '4'."},
        Refusal{{"--family", "sot", "--n", "24"}, "--n em sot deve ser 3, 5 ou 6"},
        Refusal{{"--family", "tab", "--n", "1"}, "--n em tab é o número de posições"},
        Refusal{{"--family", "chip", "--a", "10"}, "--a é de soj, qfp, bga e xbga, não de chip."},
        Refusal{{"--family", "chip", "--angle", "45"}, "--angle é de soj, qfp, bga e xbga"},
        Refusal{{"--family", "sot", "--size", "0603"}, "--size é de chip, não de sot."},
        Refusal{{"--size", "0603"}, "--size é de chip, não de soj."},
        Refusal{{"--family", "chip", "--tab-pin", "4"}, "--tab-pin é de tab, não de chip."},
        Refusal{{"--family", "qfp", "--pitch", "0.5"}, "--pitch é de sot e tab, não de qfp."},
        Refusal{{"--family", "chip", "--size", "06o3"},
                "--size e --size-metric levam o código do tamanho"},
        Refusal{{"--family", "tab", "--lead-land", "2.2"},
                "--lead-land deve ser COMPRIMENTOxLARGURA"},
        Refusal{{"--family", "tab", "--land-length", "-1"},
                "--land-length deve ser um comprimento maior que zero, não '-1'."},
        Refusal{{"--family", "tab", "--cut-leads", "2,,3"}, "--cut-leads deve ser uma lista"},
        Refusal{{"--family", "tab", "--tab-pin", "0"}, "--tab-pin deve ser um número de pino"},
        Refusal{{"--family", "sot", "--tab-length", "5:5.5"}, "--tab-length é de tab, não de sot."},
        Refusal{{"--family", "chip", "--lead-span", "1.6"}, "Largura total L"}));

// A tab package from its datasheet alone, the tab's own figures in the
// run's unit; a frame position that is not there fails the run, which
// writes nothing.
TEST(FamilyFigures, TabFromItsDatasheet)
{
    // The tab's own ranges follow --unit like the others: 220 mils is 5.588 mm.
    const cli::GenRequest r = parsed(
        {"--family", "tab", "--unit", "mils", "--tab-length", "200:220", "--tab-width", "205:215"});
    ASSERT_TRUE(r.figures && r.figures->tabLength && r.figures->tabWidth);
    EXPECT_DOUBLE_EQ(r.figures->tabLength->max, 220 * 0.0254);
    EXPECT_DOUBLE_EQ(r.figures->tabWidth->min, 205 * 0.0254);

    const fs::path dir = test::freshTestFolder("ferrolay-tab-");
    const std::string mod = (dir / "TO-252-3_TabPin4.kicad_mod").string();
    auto run = test::genCall({"--family", "tab", "--tab-length", "5:5.5", "--tab-width", "5.1:5.5",
                              "--body", "6.22x6.5", "--kicad", mod});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(mod));
    // The first run's file must go, or the last check could not show that the failing run wrote
    // nothing.
    fs::remove(mod);
    // Without --n there are 3 positions, so cutting the fourth fails. The status is 1 and not 2:
    // the option is well formed, but the part does not have that position.
    run = test::genCall({"--family", "tab", "--tab-length", "5:5.5", "--tab-width", "5.1:5.5",
                         "--cut-leads", "4", "--kicad", mod});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Terminais cortados: a posição 4 não existe"), std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(mod));
    fs::remove_all(dir);
}

// The dispatch reaches the family's builder; until it is built, the run
// fails as any run does, writing nothing.
TEST(FamilyFigures, TheKicadFootprintComesFromTheFamilysBuilder)
{
    const fs::path dir = test::freshTestFolder("ferrolay-family-");
    const std::string mod = (dir / "R_0603_1608Metric.kicad_mod").string();
    const auto r = test::genCall({"--family", "chip", "--size", "0603", "--kicad", mod});
    // Both outcomes pass, but each ties the status to the file. A failure with another message, a
    // failure that leaves a file, or a status of 2 still fails the test.
    if (r.status == 1) {
        EXPECT_NE(r.err.find("O footprint da família Chip ainda não é feito"), std::string::npos)
            << r.err;
        EXPECT_FALSE(fs::exists(mod));
    } else {
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(fs::exists(mod));
    }
    fs::remove_all(dir);
}

} // namespace
