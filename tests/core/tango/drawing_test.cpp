#include "core/record/run_error.h"
#include "core/tango/drawing_reader.h"
#include "core/test_support.h"
#include "tests/common/drawing_writer.h"

#include <gtest/gtest.h>

using namespace ferrolay;
using namespace ferrolay::test;

namespace {

struct Named {
    // Also becomes the end of the test's name, so it must be unique in its suite and made of
    // letters and digits.
    const char* name;
    Job job;
};

// GoogleTest finds this through the argument's type and prints the name in place of the raw bytes
// of the Job.
void PrintTo(const Named& n, std::ostream* os) { *os << n.name; }

class ReadsBack : public ::testing::TestWithParam<Named> {};

// The file through a DrawingOutput in blocks of `perBlock` whole lines, as a
// run writes its blocks, so that all but the first are read on threads;
// with `cutAt`, one block there ends inside a line.
Drawing throughOutput(const std::string& file, std::size_t perBlock, std::size_t cutAt = 0)
{
    DrawingOutput out;
    out.open();
    std::size_t at = 0, blocks = 0;
    while (at < file.size()) {
        std::size_t end = at;
        for (std::size_t k = 0; k < perBlock && end < file.size(); ++k)
            end = file.find('\n', end) + 1;
        if (++blocks == cutAt && end - at > 2)
            end -= 2;
        out.write(std::string_view(file).substr(at, end - at));
        at = end;
    }
    out.commit();
    return std::move(out.drawing);
}

std::vector<std::uint32_t> padsOfLines(const Drawing& d)
{
    std::vector<std::uint32_t> pads;
    for (const Line& l : d.lines)
        pads.push_back(l.pad);
    return pads;
}

// Three columns by two rows in millimetres. The pitch of 1.27 mm is 49.9999 mils and the pad of
// 0.6 mm is 23.622 mils, so neither is a whole number of mils.
Job mmGrid()
{
    Job j = job(Family::Bga, false, entries("3", "2", "0", "1.27", "0.6"), true);
    return j;
}

} // namespace

// Every worked example and the awkward corners of the writer read back into
// a model that writes the very same bytes.
TEST_P(ReadsBack, AndWritesTheSameBytes)
{
    const std::string file = run(GetParam().job);
    const Drawing d = readDrawing(file);
    StringOutput again;
    writeDrawing(d, again);
    EXPECT_EQ(again.text, file);
    EXPECT_EQ(d.order.size(), lines(file).size() - 3);

    // Fed in small pieces the reader sees lines cut anywhere.
    DrawingReader r;
    for (std::size_t at = 0; at < file.size(); at += 7)
        r.feed(std::string_view(file).substr(at, 7));
    const Drawing pieces = r.finish();
    StringOutput third;
    writeDrawing(pieces, third);
    EXPECT_EQ(third.text, file);

    // Read in blocks side by side, and once with a block cut inside a line:
    // the same records, each line still following its own pad.
    for (const auto& [perBlock, cutAt] :
         {std::pair<std::size_t, std::size_t>{1, 0}, {4, 0}, {4, 3}}) {
        const Drawing blocks = throughOutput(file, perBlock, cutAt);
        StringOutput fourth;
        writeDrawing(blocks, fourth);
        EXPECT_EQ(fourth.text, file) << perBlock << " lines a block, cut at " << cutAt;
        EXPECT_EQ(padsOfLines(blocks), padsOfLines(d)) << perBlock << " lines a block";
    }
}

// For rows the entries start with the pin count and A, for grids with columns and rows; the fourth
// is the pitch. Ten pins do not divide evenly among the four sides of a Qfp. Sixty columns at a
// pitch of 100 span 5900 mils on a board of 4000, and 45 rows are more than single letters can
// name.
INSTANTIATE_TEST_SUITE_P(
    Footprints, ReadsBack,
    ::testing::Values(
        Named{"Soj0", job(Family::Soj, false)}, Named{"Soj45", job(Family::Soj, true)},
        Named{"Qfp8At0", job(Family::Qfp, false, entries("8", "300", "80", "50", "24"))},
        Named{"Qfp8At45", job(Family::Qfp, true, entries("8", "300", "80", "50", "24"))},
        Named{"Qfp10Uneven", job(Family::Qfp, false, entries("10", "300", "80", "50", "24"))},
        Named{"Bga3x2", job(Family::Bga, false, entries("3", "2", "0", "50", "25.5"))},
        Named{"Bga3x2At45", job(Family::Bga, true, entries("3", "2", "0", "50", "20"))},
        Named{"Xbga10x3", job(Family::Xbga, false, entries("10", "3", "0", "50", "20"))},
        Named{"BgaMillimetres", mmGrid()},
        Named{"GridOffTheBoard", job(Family::Bga, true, entries("60", "45", "0", "100", "30"))},
        // Width 0: pads of size -2 and mask lines of width 12, not ticks.
        Named{"NegativeSizes", job(Family::Soj, true, entries("4", "200", "0", "50", "0"))},
        Named{"MaskOfWidth10", job(Family::Soj, true, entries("24", "200", "80", "50", "-2"))},
        Named{"RowsPastAY", job(Family::Bga, false, entries("2", "45", "0", "50", "20"))}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Drawing, HoldsWhatTheRecordsSay)
{
    // SOJ of 4 at 45 degrees: per pad a round pad, a copper and a mask line.
    const Drawing d
        = readDrawing(run(job(Family::Soj, true, entries("4", "200", "80", "50", "24"))));
    ASSERT_EQ(d.pads.size(), 4u);
    EXPECT_EQ(d.pads[0].name(), "1");
    EXPECT_EQ(d.pads[0].form, PadForm::RoundRow);
    EXPECT_EQ(d.pads[0].sx, 22);
    // A copper and a mask line for each of the 4 pads and two more lines make 10.
    ASSERT_EQ(d.lines.size(), 4u * 2 + 2);
    EXPECT_EQ(d.lines[0].kind, LineKind::Copper);
    EXPECT_EQ(d.lines[0].width, 24);
    EXPECT_EQ(d.lines[1].kind, LineKind::Mask);
    EXPECT_EQ(d.lines[1].width, 36);
    // pad is an index into d.pads, counted from 0, so this mask line belongs to the pad named "1".
    EXPECT_EQ(d.lines[1].pad, 0u);
    ASSERT_EQ(d.markers.size(), 1u);
    ASSERT_EQ(d.labels.size(), 2u);
    EXPECT_EQ(d.labels[0].text, ".REFDES");

    // The grid example: pad A1, then the marker tied to (2025, 2250).
    const Drawing g
        = readDrawing(run(job(Family::Bga, false, entries("3", "2", "0", "50", "25.5"))));
    EXPECT_EQ(g.pads[0].name(), "A1");
    EXPECT_EQ(g.pads[0].sx, 25.5);
    // The grid is centred on (2000, 2000). Three columns at a pitch of 50 begin at 2000 - 50 =
    // 1950, and the upper of two rows lies at 2000 + 25 = 2025.
    EXPECT_EQ(g.pads[0].x, 1950);
    EXPECT_EQ(g.pads[0].y, 2025);
    // The marker lies 75 mils outside pad A1 both ways: 1950 - 75 = 1875 and 2025 + 75 = 2100.
    EXPECT_EQ(g.markers[0].x, 1875);
    EXPECT_EQ(g.markers[0].y, 2100);
    const Box frame = g.labels[0].frame();
    // Written as offsets from (2025, 2250). The frame runs from 1902 to 2070 in x and from 2107 to
    // 2155 in y, so it is 168 wide and 48 high.
    EXPECT_EQ(frame.x0, 2025 - 123);
    EXPECT_EQ(frame.y0, 2250 - 143);
    EXPECT_EQ(frame.x1, 2025 + 45);
    EXPECT_EQ(frame.y1, 2250 - 95);
}

namespace {

struct BadLine {
    const char* name;
    std::string file; // with \n for CR LF
    // A piece of the message that tells the place, either the line or the column; expected is
    // another piece of the same message.
    const char* where;
    const char* expected;
};

void PrintTo(const BadLine& b, std::ostream* os) { *os << b.name; }

const std::string kHead
    = ";Tango-PCB PLUS V2.11a Series II\nVERSION 1 3 A\nBOARD 0 0  4000 4000 0 0\n";

class Rejects : public ::testing::TestWithParam<BadLine> {};

} // namespace

TEST_P(Rejects, NamingTheLineAndWhatWasExpected)
{
    const BadLine& b = GetParam();
    try {
        // crlf() supplies the line ends, so BareLineFeed, whose text has no final \n, reaches the
        // reader with its last line unended.
        readDrawing(crlf(b.file));
        FAIL() << "accepted";
    } catch (const RunError& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find(b.where), std::string::npos) << m;
        EXPECT_NE(m.find(b.expected), std::string::npos) << m;
    }
}

// Columns count from 1. In "PAD SQ 24 80" the 8 stands in column 11, where the writer puts a
// second space, so the error names column 11 and the size in y.
INSTANTIATE_TEST_SUITE_P(
    BadFiles, Rejects,
    ::testing::Values(
        BadLine{"Empty", "", "Linha 1", "cabeçalho"},
        BadLine{"OtherVersion", ";Tango-PCB PLUS V2.11a Series II\nVERSION 2 0 A\n", "Linha 2",
                "VERSION 1 3 A"},
        BadLine{"HeaderOnlyTwoLines", ";Tango-PCB PLUS V2.11a Series II\nVERSION 1 3 A\n",
                "Linha 3", "BOARD"},
        BadLine{"UnknownRecord", kHead + "VIA 10 20 0 0 0\n", "Linha 4", "PAD SQ, PAD EL, LINE"},
        BadLine{"BareLineFeed", kHead + "PAD SQ 24  80 0 TL NP \"1\" 1725  1900 0 0 0", "Linha 4",
                "CR LF"},
        BadLine{"SquarePadWithGridName", kHead + "PAD SQ 24  80 0 TL NP \"A1\" 1725  1900 0 0 0\n",
                "Linha 4", "número de pino"},
        BadLine{"RowPadWithFraction", kHead + "PAD EL 22.5  22.5 0 TL NP \"1\" 1734  2123 0 0 0\n",
                "coluna 7", "inteiro de 16 bits"},
        BadLine{"RoundPadUnequal", kHead + "PAD EL 20  22 0 TL NP \"A1\" 1950  2025 0 0 0\n",
                "Linha 4", "tamanhos iguais"},
        BadLine{"GridNameWithI", kHead + "PAD EL 20  20 0 TL NP \"I1\" 1950  2025 0 0 0\n",
                "Linha 4", "nome de grade"},
        // The writer's column is a 16-bit number; a longer one would not write back.
        BadLine{"GridColumnPast16Bits",
                kHead + "PAD EL 20  20 0 TL NP \"A32768\" 1950  2025 0 0 0\n", "Linha 4",
                "nome de grade"},
        BadLine{"GridColumnPastInt",
                kHead + "PAD EL 20  20 0 TL NP \"AB9999999999\" 1950  2025 0 0 0\n", "Linha 4",
                "nome de grade"},
        BadLine{"OneSpaceBetweenNumbers", kHead + "PAD SQ 24 80 0 TL NP \"1\" 1725  1900 0 0 0\n",
                "coluna 11", "tamanho em y"},
        BadLine{"LineOnLayer5", kHead + "LINE 24  5  1715  2104  1753  2142  0 0 0\n", "Linha 4",
                "camada 0"},
        BadLine{"LineTailWithoutSpace", kHead + "LINE 24  0  1715  2104  1753  2142 0 0 0\n",
                "Linha 4", "\" 0 0 0\""},
        BadLine{"TickOnLayer9", kHead + "LINE 12 9  2175  1830  2175  1810 0 0 0\n", "Linha 4",
                "camada 8"},
        BadLine{"OutlineShort", kHead + "LINE 10 8 1725  1948  2275 0 0 0\n", "Linha 4",
                "coordenada y2"},
        BadLine{"OtherArc", kHead + "ARC 10 270 360 30 8 1725  1810 0 0 0\n", "Linha 4",
                "ARC 10 270 360 20 8"},
        BadLine{"OtherLabel", kHead + "TEXT \".NAME\" 40 0 8 8  1 2 3 4 5 6  0  0 \n", "Linha 4",
                ".REFDES"},
        BadLine{"LabelTailNotZero", kHead + "TEXT \".TYPE\" 40 0 8 8  1  2  3  4  5  6  0  1 \n",
                "Linha 4", "número 0"},
        BadLine{"TrailingText", kHead + "ARC 10 270 360 20 8 1725  1810 0 0 0 x\n", "Linha 4",
                "fim da linha"},
        BadLine{"LateLine",
                kHead
                    + "ARC 10 270 360 20 8 1725  1810 0 0 0\nARC 10 270 360 20 8 1725  1810 0 0 0\n"
                      "PAD SQ 24  80 0 TL NP \"1\" 1725  x1900 0 0 0\n",
                "Linha 6", "coordenada y"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Drawing, ABadLineDeepInARealFileIsNamed)
{
    std::string file = run(job(Family::Qfp, false, entries("48", "400", "80", "50", "24")));
    auto ls = lines(file);
    ls[40].replace(0, 6, "PAD XX");
    std::string broken;
    for (const auto& l : ls)
        broken += l + "\r\n";
    try {
        readDrawing(broken);
        FAIL() << "accepted";
    } catch (const RunError& e) {
        EXPECT_NE(std::string(e.what()).find("Linha 41,"), std::string::npos) << e.what();
    }
    // Read in blocks on threads, the first fault in the file is the one
    // told, however the blocks finish.
    ls[60].replace(0, 6, "PAD XX");
    broken.clear();
    for (const auto& l : ls)
        broken += l + "\r\n";
    for (std::size_t perBlock : {1, 3, 20}) {
        try {
            throughOutput(broken, perBlock);
            FAIL() << "accepted";
        } catch (const RunError& e) {
            EXPECT_NE(std::string(e.what()).find("Linha 41,"), std::string::npos) << e.what();
        }
    }
}

namespace {

class CutLines : public ::testing::TestWithParam<Named> {};

// What the reader makes of a file: "" when it writes back as the very same
// bytes, so it is a whole file of valid records; else the error.
std::string verdict(const std::string& file)
{
    try {
        StringOutput again;
        writeDrawing(readDrawing(file), again);
        // This text does not begin with "Linha", so the test below counts a file that is read but
        // written back differently as wrong.
        return again.text == file ? "" : "aceito e escrito de outro modo";
    } catch (const RunError& e) {
        return e.what();
    }
}

} // namespace

// In the manner of LibrePCB's partial-parse tests: each line of a real file
// in turn is cut to each of its proper prefixes, the rest of the file kept,
// once with its CR LF kept and once cut with it (so it runs into the next
// line). Every cut must be refused naming that line, unless what is left
// is itself a whole record as the writer writes it.
TEST_P(CutLines, AreRefusedNamingTheCutLine)
{
    const std::vector<std::string> ls = lines(run(GetParam().job));
    std::vector<std::string> wrong;
    std::string before;
    for (std::size_t i = 0; i < ls.size(); ++i) {
        // The untouched lines behind line i, rebuilt for each i; before holds those in front of
        // it.
        std::string after;
        for (std::size_t j = i + 1; j < ls.size(); ++j)
            after += ls[j] + "\r\n";
        const std::string named = "Linha " + std::to_string(i + 1) + ",";
        const std::string whole = ls[i] + "\r\n";
        auto check = [&](const std::string& cut) {
            const std::string m = verdict(before + cut + after);
            // rfind with position 0 matches only at the start, so the error must open with this
            // line's number. An empty verdict passes, because the shortened file still reads and
            // writes back as itself.
            if (!m.empty() && m.rfind(named, 0) != 0)
                wrong.push_back("line " + std::to_string(i + 1) + " cut to \"" + cut + "\": " + m);
        };
        // With k = 0 an empty line stays in place, ended by its CR LF.
        for (std::size_t k = 0; k < ls[i].size(); ++k)
            check(ls[i].substr(0, k) + "\r\n");
        // Begins at 1, since a cut to nothing would take the whole line out instead of shortening
        // it. The last k leaves the CR without its LF.
        for (std::size_t k = 1; k < whole.size(); ++k)
            check(whole.substr(0, k));
        before += whole;
    }
    // Failures are collected and only their number and the first are shown, as one fault in the
    // reader could spoil very many cuts.
    EXPECT_TRUE(wrong.empty()) << wrong.size()
                               << " cuts, the first: " << (wrong.empty() ? "" : wrong.front());
}

INSTANTIATE_TEST_SUITE_P(
    RealFiles, CutLines,
    ::testing::Values(
        Named{"Soj45", job(Family::Soj, true)},
        Named{"Qfp8At0", job(Family::Qfp, false, entries("8", "300", "80", "50", "24"))},
        Named{"BgaMillimetres", mmGrid()},
        Named{"Xbga10x3At45", job(Family::Xbga, true, entries("10", "3", "0", "50", "20"))}),
    [](const auto& test) { return std::string(test.param.name); });
