/*
 * Tests how a Drawing becomes calls on a Canvas, without drawing any pixels. RecordingCanvas
 * answers drawPicture's questions about view and scale with fixed values and writes each painting
 * call down as a line of text, so a test can compare the whole sequence or search it. One sample
 * drawing, with a mark of each sort, is painted at several views and scales to show layer order,
 * name sizes, dots and skipped marks. The remaining tests check the box that frames a footprint
 * and the colours of the layers.
 */
#include "core/picture/picture.h"
#include "core/record/board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace ferrolay {
namespace {

// Writes down what the picture asks of it, one call a line.
class RecordingCanvas : public Canvas {
public:
    // The view is in mils. A ppm of 0 makes drawPicture paint true shapes with no dots and no
    // names left out; a positive one turns on the limits set in pixels.
    RecordingCanvas(Box view, double ppm) : view_(view), ppm_(ppm) {}

    Box view() const override { return view_; }
    double pixelsPerMil() const override { return ppm_; }
    void beginLayer(Layer layer) override { say("begin %d", static_cast<int>(layer)); }
    void endLayer() override { say("end"); }
    void rect(const Box& b) override { say("rect %g %g %g %g", b.x0, b.y0, b.x1, b.y1); }
    void frame(const Box& b, double w) override
    {
        say("frame %g %g %g %g w %g", b.x0, b.y0, b.x1, b.y1, w);
    }
    void disc(double x, double y, double r) override { say("disc %g %g r %g", x, y, r); }
    void ring(double x, double y, double r, double w) override
    {
        say("ring %g %g r %g w %g", x, y, r, w);
    }
    void line(double x1, double y1, double x2, double y2, double w) override
    {
        say("line %g %g %g %g w %g", x1, y1, x2, y2, w);
    }
    void dot(double x, double y) override { say("dot %g %g", x, y); }
    void text(double x, double y, double size, std::string_view s, Anchor a) override
    {
        // The numbers are kept apart from the call line, which records only the words, so that
        // size and position can be compared at full precision.
        texts.push_back({x, y, size, std::string(s), a});
        // A string_view need not end in a null, which %s requires, hence the copy; it lives until
        // say returns.
        say("text %s", std::string(s).c_str());
    }

    struct Text {
        double x, y, size;
        std::string s;
        Anchor anchor;
    };
    std::vector<std::string> calls;
    std::vector<Text> texts;

private:
    // Arguments go to snprintf as they are, so each must match its format, which is why the layer
    // is cast to int. A line is cut at 159 characters, and %g keeps six significant digits.
    template <typename... A> void say(const char* format, A... a)
    {
        char buf[160];
        std::snprintf(buf, sizeof buf, format, a...);
        calls.push_back(buf);
    }

    Box view_;
    double ppm_;
};

Pad pad(double x, double y, double sx, double sy, PadForm form, const char* name)
{
    Pad p;
    p.x = x;
    p.y = y;
    p.sx = sx;
    p.sy = sy;
    p.form = form;
    // The name is stored by length, without a terminator, so it must fit both nameChars and the
    // eight-bit count.
    p.nameLength = static_cast<std::uint8_t>(std::strlen(name));
    std::memcpy(p.nameChars, name, p.nameLength);
    return p;
}

Line line(double x1, double y1, double x2, double y2, double w, LineKind kind)
{
    Line l;
    l.x1 = x1;
    l.y1 = y1;
    l.x2 = x2;
    l.y2 = y2;
    l.width = w;
    l.kind = kind;
    return l;
}

// A square pad, a round one, a mask line, an outline, the marker and a label.
Drawing sample()
{
    Drawing d;
    d.pads = {pad(1900, 2000, 80, 24, PadForm::Square, "1"),
              pad(2100, 2000, -40, -40, PadForm::RoundRow, "12")};
    d.lines = {line(1860, 2012, 1940, 2012, 12, LineKind::Mask),
               line(1800, 1900, 2200, 1900, -10, LineKind::Outline)};
    d.markers = {Marker{1850, 2050}};
    Label l;
    l.text = "U1";
    // v[0] and v[1] place the text, and v[2] to v[5] are the corners of the frame, here 1800, 1800
    // to 1900, 1850.
    l.v[0] = 1804;
    l.v[1] = 1804;
    l.v[2] = 1800;
    l.v[3] = 1800;
    l.v[4] = 1900;
    l.v[5] = 1850;
    d.labels = {l};
    return d;
}

TEST(DrawPicture, PaintsTheLayersBottomToTopEachWithWhatItHolds)
{
    RecordingCanvas c({0, 0, kBoardSize, kBoardSize}, 0);
    drawPicture(sample(), c);
    // The two lines part by kind: the mask line is painted under the copper, the outline with the
    // marker and label above it. Pad names come last, or the copper would cover them. The first
    // pad, 80 x 24 about 1900, 2000, becomes the rectangle 1860, 1988 to 1940, 2012.
    const std::vector<std::string> expected = {
        "begin 0",
        "rect 0 0 4000 4000",
        "frame 0 0 4000 4000 w 10",
        "end",
        "begin 1",
        "line 1860 2012 1940 2012 w 12",
        "end",
        "begin 2",
        "rect 1860 1988 1940 2012",
        "disc 2100 2000 r 20",
        "end",
        "begin 3",
        "line 1800 1900 2200 1900 w 10",
        "ring 1850 2050 r 20 w 10",
        "frame 1800 1800 1900 1850 w 4",
        "text U1",
        "end",
        "begin 4",
        "text 1",
        "text 12",
        "end",
    };
    EXPECT_EQ(c.calls, expected);
}

// Names share one size, fitted to the longest, centred on their pads; a
// label starts 4 mils inside its frame.
TEST(DrawPicture, SizesNamesByTheLongestAndPlacesThemOnTheirPads)
{
    RecordingCanvas c({0, 0, kBoardSize, kBoardSize}, 0);
    drawPicture(sample(), c);
    ASSERT_EQ(c.texts.size(), 3u);
    const auto& label = c.texts[0];
    EXPECT_EQ(label.anchor, Anchor::Start);
    EXPECT_EQ(label.x, 1804);
    EXPECT_EQ(label.y, 1808);
    // The width would allow 92 / 1.2 = 76.7, so the cap of 40 decides.
    EXPECT_DOUBLE_EQ(label.size, std::min(40.0, (1900 - 1804 - 4) / (0.6 * 2)));
    const auto &one = c.texts[1], &twelve = c.texts[2];
    EXPECT_EQ(one.anchor, Anchor::Middle);
    EXPECT_EQ(twelve.anchor, Anchor::Middle);
    EXPECT_EQ(one.x, 1900);
    EXPECT_EQ(twelve.x, 2100);
    // The round pad's inner square, 28 mils, allows less than the square's.
    const double size = std::min(28 * 0.7, 28 * 0.9 / (0.6 * 2));
    // Height allows 28 * 0.7 = 19.6 and width 28 * 0.9 / 1.2 = 21, so the name gets 19.6. On the
    // 80 x 24 pad the same rule gives the smaller of 16.8 and 60.
    EXPECT_DOUBLE_EQ(twelve.size, size);
    EXPECT_DOUBLE_EQ(one.size, std::min(24 * 0.7, 80 * 0.9 / (0.6 * 2)));
    // The baseline is set 0.36 of the size off the pad's centre, at 1992.944, so that the digits
    // look centred on it.
    EXPECT_DOUBLE_EQ(twelve.y, 2000 - 0.36 * size);
}

// On a raster canvas what is smaller than a pixel and a half is a dot, and
// names too small to read are left out; what lies outside the view is
// skipped.
TEST(DrawPicture, DrawsDotsAndLeavesOutWhatCannotBeSeen)
{
    const Drawing d = sample();
    // At 0.01 pixels a mil the 80 mil pad is 0.8 pixel and the marker 0.4, both under the limit of
    // 1.5. The mask line, 80 mils long, shrinks to a dot at its middle, 1900, 2012.
    RecordingCanvas far({0, 0, kBoardSize, kBoardSize}, 0.01);
    drawPicture(d, far);
    for (const char* dot : {"dot 1900 2000", "dot 2100 2000", "dot 1900 2012", "dot 1850 2050"})
        EXPECT_NE(std::find(far.calls.begin(), far.calls.end(), dot), far.calls.end()) << dot;
    EXPECT_TRUE(far.texts.empty());

    // This view starts at x 2050, so the square pad, which ends at 1940, is skipped, and its name
    // and the label with it. The round pad spans 2080 to 2120 and stays.
    RecordingCanvas right({2050, 1950, 2200, 2100}, 10);
    drawPicture(d, right);
    const std::vector<std::string> copper(
        std::find(right.calls.begin(), right.calls.end(), "begin 2"),
        std::find(right.calls.begin(), right.calls.end(), "begin 3"));
    EXPECT_EQ(copper, (std::vector<std::string>{"begin 2", "disc 2100 2000 r 20", "end"}));
    ASSERT_EQ(right.texts.size(), 1u);
    EXPECT_EQ(right.texts[0].s, "12");
}

TEST(FitBox, IsTheFootprintWithAMarginOrTheWholeBoard)
{
    const Box board = fitBox(Drawing{});
    EXPECT_EQ(board.x0, 0);
    EXPECT_EQ(board.y0, 0);
    EXPECT_EQ(board.x1, kBoardSize);
    EXPECT_EQ(board.y1, kBoardSize);

    Drawing wide;
    wide.pads = {pad(1000, 2000, 40, 20, PadForm::Square, "1"),
                 pad(3000, 2000, 40, 20, PadForm::Square, "2")};
    // The margin is 163.2 mils on all four sides, taken from the width even above and below, so x
    // runs from 816.8 to 3183.2 and y from 1826.8 to 2173.2.
    const Box b = fitBox(wide); // 2040 x 20 mils: 8 % of the larger side
    EXPECT_DOUBLE_EQ(b.x0, 980 - 2040 * 0.08);
    EXPECT_DOUBLE_EQ(b.x1, 3020 + 2040 * 0.08);
    EXPECT_DOUBLE_EQ(b.y0, 1990 - 2040 * 0.08);
    EXPECT_DOUBLE_EQ(b.y1, 2010 + 2040 * 0.08);

    Drawing small;
    small.pads = {pad(2000, 2000, 10, 10, PadForm::Square, "1")};
    // 8 % of 10 mils is only 0.8, so the minimum applies and the box runs from 1987 to 2013.
    const Box s = fitBox(small); // never less than 8 mils around
    EXPECT_DOUBLE_EQ(s.x0, 1995 - 8);
    EXPECT_DOUBLE_EQ(s.y1, 2005 + 8);
}

TEST(PaintOf, GivesEachLayerItsOwnColourAgainstTheBackground)
{
    // A layer added to the enum is checked only once it is listed here. Each pair is compared
    // once, as k starts after i.
    const Layer layers[] = {Layer::Board, Layer::Mask, Layer::Copper, Layer::Silk, Layer::Names};
    auto same = [](Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    for (std::size_t i = 0; i < std::size(layers); ++i) {
        const LayerPaint p = paintOf(layers[i]);
        EXPECT_FALSE(same(p.fill, kBackground)) << i;
        for (std::size_t k = i + 1; k < std::size(layers); ++k)
            EXPECT_FALSE(same(p.fill, paintOf(layers[k]).fill)) << i << " " << k;
    }
    // The board alone has a faint edge apart from its area.
    EXPECT_FALSE(same(paintOf(Layer::Board).fill, paintOf(Layer::Board).stroke));
}

} // namespace
} // namespace ferrolay
