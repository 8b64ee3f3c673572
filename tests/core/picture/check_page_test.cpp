/*
 * Checks the printed check page through the marks it would put on paper, measured in millimetres.
 * The tests build a Job, run it with stateFor and checkPageFor, and flatten the resulting
 * CheckPage into a list of PageItems with forEachMark. They then filter that list by kind and ink
 * to measure pads, or join its text into one string and search it for captions. Both uses lean on
 * the helpers keeping the order in which marks arrive. Other tests cover refusals, which come as
 * RunError, and the choice of paper and date from names, the locale and the environment.
 */
#include "core/picture/check_page.h"
#include "core/record/run_error.h"

#include "core/checks/drawn_footprint.h"
#include "core/test_support.h"

#include "../figure_fixture.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

namespace ferrolay {
namespace {

using test::entries;
using test::job;

// The date is fixed so that a test can find it in the page text whatever day it runs. tangoFile is
// left unset here, and such a page says that the file is not yet written.
PageOptions options(PaperSize paper = a4Paper())
{
    PageOptions o;
    o.paper = std::move(paper);
    o.date = "07/03/2025";
    return o;
}

// Runs the job before laying out the page, so a RunError can come from the run itself as well as
// from a footprint that does not fit the paper.
CheckPage pageOf(const Job& j, const PageOptions& o = options())
{
    return checkPageFor(stateFor(j), j.entries, o);
}

std::vector<PageItem> marksOf(const CheckPage& p)
{
    std::vector<PageItem> out;
    forEachMark(p, [&](const PageItem& i) { out.push_back(i); });
    return out;
}

// Keeps the marks in page order, which lets a test take pads[0] to pads[3] as the first row and
// compare pad names as a sequence. Black rectangles include the two scale bars besides the pads.
std::vector<PageItem> itemsOf(const CheckPage& p, PageItem::Kind kind, Ink ink)
{
    std::vector<PageItem> out;
    for (const PageItem& i : marksOf(p))
        if (i.kind == kind && i.ink == ink)
            out.push_back(i);
    return out;
}

// Ends each text item with a newline, so a search string of caption, typed text and held value
// joined by newlines matches only when the three are consecutive items.
std::string allText(const CheckPage& p)
{
    std::string s;
    for (const PageItem& i : marksOf(p))
        if (i.kind == PageItem::Kind::Text)
            s += i.text + "\n";
    return s;
}

Job bga3x2() { return job(Family::Bga, false, entries("3", "2", "0", "200", "100")); }

TEST(CheckPage, BgaPadsLieAtTrueScaleCentredAboveTheTitleBlock)
{
    const CheckPage p = pageOf(bga3x2());
    const auto pads = itemsOf(p, PageItem::Kind::Disc, Ink::Black);
    ASSERT_EQ(pads.size(), 6u);
    for (const PageItem& a : pads) {
        // A 100 mil pad has a radius of 50 mils, which is 1.27 mm; the 200 mil pitch is 5.08 mm.
        EXPECT_NEAR(a.radius, 1.27, 1e-9);
        int neighbours = 0;
        for (const PageItem& b : pads) {
            const double d = std::hypot(a.x1 - b.x1, a.y1 - b.y1);
            // The cut at 6 mm keeps pads side by side and drops diagonal ones, which lie 7.18 mm
            // apart. Comparing addresses leaves out the pad itself, at distance 0.
            if (&a != &b && d < 6) {
                EXPECT_NEAR(d, 5.08, 1e-9);
                ++neighbours;
            }
        }
        EXPECT_GE(neighbours, 2); // a corner of the 3 x 2 grid has two, a middle pad three
    }
    // Half of A4's 210 mm width is 105. Page y grows downwards, so the footprint ends at least 5
    // mm above the title block.
    EXPECT_NEAR((p.footprint.left + p.footprint.right) / 2, 105, 1e-9);
    EXPECT_LE(p.footprint.bottom, p.titleBlock.top - 5);
    EXPECT_NEAR(p.titleBlock.bottom, 297 - 10, 1e-9);
    // Names fit 100 mil pads: white on black.
    std::vector<std::string> names;
    for (const PageItem& t : itemsOf(p, PageItem::Kind::Text, Ink::White))
        names.push_back(t.text);
    EXPECT_EQ(names, (std::vector<std::string>{"A1", "A2", "A3", "B1", "B2", "B3"}));
}

TEST(CheckPage, FortyFiveDegreePadsRunAlongTheDiagonalAtThePitch)
{
    const CheckPage p = pageOf(job(Family::Qfp, true, entries("16", "400", "80", "50", "24")));
    const auto pads = itemsOf(p, PageItem::Kind::Disc, Ink::Black);
    ASSERT_EQ(pads.size(), 16u);
    // Pads 1 to 4 form the first row; file coordinates are floored, hence
    // the hundredth of a millimetre.
    for (int k = 0; k + 1 < 4; ++k) {
        // Sixteen pins make four to a row, so three steps join the first row and the step from pad
        // 4 to pad 5 is left out. A 1.27 mm step along the diagonal moves about 0.898 mm in x and
        // in y.
        const double dx = pads[k + 1].x1 - pads[k].x1, dy = pads[k + 1].y1 - pads[k].y1;
        EXPECT_NEAR(std::hypot(dx, dy), 1.27, 0.04);
        EXPECT_NEAR(std::fabs(dx), std::fabs(dy), 0.04);
    }
}

TEST(CheckPage, ScaleBarsAreExactAndInsideTheTitleBlock)
{
    for (const PaperSize& paper : {a4Paper(), letterPaper()}) {
        const CheckPage p = pageOf(bga3x2(), options(paper));
        EXPECT_DOUBLE_EQ(p.metricBar.width(), 10);
        EXPECT_DOUBLE_EQ(p.inchBar.width(), 25.4);
        for (const PageBox& b : {p.metricBar, p.inchBar}) {
            EXPECT_GE(b.left, p.titleBlock.left);
            EXPECT_LE(b.right, p.titleBlock.right);
            EXPECT_GE(b.top, p.titleBlock.top);
            EXPECT_LE(b.bottom, p.titleBlock.bottom);
        }
        const std::string text = allText(p);
        EXPECT_NE(text.find("10 mm\n"), std::string::npos);
        EXPECT_NE(text.find("1 polegada = 25.4 mm\n"), std::string::npos);
    }
}

// Every mark stays inside the 10 mm margins, whatever the family, angle and
// paper, long file names and warnings included.
struct MarginCase {
    Family family;
    // At 45 degrees when true, otherwise at 0.
    bool turned;
    // Entries are in millimetres when true, otherwise in mils.
    bool mm;
    EntryTexts e;
};

class CheckPageMargins : public ::testing::TestWithParam<MarginCase> {};

TEST_P(CheckPageMargins, NothingCrossesTheMargins)
{
    const MarginCase& c = GetParam();
    for (const PaperSize& paper : {a4Paper(), letterPaper()}) {
        PageOptions o = options(paper);
        // A path without spaces gives wrapping by words nothing to break at, so it has to be cut
        // inside to stay within the margins.
        o.tangoFile = "/home/projetista/bibliotecas/um/caminho/muito/longo/sem/espacos/"
                      "que/precisa/ser/quebrado/em/varias/linhas/do/bloco/de/titulo/QFP.PCB";
        const CheckPage p = pageOf(job(c.family, c.turned, c.e, c.mm), o);
        for (const PageItem& i : marksOf(p)) {
            // The two points may come in either order, so they are sorted before they are held
            // against the margins.
            double x0 = std::min(i.x1, i.x2), x1 = std::max(i.x1, i.x2);
            double y0 = std::min(i.y1, i.y2), y1 = std::max(i.y1, i.y2);
            if (i.kind == PageItem::Kind::Disc || i.kind == PageItem::Kind::Ring) {
                x0 = i.x1 - i.radius;
                x1 = i.x1 + i.radius;
                y0 = i.y1 - i.radius;
                y1 = i.y1 + i.radius;
            } else if (i.kind == PageItem::Kind::Text) {
                // Counts characters, not bytes: a UTF-8 continuation byte has the top bits 10 and
                // is skipped, so "não", four bytes, makes three columns. Counting bytes would
                // overstate accented text and fail lines that do fit.
                std::size_t cols = 0;
                for (unsigned char ch : i.text)
                    cols += (ch & 0xc0) != 0x80;
                // Each column is taken as 0.6 of the text size, so ten columns at size 3 are 18 mm
                // wide. Middle text spreads that evenly about x1; other text is taken to start
                // there.
                const double w = 0.6 * i.size * static_cast<double>(cols);
                x0 = i.anchor == Anchor::Middle ? i.x1 - w / 2 : i.x1;
                x1 = x0 + w;
                y0 = i.y1 - i.size;
            }
            // A stroke lies half on each side of its path, so half its width counts towards the
            // margin too. The 1e-9 forgives rounding on marks that sit exactly on it.
            const double half = i.width / 2;
            EXPECT_GE(x0 - half, 10 - 1e-9) << i.text;
            EXPECT_LE(x1 + half, paper.width - 10 + 1e-9) << i.text;
            EXPECT_GE(y0 - half, 10 - 1e-9) << i.text;
            EXPECT_LE(y1 + half, paper.height - 10 + 1e-9) << i.text;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Families, CheckPageMargins,
    ::testing::Values(MarginCase{Family::Soj, false, false, entries("24", "200", "80", "50", "24")},
                      MarginCase{Family::Soj, true, true,
                                 entries("28", "7.62", "2", "1.27", "0.6")},
                      // 13 pins in four rows: the not-centred warning.
                      MarginCase{Family::Qfp, false, false, entries("13", "600", "80", "50", "24")},
                      // Overlapping pads: the contact warning.
                      MarginCase{Family::Qfp, true, false, entries("64", "2500", "80", "20", "60")},
                      MarginCase{Family::Bga, true, true, entries("12", "12", "", "1", "0.5")},
                      MarginCase{Family::Xbga, false, false, entries("20", "20", "", "50", "25")}));

TEST(CheckPage, TitleBlockTellsTheChoicesEntriesAsTypedAndAsHeldDateFileAndNote)
{
    // Pad sides are held in whole mils, while A and C keep their fraction. So 2 mm, 78.74 mils, is
    // held as 79 and reads back as 2.0066 mm, and 0.6 mm, 23.62 mils, becomes 24, or 0.6096 mm.
    Job j = job(Family::Soj, true, entries("24.5", "5", "2", "1.27", "0.6"), true);
    // 0.15 mm is 5.9 mils, shown as 6 under the Swell caption.
    j.entries.Text7 = "0.15";
    PageOptions o = options();
    o.tangoFile = "/tmp/SOJ.PCB";
    const std::string t = allText(pageOf(j, o));
    for (const char* want :
         {"Família: SOJ    Ângulo: 45 graus    Unidade: mm    Papel: A4 (210 × 297 mm)", kScaleNote,
          "Data: 07/03/2025", "Arquivo Tango: /tmp/SOJ.PCB",
          // Each entry: the window's caption, the text as typed, what the file holds.
          "No. Pinos\n\"24.5\"\n24\n", "Dimensão  A\n\"5\" mm\n196.85 mils = 5 mm\n",
          "Comprimento  B\n\"2\" mm\n79 mils = 2.0066 mm\n",
          "Passo  C\n\"1.27\" mm\n49.9999 mils = 1.27 mm\n",
          "Largura  D\n\"0.6\" mm\n24 mils = 0.6096 mm\n", "Swell Masc. Solda\n\"0.15\" mm\n6 mils",
          // N with a fraction is told among the design warnings.
          "Avisos de projeto:", "No. Pinos: 24.5 foi arredondado para 24"})
        EXPECT_NE(t.find(want), std::string::npos) << want << "\n--- in ---\n" << t;
}

// A family made from its figures has no entries: the page names the family
// and the footprint, and lists each land as the model and the file hold it.
TEST(CheckPage, AFamilyMadeFromItsFiguresListsItsLands)
{
    const LibraryFootprint model = test::handMadeChip();
    const DrawnFootprint d = drawFootprint(model);
    // The content holds the model by address, so the model has to outlive the layout.
    const std::string t
        = allText(layOutCheckPage({d.drawing, d.afterRun, {}, {"um aviso"}, &model}, options()));
    // The file lists the sides in the other order from the model: 0.95 mm is 37.4 mils and 0.8 mm
    // is 31.5, giving 37 x 31.
    for (const char* want :
         {"Família: Chip    Ângulo: 0 graus    Unidade: mm", "Footprint: R_0603_1608Metric",
          "Pad\nModelo\nNo arquivo\n", "Pad 1\n0.8 x 0.95 mm\n37 x 31 mils\n",
          "Pad 2\n0.8 x 0.95 mm\n37 x 31 mils\n", "- um aviso"})
        EXPECT_NE(t.find(want), std::string::npos) << want << "\n--- in ---\n" << t;
    EXPECT_EQ(t.find("Pad \n"), std::string::npos) << "the paste aperture is no land";
    EXPECT_EQ(t.find("Entrada"), std::string::npos);
}

TEST(CheckPage, GridsShowColumnsAndRowsAndTheirWarnings)
{
    // Pads of 60 mils at a 50 mil pitch overlap.
    const std::string t
        = allText(pageOf(job(Family::Bga, false, entries("4", "3", "", "50", "60"))));
    for (const char* want :
         {"Família: BGA", "No. Colunas Nx\n\"4\"\n4\n", "No. Linhas  Ny\n\"3\"\n3\n",
          "Avisos de projeto:\n", "Arquivo Tango: (ainda não gravado"})
        EXPECT_NE(t.find(want), std::string::npos) << want << "\n--- in ---\n" << t;
    EXPECT_EQ(t.find("Comprimento  B"), std::string::npos);
    EXPECT_EQ(t.find("Swell"), std::string::npos);
}

TEST(CheckPage, NumbersUseAPointUnderACommaLocale)
{
    // The name is copied because a later setlocale call may overwrite the string it returns. A
    // failed call leaves the locale as it was, so skipping needs no restore.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    const std::string t
        = allText(pageOf(job(Family::Soj, false, entries("24", "5", "2", "1.27", "0.6"), true)));
    // The locale belongs to the whole process, so it goes back as soon as the text is built and
    // before anything is checked.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_NE(t.find("1 polegada = 25.4 mm"), std::string::npos);
    EXPECT_NE(t.find("49.9999 mils = 1.27 mm"), std::string::npos);
}

TEST(CheckPage, NamesThatDoNotFitArePrintedWithout)
{
    // 24 mil pads are 0.6 mm wide: no readable name fits.
    const CheckPage p = pageOf(job(Family::Soj, false, entries("24", "200", "80", "50", "24")));
    EXPECT_TRUE(itemsOf(p, PageItem::Kind::Text, Ink::White).empty());
    EXPECT_EQ(itemsOf(p, PageItem::Kind::Rect, Ink::Black).size(),
              24u + 2);                                                // pads and the two bars
    EXPECT_EQ(itemsOf(p, PageItem::Kind::Ring, Ink::Silk).size(), 1u); // pin 1
}

TEST(CheckPage, AFootprintTooBigForThePaperIsRefusedNamingItsSizeAndThePaper)
{
    // 41 columns at 200 mils: 8000 mils between the outer pads, and the
    // outline and the pin-1 marker beyond them.
    const Job big = job(Family::Bga, false, entries("41", "2", "", "200", "100"));
    for (const PaperSize& paper : {a4Paper(), letterPaper()}) {
        try {
            pageOf(big, options(paper));
            // FAIL returns from the test, so Letter is not tried once A4 has been accepted.
            FAIL() << "no error for " << paper.name;
        } catch (const RunError& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find("O footprint mede 216.7 × 18.5 mm"), std::string::npos) << m;
            EXPECT_NE(m.find("folha " + paper.name), std::string::npos) << m;
            EXPECT_NE(m.find("nunca é reduzida"), std::string::npos) << m;
        }
    }
    // Tall rather than wide: Letter is shorter than A4.
    const Job tall = job(Family::Bga, false, entries("2", "78", "", "100", "50"));
    EXPECT_NO_THROW(pageOf(tall, options(a4Paper())));
    EXPECT_THROW(pageOf(tall, options(letterPaper())), RunError);
}

TEST(CheckPage, NothingToPrintAndAFailedRunAreErrors)
{
    EXPECT_THROW(layOutCheckPage(PageContent{}, options()), RunError);
    // A row of more than 1000 pins fails the run itself.
    EXPECT_THROW(pageOf(job(Family::Soj, false, entries("2002", "200", "80", "50", "24"))),
                 RunError);
}

TEST(CheckPage, PaperNames)
{
    // The keys are lower case and matched exactly, unlike the printed names "A4" and "Carta".
    // ASSERT stops the test before a missing result is dereferenced.
    ASSERT_TRUE(paperNamed("a4"));
    EXPECT_EQ(paperNamed("a4")->width, 210);
    ASSERT_TRUE(paperNamed("letter"));
    EXPECT_EQ(paperNamed("letter")->height, 279.4);
    EXPECT_FALSE(paperNamed("A4"));
    EXPECT_FALSE(paperNamed("a3"));
}

} // namespace
} // namespace ferrolay

TEST(CheckPage, SourceDateEpochFixesThePagesDate)
{
    using namespace ferrolay;
    const std::string today = dateText(std::chrono::system_clock::now());
    const struct {
        const char* value;
        std::string date;
    } cases[] = {
        {"1700000000", "14/11/2023"}, // 22:13 UTC: the day in UTC, not here
        {"0", "01/01/1970"},          {"", today}, {"17e8", today}, {"-1", today},
    };
    // Only a whole number of seconds from 0 up is taken: "17e8" is not read as 17, and both it and
    // "-1" give today's date.
    for (const auto& c : cases) {
        ::setenv("SOURCE_DATE_EPOCH", c.value, 1);
        EXPECT_EQ(pageDateText(), c.date) << c.value;
    }
    ::unsetenv("SOURCE_DATE_EPOCH");
    // Removing the variable tests the unset case and also keeps the last value from reaching later
    // tests.
    EXPECT_EQ(pageDateText(), today);
}

namespace {

TEST(CheckPage, PaperFollowsTheLocaleName)
{
    // The territory decides, not the language: en_US and es_US both give Carta, en_GB gives A4.
    // Names without a territory, such as "C", give A4, and a modifier such as "@euro" does no
    // harm.
    const struct {
        const char* locale;
        const char* paper;
    } cases[] = {{"en_US.UTF-8", "Carta"}, {"es_US", "Carta"}, {"pt_BR.UTF-8", "A4"},
                 {"en_GB.UTF-8", "A4"},    {"C", "A4"},        {"", "A4"},
                 {"de_DE@euro", "A4"}};
    for (const auto& c : cases)
        EXPECT_EQ(ferrolay::paperOfLocale(c.locale).name, c.paper) << c.locale;
}

} // namespace
