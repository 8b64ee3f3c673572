/*
 * Runs one footprint through the rows of the output format table and examines the text that comes
 * back. The Qfn24 fixture builds choices, entries, library model, drawing and page in that order
 * and points a set of sources at them; its write method then plans an output for a format and a
 * path and catches the bytes in a string. A second test fills the sources from a hand-made chip
 * model instead, without choices or entries. Since the sources hold plain pointers, the objects
 * behind them must outlive the writing.
 */
#include "core/export/output_formats.h"

#include "../test_support.h"

#include "core/checks/drawn_footprint.h"
#include "core/checks/kicad_export.h"
#include "core/tango/model_writer.h"

#include "../figure_fixture.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace ferrolay {
namespace {

// The README's QFN-24 with its exposed pad, every writer's sources made.
struct Qfn24 {
    // Each initialiser uses members made before it: withPad fills the pad boxes of job, then
    // choices and the changed entries give read, and those two give the model and the drawing. The
    // page comes last because it takes the drawing.
    Qfn24()
        : job(
            test::job(Family::Qfp, false, test::entries("24", "3.9", "0.85", "0.5", "0.25"), true)),
          choices(withPad(job)),
          read(readEntries(choices, job.entries)),
          kicad(prepareKicadExport(choices, read, {}, {}, false)),
          drawn(drawFootprint(choices, read)),
          page(layOutCheckPage({drawn.drawing, drawn.afterRun, read, {}}, {}))
    {
        // These are addresses of this object's own members, so a copy of the fixture would still
        // write from the original's data. Build it in place, as the tests do.
        from.choices = &choices;
        from.read = &read;
        from.library = &kicad.model;
        from.drawing = &drawn.drawing;
        from.page = &page;
    }
    // Static because it runs while the members are still being made. It changes the job it is
    // given, so readEntries, which comes next, already sees the 2.65 by 2.65 pad.
    static FootprintState withPad(Job& j)
    {
        j.entries.TextEpW = "2.65";
        j.entries.TextEpL = "2.65";
        return stateFor(j);
    }
    std::string write(OutputFormatId id, const std::string& path = "QFN-24.x") const
    {
        StringOutput out;
        plannedOutput(outputFormat(id), from, path).write(out);
        return out.text;
    }

    // C++ initialises members in the order they are declared here, whatever the constructor's list
    // says. Moving choices above job, for example, would read a job not yet made.
    Job job;
    FootprintState choices;
    EntryValues read;
    KicadExport kicad;
    DrawnFootprint drawn;
    CheckPage page;
    FootprintSources from;
};

// Collects the first capture group of each match, so a pattern that is to find names needs its
// parentheses round the name. A layer used many times counts once.
std::set<std::string> matches(const std::string& text, const std::regex& re)
{
    std::set<std::string> out;
    for (auto m = std::sregex_iterator(text.begin(), text.end(), re); m != std::sregex_iterator();
         ++m)
        out.insert((*m)[1]);
    return out;
}

std::set<std::string> layerNames(const OutputFormat& f)
{
    std::set<std::string> out;
    for (const LayerName& l : f.layers)
        out.insert(l.name);
    return out;
}

// Each row is written by its own writer, and names exactly the layers its
// files use.
TEST(OutputFormats, EachRowWritesItsFormatAndNamesItsLayers)
{
    const Qfn24 part;
    struct Expected {
        OutputFormatId id;
        const char* begins;
        std::regex layer; // none for a format without named layers
    };
    const Expected kExpected[] = {
        {OutputFormatId::Tango, ";Tango-PCB PLUS", std::regex("$^")},
        {OutputFormatId::Svg, "<?xml", std::regex("<g id=\"([a-z]+)\"")},
        {OutputFormatId::Kicad, "(footprint \"QFN-24\"", std::regex("\"([FB]\\.[A-Za-z]+)\"")},
        {OutputFormatId::Page, "%PDF-", std::regex("$^")},
    };
    // A format added to the table without a row of its own here stops the test at this point.
    ASSERT_EQ(outputFormats().size(), std::size(kExpected));
    for (const Expected& e : kExpected) {
        const OutputFormat& f = outputFormat(e.id);
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.id, e.id);
        const std::string bytes = part.write(e.id);
        // With 0 as its last argument rfind can match at the very start and nowhere else, which
        // makes it a test for how the text begins. A failure prints 80 bytes at most.
        EXPECT_EQ(bytes.rfind(e.begins, 0), 0u) << bytes.substr(0, 80);
        // Equal sets catch both faults: a layer written but not listed, and one listed but not
        // written.
        EXPECT_EQ(matches(bytes, e.layer), layerNames(f));
    }
}

// A family made from its figures has no record: its Tango file is written
// from the library footprint the KiCad file is, and the picture and the
// page draw that file.
TEST(OutputFormats, AFamilyMadeFromItsFiguresWritesEveryFileFromItsModel)
{
    const LibraryFootprint model = test::handMadeChip();
    const DrawnFootprint drawn = drawFootprint(model);
    const CheckPage page = layOutCheckPage({drawn.drawing, drawn.afterRun, {}, {}, &model}, {});
    // No choices and no entries are set here, so this also shows that the four writers can do with
    // the model, its drawing and its page.
    FootprintSources from;
    from.library = &model;
    from.drawing = &drawn.drawing;
    from.page = &page;
    auto write = [&](OutputFormatId id) {
        StringOutput out;
        plannedOutput(outputFormat(id), from, "R_0603_1608Metric.x").write(out);
        return out.text;
    };
    StringOutput tango;
    writeTangoOfModel(model, tango);
    EXPECT_EQ(write(OutputFormatId::Tango), tango.text);
    EXPECT_NE(write(OutputFormatId::Svg).find("<g id=\"cobre\""), std::string::npos);
    EXPECT_EQ(write(OutputFormatId::Kicad).rfind("(footprint \"R_0603_1608Metric\"", 0), 0u);
    EXPECT_EQ(write(OutputFormatId::Page).rfind("%PDF-", 0), 0u);
}

TEST(OutputFormats, NoTwoRowsShareANameOrAnExtension)
{
    std::set<std::string> names, extensions;
    for (const OutputFormat& f : outputFormats()) {
        // insert reports false in second when the value was already there, which is how a repeated
        // name is caught.
        EXPECT_TRUE(names.insert(f.name).second) << f.name;
        EXPECT_TRUE(extensions.insert(f.extension).second) << f.extension;
        EXPECT_EQ(f.extension[0], '.');
    }
}

// KiCad requires the footprint to bear its file's stem; the others keep
// no name of their file.
TEST(OutputFormats, TheNamingRuleIsTheWritersOwn)
{
    const Qfn24 part;
    for (const OutputFormat& f : outputFormats()) {
        SCOPED_TRACE(f.name);
        // Same part, same format, two paths: a difference between a and b can come from the path
        // alone. The folder and the extension drop out, so lib/Um.kicad_mod gives Um.
        const std::string a = part.write(f.id, "lib/Um.kicad_mod");
        const std::string b = part.write(f.id, "Outro.kicad_mod");
        if (f.naming == FileNaming::StemNamesFootprint) {
            EXPECT_NE(a.find("(footprint \"Um\""), std::string::npos);
            EXPECT_NE(b.find("(footprint \"Outro\""), std::string::npos);
        } else {
            EXPECT_EQ(a, b);
        }
    }
}

} // namespace
} // namespace ferrolay
