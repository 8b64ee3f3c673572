/*
 * Checks the text the KiCad writer produces, from single numbers up to whole footprint files. Most
 * tests turn a job into a state and pass it to writeKicadFile. Those that must alter the footprint
 * first run readEntries, describePart, buildLandPattern and libraryFootprint themselves, change
 * fields, then call writeKicadFootprint. StringOutput collects the text for comparison, while
 * RecordingOutput keeps only counts and sizes. The expected strings are literal, version 2.1
 * included, so a change to the written wording or version has to be made here too.
 */
#include "common/kicad_file.h"
#include "core/export/export_flow.h"
#include "core/kicad/kicad_writer.h"

#include "core/record/run_error.h"

#include "core/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <string>

using namespace ferrolay;
using namespace ferrolay::test;

namespace {

struct NumberCase {
    double mm;
    const char* text;
};

class KicadNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(KicadNumber, PlainDecimalsToTheNanometre)
{
    EXPECT_EQ(kicadNumber(GetParam().mm), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KicadNumber,
    ::testing::Values(NumberCase{0, "0"}, NumberCase{-0.0, "0"}, NumberCase{-0.0000004, "0"},
                      NumberCase{0.1524, "0.1524"}, NumberCase{6 * 0.0254, "0.1524"},
                      NumberCase{0.000001, "0.000001"}, NumberCase{1.0000004, "1"},
                      NumberCase{-2.5, "-2.5"}, NumberCase{-0.0000006, "-0.000001"},
                      NumberCase{1e-7, "0"}, NumberCase{123456.5, "123456.5"},
                      NumberCase{1.27 / 1.4142135623730951, "0.898026"},
                      NumberCase{2e9, "2000000000"}));

TEST(KicadNumber, PointWhateverTheLocale)
{
    // A null locale only queries. The result is copied because a later setlocale call may
    // overwrite the buffer it points to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // may be missing; "." is the point regardless
    // German writes a decimal comma, so formatting that followed the locale would give
    // "-1234,5678" here.
    EXPECT_EQ(kicadNumber(-1234.5678), "-1234.5678");
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    // EXPECT_EQ does not leave the function, so this runs even after a mismatch.
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(KicadNumber, RefusesWhatNanometresCannotHold)
{
    // 1e300 mm is 1e306 nm, far beyond a 64-bit integer. NaN is tried separately because every
    // ordered comparison with it is false, so a plain "too large" check would let it through.
    EXPECT_THROW(kicadNumber(1e300), RunError);
    EXPECT_THROW(kicadNumber(std::nan("")), RunError);
}

// Two pins with figures in mils: 200 is 5.08 mm between pad centres, so each lies 2.54 mm from the
// origin, or 2.54 / √2 = 1.796051 along each axis once turned. 80 by 24 gives the pad size of
// 2.032 by 0.6096.
Job smallSoj() { return job(Family::Soj, true, entries("2", "200", "80", "50", "24")); }

TEST(KicadWriter, SmallTurnedSojByteForByte)
{
    const Job j = smallSoj();
    StringOutput out;
    writeKicadFile(stateFor(j), j.entries, "SO2", out);
    // The literal opens right after its bracket and closes after a final newline, so a leading
    // blank line or a missing last newline fails too. The estimated body width of 3.048 equals the
    // gap between the pads, 5.08 - 2.032.
    EXPECT_EQ(out.text, R"((footprint "SO2"
  (version 20241229)
  (generator "ferrolay")
  (generator_version "2.1")
  (layer "F.Cu")
  (descr "SOJ, 2 Pin, estimated 3.048x0.61mm body, 1.27mm pitch, rows at 45 degrees, generated with Ferrolay 2.1")
  (tags "SOJ SO")
  (property "Reference" "REF**" (at 0 -3.96 0) (layer "F.SilkS")
    (effects (font (size 1 1) (thickness 0.15))))
  (property "Value" "SO2" (at 0 3.56 0) (layer "F.Fab")
    (effects (font (size 1 1) (thickness 0.15))))
  (attr smd)
  (fp_line (start 0.728 1.314) (end -1.314 -0.728) (stroke (width 0.12) (type solid)) (layer "F.SilkS"))
  (fp_line (start -0.728 -1.314) (end 1.314 0.728) (stroke (width 0.12) (type solid)) (layer "F.SilkS"))
  (fp_poly (pts (xy -2.705 -2.705) (xy -2.769 -3.108) (xy -3.108 -2.769)) (stroke (width 0.12) (type solid)) (fill yes) (layer "F.SilkS"))
  (fp_poly (pts (xy 1.293 0.862) (xy 0.862 1.293) (xy -1.293 -0.862) (xy -0.97 -1.185) (xy -0.754 -1.185)) (stroke (width 0.1) (type solid)) (fill no) (layer "F.Fab"))
  (fp_text user "${REFERENCE}" (at 0 0) (layer "F.Fab")
    (effects (font (size 0.64 0.64) (thickness 0.1))))
  (fp_poly (pts (xy -2.86 -2.86) (xy 2.86 -2.86) (xy 2.86 2.86) (xy -2.86 2.86)) (stroke (width 0.05) (type solid)) (fill no) (layer "F.CrtYd"))
  (pad "1" smd oval (at -1.796051 -1.796051 135) (size 2.032 0.6096) (layers "F.Cu" "F.Mask" "F.Paste") (solder_mask_margin 0.1524))
  (pad "2" smd oval (at 1.796051 1.796051 135) (size 2.032 0.6096) (layers "F.Cu" "F.Mask" "F.Paste") (solder_mask_margin 0.1524))
)
)");
}

// Counts what reaches the sink, to show what a failed export leaves.
class RecordingOutput : public Output {
public:
    void open() override { ++opened; }
    void write(std::string_view bytes) override
    {
        // Only the largest block and the total are kept, not the bytes, since the largest grid
        // writes more than 33 million of them.
        largestBlock = std::max(largestBlock, bytes.size());
        size += bytes.size();
        // back() on an empty view is undefined, so an empty block leaves the last byte as it was.
        lastByte = bytes.empty() ? lastByte : bytes.back();
    }
    void commit() override { ++committed; }
    // Counters rather than flags, so that a second open or commit shows up as well.
    int opened = 0, committed = 0;
    std::size_t size = 0, largestBlock = 0;
    char lastByte = 0;
};

// The name is the footprint name asked for; mentions is a fragment the error text must contain, so
// the rest of the message may change freely.
struct FailureCase {
    Job job;
    const char* name;
    const char* mentions;
};

class KicadWriterRefuses : public ::testing::TestWithParam<FailureCase> {};

TEST_P(KicadWriterRefuses, BeforeOpeningAnything)
{
    const FailureCase& c = GetParam();
    RecordingOutput out;
    try {
        writeKicadFile(stateFor(c.job), c.job.entries, c.name, out);
        // FAIL returns from the test body, so the checks after the try block run only once a
        // RunError has been caught.
        FAIL() << "no error";
    } catch (const RunError& e) {
        EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
    // Entries and name must be checked before open(), so that a refused export leaves the sink
    // with no open, no bytes and no commit.
    EXPECT_EQ(out.opened, 0);
    EXPECT_EQ(out.size, 0u);
    EXPECT_EQ(out.committed, 0);
}

// The first four cases pair sound entries with a bad name: an empty one, then names whose
// suggestion puts "_" for each illegal character, so a:b\c becomes a_b_c. The last two have a good
// name but a zero width D or a negative length B. The double spaces in those labels are part of
// the match.
INSTANTIATE_TEST_SUITE_P(
    Cases, KicadWriterRefuses,
    ::testing::Values(FailureCase{smallSoj(), "", "nome"},
                      FailureCase{smallSoj(), "A\nB", "Sugestão: \"A_B\""},
                      FailureCase{smallSoj(), "a\"b", "Sugestão: \"a_b\""},
                      FailureCase{smallSoj(), "a:b\\c", "Sugestão: \"a_b_c\""},
                      FailureCase{job(Family::Soj, true, entries("2", "200", "80", "50", "0")),
                                  "SO2", "Largura  D"},
                      FailureCase{job(Family::Qfp, false, entries("8", "300", "-1", "50", "24")),
                                  "Q8", "Comprimento  B"}));

TEST(KicadWriter, LargestGridStreamsInBlocks)
{
    // 1000 by 420 makes 420000 balls.
    Job j = job(Family::Bga, true, entries("1000", "420", "0", "4", "2"));
    RecordingOutput out;
    writeKicadFile(stateFor(j), j.entries, "BGA420000", out);
    EXPECT_EQ(out.opened, 1);
    EXPECT_EQ(out.committed, 1);
    // At least 80 bytes for each ball, 33.6 million in all, shows that the pads were really
    // written. The limit on the largest block then shows that they went out piece by piece, not as
    // one string.
    EXPECT_GT(out.size, 420000u * 80);
    EXPECT_LT(out.largestBlock, 256u * 1024);
    EXPECT_EQ(out.lastByte, '\n');
}

// In English, as KiCad's library describes and tags its own, since KiCad's
// chooser searches both side by side.
TEST(KicadWriter, DescriptionAndTagsAreAsKicadsLibraryWritesThem)
{
    // Of the 81 places in a 9 by 9 layout this family fills 41, and the count in the description
    // and tags is that of the balls present. The entry "1.0" is written as 1.
    Job j = job(Family::Xbga, false, entries("9", "9", "0", "1.0", "0.45"), true);
    StringOutput out;
    writeKicadFile(stateFor(j), j.entries, "X", out);
    EXPECT_NE(out.text.find("(descr \"XBGA, 41 Ball, 9x9 Layout, estimated 9x9mm body, 1mm pitch, "
                            "generated with Ferrolay 2.1\")"),
              std::string::npos)
        << out.text.substr(0, 300);
    EXPECT_NE(out.text.find("(tags \"XBGA 41 1\")"), std::string::npos);

    // The package word takes the family's place, the datasheet's address follows the pin count in
    // brackets, and a given body drops the word "estimated". The lead form appears in the tags.
    KicadChoices choices;
    choices.leadForm = ipc::LeadForm::NoLead;
    choices.package = "VQFN";
    choices.datasheet = "https://example.com/q.pdf";
    choices.body = BodySize{4, 4};
    j = job(Family::Qfp, false, entries("24", "3.875", "0.875", "0.5", "0.25"), true);
    StringOutput qfn;
    writeKicadFile(stateFor(j), j.entries, "Q", qfn, choices);
    EXPECT_NE(qfn.text.find("(descr \"VQFN, 24 Pin (https://example.com/q.pdf), 4x4mm body, "
                            "0.5mm pitch, generated with Ferrolay 2.1\")"),
              std::string::npos)
        << qfn.text.substr(0, 300);
    EXPECT_NE(qfn.text.find("(tags \"VQFN NoLead\")"), std::string::npos);
}

// A family builder's own description, and its name as the library's
// proposal, take the place of those made from the pads.
TEST(KicadWriter, AFamilysOwnNameAndDescriptionWin)
{
    const Job j = smallSoj();
    const FootprintState s = stateFor(j);
    // Built step by step, not through writeKicadFile, so that fields can be overwritten between
    // building and writing.
    LibraryFootprint f
        = libraryFootprint(buildLandPattern(describePart(s, readEntries(s, j.entries))), {});
    f.name = "R_0603_1608Metric";
    f.description = "Resistor SMD 0603 (1608 Metric), square (rectangular) end terminal";
    StringOutput out;
    writeKicadFootprint(f, "R_0603_1608Metric", out);
    // The match runs to the closing bracket and newline, so it also fails if the writer appends
    // anything to a builder's own description.
    EXPECT_NE(out.text.find("(descr \"Resistor SMD 0603 (1608 Metric), square (rectangular) end "
                            "terminal\")\n"),
              std::string::npos)
        << out.text.substr(0, 300);
    // The pattern is still an SOJ, so this name can only have come from the name field.
    EXPECT_EQ(proposedFootprintName(f), "R_0603_1608Metric");
}

// A tab package's leads and tab are open lines on F.Fab, after the body's
// outline, as KiCad's TO-252 draws them.
TEST(KicadWriter, FabLinesFollowTheBodysOutline)
{
    const Job j = smallSoj();
    const FootprintState s = stateFor(j);
    LibraryFootprint f
        = libraryFootprint(buildLandPattern(describePart(s, readEntries(s, j.entries))), {});
    f.fabLines = {{{3.11, -2.7}, {4.11, -2.7}, kFabWidth}, {{4.11, -2.7}, {4.11, 2.7}, kFabWidth}};
    StringOutput out;
    writeKicadFootprint(f, "S", out);
    const std::string lines
        = "  (fp_line (start 3.11 -2.7) (end 4.11 -2.7) (stroke (width 0.1) (type solid)) "
          "(layer \"F.Fab\"))\n"
          "  (fp_line (start 4.11 -2.7) (end 4.11 2.7) (stroke (width 0.1) (type solid)) "
          "(layer \"F.Fab\"))\n";
    // The courtyard polygon is unfilled too, so the layer is part of the search; the first match
    // is the body's outline.
    const std::size_t outline = out.text.find("(fill no) (layer \"F.Fab\"))\n");
    ASSERT_NE(outline, std::string::npos);
    // The first newline after the match ends the outline's line, and the two lines must start at
    // the very next character, with nothing between.
    EXPECT_EQ(out.text.find(lines), out.text.find('\n', outline) + 1) << out.text;
}

// The model block puts the 3D model on the body: at its centre (y upward in
// KiCad's 3D frame) and turned with it; a centred, unturned body keeps zeros.
TEST(KicadWriter, ModelBlockFollowsTheBody)
{
    const Job j = smallSoj();
    const FootprintState s = stateFor(j);
    KicadChoices choices;
    choices.model = "${KICAD9_3DMODEL_DIR}/m.step";
    LibraryFootprint f
        = libraryFootprint(buildLandPattern(describePart(s, readEntries(s, j.entries))), choices);
    // Captures f by reference, so each call writes its current fields. The result runs to the end
    // of the file, which is why the expected texts end with the footprint's own closing bracket.
    // Without a model block substr throws and the test fails.
    auto block = [&] {
        StringOutput out;
        writeKicadFootprint(f, "S", out);
        return out.text.substr(out.text.find("  (model "));
    };
    EXPECT_EQ(block(),
              "  (model \"${KICAD9_3DMODEL_DIR}/m.step\"\n    (offset (xyz 0 0 0))\n"
              "    (scale (xyz 1 1 1))\n    (rotate (xyz 0 0 0)))\n)\n");
    // Footprint y points down, so a centre at y -0.5 becomes an offset of 0.5, while x and the
    // rotation about z keep their sign.
    f.bodyCentre = {1.25, -0.5};
    f.modelRotation = 90;
    EXPECT_EQ(block(),
              "  (model \"${KICAD9_3DMODEL_DIR}/m.step\"\n    (offset (xyz 1.25 0.5 0))\n"
              "    (scale (xyz 1 1 1))\n    (rotate (xyz 0 0 90)))\n)\n");
}

} // namespace
