/*
 * Builds packages with a soldered tab (TO-252, TO-263, SOT-223) and checks lands, courtyard, silk,
 * fab, paste, names and refusals against KiCad's figures. Tests start from tabPart, change what
 * they need on that copy and run it through tabFootprint, mostly by way of made. Since pads and
 * lines may come in another order than the expected lists, copperOf sorts the pads and
 * expectSegments ignores the direction and sequence of lines. The origin is the body's centre,
 * with the leads at negative x, the tab at positive x and pin 1 at negative y.
 */
#include "core/kicad/kicad_writer.h"
#include "core/model/family_footprints.h"
#include "core/record/run_error.h"
#include "core/save/output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

using namespace ferrolay;

namespace {

// Runs a call that should be refused and gives back the refusal's text. Only RunError is caught,
// so an exception of another type still fails the test, and a call that is accepted yields a text
// that holds none of the expected phrases.
std::string failure(const std::function<void()>& f)
{
    try {
        f();
    } catch (const RunError& e) {
        return e.what();
    }
    return "(no failure)";
}

// The datasheet's recommended pattern of KiCad's DPAK, D2PAK and SOT-223.
PartDescription tabPart(const std::string& package)
{
    PartDescription part;
    part.family = Family::Tab;
    part.millimetres = true;
    part.unitMm = 1;
    LandFigures f;
    f.package = package;
    if (package == "TO-252") {
        part.body = BodySize{6.22, 6.5};
        f.datasheet.leadSpan = {9.9, 9.9};
        f.datasheet.leadWidth = {0.64, 0.86};
        f.datasheet.pitch = 2.28;
        // The tab ends 1 mm past the body, at 3.11 + 1 = 4.11, and the 9.9 mm span measured back
        // from there puts the lead tips at -5.79. The middle of that extent, -0.84, is where the
        // recommended lands are centred.
        f.tabOverhang = 1.0;
        f.leadLand = BodySize{2.2, 1.2};
        f.tabLand = BodySize{6.4, 5.8};
        // Measured from the outer edge of the lead lands to the outer edge of the tab's land.
        // About -0.84 it runs from -6.14 to 4.46, so a 2.2 mm lead land is centred at -5.04 and
        // the 6.4 mm tab land at 1.26.
        f.landLength = 10.6;
    } else if (package == "TO-263") {
        part.body = BodySize{9.25, 10};
        f.datasheet.leadSpan = {15, 15};
        f.datasheet.leadWidth = {0.8, 1.2};
        f.datasheet.pitch = 2.54;
        f.tabOverhang = 1.0;
        f.leadLand = BodySize{4.6, 1.1};
        f.tabLand = BodySize{9.4, 10.8};
        f.landLength = 16.15;
    } else {
        // Any package other than the two above gets SOT-223's figures. No overhang is set, so the
        // lands stand symmetrically about the body, 8.3 / 2 - 1 = 3.15 to either side.
        part.body = BodySize{3.7, 6.7};
        f.datasheet.leadSpan = {6.7, 7.3};
        f.datasheet.pitch = 2.3;
        f.leadLand = BodySize{2, 1.5};
        f.tabLand = BodySize{2, 3.8};
        f.landLength = 8.3;
    }
    f.leads = 3;
    // Tells tabFootprint that the span is the datasheet's own; when this is cleared, the lands are
    // centred on the body instead of on the overall extent.
    f.leadSpanGiven = true;
    f.leadWidthGiven = package != "SOT-223";
    part.figures = f;
    return part;
}

LibraryFootprint made(PartDescription part) { return tabFootprint(part, KicadChoices{}); }

struct Copper {
    std::string name;
    double x, y, sx, sy;
    bool paste;
};

// One package as KiCad has it. The pads must be listed in the order copperOf gives, because they
// are compared index by index.
struct KicadCase {
    const char* name;
    const char* package;
    std::vector<int> cut;
    std::optional<int> tabPin;
    std::vector<Copper> pads; // as KiCad's file has them, sorted by number
    double yard[4];           // x0 y0 x1 y1
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in KicadCase's namespace;
// without it a failing case would be printed as raw bytes.
void PrintTo(const KicadCase& c, std::ostream* os) { *os << c.name; }

class KicadTab : public ::testing::TestWithParam<KicadCase> {};

// Leaves out the tab's paste apertures, which have no copper role, and sorts the rest so that the
// order in which the builder adds pads doesn't matter.
std::vector<Copper> copperOf(const LibraryFootprint& f)
{
    std::vector<Copper> out;
    for (const LandPad& p : f.pattern.pads)
        if (p.roles & kCopperRole)
            out.push_back({std::string(p.name()), p.centre.x, p.centre.y, p.size.x, p.size.y,
                           (p.roles & kPasteRole) != 0});
    // Names can tie: a tab numbered 2 may share its number with a lead, both at y 0, and x then
    // puts the lead at -5.04 ahead of the tab at 1.26. Names compare as text, which agrees with
    // the numbers while they have one digit.
    std::sort(out.begin(), out.end(), [](const Copper& a, const Copper& b) {
        return std::tie(a.name, a.y, a.x) < std::tie(b.name, b.y, b.x);
    });
    return out;
}

// Pad for pad with KiCad's own, origin included, and the courtyard's box.
TEST_P(KicadTab, PadsCourtyardAndName)
{
    const KicadCase& c = GetParam();
    PartDescription part = tabPart(c.package);
    part.figures->cutLeads = c.cut;
    part.figures->tabPin = c.tabPin;
    const LibraryFootprint f = made(part);
    EXPECT_EQ(f.name, c.name);
    const std::vector<Copper> got = copperOf(f);
    ASSERT_EQ(got.size(), c.pads.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        const Copper &g = got[i], &e = c.pads[i];
        EXPECT_EQ(g.name, e.name) << i;
        EXPECT_NEAR(g.x, e.x, 1e-6) << e.name;
        EXPECT_NEAR(g.y, e.y, 1e-6) << e.name;
        EXPECT_NEAR(g.sx, e.sx, 1e-6) << e.name;
        EXPECT_NEAR(g.sy, e.sy, 1e-6) << e.name;
        EXPECT_EQ(g.paste, e.paste) << e.name;
    }
    // The box holds lands and body, grown by 0.25 mm. For TO-252 the lands give x -6.14 - 0.25 and
    // 4.46 + 0.25, and the body gives y 3.25 + 0.25. TO-263's 10.8 mm tab land is longer than its
    // body, so there y is 5.4 + 0.25 = 5.65.
    const Box& yard = f.pattern.courtyard;
    EXPECT_NEAR(yard.x0, c.yard[0], 1e-9);
    EXPECT_NEAR(yard.y0, c.yard[1], 1e-9);
    EXPECT_NEAR(yard.x1, c.yard[2], 1e-9);
    EXPECT_NEAR(yard.y1, c.yard[3], 1e-9);
}

// TO-252-2 has three pads for two leads: position 2 is cut and its number goes to the tab alone.
// In the TabPin2 cases that lead stays and shares its number with the tab, while TabPin4 gives the
// tab a number of its own.
INSTANTIATE_TEST_SUITE_P(Library, KicadTab,
                         ::testing::Values(KicadCase{"TO-252-2",
                                                     "TO-252",
                                                     {2},
                                                     {},
                                                     {{"1", -5.04, -2.28, 2.2, 1.2, true},
                                                      {"2", 1.26, 0, 6.4, 5.8, false},
                                                      {"3", -5.04, 2.28, 2.2, 1.2, true}},
                                                     {-6.39, -3.5, 4.71, 3.5}},
                                           KicadCase{"TO-252-3_TabPin2",
                                                     "TO-252",
                                                     {},
                                                     2,
                                                     {{"1", -5.04, -2.28, 2.2, 1.2, true},
                                                      {"2", -5.04, 0, 2.2, 1.2, true},
                                                      {"2", 1.26, 0, 6.4, 5.8, false},
                                                      {"3", -5.04, 2.28, 2.2, 1.2, true}},
                                                     {-6.39, -3.5, 4.71, 3.5}},
                                           KicadCase{"TO-263-3_TabPin4",
                                                     "TO-263",
                                                     {},
                                                     4,
                                                     {{"1", -7.65, -2.54, 4.6, 1.1, true},
                                                      {"2", -7.65, 0, 4.6, 1.1, true},
                                                      {"3", -7.65, 2.54, 4.6, 1.1, true},
                                                      {"4", 1.5, 0, 9.4, 10.8, false}},
                                                     {-10.2, -5.65, 6.45, 5.65}},
                                           KicadCase{"SOT-223-3_TabPin2",
                                                     "SOT-223",
                                                     {},
                                                     2,
                                                     {{"1", -3.15, -2.3, 2, 1.5, true},
                                                      {"2", -3.15, 0, 2, 1.5, true},
                                                      {"2", 3.15, 0, 2, 3.8, false},
                                                      {"3", -3.15, 2.3, 2, 1.5, true}},
                                                     {-4.4, -3.6, 4.4, 3.6}}),
                         [](const auto& p) {
                             // GoogleTest takes only letters, digits and underscores in a
                             // parameter's name, so TO-252-2 becomes TO_252_2.
                             std::string n = p.param.name;
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

// The whole file, which KiCad's own TO-252-2 matches but for its lead
// lines' length, its model and its layout of the same items.
TEST(TabFile, DpakByteForByte)
{
    PartDescription part = tabPart("TO-252");
    part.figures->cutLeads = {2};
    part.figures->tabWidth = ipc::Span{5.4, 5.4};
    const LibraryFootprint f = made(part);
    StringOutput out;
    writeKicadFootprint(f, f.name, out);
    // The comparison is exact, so item order, spacing, number format and generator version all
    // count. Each corner ratio is a 0.25 mm radius over the pad's shorter side: 0.25 / 1.2 =
    // 0.208333 for a lead, 0.25 / 5.8 = 0.043103 for the tab and 0.25 / 2.75 = 0.090909 for an
    // aperture.
    EXPECT_EQ(out.text, R"((footprint "TO-252-2"
  (version 20241229)
  (generator "ferrolay")
  (generator_version "2.1")
  (layer "F.Cu")
  (descr "TO-252/DPAK SMD package")
  (tags "DPAK TO-252 DPAK-3 TO-252-3 SOT-428")
  (property "Reference" "REF**" (at 0 -4.5 0) (layer "F.SilkS")
    (effects (font (size 1 1) (thickness 0.15))))
  (property "Value" "TO-252-2" (at 0 4.5 0) (layer "F.Fab")
    (effects (font (size 1 1) (thickness 0.15))))
  (attr smd)
  (fp_line (start 3.11 -3.45) (end -3.31 -3.45) (stroke (width 0.12) (type solid)) (layer "F.SilkS"))
  (fp_line (start -3.31 -3.45) (end -3.31 -3.18) (stroke (width 0.12) (type solid)) (layer "F.SilkS"))
  (fp_line (start 3.11 3.45) (end -3.31 3.45) (stroke (width 0.12) (type solid)) (layer "F.SilkS"))
  (fp_line (start -3.31 3.45) (end -3.31 3.18) (stroke (width 0.12) (type solid)) (layer "F.SilkS"))
  (fp_poly (pts (xy -5.04 -3.14) (xy -5.38 -3.61) (xy -4.7 -3.61)) (stroke (width 0.12) (type solid)) (fill yes) (layer "F.SilkS"))
  (fp_poly (pts (xy 3.11 -3.25) (xy 3.11 3.25) (xy -3.11 3.25) (xy -3.11 -2.25) (xy -2.11 -3.25)) (stroke (width 0.1) (type solid)) (fill no) (layer "F.Fab"))
  (fp_line (start 3.11 -2.7) (end 4.11 -2.7) (stroke (width 0.1) (type solid)) (layer "F.Fab"))
  (fp_line (start 4.11 -2.7) (end 4.11 2.7) (stroke (width 0.1) (type solid)) (layer "F.Fab"))
  (fp_line (start 4.11 2.7) (end 3.11 2.7) (stroke (width 0.1) (type solid)) (layer "F.Fab"))
  (fp_line (start -5.79 -2.655) (end -5.79 -1.905) (stroke (width 0.1) (type solid)) (layer "F.Fab"))
  (fp_line (start -5.79 -1.905) (end -3.11 -1.905) (stroke (width 0.1) (type solid)) (layer "F.Fab"))
  (fp_line (start -2.705 -2.655) (end -5.79 -2.655) (stroke (width 0.1) (type solid)) (layer "F.Fab"))
  (fp_line (start -5.79 1.905) (end -5.79 2.655) (stroke (width 0.1) (type solid)) (layer "F.Fab"))
  (fp_line (start -5.79 2.655) (end -3.11 2.655) (stroke (width 0.1) (type solid)) (layer "F.Fab"))
  (fp_line (start -3.11 1.905) (end -5.79 1.905) (stroke (width 0.1) (type solid)) (layer "F.Fab"))
  (fp_text user "${REFERENCE}" (at 0 0) (layer "F.Fab")
    (effects (font (size 1 1) (thickness 0.15))))
  (fp_poly (pts (xy -6.39 -3.5) (xy 4.71 -3.5) (xy 4.71 3.5) (xy -6.39 3.5)) (stroke (width 0.05) (type solid)) (fill no) (layer "F.CrtYd"))
  (pad "1" smd roundrect (at -5.04 -2.28) (size 2.2 1.2) (layers "F.Cu" "F.Mask" "F.Paste") (roundrect_rratio 0.208333))
  (pad "3" smd roundrect (at -5.04 2.28) (size 2.2 1.2) (layers "F.Cu" "F.Mask" "F.Paste") (roundrect_rratio 0.208333))
  (pad "2" smd roundrect (at 1.26 0) (size 6.4 5.8) (layers "F.Cu" "F.Mask") (roundrect_rratio 0.043103))
  (pad "" smd roundrect (at -0.415 -1.525) (size 3.05 2.75) (layers "F.Paste") (roundrect_rratio 0.090909))
  (pad "" smd roundrect (at 2.935 -1.525) (size 3.05 2.75) (layers "F.Paste") (roundrect_rratio 0.090909))
  (pad "" smd roundrect (at -0.415 1.525) (size 3.05 2.75) (layers "F.Paste") (roundrect_rratio 0.090909))
  (pad "" smd roundrect (at 2.935 1.525) (size 3.05 2.75) (layers "F.Paste") (roundrect_rratio 0.090909))
)
)");
}

// KiCad's TO-252: four apertures with a 0.3 mm gutter over the tab's land,
// which carries none itself.
TEST(TabPaste, FourAperturesWithAGutter)
{
    // The apertures reach the land's edges: 2 × 3.05 + 0.3 = 6.4 across and 2 × 2.75 + 0.3 = 5.8
    // along, about the land's centre at x 1.26.
    const LibraryFootprint f = made(tabPart("TO-252"));
    std::vector<std::tuple<double, double, double, double>> paste;
    // The roles are tested for equality, not with a mask, because the lead pads carry paste too;
    // only pads with nothing but paste are the tab's apertures.
    for (const LandPad& p : f.pattern.pads)
        if (p.roles == kPasteRole) {
            EXPECT_TRUE(p.name().empty());
            EXPECT_EQ(p.shape, PadShape::RoundRect);
            EXPECT_NEAR(p.cornerRadius, 0.25, 1e-9);
            paste.emplace_back(p.centre.x, p.centre.y, p.size.x, p.size.y);
        }
    std::sort(paste.begin(), paste.end());
    const std::vector<std::tuple<double, double, double, double>> kicad
        = {{-0.415, -1.525, 3.05, 2.75},
           {-0.415, 1.525, 3.05, 2.75},
           {2.935, -1.525, 3.05, 2.75},
           {2.935, 1.525, 3.05, 2.75}};
    ASSERT_EQ(paste.size(), kicad.size());
    for (std::size_t i = 0; i < paste.size(); ++i) {
        EXPECT_NEAR(std::get<0>(paste[i]), std::get<0>(kicad[i]), 1e-9);
        EXPECT_NEAR(std::get<1>(paste[i]), std::get<1>(kicad[i]), 1e-9);
        EXPECT_NEAR(std::get<2>(paste[i]), std::get<2>(kicad[i]), 1e-9);
        EXPECT_NEAR(std::get<3>(paste[i]), std::get<3>(kicad[i]), 1e-9);
    }
}

struct Segment {
    double x0, y0, x1, y1;
};

// The same segments, whichever way each runs.
void expectSegments(std::vector<Segment> got, std::vector<Segment> want, double within)
{
    // Turns a segment so that the end with the smaller x, or the smaller y on a vertical line,
    // comes first: 3.11 to -3.31 at y -3.45 becomes -3.31 to 3.11.
    auto key = [](Segment s) {
        if (std::tie(s.x1, s.y1) < std::tie(s.x0, s.y0))
            s = {s.x1, s.y1, s.x0, s.y0};
        return s;
    };
    auto order = [&](std::vector<Segment>& v) {
        for (Segment& s : v)
            s = key(s);
        std::sort(v.begin(), v.end(), [](const Segment& a, const Segment& b) {
            return std::tie(a.x0, a.y0, a.x1, a.y1) < std::tie(b.x0, b.y0, b.x1, b.y1);
        });
    };
    order(got);
    order(want);
    // A failure here ends only this helper; the calling test goes on to its next check.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x0, want[i].x0, within) << i;
        EXPECT_NEAR(got[i].y0, want[i].y0, within) << i;
        EXPECT_NEAR(got[i].x1, want[i].x1, within) << i;
        EXPECT_NEAR(got[i].y1, want[i].y1, within) << i;
    }
}

std::vector<Segment> segments(const std::vector<SilkLine>& lines)
{
    std::vector<Segment> out;
    for (const SilkLine& l : lines)
        out.push_back({l.start.x, l.start.y, l.end.x, l.end.y});
    return out;
}

// KiCad's own silk and fab on its TO-252-2 and TO-263: lines 0.2 mm out,
// open on the tab's side, the lead side stopping 0.3 mm short of the outer
// leads (the TO-263's cut where the tab's land passes under); the arrow over
// pin 1; the body chamfered at pin 1 with the leads present and the tab's
// overhang beside it.
TEST(TabDrawing, SilkAndFabAsKicadDrawsThem)
{
    PartDescription dpak = tabPart("TO-252");
    dpak.figures->cutLeads = {2};
    dpak.figures->tabWidth = ipc::Span{5.4, 5.4}; // the device's tab, for the fab alone
    const LibraryFootprint f = made(dpak);
    // The body's edges plus 0.2 mm give x -3.31 and y ±3.45. Pad 1 begins at y -2.28 - 0.6 =
    // -2.88, so the short line on the left stops at -3.18.
    expectSegments(segments(f.pattern.lines),
                   {{-3.31, -3.45, -3.31, -3.18},
                    {-3.31, 3.45, -3.31, 3.18},
                    {3.11, -3.45, -3.31, -3.45},
                    {3.11, 3.45, -3.31, 3.45}},
                   1e-9);
    // The tip comes first, over the centre of pad 1. It stands 0.26 mm from the pad's edge at
    // -2.88, which equals a 0.2 mm gap plus half of the 0.12 mm stroke.
    const std::array<Point, 3> arrow = {{{-5.04, -3.14}, {-5.38, -3.61}, {-4.7, -3.61}}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(f.pinOneArrow[i].x, arrow[i].x, 1e-9);
        EXPECT_NEAR(f.pinOneArrow[i].y, arrow[i].y, 1e-9);
    }
    const std::vector<Point> body
        = {{3.11, -3.25}, {3.11, 3.25}, {-3.11, 3.25}, {-3.11, -2.25}, {-2.11, -3.25}};
    ASSERT_EQ(f.fabOutline.size(), body.size());
    for (std::size_t i = 0; i < body.size(); ++i) {
        EXPECT_NEAR(f.fabOutline[i].x, body[i].x, 1e-9);
        EXPECT_NEAR(f.fabOutline[i].y, body[i].y, 1e-9);
    }
    // KiCad's generator draws its leads 2.7 mm long; ours end at the overall
    // length, 9.9 mm from the tab's far end.
    expectSegments(segments(f.fabLines),
                   {{3.11, -2.7, 4.11, -2.7},
                    {4.11, -2.7, 4.11, 2.7},
                    {4.11, 2.7, 3.11, 2.7},
                    {-5.79, -2.655, -5.79, -1.905},
                    {-5.79, -1.905, -3.11, -1.905},
                    {-2.705, -2.655, -5.79, -2.655},
                    {-5.79, 1.905, -5.79, 2.655},
                    {-5.79, 2.655, -3.11, 2.655},
                    {-3.11, 1.905, -5.79, 1.905}},
                   1e-9);
    EXPECT_GE(f.silkClearance, kSilkToCopper);

    const LibraryFootprint d2 = made(tabPart("TO-263"));
    // The tab's land reaches y ±5.4, past the silk at ±5.2, so these lines must stop before the
    // land's left edge at 1.5 - 4.7 = -3.2. The wider tolerance lets an end fall a 0.001 mm step
    // away from KiCad's.
    expectSegments(segments(d2.pattern.lines),
                   {{-4.825, -5.2, -4.825, -3.39},
                    {-4.825, 5.2, -4.825, 3.39},
                    {-3.46, -5.2, -4.825, -5.2},
                    {-3.46, 5.2, -4.825, 5.2}},
                   0.0011);
    EXPECT_GE(d2.silkClearance, kSilkToCopper);
}

// Named, tagged and described as KiCad's library has its tab packages.
TEST(TabNames, AsKicadsLibrary)
{
    // The frame counts lead positions, the name counts the leads left: a frame of 3 with position
    // 2 cut is TO-252-2 but keeps the tag DPAK-3. With tabPin empty, the tab takes the cut lead's
    // number and the name gets no suffix; with no lead cut, a TO package numbers it after the last
    // lead, as in TabPin6 for five. A number that is given shows in the name.
    struct Case {
        const char* package;
        int frame;
        std::vector<int> cut;
        std::optional<int> tabPin;
        const char* name;
        const char* tags;
    } cases[] = {
        {"TO-252", 3, {2}, {}, "TO-252-2", "DPAK TO-252 DPAK-3 TO-252-3 SOT-428"},
        {"TO-252", 3, {}, {}, "TO-252-3_TabPin4", "DPAK TO-252 DPAK-3 TO-252-3 SOT-428"},
        {"TO-252", 3, {}, 2, "TO-252-3_TabPin2", "DPAK TO-252 DPAK-3 TO-252-3 SOT-428"},
        {"TO-252", 5, {3}, {}, "TO-252-4", "DPAK TO-252 DPAK-5 TO-252-5"},
        {"TO-252", 5, {}, {}, "TO-252-5_TabPin6", "DPAK TO-252 DPAK-5 TO-252-5"},
        {"TO-263", 3, {2}, {}, "TO-263-2", "D2PAK DDPAK TO-263 D2PAK-3 TO-263-3 SOT-404"},
        {"TO-263", 3, {2}, 1, "TO-263-2_TabPin1", "D2PAK DDPAK TO-263 D2PAK-3 TO-263-3 SOT-404"},
        {"TO-263", 5, {}, 3, "TO-263-5_TabPin3", "D2PAK DDPAK TO-263 D2PAK-5 TO-263-5 SOT-426"},
        {"SOT-223", 3, {}, {}, "SOT-223", "CMS SOT"},
        {"SOT-223", 3, {}, 2, "SOT-223-3_TabPin2", "CMS SOT"},
    };
    for (const Case& c : cases) {
        PartDescription part = tabPart(c.package);
        part.figures->leads = c.frame;
        part.figures->datasheet.pitch = c.frame == 5 ? 1.14 : part.figures->datasheet.pitch;
        // Lands must stay narrower than the pitch or the part is refused before it has a name; 0.8
        // mm at 1.14 mm leaves 0.34 mm between them.
        part.figures->leadLand = BodySize{2.2, c.frame == 5 ? 0.8 : 1.1};
        part.figures->cutLeads = c.cut;
        part.figures->tabPin = c.tabPin;
        const LibraryFootprint f = made(part);
        EXPECT_EQ(f.name, c.name);
        EXPECT_EQ(f.tags, c.tags) << c.name;
    }
    PartDescription named = tabPart("TO-263");
    named.figures->name = "TO-263-3_Mine";
    EXPECT_EQ(made(named).name, "TO-263-3_Mine");

    KicadChoices choices;
    choices.datasheet = "https://example.com/dpak.pdf";
    EXPECT_EQ(tabFootprint(tabPart("TO-252"), choices).description,
              "TO-252/DPAK SMD package, https://example.com/dpak.pdf");
    EXPECT_EQ(made(tabPart("TO-263")).description, "TO-263/D2PAK/DDPAK SMD package");
    EXPECT_EQ(made(tabPart("SOT-223")).description, "module CMS SOT223 4 pins");
}

// Recommended lands without the overall length stand centred on the body:
// the family's starting DPAK is no measure of this part.
TEST(TabRecommended, WithoutTheOverallLengthCentredOnTheBody)
{
    PartDescription part = tabPart("TO-263");
    // The 1 mm overhang is still set, but with no overall length there is no extent to centre on,
    // so the middle of the lands moves from -1.875 to 0.
    part.figures->leadSpanGiven = false;
    part.figures->leadWidthGiven = false;
    const std::vector<Copper> got = copperOf(made(part));
    ASSERT_EQ(got.size(), 4u);
    // Lead 1 is centred at -8.075 + 2.3 = -5.775 and the tab, sorted last as "4", at 8.075 - 4.7 =
    // 3.375.
    EXPECT_NEAR(got[0].x, -16.15 / 2 + 2.3, 1e-9);
    EXPECT_NEAR(got[3].x, 16.15 / 2 - 4.7, 1e-9);
}

// From the datasheet alone the lands are the fillet rows' (worked by hand in
// the lands' own tests), placed as the recommended ones are.
TEST(TabDatasheet, FilletRowsPlacedOnTheBody)
{
    PartDescription part = tabPart("TO-252");
    LandFigures& f = *part.figures;
    // The recommended figures are cleared together, since taking away the tab's land alone is
    // refused rather than filled in from the datasheet.
    f.leadLand.reset();
    f.tabLand.reset();
    f.landLength.reset();
    f.datasheet.leadSpan = {9.4, 10.4};
    f.datasheet.terminalLength = {0.9, 1.5};
    f.datasheet.leadWidth = {0.64, 0.89};
    f.tabLength = ipc::Span{5.0, 5.5};
    f.tabWidth = ipc::Span{5.1, 5.5};
    const std::vector<Copper> got = copperOf(made(part));
    // The extent's centre 3.11 + 1 − 9.9 / 2 = −0.84 from the body's.
    ASSERT_EQ(got.size(), 4u);
    // Each sum holds the two edges of a land, measured from the extent's centre: -5.55 to -3.075
    // is 2.475 wide for a lead, and -0.60 to 5.40 is 6.0 for the tab.
    EXPECT_NEAR(got[0].x, -0.84 + (-5.55 - 3.075) / 2, 1e-9);
    EXPECT_NEAR(got[0].sx, 2.475, 1e-9);
    EXPECT_NEAR(got[0].sy, 0.95, 1e-9);
    EXPECT_EQ(got[3].name, "4");
    EXPECT_NEAR(got[3].x, -0.84 + (-0.60 + 5.40) / 2, 1e-9);
    EXPECT_NEAR(got[3].sx, 6.0, 1e-9);
    EXPECT_NEAR(got[3].sy, 5.5, 1e-9);
}

// Each case changes a valid TO-252 part and looks in the refusal for a phrase that points to the
// figure at fault. The messages are in Portuguese and the search is case-sensitive, so "Passo" and
// "passo" are different searches.
TEST(TabRefusals, NameTheFigure)
{
    struct Case {
        const char* name;
        std::function<void(LandFigures&)> change;
        const char* says;
    } cases[] = {
        {"cut beyond the frame", [](LandFigures& f) { f.cutLeads = {4}; }, "posição 4"},
        {"every lead cut",
         [](LandFigures& f) {
             f.cutLeads = {1, 2, 3};
         },
         "nenhum dos 3"},
        {"tab numbered 0", [](LandFigures& f) { f.tabPin = 0; }, "Número da aba"},
        {"no tab land", [](LandFigures& f) { f.tabLand.reset(); }, "Ilha da aba"},
        {"no pitch", [](LandFigures& f) { f.datasheet.pitch = 0; }, "Passo"},
        {"leads touching",
         [](LandFigures& f) {
             // Lands of 2.3 mm on a 2.28 mm pitch overlap by 0.02 mm.
             f.leadLand = BodySize{2.2, 2.3};
         },
         "passo"},
        {"beyond KiCad's range",
         [](LandFigures& f) {
             // Sixteen leads at 200 mm put the outer ones 15 × 200 / 2 = 1500 mm from the middle.
             f.leads = 16;
             f.datasheet.pitch = 200;
         },
         "além do que o KiCad representa"},
        {"no tab figures",
         [](LandFigures& f) {
             // With no recommended lands left, they have to be worked out from the datasheet, and
             // tabPart gives no tab length for that.
             f.leadLand.reset();
             f.tabLand.reset();
             f.landLength.reset();
         },
         "Comprimento da aba"},
    };
    for (const Case& c : cases) {
        PartDescription part = tabPart("TO-252");
        c.change(*part.figures);
        const std::string why = failure([&] { made(part); });
        EXPECT_NE(why.find(c.says), std::string::npos) << c.name << ": " << why;
    }
}

} // namespace
