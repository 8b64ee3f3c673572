#include "core/checks/design_checks.h"
#include "core/checks/first_short.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace ferrolay;
using ferrolay::test::firstShort;

namespace {

// Two pads, "1" and "2", whose copper is given by `make`.
CheckGeometry twoPads(LengthUnit unit, std::function<std::vector<CheckShape>()> make)
{
    CheckGeometry g;
    g.unit = unit;
    g.padNames = {"1", "2"};
    g.copper = make();
    return g;
}

const Finding* find(const std::vector<Finding>& fs, CheckKind k)
{
    for (const Finding& f : fs)
        if (f.kind == k)
            return &f;
    return nullptr;
}

struct GapCase {
    const char* name;
    LengthUnit unit;
    std::function<std::vector<CheckShape>()> shapes;
    double minGapMm;
    std::optional<CheckKind> fires; // Short, Clearance or nothing
    double gap;                     // the measured gap, in the geometry's unit
};

void PrintTo(const GapCase& c, std::ostream* os) { *os << c.name; }

class CopperGap : public ::testing::TestWithParam<GapCase> {};

// Pads of 24 by 80 whose edges stand `gap` apart along x.
std::function<std::vector<CheckShape>()> sideBySide(double gap, double size = 24)
{
    return [=] {
        return std::vector<CheckShape>{CheckShape::rect(0, 0, 0, size, 80),
                                       CheckShape::rect(1, size + gap, 0, size, 80)};
    };
}

} // namespace

TEST_P(CopperGap, FiresOnlyUnderTheLimit)
{
    const GapCase& c = GetParam();
    const auto fs = checkGeometry(twoPads(c.unit, c.shapes), {c.minGapMm, 0.1}, c.unit);
    const Finding* shortF = find(fs, CheckKind::Short);
    const Finding* close = find(fs, CheckKind::Clearance);
    if (!c.fires) {
        EXPECT_EQ(shortF, nullptr);
        EXPECT_EQ(close, nullptr) << messageText(close->message);
        return;
    }
    const Finding* f = *c.fires == CheckKind::Short ? shortF : close;
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(fs.size(), 1u) << messageText(fs[0].message);
    EXPECT_EQ(f->count, 1u);
    EXPECT_NEAR(f->worst, c.gap, 1e-6);
    EXPECT_EQ(f->pads, (std::vector<std::uint32_t>{0, 1}));
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, CopperGap,
    ::testing::Values(
        // 0.2 mm is 7.874 mils.
        GapCase{"MilsJustUnder", LengthUnit::Mils, sideBySide(7.8), 0.2, CheckKind::Clearance, 7.8},
        GapCase{"MilsJustOver", LengthUnit::Mils, sideBySide(7.9), 0.2, std::nullopt, 0},
        GapCase{"MmJustUnder", LengthUnit::Millimetres, sideBySide(0.199, 0.6), 0.2,
                CheckKind::Clearance, 0.199},
        GapCase{"MmAtTheLimit", LengthUnit::Millimetres, sideBySide(0.2, 0.6), 0.2, std::nullopt,
                0},
        GapCase{"MmJustOver", LengthUnit::Millimetres, sideBySide(0.201, 0.6), 0.2, std::nullopt,
                0},
        GapCase{"TouchingAtLimitZero", LengthUnit::Mils, sideBySide(0), 0, CheckKind::Short, 0},
        GapCase{"OverlapAtLimitZero", LengthUnit::Mils, sideBySide(-4), 0, CheckKind::Short, -4},
        GapCase{"ApartAtLimitZero", LengthUnit::Mils, sideBySide(0.01), 0, std::nullopt, 0},
        // Diagonal neighbours: the corners are 5 mils apart, though x and y
        // each leave only 3 and 4.
        GapCase{"CornerToCorner", LengthUnit::Mils,
                [] {
                    return std::vector<CheckShape>{CheckShape::rect(0, 0, 0, 10, 10),
                                                   CheckShape::rect(1, 13, 14, 10, 10)};
                },
                0.2, CheckKind::Clearance, 5},
        GapCase{"CirclesJustUnder", LengthUnit::Millimetres,
                [] {
                    return std::vector<CheckShape>{CheckShape::circle(0, 0, 0, 0.3),
                                                   CheckShape::circle(1, 0.3, 0.399, 0.3)};
                },
                0.2, CheckKind::Clearance, std::hypot(0.3, 0.399) - 0.3},
        GapCase{"RoundEndedLineToRect", LengthUnit::Mils,
                [] {
                    return std::vector<CheckShape>{CheckShape::segment(0, -20, 0, 0, 0, 10),
                                                   CheckShape::rect(1, 12, 0, 10, 10)};
                },
                0.2, CheckKind::Clearance, 2},
        // A square turned by 45 degrees reaches half its diagonal along x.
        GapCase{"TurnedRect", LengthUnit::Mils,
                [] {
                    return std::vector<CheckShape>{
                        CheckShape::rect(0, 0, 0, 10, 10, 45),
                        CheckShape::circle(1, 5 * std::sqrt(2.0) + 7, 0, 2)};
                },
                0.2, CheckKind::Clearance, 6},
        // Crossing bars share copper though no corner of one lies in the
        // other; parting them takes a push of 22 mils.
        GapCase{"CrossingLines", LengthUnit::Mils,
                [] {
                    return std::vector<CheckShape>{CheckShape::rect(0, 0, 0, 40, 4),
                                                   CheckShape::rect(1, 0, 0, 4, 40)};
                },
                0.2, CheckKind::Short, -22}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(CopperGap, CirclesMeasureCentreToCentre)
{
    // Centres 0.5 mm apart, diameters 0.3 mm: 0.2 mm apart, just at the limit.
    auto g = twoPads(LengthUnit::Millimetres, [] {
        return std::vector<CheckShape>{CheckShape::circle(0, 0, 0, 0.3),
                                       CheckShape::circle(1, 0.3, 0.4, 0.3)};
    });
    EXPECT_TRUE(checkGeometry(g, {0.2, 0.1}, LengthUnit::Millimetres).empty());
    const auto fs = checkGeometry(g, {0.21, 0.1}, LengthUnit::Millimetres);
    ASSERT_EQ(fs.size(), 1u);
    EXPECT_EQ(messageText(fs[0].message), "1 par de pads a menos de 0.21 mm: pads 1 e 2, 0.2 mm.");
}

namespace {

// A row of 24 mil pads at whole-mil centres with gaps of 7 and 8 mils by
// turns, as the floored centres of a 0.5 mm pitch give them.
CheckGeometry flooredRow(int pads)
{
    CheckGeometry g;
    double x = 0;
    for (int i = 0; i < pads; ++i) {
        g.padNames.push_back(std::to_string(i + 1));
        g.copper.push_back(CheckShape::rect(static_cast<std::uint32_t>(i), x, 0, 12, 60));
        x += i % 2 == 0 ? 20 : 19;
    }
    return g;
}

} // namespace

TEST(Counting, EveryPairUnderTheLimitWithTheWorst)
{
    const auto fs = checkGeometry(flooredRow(9), {}, LengthUnit::Millimetres);
    ASSERT_EQ(fs.size(), 1u);
    EXPECT_EQ(fs[0].kind, CheckKind::Clearance);
    EXPECT_EQ(fs[0].count, 4u);
    EXPECT_EQ(messageText(fs[0].message),
              "4 pares de pads a menos de 0.2 mm; o menor: pads 2 e 3, 0.178 mm.");

    const auto inMils = checkGeometry(flooredRow(9), {}, LengthUnit::Mils);
    ASSERT_EQ(inMils.size(), 1u);
    EXPECT_EQ(messageText(inMils[0].message),
              "4 pares de pads a menos de 7.874 mils; o menor: pads 2 e 3, 7 mils.");
}

TEST(Counting, ShortsAreCountedApartFromCloseGaps)
{
    CheckGeometry g = flooredRow(4);
    g.copper[2] = CheckShape::rect(2, 39, 0, 34, 60); // pad 3 now reaches pads 2 and 4
    const auto fs = checkGeometry(g, {}, LengthUnit::Mils);
    const Finding* s = find(fs, CheckKind::Short);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->count, 2u);
    EXPECT_EQ(messageText(s->message),
              "2 pares de pads se tocam ou se sobrepõem (curto); o pior: pads 2 e 3, "
              "sobrepostos em 4 mils.");
    EXPECT_EQ(find(fs, CheckKind::Clearance), nullptr);
}

TEST(Counting, CopperOfOnePadIsNeverAPair)
{
    // A 45-degree pad: its round pad and its line overlap by design.
    CheckGeometry g;
    g.padNames = {"1"};
    g.copper = {CheckShape::circle(0, 0, 0, 22), CheckShape::segment(0, -19, 19, 19, -19, 24)};
    EXPECT_TRUE(checkGeometry(g, {}, LengthUnit::Mils).empty());
}

TEST(Counting, ACrowdedFootprintStopsWithALowerBound)
{
    // 40 000 pads of 50 mils at a pitch of 1 mil: every pad touches
    // hundreds of others. The scan must end, and say it stopped short.
    CheckGeometry g;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            g.padNames.push_back(std::to_string(g.padNames.size() + 1));
            g.copper.push_back(
                CheckShape::circle(static_cast<std::uint32_t>(g.copper.size()), x, y, 50));
        }
    const auto fs = checkGeometry(g, {}, LengthUnit::Mils);
    ASSERT_FALSE(fs.empty());
    EXPECT_EQ(fs[0].kind, CheckKind::Short);
    EXPECT_TRUE(fs[0].countIsLowerBound);
    EXPECT_EQ(messageText(fs[0].message).rfind("pelo menos ", 0), 0u) << messageText(fs[0].message);
    EXPECT_EQ(firstShort(g)->second, 1u);
}

namespace {

// A row of round pads 10 mils apart, centre to centre, many enough that
// the scan is cut into parts.
CheckGeometry longRow(int pads, double diameter)
{
    CheckGeometry g;
    for (int i = 0; i < pads; ++i) {
        g.padNames.push_back(std::to_string(i + 1));
        g.copper.push_back(
            CheckShape::circle(static_cast<std::uint32_t>(i), 10.0 * i, 0, diameter));
    }
    return g;
}

} // namespace

TEST(Counting, ALargeFootprintCountsAndNamesAsOneScanInFileOrder)
{
    // Every neighbour pair is equally close: the first pair is named, not
    // the first of whichever part of the scan ends first.
    CheckGeometry g = longRow(200'000, 9.9);
    auto fs = checkGeometry(g, {}, LengthUnit::Mils);
    ASSERT_EQ(fs.size(), 1u);
    EXPECT_EQ(fs[0].count, 199'999u);
    EXPECT_EQ(messageText(fs[0].message),
              "199999 pares de pads a menos de 7.874 mils; o menor: pads 1 e 2, 0.1 mils.");

    // A closer pair late in the file is the one named.
    g.copper[190'000] = CheckShape::circle(190'000, 10.0 * 190'000, 0, 9.95);
    fs = checkGeometry(g, {}, LengthUnit::Mils);
    ASSERT_EQ(fs.size(), 1u);
    EXPECT_EQ(messageText(fs[0].message),
              "199999 pares de pads a menos de 7.874 mils; o menor: pads "
              "190000 e 190001, 0.075 mils.");
}

TEST(Counting, ALargeFootprintsMaskIsScannedBesideItsCopper)
{
    // Copper 9.9 mils on a 10 mil pitch, openings of 10.5 overlapping by
    // 0.5: both scans count every neighbour, and a pad late in the file
    // gets the worst opening, so each scan names its own pair.
    CheckGeometry g = longRow(200'000, 9.9);
    for (std::uint32_t i = 0; i < 200'000; ++i)
        g.mask.push_back(CheckShape::circle(i, 10.0 * i, 0, i == 150'000 ? 11 : 10.5));
    const auto fs = checkGeometry(g, {}, LengthUnit::Mils);
    ASSERT_EQ(fs.size(), 2u);
    EXPECT_EQ(messageText(fs[0].message),
              "199999 pares de pads a menos de 7.874 mils; o menor: pads 1 e 2, 0.1 mils.");
    EXPECT_EQ(fs[1].kind, CheckKind::MaskMerged);
    EXPECT_EQ(fs[1].count, 199'999u);
    EXPECT_EQ(fs[1].pads, (std::vector<std::uint32_t>{149'999, 150'000}));
}

TEST(Counting, TheCapStopsWhereOneScanInFileOrderWould)
{
    // Each pad within reach of its next three: three pairs a pad, so the
    // count passes the cap a third of the way along, within a later part
    // of the scan; the worst pair lies beyond it and is not seen.
    CheckGeometry g = longRow(400'000, 25);
    g.copper[390'000] = CheckShape::circle(390'000, 10.0 * 390'000, 0, 40);
    const auto fs = checkGeometry(g, {}, LengthUnit::Mils);
    ASSERT_FALSE(fs.empty());
    EXPECT_TRUE(fs[0].countIsLowerBound);
    // Two touching pairs and one close pair a pad: 333 334 pads reach it.
    ASSERT_EQ(fs.size(), 2u);
    EXPECT_EQ(messageText(fs[0].message),
              "pelo menos 666668 pares de pads se tocam ou se sobrepõem (curto); o "
              "pior: pads 1 e 2, sobrepostos em 15 mils.");
    EXPECT_EQ(
        messageText(fs[1].message),
        "pelo menos 333334 pares de pads a menos de 7.874 mils; o menor: pads 1 e 4, 5 mils.");
}

namespace {

struct WebCase {
    const char* name;
    double apart; // centre lines of two mask lines 0.3 mm wide, in mm
    std::optional<CheckKind> fires;
};

void PrintTo(const WebCase& c, std::ostream* os) { *os << c.name; }

class MaskWeb : public ::testing::TestWithParam<WebCase> {};

} // namespace

TEST_P(MaskWeb, FiresUnderTheMinimumWeb)
{
    const WebCase& c = GetParam();
    CheckGeometry g;
    g.unit = LengthUnit::Millimetres;
    g.padNames = {"1", "2"};
    g.copper = {CheckShape::circle(0, 0, 0, 0.1), CheckShape::circle(1, c.apart, 0, 0.1)};
    g.mask = {CheckShape::segment(0, 0, -1, 0, 1, 0.3),
              CheckShape::segment(1, c.apart, -1, c.apart, 1, 0.3)};
    const auto fs = checkGeometry(g, {0, 0.1}, LengthUnit::Millimetres);
    if (!c.fires) {
        EXPECT_TRUE(fs.empty()) << messageText(fs[0].message);
        return;
    }
    ASSERT_EQ(fs.size(), 1u);
    EXPECT_EQ(fs[0].kind, *c.fires);
    EXPECT_NEAR(fs[0].worst, c.apart - 0.3, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, MaskWeb,
                         ::testing::Values(WebCase{"JustUnder", 0.399, CheckKind::MaskWeb},
                                           WebCase{"JustOver", 0.401, std::nullopt},
                                           WebCase{"Touching", 0.3, CheckKind::MaskMerged},
                                           WebCase{"Merged", 0.25, CheckKind::MaskMerged}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(MaskWeb, MessagesNameTheOpenings)
{
    CheckGeometry g;
    g.unit = LengthUnit::Millimetres;
    g.padNames = {"1", "2", "3"};
    for (std::uint32_t i = 0; i < 3; ++i)
        g.mask.push_back(CheckShape::segment(i, 0.25 * i, 0, 0.25 * i, 1, 0.3));
    const auto fs = checkGeometry(g, {}, LengthUnit::Millimetres);
    const Finding* f = find(fs, CheckKind::MaskMerged);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(
        messageText(f->message),
        "2 pares de aberturas da máscara de solda se fundem (sem ponte de máscara entre elas); "
        "o pior: pads 1 e 2, sobrepostas em 0.05 mm.");
}

TEST(PadSizes, ZeroAndNegativePadsAreCountedWithTheSmallest)
{
    CheckGeometry g;
    g.padNames = {"1", "2", "3"};
    g.copper = {CheckShape::rect(0, 0, 0, 24, 80), CheckShape::rect(1, 100, 0, -12, 80),
                CheckShape::circle(2, 200, 0, 0)};
    const auto fs = checkGeometry(g, {}, LengthUnit::Millimetres);
    const Finding* f = find(fs, CheckKind::BadPadSize);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->count, 2u);
    EXPECT_EQ(messageText(f->message),
              "2 pads de tamanho zero ou negativo; o menor: pad 2, -0.305 mm.");
}

TEST(PadSizes, NoPadsAtAll)
{
    const auto fs = checkGeometry(CheckGeometry{}, {}, LengthUnit::Mils);
    ASSERT_EQ(fs.size(), 1u);
    EXPECT_EQ(fs[0].kind, CheckKind::NoPads);
    EXPECT_EQ(messageText(fs[0].message), "O footprint não tem nenhum pad.");
}

namespace {

struct NumberingCase {
    const char* name;
    std::vector<std::string> pads;
    int pins;
    std::optional<std::string> message;
};

void PrintTo(const NumberingCase& c, std::ostream* os) { *os << c.name; }

class Numbering : public ::testing::TestWithParam<NumberingCase> {};

std::vector<std::string> numbers(std::initializer_list<std::pair<int, int>> runs)
{
    std::vector<std::string> out;
    for (auto [from, to] : runs)
        for (int k = from; k <= to; ++k)
            out.push_back(std::to_string(k));
    return out;
}

} // namespace

TEST_P(Numbering, NamesTheSkippedAndRepeatedNumbers)
{
    const auto& c = GetParam();
    const auto f = numberingGaps(c.pads, c.pins);
    ASSERT_EQ(f.has_value(), c.message.has_value()) << (f ? messageText(f->message) : "");
    if (f) {
        EXPECT_EQ(messageText(f->message), *c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Footprints, Numbering,
    ::testing::Values(
        NumberingCase{"Complete", numbers({{1, 24}}), 24, std::nullopt},
        NumberingCase{"QfpOf26", numbers({{1, 12}, {14, 19}, {21, 26}}), 26,
                      "A numeração dos pads de 1 a 26 tem falhas: faltam os números 13 e 20."},
        NumberingCase{"SojOf25", numbers({{1, 24}}), 25,
                      "A numeração dos pads de 1 a 25 tem falhas: falta o número 25."},
        NumberingCase{"QfpOf6", numbers({{1, 2}, {3, 4}, {4, 5}, {5, 6}}), 6,
                      "A numeração dos pads de 1 a 6 tem falhas: os números 4 e 5 se repetem."},
        NumberingCase{
            "ManyMissing", numbers({{1, 10}}), 30,
            "A numeração dos pads de 1 a 30 tem falhas: faltam os números 11, 12, 13, 14, 15, 16, "
            "17, 18, 19, 20 e mais 10."}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Messages, NumbersUseAPointAndAtMostThreeDecimals)
{
    EXPECT_EQ(plainNumber(0.17780), "0.178");
    EXPECT_EQ(plainNumber(7.0), "7");
    EXPECT_EQ(plainNumber(-0.0001), "0");
    EXPECT_EQ(messageText(shownLength(7, LengthUnit::Mils, LengthUnit::Millimetres)), "0.178 mm");
    EXPECT_EQ(messageText(shownLength(0.2, LengthUnit::Millimetres, LengthUnit::Mils)),
              "7.874 mils");
}

// Equal gaps differ only by rounding: the pair named is the first in the
// file, whatever order the scan meets them in.
TEST(DesignChecks, AmongEqualGapsTheFirstPairIsNamed)
{
    CheckGeometry g;
    g.unit = LengthUnit::Millimetres;
    for (int i = 0; i < 40; ++i) {
        g.padNames.push_back(std::to_string(i + 1));
        // 0.15 mm gaps, each centre carrying its own rounding noise.
        const double x = i * 0.5 + (i % 3) * 1e-9;
        g.copper.push_back(CheckShape::rect(static_cast<std::uint32_t>(i), x, 0, 0.35, 1.5));
    }
    const auto found = checkGeometry(g, CheckLimits{}, LengthUnit::Millimetres);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0].kind, CheckKind::Clearance);
    EXPECT_EQ(found[0].count, 39u);
    EXPECT_EQ(found[0].pads, (std::vector<std::uint32_t>{0, 1})) << messageText(found[0].message);
}

namespace {

// Pads all in one place: every pair touches. Below the cap the count is
// exact; past it the scan stops soon and says it counted at least so many.
TEST(Counting, PairsAreExactBelowTheCapAndALowerBoundPastIt)
{
    for (const auto& [pads, exact] :
         {std::pair{1000, true}, std::pair{1415, false}, std::pair{4000, false}}) {
        CheckGeometry g;
        for (int i = 0; i < pads; ++i) {
            g.padNames.push_back(std::to_string(i + 1));
            g.copper.push_back(CheckShape::circle(static_cast<std::uint32_t>(i), 0, 0, 10));
        }
        const auto fs = checkGeometry(g, {}, LengthUnit::Mils);
        ASSERT_FALSE(fs.empty());
        EXPECT_EQ(fs[0].kind, CheckKind::Short);
        EXPECT_EQ(fs[0].countIsLowerBound, !exact) << pads;
        if (exact)
            EXPECT_EQ(fs[0].count, static_cast<std::size_t>(pads) * (pads - 1) / 2);
        else
            EXPECT_LT(fs[0].count, std::size_t{1'100'000}) << pads;
    }
}

} // namespace
