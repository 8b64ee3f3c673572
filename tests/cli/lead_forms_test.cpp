/*
 * Checks how the lead form, the lead spans and an exposed pad shape the lands, and what the
 * written Tango and KiCad files then hold. Most tests build a command line from a base call plus a
 * few options, run it in process and compare the printed A, B, C and D entries or strings in a
 * file. In these entries A + B is the distance over the outer ends of two facing pads and A − B
 * the distance between their inner ends, which explains most of the expected numbers. Tests that
 * write files use the fixture's temporary folder.
 */
#include <gtest/gtest.h>

#include "common/files.h"
#include "gen_call.h"

#include <filesystem>
#include <fstream>

using namespace ferrolay;
using ferrolay::test::GenResult;
namespace fs = std::filesystem;

namespace {

GenResult gen(const std::vector<std::string>& args) { return ferrolay::test::genCall(args); }

// Works on a copy, so the shared base calls stay unchanged. The additions go last, and one test
// relies on this to replace a value the base already gives.
std::vector<std::string> with(std::vector<std::string> a, std::initializer_list<const char*> more)
{
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

// Names no lead form, so that tests can show the default for two rows and then add a form of their
// own.
const std::vector<std::string> kSoic8
    = {"--family",     "soj",      "--unit",      "mm",      "--n",           "8",
       "--c",          "1.27",     "--lead-span", "5.8:6.2", "--lead-length", "0.4:1.27",
       "--lead-width", "0.31:0.51"};
// The lead form's value is at index 9, and the pullback case overwrites it by that index. Adding
// options before it would break that test.
const std::vector<std::string> kQfn24
    = {"--family",      "qfp",     "--unit",       "mm",       "--n",         "24",
       "--c",           "0.5",     "--lead-form",  "no-lead",  "--lead-span", "3.9:4.1",
       "--lead-length", "0.3:0.5", "--lead-width", "0.18:0.30"};

// KiCad's PLCC-44 from its datasheet's S, or the same rows with `n` pins.
std::vector<std::string> plccCall(const char* n)
{
    // Gives the inner span where the other base calls give a lead length. The count is a parameter
    // so that the numbering can be tried with odd rows, even rows and a total that four rows
    // cannot share.
    return {"--family",
            "qfp",
            "--unit",
            "mils",
            "--n",
            n,
            "--c",
            "50",
            "--lead-form",
            "j-lead",
            "--lead-span",
            "685:695",
            "--lead-inner-span",
            "590:630",
            "--lead-width",
            "13:21"};
}

// Drops the line ends at the close of the text first, or the last line would be empty. With no
// line break left, rfind returns npos, and adding 1 wraps it to 0, so the whole text is returned.
// Empty text gives an empty string.
std::string lastLine(const std::string& text)
{
    std::string t = text.substr(0, text.find_last_not_of("\r\n") + 1);
    return t.substr(t.rfind('\n') + 1);
}

// at() turns a bare name into a full path in the test's own folder, in the string form that the
// command line takes.
class GenExposedPad : public ::testing::Test {
protected:
    void SetUp() override { dir = ferrolay::test::freshTestFolder("ferrolay-forms-"); }
    void TearDown() override { fs::remove_all(dir); }
    std::string at(const char* name) const { return (dir / name).string(); }
    fs::path dir;
};

} // namespace

TEST(GenLeadForms, TheFormChoosesTheFilletTable)
{
    // Two rows default to J leads, as before the choice existed.
    EXPECT_EQ(gen(with(kSoic8, {"--show-entries"})).out, "A=4.6 B=1.6 C=1.27 D=0.6\n");
    // The gull-wing form lengthens the pads outwards only. A + B grows from 6.2 to 6.9 mm, while A
    // − B stays at 3.0 mm.
    EXPECT_EQ(gen(with(kSoic8, {"--lead-form", "gull-wing", "--show-entries"})).out,
              "A=4.95 B=1.95 C=1.27 D=0.6\n");
    EXPECT_EQ(gen(with(kQfn24, {"--show-entries"})).out, "A=3.875 B=0.875 C=0.5 D=0.25\n");
    // Replaces the form in a copy instead of adding a second --lead-form. The outer distance A + B
    // then falls from 4.75 to 3.95 mm.
    auto pulled = kQfn24;
    pulled[9] = "pullback";
    EXPECT_EQ(gen(with(pulled, {"--pullback", "0.1", "--show-entries"})).out,
              "A=3.375 B=0.575 C=0.5 D=0.35\n");
}

// KiCad's PLCC-44 and MSOP-8 lands, from the calls the library would need.
TEST(GenLeadForms, TheInnerSpanAndTheFinePitchFilletsGiveKicadsLands)
{
    const std::vector<std::string> plcc = with(plccCall("44"), {"--show-entries"});
    EXPECT_EQ(gen(plcc).out, "A=630 B=67 C=50 D=24\n");
    const std::vector<std::string> msop
        = {"--family",      "soj",     "--unit",       "mm",        "--n",           "8",
           "--c",           "0.65",    "--lead-form",  "gull-wing", "--lead-span",   "4.65:5.15",
           "--lead-length", "0.4:0.8", "--lead-width", "0.22:0.38", "--show-entries"};
    EXPECT_EQ(gen(msop).out, "A=4.225 B=1.625 C=0.65 D=0.5\n");
    // Only the pad width D changes, from 0.5 to 0.4 mm. The positions and lengths stay the same.
    EXPECT_EQ(gen(with(msop, {"--fine-pitch-fillets"})).out, "A=4.225 B=1.625 C=0.65 D=0.4\n");
    // The inner span is given twice, and the later value counts. Its maximum of 700 mils lies
    // beyond the whole outer span of 685:695, so the run fails and names the inner span in its
    // message.
    const GenResult wide = gen(with(plcc, {"--lead-inner-span", "590:700"}));
    EXPECT_EQ(wide.status, 1);
    EXPECT_NE(wide.err.find("Vão interno S: o máximo"), std::string::npos) << wide.err;
}

TEST(GenLeadForms, TheExposedPadKeepsTheLeadsAtTheGap)
{
    // The calculated rows leave 3.0 mm between their inner ends, but the pad needs 2.65 + 2 × 0.2
    // = 3.05 mm. The leads are cut at the inner end only: A − B becomes 3.05 mm and A + B stays at
    // 4.75 mm.
    auto r = gen(with(kQfn24, {"--ep", "2.65x2.65", "--show-entries"}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "A=3.9 B=0.85 C=0.5 D=0.25\n");
    EXPECT_NE(r.err.find("vão interno G = 3.05 mm"), std::string::npos) << r.err;
    // The checks' own gap is the one kept.
    EXPECT_EQ(gen(with(kQfn24, {"--ep", "2.65x2.65", "--min-gap", "0.3", "--show-entries"})).out,
              "A=4 B=0.75 C=0.5 D=0.25\n");
    // A 2.5 mm pad needs 2.9 mm, less than the 3.0 mm already there, so the entries do not move.
    EXPECT_EQ(gen(with(kQfn24, {"--ep", "2.5x2.5", "--show-entries", "-q"})).out,
              "A=3.875 B=0.875 C=0.5 D=0.25\n");
}

TEST_F(GenExposedPad, TheExposedPadIsTheTangoFilesLastPad)
{
    // An output of "-" sends the Tango file to stdout, so its last line can be read from the
    // result without a file on disk.
    auto r = gen(with(kQfn24, {"--ep", "2.65x2.65", "--output", "-", "-q"}));
    ASSERT_EQ(r.status, 0) << r.err;
    // 2.65 mm is 104 mils, but the rows as written leave 0.2 mm for 103 only.
    EXPECT_EQ(lastLine(r.out), "PAD SQ 103  103 0 TL NP \"25\" 2000  2000 0 0 0");
    // Numbered above the highest lead: 7 pins in two rows run to 8.
    r = gen({"--n", "7", "--ep", "100x150", "--output", "-", "-q"});
    ASSERT_EQ(r.status, 0) << r.err;
    // With two rows the sides are written the other way round, 100x150 as 150 by 100. The qfp
    // below keeps 200x100 as typed.
    EXPECT_EQ(lastLine(r.out), "PAD SQ 150  100 0 TL NP \"9\" 2000  2000 0 0 0");
    r = gen({"--family", "qfp", "--n", "44", "--ep", "200x100", "--output", "-", "-q"});
    EXPECT_EQ(lastLine(r.out), "PAD SQ 200  100 0 TL NP \"45\" 2000  2000 0 0 0");
}

TEST_F(GenExposedPad, AnExposedPadTooNearTheLeadsIsReportedByName)
{
    // The entries are typed here, not calculated, so the leads are not cut back for the pad. The
    // inner distance is 3.875 − 0.875 = 3 mm, which leaves (3 − 2.65) / 2 = 0.175 mm on each side,
    // under the 0.2 mm limit. Each of the 24 leads makes one pair with pad 25.
    auto r = gen({"--family", "qfp", "--unit", "mm", "--n", "24", "--a", "3.875", "--b", "0.875",
                  "--c", "0.5", "--d", "0.25", "--ep", "2.65x2.65", "--kicad", at("q.kicad_mod")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("24 pares de pads a menos de 0.2 mm; o menor: pads 1 e 25, 0.175 mm"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("pad exposto 25 cobre 65 % dele, em 4 aberturas"), std::string::npos)
        << r.err;
    // The same footprint with its paste options set: a 3x3 grid gives 9 openings and the coverage
    // becomes 50 %. It writes over the first run's file, so the file read below comes from this
    // run.
    r = gen({"--family",
             "qfp",
             "--unit",
             "mm",
             "--n",
             "24",
             "--a",
             "3.875",
             "--b",
             "0.875",
             "--c",
             "0.5",
             "--d",
             "0.25",
             "--ep",
             "2.65x2.65",
             "--ep-paste-grid",
             "3x3",
             "--ep-paste-coverage",
             "0.5",
             "--kicad",
             at("q.kicad_mod")});
    EXPECT_NE(r.err.find("cobre 50 % dele, em 9 aberturas"), std::string::npos) << r.err;
    const std::string mod = ferrolay::test::slurp(dir / "q.kicad_mod");
    // The copper pad lists no paste layer, since the paste is made by the separate openings
    // counted in the message.
    EXPECT_NE(mod.find("(pad \"25\" smd rect (at 0 0) (size 2.65 2.65) (property "
                       "pad_prop_heatsink) (layers \"F.Cu\" \"F.Mask\")"),
              std::string::npos);
}

// One refused command line and a fragment of the reason that must appear in stderr.
struct Usage {
    std::vector<std::string> args;
    const char* message;
};

class GenLeadFormUsage : public ::testing::TestWithParam<Usage> {};

TEST_P(GenLeadFormUsage, IsRefusedNamingWhy)
{
    auto args = GetParam().args;
    // Each case also asks for the printed entries, so that those naming no output file still have
    // something to do.
    args.push_back("--show-entries");
    auto r = gen(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GenLeadFormUsage,
    ::testing::Values(
        Usage{{"--lead-form", "gullwing"}, "tipo de terminal desconhecido 'gullwing'"},
        Usage{{"--family", "bga", "--ball", "0.5", "--lead-form", "no-lead"},
              "--lead-form é de fileiras de pinos"},
        Usage{{"--lead-form", "no-lead"}, "a calculadora precisa de --lead-span"},
        Usage{{"--lead-span", "1:2", "--lead-width", "0.1:0.2"},
              "precisa de --lead-span, --lead-length (ou --lead-inner-span)"},
        Usage{{"--family", "bga", "--ball", "0.5", "--fine-pitch-fillets"},
              "são de fileiras de pinos; em bga e xbga use --ball"},
        Usage{{"--lead-form", "pullback", "--lead-span", "1:2", "--lead-length", "0.1:0.2",
               "--lead-width", "0.1:0.2"},
              "--lead-form pullback precisa de --pullback"},
        Usage{{"--pullback", "0.1", "--lead-span", "1:2", "--lead-length", "0.1:0.2",
               "--lead-width", "0.1:0.2"},
              "use-o com --lead-form pullback"},
        Usage{{"--family", "bga", "--ep", "2x2"}, "--ep: O pad exposto é de fileiras de pinos"},
        Usage{{"--angle", "45", "--ep", "2x2"}, "--ep: O pad exposto só existe a 0 graus"},
        Usage{{"--ep", "2"}, "--ep deve ser LARGURAxCOMPRIMENTO"},
        Usage{{"--ep", "0x2"}, "--ep deve ser LARGURAxCOMPRIMENTO"},
        // A side that rounds to nothing in a file the run writes: before
        // anything is written.
        Usage{{"--unit", "mm", "--ep", "0.01x2", "--output", "-"},
              "--ep: \"Pad exposto W\" (0.01 mm) fica com tamanho zero no arquivo Tango, que "
              "guarda mils inteiros: cada lado do pad exposto precisa ter 0.0127 mm ou mais."},
        Usage{{"--ep", "2x0.4", "--svg", "/nonexistent/x.svg"},
              "\"Pad exposto L\" (0.4 mils) fica com tamanho zero no arquivo Tango"},
        Usage{{"--unit", "mm", "--ep", "0.0000004x2", "--kicad", "/nonexistent/x.kicad_mod"},
              "(0.0000004 mm) fica com tamanho zero no footprint KiCad, que guarda nanômetros "
              "inteiros"},
        Usage{{"--ep-paste-grid", "2x2"}, "são do pad exposto: indique --ep"},
        Usage{{"--ep", "2x2", "--ep-paste-grid", "0x2"}, "--ep-paste-grid deve ser"},
        Usage{{"--ep", "2x2", "--ep-paste-coverage", "0.95"}, "de 0.3 a 0.9"},
        Usage{{"--package", "SO IC"}, "--package deve ser uma palavra"},
        Usage{{"--family", "qfp", "--lead-form", "no-lead", "--lead-span", "3.9:4.1",
               "--lead-length", "0.3:0.5", "--lead-width", "0.18:0.3", "--body", "4x4.2"},
              "--body '4x4.2' não concorda com --lead-span '3.9:4.1'"}));

TEST(GenLeadForms, ABodyWithinTheNoLeadSpanIsAccepted)
{
    // Both sides of 4 mm lie inside the span 3.9:4.1, unlike the 4.2 mm refused in the table
    // above.
    EXPECT_EQ(gen(with(kQfn24, {"--body", "4x4", "--show-entries"})).status, 0);
    // With leads the span is over them, wider than the body.
    EXPECT_EQ(gen(with(kSoic8, {"--body", "3.9x4.9", "--show-entries"})).status, 0);
}

// Under half a mil the Tango file would hold nothing, but the KiCad file
// keeps the exact size.
TEST_F(GenExposedPad, ASideTooSmallForWholeMilsStillGoesToKicadAlone)
{
    // The table above refuses this same pad when a Tango file is asked for. Here 0.01 mm would be
    // 0.39 mil, but it is 10000 whole nanometres, so nothing is lost in the KiCad file.
    const auto r = gen({"--unit", "mm", "--ep", "0.01x2", "--kicad", at("e.kicad_mod"), "-q"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(ferrolay::test::slurp(dir / "e.kicad_mod").find("(size 0.01 2)"), std::string::npos);
}

TEST_F(GenExposedPad, TheLibraryNameCarriesThePackageWordAndThePad)
{
    const std::string lib = at("Lib.pretty");
    // The exposed pad adds both the 1EP mark after the pin count and its own size at the end of
    // the name.
    auto r = gen(
        with(kQfn24, {"--ep", "2.65x2.65", "--body", "4x4", "--kicad-lib", lib.c_str(), "-q"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir / "Lib.pretty" / "QFN-24-1EP_4x4mm_P0.5mm_EP2.65x2.65mm.kicad_mod"));
    r = gen(
        with(kSoic8,
             {"--lead-form", "gull-wing", "--body", "3.9x4.9", "--kicad-lib", lib.c_str(), "-q"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir / "Lib.pretty" / "SOIC-8_3.9x4.9mm_P1.27mm.kicad_mod"));
    // The same call as before with a package word: it replaces SOIC in the name, while the rest
    // stays the same. The different name gives a second file in the library, beside the first.
    r = gen(with(kSoic8,
                 {"--lead-form", "gull-wing", "--package", "MSOP", "--body", "3.9x4.9",
                  "--kicad-lib", lib.c_str(), "-q"}));
    EXPECT_TRUE(fs::exists(dir / "Lib.pretty" / "MSOP-8_3.9x4.9mm_P1.27mm.kicad_mod"));
}

// The new calculator inputs are parts-file keys like every option.
TEST_F(GenExposedPad, APartsFileTakesTheInnerSpanAndTheFinePitchFillets)
{
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the run reads it.
    std::ofstream(dir / "parts.yaml") << "parts:\n"
                                         "  - name: MSOP\n    family: soj\n    unit: mm\n"
                                         "    n: 8\n    c: 0.65\n    lead-form: gull-wing\n"
                                         "    lead-span: 4.65:5.15\n    lead-inner-span: 2.6:3.6\n"
                                         "    lead-width: 0.22:0.38\n"
                                         "    fine-pitch-fillets: true\n";
    const std::string lib = at("Lib.pretty");
    // The footprint takes its file name from the part's name key, not from its dimensions.
    auto r = gen({"--parts", at("parts.yaml"), "--kicad-lib", lib, "-q"});
    ASSERT_EQ(r.status, 0) << r.err;
    // G = 3.6 − 0.7 − √(1² + 0.1² + 0.05²) → 1.9; Z = 5.85; X = 0.4.
    const std::string text = ferrolay::test::slurp(dir / "Lib.pretty" / "MSOP.kicad_mod");
    // The numbers follow from Z and G above. The rows are (5.85 + 1.9) / 2 = 3.875 mm apart, so x
    // is −1.9375, and a pad is (5.85 − 1.9) / 2 = 1.975 mm long. Pin 1 of four is 1.5 pitches from
    // the middle: 1.5 × 0.65 = 0.975.
    EXPECT_NE(text.find("(pad \"1\" smd roundrect (at -1.9375 -0.975) (size 1.975 0.4)"),
              std::string::npos)
        << text;
}

// A PLCC is numbered as JEDEC: pin 1 the middle of the top row, on
// counter-clockwise, in the Tango file and the KiCad footprint alike, the
// pin-1 mark above it. Even rows start just left of the middle.
TEST_F(GenExposedPad, APlccIsNumberedFromTheMiddleOfTheTopRow)
{
    // One count with a pin in the middle of each row, 11 a side, and one without, 8 a side.
    for (const char* n : {"44", "32"}) {
        const std::string tango = at("plcc.pcb"), kicad = at("plcc.kicad_mod");
        auto call = plccCall(n);
        call.insert(call.end(), {"-o", tango, "--kicad", kicad, "-q"});
        auto r = gen(call);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string pcb = ferrolay::test::slurp(tango);
        const std::string mod = ferrolay::test::slurp(kicad);
        if (std::string(n) == "44") {
            // The Tango centre is 2000, 2000 and A is 630, so the top row is at 2315, which KiCad
            // holds as −8.001 mm because its y axis points down. Pins 1 to 6 run left from the
            // middle, pin 7 opens the left column at 2000 + 5 × 50 = 2250, and pin 18, eleven
            // further on, opens the bottom row.
            EXPECT_NE(pcb.find("NP \"1\" 2000  2315 "), std::string::npos) << pcb;
            EXPECT_NE(pcb.find("NP \"2\" 1950  2315 "), std::string::npos);
            EXPECT_NE(pcb.find("NP \"7\" 1685  2250 "), std::string::npos);
            EXPECT_NE(pcb.find("NP \"18\" 1750  1685 "), std::string::npos);
            EXPECT_NE(pcb.find("ARC 10 270 360 20 8 2000  2398 "), std::string::npos);
            EXPECT_NE(mod.find("(pad \"1\" smd roundrect (at 0 -8.001)"), std::string::npos);
            EXPECT_NE(mod.find("(pad \"7\" smd roundrect (at -8.001 -6.35)"), std::string::npos);
        } else {
            // Eight a side: 1 at -0.5 pitch (x 1975), 2 one further left.
            EXPECT_NE(pcb.find("NP \"1\" 1975  2315 "), std::string::npos) << pcb;
            EXPECT_NE(pcb.find("NP \"2\" 1925  2315 "), std::string::npos);
            // Half a pitch is 25 mils, or 0.635 mm, to the left of the middle.
            EXPECT_NE(mod.find("(pad \"1\" smd roundrect (at -0.635 -8.001)"), std::string::npos);
        }
    }
    // A count the rows cannot share out stays numbered from the corner in
    // both files, pin 1 the same land.
    const std::string tango = at("plcc.pcb"), kicad = at("plcc.kicad_mod");
    // 42 does not divide by 4. Pin 1 then lies 237.5 mils from the middle along its row: KiCad
    // keeps this as 6.0325 mm, while the Tango file has the whole mil 1762.
    auto call = plccCall("42");
    call.insert(call.end(), {"-o", tango, "--kicad", kicad, "-q"});
    ASSERT_EQ(gen(call).status, 0);
    EXPECT_NE(ferrolay::test::slurp(tango).find("NP \"1\" 1762  1685 "), std::string::npos);
    EXPECT_NE(ferrolay::test::slurp(kicad).find("(pad \"1\" smd roundrect (at -8.001 -6.0325)"),
              std::string::npos);
}

// Four no-lead rows without an exposed pad: the corner pads are cut back
// at their inner ends in the Tango file too, an even number of mils, so
// they keep 0.2 mm (7.87 mils) from the next row; the others keep theirs.
TEST_F(GenExposedPad, NoLeadCornerPadsAreShortenedInTheTangoFile)
{
    const std::string tango = at("qfn28.pcb");
    auto r = gen({"--family", "qfp", "--unit", "mm", "--n", "28", "--c", "0.5", "--lead-form",
                  "no-lead", "--lead-span", "3.9:4.1", "--lead-length", "0.3:0.5", "--lead-width",
                  "0.17:0.25", "-o", tango, "-q"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string pcb = ferrolay::test::slurp(tango);
    // Pad 1 loses 12 of its 34 mils at the inner end, so its centre moves outwards by 6, from 1923
    // to 1917, and the outer end stays at 1906. An even cut keeps the centre on a whole mil. Pads
    // 1 and 28 are then 7 mils apart in both x and y, about 9.9 diagonally. A cut of 10 would
    // leave 5 and 5, about 7.1, which is under 7.87.
    EXPECT_NE(pcb.find("PAD SQ 10  22 0 TL NP \"1\" 1940  1917 "), std::string::npos) << pcb;
    EXPECT_NE(pcb.find("PAD SQ 10  34 0 TL NP \"2\" 1960  1923 "), std::string::npos);
    EXPECT_NE(pcb.find("PAD SQ 22  10 0 TL NP \"28\" 1917  1940 "), std::string::npos);
    // Without the form the pads are as typed.
    r = gen({"--family", "qfp", "--unit", "mm", "--n", "28", "--c", "0.5", "--a", "3.875", "--b",
             "0.875", "--d", "0.25", "-o", tango, "-q"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(ferrolay::test::slurp(tango).find("PAD SQ 10  34 0 TL NP \"1\" 1940  1923 "),
              std::string::npos);
}

// The 3D leads of a part given by its inner span: the terminal is what the
// span leaves, as the lands take it.
TEST_F(GenExposedPad, ABodyFromTheInnerSpanHasItsLeads)
{
    const std::string footprint = at("P.kicad_mod");
    std::vector<std::string> call = plccCall("44");
    // The call gives no --lead-length, so the leads of the body have to come from the two spans.
    // Height and standoff are in mils, the unit set in plccCall.
    call.insert(call.end(),
                {"--kicad", footprint, "--3d", "--height", "165:180", "--standoff", "20:30"});
    const GenResult r = gen(call);
    ASSERT_EQ(r.status, 0) << r.err;
    // Both models are written beside the footprint and take its base name.
    EXPECT_TRUE(fs::exists(at("P.step")));
    EXPECT_TRUE(fs::exists(at("P.wrl")));
}
