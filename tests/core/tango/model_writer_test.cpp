#include "core/tango/model_writer.h"

#include "core/checks/drawn_footprint.h"
#include "core/record/run_error.h"
#include "core/save/output.h"
#include "core/tango/drawing_reader.h"

#include "../figure_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace ferrolay;

namespace {

struct OpenedOutput : Output {
    int opened = 0;
    void open() override { ++opened; }
    void write(std::string_view) override {}
    void commit() override {}
};

std::string tangoOf(const LibraryFootprint& f)
{
    StringOutput out;
    writeTangoOfModel(f, out);
    return out.text;
}

// Pin 1 on the left in KiCad is pin 1 of the bottom row in the Tango frame,
// as the row families have it: x and y trade places, sides too, in whole
// mils rounded about the centre.
TEST(ModelWriter, AChipByteForByte)
{
    EXPECT_EQ(tangoOf(test::handMadeChip()),
              ";Tango-PCB PLUS V2.11a Series II\r\n"
              "VERSION 1 3 A\r\n"
              "BOARD 0 0  4000 4000 0 0\r\n"
              "PAD SQ 37  31 0 TL NP \"1\" 2000  1968 0 0 0\r\n"
              "PAD SQ 37  31 0 TL NP \"2\" 2000  2032 0 0 0\r\n"
              "LINE 10 8 1984  1969  1984  2031 0 0 0\r\n"
              "LINE 10 8 1984  2031  2016  2031 0 0 0\r\n"
              "LINE 10 8 2016  2031  2016  1969 0 0 0\r\n"
              "LINE 10 8 2016  1969  1984  1969 0 0 0\r\n"
              "ARC 10 270 360 20 8 2000  1902 0 0 0\r\n"
              "TEXT \".REFDES\" 40 0 8 8  1881  1763  1877  1759  2045  1807  0  0 \r\n"
              "TEXT \".TYPE\" 40 0 8 8  1831  1823  1827  1819  1921  1867  0  0 \r\n");
}

// The lands of an SOT-23-5 where KiCad has them: pins 1 to 3 down the left
// become the bottom row from left to right, 4 and 5 the top row from the
// right, as the Tango file numbers two rows.
TEST(ModelWriter, LandsKeepTheirPlacesTurnedToTheTangoFrame)
{
    LibraryFootprint f;
    const Point size{1.325, 0.6};
    f.pattern.pads = {test::handMadeLand("1", {-1.1375, -0.95}, size),
                      test::handMadeLand("2", {-1.1375, 0}, size),
                      test::handMadeLand("3", {-1.1375, 0.95}, size),
                      test::handMadeLand("4", {1.1375, 0.95}, size),
                      test::handMadeLand("5", {1.1375, -0.95}, size)};
    f.pinOnePad = 0;
    f.body = {1.6, 2.9};
    struct Expected {
        const char* name;
        double x, y;
    };
    const Expected expected[] = {{"1", 1963, 1955},
                                 {"2", 2000, 1955},
                                 {"3", 2037, 1955},
                                 {"4", 2037, 2045},
                                 {"5", 1963, 2045}};
    const std::vector<TangoLand> lands = tangoLandsOf(f);
    ASSERT_EQ(lands.size(), 5u);
    const Drawing d = readDrawing(tangoOf(f));
    ASSERT_EQ(d.pads.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(lands[i].name, expected[i].name);
        EXPECT_EQ(d.pads[i].name(), expected[i].name);
        EXPECT_EQ(d.pads[i].x, expected[i].x);
        EXPECT_EQ(d.pads[i].y, expected[i].y);
        EXPECT_EQ(d.pads[i].sx, 24); // 0.6 mm across the row
        EXPECT_EQ(d.pads[i].sy, 52); // 1.325 mm along it
    }
    // The body's box, when there is no fab outline, and the marker outward
    // of pin 1.
    EXPECT_EQ(d.lines.size(), 4u);
    ASSERT_EQ(d.markers.size(), 1u);
    EXPECT_EQ(d.markers[0].x, 1963);
    EXPECT_EQ(d.markers[0].y, 1955 - 26 - 50);
    EXPECT_EQ(d.labels.size(), 2u);
}

TEST(ModelWriter, ALandTheWholeMilsLoseIsRefusedBeforeAnythingIsWritten)
{
    LibraryFootprint f = test::handMadeChip();
    f.pattern.pads[1].size = {0.01, 0.95};
    OpenedOutput out;
    try {
        writeTangoOfModel(f, out);
        FAIL() << "written";
    } catch (const RunError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "O pad 2 (0.01 x 0.95 mm) fica com tamanho zero no "
                  "arquivo Tango, que guarda mils inteiros.");
    }
    EXPECT_EQ(out.opened, 0);
}

// The drawing of the file, as the SVG, the page and the checks read it,
// with the checks in millimetres.
TEST(ModelWriter, TheDrawingIsTheFileReadBackWithItsChecks)
{
    LibraryFootprint f = test::handMadeChip();
    StringOutput copy;
    const DrawnFootprint d = drawFootprint(f, {}, &copy);
    EXPECT_EQ(copy.text, tangoOf(f));
    EXPECT_EQ(d.model, &f);
    EXPECT_EQ(d.drawing.pads.size(), 2u);
    EXPECT_TRUE(d.findings.empty()) << messageText(d.findings.front().message);

    f.pattern.pads[1].centre.x = -0.2; // onto pad 1
    const DrawnFootprint shorted = drawFootprint(f);
    ASSERT_FALSE(shorted.findings.empty());
    EXPECT_EQ(shorted.findings.front().kind, CheckKind::Short);
    EXPECT_NE(messageText(shorted.findings.front().message).find(" mm"), std::string::npos);
}

} // namespace
