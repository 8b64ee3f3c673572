// The page as the batch tool writes it: no QGuiApplication, no display.

#include "common/pdf_measure.h"

#include "render/page_render.h"

#include "core/record/job.h"
#include "core/record/run_error.h"
#include "core/save/atomic_file_output.h"

#include <QCoreApplication>
#include <QLocale>
#include <cstdlib>

#include <gtest/gtest.h>

namespace ferrolay::test {
namespace {

namespace fs = std::filesystem;

// Fills a Job field by field. What each text means depends on the family: for Bga the calls here
// give 3 x 2 pads, an empty Text4, 200 mils of pitch and 100 mil pads; for Qfp Text2 is the pin
// count and Text5 the pitch.
Job job(Family f, bool turned, std::string n, std::string a, std::string b, std::string c,
        std::string d)
{
    Job j;
    j.family = f;
    j.turned = turned;
    j.entries.Text2 = std::move(n);
    j.entries.Text3 = std::move(a);
    j.entries.Text4 = std::move(b);
    j.entries.Text5 = std::move(c);
    j.entries.Text6 = std::move(d);
    return j;
}

// The page of these entries as a PDF file at `path`, replaced only when
// the page is complete.
void writePageFile(const FootprintState& state, const EntryTexts& entries,
                   const PageOptions& options, const std::string& path)
{
    // The whole PDF is built in memory before the output is opened, so a page that throws for its
    // size leaves the path untouched.
    const std::string pdf = render::checkPagePdf(checkPageFor(state, entries, options));
    AtomicFileOutput out(path);
    out.open();
    out.write(pdf);
    out.commit();
}

// The date is fixed because the text test looks for it word for word; today's date would break
// that test.
PageOptions options(PaperSize paper = a4Paper())
{
    PageOptions o;
    o.paper = std::move(paper);
    o.date = "07/03/2025";
    return o;
}

// One page seen two ways: the layout as computed, in millimetres, and what a reader of the PDF
// gets, as pixels and as black shapes measured from them. The tests take the title block's
// position from the first to pick shapes from the second.
struct Rendered {
    CheckPage page;
    Raster raster;
    std::vector<Blob> blobs;
};

Rendered renderJob(const Job& j, const fs::path& dir, const PageOptions& o = options())
{
    // The layout is computed here and again in writePageFile from the same job and options, so
    // page describes the file that is measured. Raster and blobs start empty and are filled once
    // the PDF exists.
    Rendered r{checkPageFor(stateFor(j), j.entries, o), {}, {}};
    const fs::path pdf = dir / "page.pdf";
    writePageFile(stateFor(j), j.entries, o, pdf.string());
    r.raster = render(pdf);
    r.blobs = blackBlobs(r.raster);
    return r;
}

TEST(PagePdf, NeedsNoApplicationAndNoDisplay)
{
    // The test binary makes none: the page must do without.
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
    // Taken out of the environment so that a display on the developer's machine cannot hide a
    // dependence on one.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    const std::string pdf
        = render::checkPagePdf(checkPageFor(stateFor(Job{}), EntryTexts{}, options()));
    EXPECT_TRUE(pdf.starts_with("%PDF-"));
}

TEST(PagePdf, ScaleBarsMeasureTenMillimetresAndOneInchOnBothPapers)
{
    const fs::path dir = freshTestFolder("ferrolay-print-bars-");
    // The same footprint on two paper sizes: the bars must keep their lengths, which a page scaled
    // to fit its paper would not give.
    for (const PaperSize& paper : {a4Paper(), letterPaper()}) {
        const Rendered r
            = renderJob(job(Family::Bga, false, "3", "2", "", "200", "100"), dir, options(paper));
        ASSERT_FALSE(r.raster.grey.empty()) << "pdftoppm failed";
        // The page is the paper, portrait.
        EXPECT_NEAR(r.raster.width / Raster::kPixelsPerMm, paper.width, 0.1);
        EXPECT_NEAR(r.raster.height / Raster::kPixelsPerMm, paper.height, 0.1);
        const std::vector<Blob> bars = scaleBars(r.blobs);
        // Fatal on a wrong count, since the lines below index both bars.
        ASSERT_EQ(bars.size(), 2u) << paper.name;
        EXPECT_NEAR(bars[0].width(), 10, 0.1) << paper.name;
        EXPECT_NEAR(bars[1].width(), 25.4, 0.1) << paper.name;
        // Inside the margins, below the footprint.
        EXPECT_GE(bars[0].left, 10);
        EXPECT_LE(bars[1].bottom, paper.height - 10);
    }
}

TEST(PagePdf, BgaPadCentresLieFiveMillimetresEightApart)
{
    // 3 x 2 at 200 mils pitch, 100 mil pads.
    const fs::path dir = freshTestFolder("ferrolay-print-bga-");
    const Rendered r = renderJob(job(Family::Bga, false, "3", "2", "", "200", "100"), dir);
    ASSERT_FALSE(r.raster.grey.empty()) << "pdftoppm failed";
    // Only shapes above the title block can be pads; its text and the bars lower down are black as
    // well.
    const std::vector<Blob> pads = padsAbove(r.blobs, r.page.titleBlock.top, 1.5);
    ASSERT_EQ(pads.size(), 6u);
    for (const Blob& p : pads) {
        EXPECT_NEAR(p.width(), 2.54, 0.1);
        EXPECT_NEAR(p.height(), 2.54, 0.1);
    }
    // A pad in a 3 x 2 grid has its nearest neighbour one pitch away, 200 mils x 0.0254 = 5.08 mm.
    for (const Neighbour& n : nearest(pads))
        EXPECT_NEAR(n.distance, 5.08, 0.1);
    // Two rows of three: the corners span 2 and 1 pitches.
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (const Blob& p : pads) {
        x0 = std::min(x0, p.cx());
        x1 = std::max(x1, p.cx());
        y0 = std::min(y0, p.cy());
        y1 = std::max(y1, p.cy());
    }
    // The nearest distances alone would also hold for pads in another arrangement, so the outer
    // centres are checked too: (3 - 1) x 5.08 = 10.16 mm across and (2 - 1) x 5.08 mm down.
    EXPECT_NEAR(x1 - x0, 10.16, 0.1);
    EXPECT_NEAR(y1 - y0, 5.08, 0.1);
}

TEST(PagePdf, FortyFiveDegreeQfpPadsStepThePitchAlongTheDiagonal)
{
    // 16 pins at 100 mils pitch: 2.54 mm along each row's diagonal.
    const fs::path dir = freshTestFolder("ferrolay-print-qfp45-");
    const Rendered r = renderJob(job(Family::Qfp, true, "16", "600", "80", "100", "40"), dir);
    ASSERT_FALSE(r.raster.grey.empty()) << "pdftoppm failed";
    const std::vector<Blob> pads = padsAbove(r.blobs, r.page.titleBlock.top, 1.5);
    ASSERT_EQ(pads.size(), 16u);
    for (const Neighbour& n : nearest(pads)) {
        EXPECT_NEAR(n.distance, 2.54, 0.1);
        EXPECT_NEAR(std::fabs(n.dx), std::fabs(n.dy), 0.1); // along a diagonal
        // A 2.54 mm step at 45 degrees is 2.54 / 1.414 = 1.796 mm in x and the same in y. The
        // signs differ from row to row, hence the absolute values.
        EXPECT_NEAR(std::fabs(n.dx), 2.54 / std::sqrt(2.0), 0.1);
    }
}

TEST(PagePdf, TheTitleBlockIsRealTextInThePdf)
{
    const fs::path dir = freshTestFolder("ferrolay-print-text-");
    const Job j = job(Family::Qfp, true, "16", "600", "80", "100", "40");
    writePageFile(stateFor(j), j.entries, options(), (dir / "page.pdf").string());
    const std::string text = pdfText(dir / "page.pdf");
    // Letters drawn as outlines would look the same on paper but give no text here. The accented
    // words also show that the characters come back as the right Unicode, not just as the right
    // shapes.
    for (const char* want : {"Imprima em escala 100 % (sem ajustar à página)", "Família: QFP",
                             "Ângulo: 45 graus", "Data: 07/03/2025", "1 polegada = 25.4 mm"})
        EXPECT_NE(text.find(want), std::string::npos) << want << "\n--- in ---\n" << text;
}

TEST(PagePdf, TooBigWritesNoFileAndKeepsTheOldOne)
{
    const fs::path dir = freshTestFolder("ferrolay-print-big-");
    // 41 columns make 40 pitches of 5.08 mm plus one 2.54 mm pad, 205.74 mm of pads alone, more
    // than the 190 mm that A4 leaves between 10 mm margins.
    const Job big = job(Family::Bga, false, "41", "2", "", "200", "100");
    const fs::path fresh = dir / "novo.pdf", old = dir / "velho.pdf";
    {
        // The temporary stream closes at the end of the statement, so the old text is on disk
        // before the write is tried.
        std::ofstream(old) << "conteúdo anterior";
    }
    for (const fs::path& p : {fresh, old}) {
        try {
            writePageFile(stateFor(big), big.entries, options(), p.string());
            // FAIL returns from the test without throwing, so the handler below sees only what
            // writePageFile throws.
            FAIL() << "no error";
        } catch (const RunError& e) {
            EXPECT_NE(std::string(e.what()).find("216.7 × 18.5 mm"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("A4"), std::string::npos) << e.what();
        }
    }
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_EQ(slurp(old), "conteúdo anterior");
    // Nothing left behind beside them either.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST(PagePdf, PaperFollowsTheLocalesMeasurementSystem)
{
    // The name is the Portuguese one whatever the locale's language; the country decides the size.
    EXPECT_EQ(render::paperFor(QLocale(QLocale::English, QLocale::UnitedStates)).name, "Carta");
    EXPECT_EQ(render::paperFor(QLocale(QLocale::Portuguese, QLocale::Brazil)).name, "A4");
    EXPECT_EQ(render::paperFor(QLocale(QLocale::German, QLocale::Germany)).name, "A4");
}

} // namespace
} // namespace ferrolay::test
