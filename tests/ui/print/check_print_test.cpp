// "&Imprime 1:1..." as the window calls it, with the print dialog scripted
// to print through QPrinter into a PDF.

#include "common/pdf_measure.h"
#include "scripted_print_dialog.h"

#include "ui/print/check_print.h"

#include "core/record/job.h"
#include "core/tango/run.h"
#include "core/test_support.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace ferrolay::ui::test {
namespace {

namespace fs = std::filesystem;
using namespace ferrolay::test;

// Only the family and the turn are set here; the rest of the state is what stateFor makes of a
// default Job.
FootprintState stateOf(Family f, bool turned = false)
{
    Job j;
    j.family = f;
    j.turned = turned;
    return stateFor(j);
}

// Counts subfolders too but does not descend into them, and throws if the folder is missing,
// because a default-constructed directory_iterator serves only as the end marker.
std::size_t filesIn(const fs::path& dir)
{
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(PrintCheckPage, PrintsThroughQPrinterAtTrueScale)
{
    const fs::path dir = freshTestFolder("ferrolay-print-window-");
    ScriptedPrintDialog dialog;
    dialog.pdfFile = QString::fromStdString((dir / "pagina.pdf").string());
    const PrintOutcome r = printCheckPage(nullptr, stateOf(Family::Bga),
                                          entries("3", "2", "", "200", "100"), dialog);
    ASSERT_EQ(r.status, PrintOutcome::Status::Printed) << r.message.toStdString();
    EXPECT_TRUE(r.message.contains(*dialog.pdfFile));

    // Measured before the files are counted: rendering leaves its raster beside the PDF, so a
    // count taken first would give 1 instead of 2.
    expectTrueScaleBga3x2(dir / "pagina.pdf");
    // Only the PDF: the printer's draft went elsewhere.
    EXPECT_EQ(filesIn(dir), 2u); // the PDF and the test's own raster
}

TEST(PrintCheckPage, ThePaperChosenInTheDialogIsThePaperLaidOut)
{
    const fs::path dir = freshTestFolder("ferrolay-print-letter-");
    ScriptedPrintDialog dialog;
    dialog.pdfFile = QString::fromStdString((dir / "carta.pdf").string());
    // The paper is set on the printer while the dialog is answering, so the layout has to take the
    // page size after choose() returns, not before.
    dialog.paper = QPageSize(QPageSize::Letter);
    ASSERT_EQ(printCheckPage(nullptr, stateOf(Family::Soj), EntryTexts{}, dialog).status,
              PrintOutcome::Status::Printed);
    const Raster raster = render(dir / "carta.pdf");
    // Letter is 215.9 x 279.4 mm. A page laid out for A4, 210 x 297 mm, would miss both figures by
    // far more than the 0.1 mm allowed.
    EXPECT_NEAR(raster.width / Raster::kPixelsPerMm, 215.9, 0.1);
    EXPECT_NEAR(raster.height / Raster::kPixelsPerMm, 279.4, 0.1);
    EXPECT_NE(pdfText(dir / "carta.pdf").find("Papel: Carta"), std::string::npos);
}

TEST(PrintCheckPage, CancelPrintsNothing)
{
    const fs::path dir = freshTestFolder("ferrolay-print-cancel-");
    ScriptedPrintDialog dialog;
    // With no pdfFile set the scripted dialog returns false, which is its way of cancelling; asked
    // == 1 then shows that the dialog was really reached.
    const PrintOutcome r = printCheckPage(nullptr, stateOf(Family::Qfp), EntryTexts{}, dialog);
    EXPECT_EQ(r.status, PrintOutcome::Status::Cancelled);
    EXPECT_EQ(dialog.asked, 1);
    EXPECT_EQ(filesIn(dir), 0u);
}

TEST(PrintCheckPage, FailuresNameTheirCauseAndWriteNothing)
{
    const fs::path dir = freshTestFolder("ferrolay-print-fail-");
    const fs::path old = dir / "velho.pdf";
    {
        // The unnamed stream closes at the end of this statement, so the old content is on disk
        // before the first print is tried.
        std::ofstream(old) << "anterior";
    }
    struct Case {
        const char* what;
        FootprintState state;
        EntryTexts entries;
        std::string target;
        const char* cause;
        // Tells failures found before the dialog opens from those that depend on what is chosen in
        // it, the paper or the output file.
        bool dialogShown;
    };
    // The first case has 41 pads at a 200 mil pitch: 40 x 200 + 100 = 8100 mils, or 205.7 mm of
    // pads, and the 216.7 mm reported for the whole footprint is more than A4's 210 mm width. The
    // second fails on its entries alone, so no dialog is due. The third aims into a folder that is
    // never created.
    const Case cases[] = {
        {"too big", stateOf(Family::Bga), entries("41", "2", "", "200", "100"), old.string(),
         "O footprint mede 216.7 × 18.5 mm e não cabe na folha A4", true},
        {"run fails", stateOf(Family::Soj), entries("2002", "200", "80", "50", "24"), old.string(),
         "1000", false},
        {"unwritable", stateOf(Family::Soj), EntryTexts{}, (dir / "falta" / "p.pdf").string(),
         "falta", true},
    };
    for (const Case& c : cases) {
        ScriptedPrintDialog dialog;
        dialog.pdfFile = QString::fromStdString(c.target);
        // Fixed because the expected message names A4; the default paper may differ from one
        // machine to another.
        dialog.paper = QPageSize(QPageSize::A4);
        const PrintOutcome r = printCheckPage(nullptr, c.state, c.entries, dialog);
        EXPECT_EQ(r.status, PrintOutcome::Status::Failed) << c.what;
        EXPECT_TRUE(r.message.startsWith(QStringLiteral("A página 1:1 não foi impressa.")))
            << c.what;
        EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.cause)))
            << c.what << ": " << r.message.toStdString();
        EXPECT_EQ(dialog.asked, c.dialogShown ? 1 : 0) << c.what;
    }
    // Checked after the loop because the first two cases both aim at this file. The count of 1
    // also rules out a leftover partial PDF or a newly made "falta" folder.
    EXPECT_EQ(slurp(old), "anterior");
    EXPECT_EQ(filesIn(dir), 1u);
}

TEST(PrintCheckPage, NamesTheTangoFileOnlyWhenItHoldsWhatIsPrinted)
{
    const fs::path dir = freshTestFolder("ferrolay-print-tango-");
    FootprintState s = stateOf(Family::Soj);
    s.filename = (dir / "SOJ.PCB").string();
    FootprintState run = s;
    // The run works on a copy, so whatever it changes in the state stays out of s, which is used
    // for both prints below.
    generateFile(run, EntryTexts{});

    // Each call prints over the same p.pdf and reads it back at once, so the text belongs to the
    // latest entries. The check inside is an EXPECT because ASSERT cannot be used in a lambda that
    // returns a value.
    auto pageText = [&](const EntryTexts& e) {
        ScriptedPrintDialog dialog;
        dialog.pdfFile = QString::fromStdString((dir / "p.pdf").string());
        EXPECT_EQ(printCheckPage(nullptr, s, e, dialog).status, PrintOutcome::Status::Printed);
        return pdfText(dir / "p.pdf");
    };
    EXPECT_NE(pageText(EntryTexts{}).find(s.filename), std::string::npos);
    // Other entries than the file was made from: the name would mislead.
    const std::string other = pageText(entries("28", "200", "80", "50", "24"));
    EXPECT_EQ(other.find(s.filename), std::string::npos);
    EXPECT_NE(other.find("ainda não gravado"), std::string::npos);
}

} // namespace
} // namespace ferrolay::ui::test

int main(int argc, char** argv)
{
    // Has to come before QApplication, which picks its platform plugin when constructed. A
    // platform already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
