/*
 * Feeds chipFootprint the figures a command line can give and checks the names, descriptions,
 * pads, refusals and one whole file that come out. Figures holds what was given, chip() lays it
 * over the family's default inputs, and made() builds the footprint from that. failure() takes the
 * same path but returns the error's text. The last test carries the footprint on through
 * writeKicadFootprint.
 */
#include "core/kicad/kicad_writer.h"
#include "core/model/family_footprints.h"
#include "core/record/run_error.h"
#include "core/record/version.h"
#include "core/save/output.h"

#include <gtest/gtest.h>

#include <string>

using namespace ferrolay;

namespace {

// What ferrolay-gen was given; nothing: not given.
struct Figures {
    // The default initialisers let each test name only the members it sets. Designated
    // initialisers must follow the order of declaration, so reordering these members breaks the
    // calls below.
    std::string package = "", size = "", sizeMetric = "";
    std::optional<ipc::Span> L = {}, T = {}, S = {}, W = {};
    std::optional<BodySize> body = {};
    std::string name = "";
};

PartDescription chip(const Figures& given)
{
    PartDescription p;
    p.family = Family::Chip;
    p.millimetres = true;
    p.unitMm = 1;
    p.body = given.body;
    LandFigures f;
    // Starts from the family's defaults, so a range that was not given still holds some value; the
    // flags set below tell the two apart.
    f.datasheet = ipc::defaultInputs(Family::Chip);
    f.package = given.package;
    f.size = given.size;
    f.sizeMetric = given.sizeMetric;
    f.name = given.name;
    if (given.L)
        f.datasheet.leadSpan = *given.L;
    if (given.T)
        f.datasheet.terminalLength = *given.T;
    if (given.W)
        f.datasheet.leadWidth = *given.W;
    // The gap is optional in the inputs as well, so it is copied even when empty and needs no flag
    // of its own.
    f.datasheet.innerSpan = given.S;
    f.leadSpanGiven = given.L.has_value();
    f.terminalGiven = given.T.has_value();
    f.leadWidthGiven = given.W.has_value();
    p.figures = f;
    return p;
}

LibraryFootprint made(const Figures& given) { return chipFootprint(chip(given), {}); }

std::string failure(const Figures& given)
{
    try {
        made(given);
    } catch (const RunError& e) {
        return e.what();
    }
    // Contains none of the fragments the tests look for, so a missing refusal fails the check.
    return "(no failure)";
}

} // namespace

// The names and words of KiCad's library, from the size or from the
// datasheet's ranges: D and Fuse take the inductors' sizes.
TEST(ChipFootprint, NamedAndDescribedAsKicadsLibrary)
{
    struct Case {
        Figures given;
        const char* name;
        const char* tags;
        const char* descr; // its start
    };
    // The inductor given by ranges has midpoints of 2.0 by 0.9 mm and is named 0805. The resistor
    // of 2.0 by 2.0 mm matches no imperial code, so its name and description carry the metric one
    // alone. FB has no word of its own, so its tag is the package in lower case. A given name
    // replaces the name but leaves the tags and description as they were.
    const Case cases[] = {
        {{.package = "R", .size = "0603"},
         "R_0603_1608Metric",
         "resistor",
         "Resistor SMD 0603 (1608 Metric), square (rectangular) end terminal, IPC-7351 nominal, "
         "generated with Ferrolay "},
        {{.package = "C", .sizeMetric = "1005"},
         "C_0402_1005Metric",
         "capacitor",
         "Capacitor SMD 0402 (1005 Metric)"},
        {{.package = "L",
          .L = ipc::Span{1.7, 2.3},
          .T = ipc::Span{0.1, 0.3},
          .W = ipc::Span{0.6, 1.2}},
         "L_0805_2012Metric",
         "inductor",
         "Inductor SMD 0805 (2012 Metric)"},
        {{.package = "D", .size = "0603"}, "D_0603_1608Metric", "diode", "Diode SMD 0603"},
        {{.package = "Fuse", .size = "1206"}, "Fuse_1206_3216Metric", "fuse", "Fuse SMD 1206"},
        {{.package = "FB", .size = "0402"}, "FB_0402_1005Metric", "fb", "FB SMD 0402"},
        {{.package = "R",
          .L = ipc::Span{1.9, 2.1},
          .T = ipc::Span{0.3, 0.5},
          .W = ipc::Span{1.9, 2.1}},
         "R_2020Metric",
         "resistor",
         "Resistor SMD (2020 Metric)"},
        {{.package = "R", .size = "0603", .name = "R_0603_Mine"},
         "R_0603_Mine",
         "resistor",
         "Resistor SMD 0603 (1608 Metric)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LibraryFootprint f = made(c.given);
        EXPECT_EQ(f.name, c.name);
        EXPECT_EQ(f.tags, c.tags);
        // rfind from position 0 can match only at the very start, so this tests for a prefix and
        // leaves the rest, such as the version, open.
        EXPECT_EQ(f.description.rfind(c.descr, 0), 0u) << f.description;
        EXPECT_EQ(f.pattern.summary.family, Family::Chip);
    }
}

// A figure given wins over the size's own; the body's nominal follows it.
TEST(ChipFootprint, GivenFiguresOverrideTheSize)
{
    const LibraryFootprint table = made({.package = "R", .size = "0603"});
    const LibraryFootprint wider = made({.package = "R", .size = "0603", .W = ipc::Span{0.9, 1.1}});
    EXPECT_NEAR(table.pattern.pads[0].size.y, 0.95, 1e-9);
    EXPECT_NEAR(wider.pattern.pads[0].size.y, 1.15, 1e-9); // 0.9 + 0.229 on the 0.05 grid
    // The terminal's width affects only the pads' width, so their centres must be exactly equal.
    EXPECT_EQ(wider.pattern.pads[0].centre.x, table.pattern.pads[0].centre.x);
    // The body's length runs across the part and is the middle of the given W, (0.9 + 1.1) / 2.
    // Its width runs along the part and keeps the size's 1.6.
    EXPECT_NEAR(wider.body.length, 1.0, 1e-9);
    EXPECT_NEAR(wider.body.width, 1.6, 1e-9);
    EXPECT_EQ(wider.name, "R_0603_1608Metric");
    // A gap given replaces the inductor table's T, and T its S.
    const LibraryFootprint gap = made({.package = "R", .size = "0603", .S = ipc::Span{0.8, 1.0}});
    // The resistor's gap otherwise comes from L and T; a given one takes over and moves the pads.
    EXPECT_NE(gap.pattern.pads[0].centre.x, table.pattern.pads[0].centre.x);
    const LibraryFootprint l0603 = made({.package = "L", .size = "0603"});
    const LibraryFootprint byT = made({.package = "L", .size = "0603", .T = ipc::Span{0.15, 0.4}});
    // With this T the inductor's pads land exactly where the resistor's do, so the gap in the
    // inductor table no longer counts. The next check shows that it did count before.
    EXPECT_EQ(byT.pattern.pads[0].centre.x, table.pattern.pads[0].centre.x);
    EXPECT_NE(l0603.pattern.pads[0].centre.x, byT.pattern.pads[0].centre.x);
    // --body gives the nominal as typed.
    EXPECT_NEAR(made({.package = "R", .size = "0603", .body = BodySize{1.55, 0.8}}).body.width,
                1.55, 1e-9);
}

// Each refusal is matched by the option or figure it names, so the user is told what to correct.
TEST(ChipFootprint, RefusesSizesItDoesNotKnow)
{
    EXPECT_NE(failure({.package = "R", .size = "0604"})
                  .find("--size 0604 não é um tamanho de chip conhecido; os "
                        "tamanhos são 01005, 0201"),
              std::string::npos);
    EXPECT_NE(failure({.package = "R", .sizeMetric = "1609"}).find("--size-metric 1609"),
              std::string::npos);
    // Both codes are known here but name different parts: 0603 is 1608 in metric, not 2012.
    EXPECT_NE(failure({.package = "R", .size = "0603", .sizeMetric = "2012"})
                  .find("--size 0603 é 1608 no código métrico, não 2012 como diz --size-metric"),
              std::string::npos);
    // A size of codes only: its figures must be given.
    EXPECT_NE(failure({.package = "R", .size = "01005"})
                  .find("Largura total L: a tabela não tem este valor para o "
                        "tamanho 01005; informe-o com --lead-span"),
              std::string::npos);
    // With nothing given, the total length L is the first figure reported, and the message offers
    // a standard size as the other way out.
    EXPECT_NE(failure({.package = "R"})
                  .find("Largura total L: falta o valor: informe-o com --lead-span ou "
                        "indique um tamanho padrão com --size"),
              std::string::npos);
    // L and W are enough to get past their own checks, so the message must name T.
    EXPECT_NE(failure({.package = "R", .L = ipc::Span{1.5, 1.7}, .W = ipc::Span{0.7, 0.9}})
                  .find("Comprimento do terminal T: falta o valor: informe-o com --lead-length"),
              std::string::npos);
}

// The whole file of an R 0603 as KiCad's library draws it.
TEST(ChipFootprint, KicadFileOfAnR0603)
{
    const LibraryFootprint f = made({.package = "R", .size = "0603"});
    StringOutput out;
    writeKicadFootprint(f, f.name, out);
    // The pads end at 0.825 + 0.4 = 1.225 mm; 0.25 more makes 1.475, and the courtyard is drawn at
    // 1.48. Across the part 0.475 + 0.25 = 0.725 becomes 0.73, and the texts sit 0.7 beyond that,
    // at 1.43.
    const std::string expected = R"((footprint "R_0603_1608Metric"
  (version 20241229)
  (generator "ferrolay")
  (generator_version "VERSION")
  (layer "F.Cu")
  (descr "Resistor SMD 0603 (1608 Metric), square (rectangular) end terminal, IPC-7351 nominal, generated with Ferrolay VERSION")
  (tags "resistor")
  (property "Reference" "REF**" (at 0 -1.43 0) (layer "F.SilkS")
    (effects (font (size 1 1) (thickness 0.15))))
  (property "Value" "R_0603_1608Metric" (at 0 1.43 0) (layer "F.Fab")
    (effects (font (size 1 1) (thickness 0.15))))
  (attr smd)
  (fp_line (start -0.237 -0.523) (end 0.237 -0.523) (stroke (width 0.12) (type solid)) (layer "F.SilkS"))
  (fp_line (start -0.237 0.523) (end 0.237 0.523) (stroke (width 0.12) (type solid)) (layer "F.SilkS"))
  (fp_poly (pts (xy -0.8 -0.4125) (xy 0.8 -0.4125) (xy 0.8 0.4125) (xy -0.8 0.4125)) (stroke (width 0.1) (type solid)) (fill no) (layer "F.Fab"))
  (fp_text user "${REFERENCE}" (at 0 0) (layer "F.Fab")
    (effects (font (size 0.4 0.4) (thickness 0.06))))
  (fp_poly (pts (xy -1.48 -0.73) (xy 1.48 -0.73) (xy 1.48 0.73) (xy -1.48 0.73)) (stroke (width 0.05) (type solid)) (fill no) (layer "F.CrtYd"))
  (pad "1" smd roundrect (at -0.825 0) (size 0.8 0.95) (layers "F.Cu" "F.Mask" "F.Paste") (roundrect_rratio 0.25))
  (pad "2" smd roundrect (at 0.825 0) (size 0.8 0.95) (layers "F.Cu" "F.Mask" "F.Paste") (roundrect_rratio 0.25))
)
)";
    std::string text = out.text;
    // The version stands in both the generator line and the description, so it is replaced until
    // none is left. The search restarts from the beginning each time, so the word put in must not
    // itself contain the version, or the loop would not end.
    for (std::size_t at; (at = text.find(kShortVersion)) != std::string::npos;)
        text.replace(at, std::string_view(kShortVersion).size(), "VERSION");
    EXPECT_EQ(text, expected);
}
