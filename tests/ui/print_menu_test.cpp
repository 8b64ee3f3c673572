// "&Imprime 1:1..." in the window, with the print dialog scripted to print
// through QPrinter into a PDF, measured in poppler's pixels.

#include "common/pdf_measure.h"
#include "ui_test_support.h"

#include <QAction>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ferrolay::ui::test {
namespace {

using namespace ferrolay::test;

// The action's work is done when trigger() returns, since the scripted dialog answers without
// waiting, so tests can look at the boxes and files on the next line.
void print(LoadedWindow& w)
{
    w.window->findChild<QAction*>(QStringLiteral("mnuFilePrint"))->trigger();
}

// Fills the boxes in order from Text2. A shorter list leaves the remaining boxes as loaded; more
// than five texts would index past the array.
void type(LoadedWindow& w, const std::vector<const char*>& texts)
{
    const char* boxes[] = {"Text2", "Text3", "Text4", "Text5", "Text6"};
    for (std::size_t i = 0; i < texts.size(); ++i)
        w.entry(boxes[i])->setText(QString::fromUtf8(texts[i]));
}

// Hidden entries and folders are included so that a stray temporary file counts as well; QDir
// leaves dot files out unless asked.
QStringList filesIn(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
}

TEST(PrintMenu, PrintsTheWindowsEntriesAtTrueScale)
{
    QTemporaryDir dir;
    LoadedWindow w(Settings{{"bga", "1"}});
    type(w, {"3", "2", "0", "200", "100"});
    const QString pdf = dir.filePath(QStringLiteral("folha.pdf"));
    w.dialogs.print.pdfFile = pdf;

    print(w);

    EXPECT_EQ(w.dialogs.print.asked, 1);
    // An ASSERT, because the next lines index boxes[0].
    ASSERT_EQ(w.dialogs.boxes.size(), 1u);
    EXPECT_FALSE(w.dialogs.boxes[0].error) << w.dialogs.boxes[0].text.toStdString();
    EXPECT_TRUE(w.dialogs.boxes[0].text.contains(pdf));

    // The 3 x 2 grid the boxes say, not what the window was loaded with.
    expectTrueScaleBga3x2(pdf.toStdString());
}

TEST(PrintMenu, CancelPrintsNothingAndSaysNothing)
{
    QTemporaryDir dir;
    LoadedWindow w;
    w.dialogs.print.pdfFile.reset();
    print(w);
    EXPECT_EQ(w.dialogs.print.asked, 1);
    EXPECT_TRUE(w.dialogs.boxes.empty());
    EXPECT_TRUE(filesIn(dir).isEmpty());
}

TEST(PrintMenu, AFootprintTooBigForThePaperIsRefusedThroughTheErrorBox)
{
    QTemporaryDir dir;
    LoadedWindow w(Settings{{"bga", "1"}});
    // A square grid, so turning it gains nothing: 39 x 200 + 100 = 7900 mils, which is 200.7 mm of
    // pads each way before anything drawn around them.
    type(w, {"40", "40", "0", "200", "100"});
    w.dialogs.print.pdfFile = dir.filePath(QStringLiteral("grande.pdf"));

    print(w);

    ASSERT_EQ(w.dialogs.boxes.size(), 1u);
    const auto& box = w.dialogs.boxes[0];
    EXPECT_TRUE(box.error);
    EXPECT_EQ(box.title, "Ferrolay");
    EXPECT_TRUE(box.text.startsWith("A página 1:1 não foi impressa.")) << box.text.toStdString();
    EXPECT_TRUE(filesIn(dir).isEmpty()) << filesIn(dir).join(' ').toStdString();
}

TEST(PrintMenu, ThePagesWarningsUseTheUsersLimits)
{
    // 15 mils between pads: clear of the default 0.2 mm, not of 0.5 mm.
    auto pageText = [](const Settings& stored) {
        // The folder goes when the lambda returns, so the page's text is read out before that.
        // Each call also loads its own window, so that the stored limits are the ones in force.
        QTemporaryDir dir;
        LoadedWindow w(stored);
        // A pitch of 50 less a pad width of 35 leaves 15 mils, or 0.381 mm, which lies between the
        // two limits compared.
        type(w, {"24", "200", "80", "50", "35"});
        const QString pdf = dir.filePath(QStringLiteral("folha.pdf"));
        w.dialogs.print.pdfFile = pdf;
        print(w);
        EXPECT_EQ(w.dialogs.boxes.size(), 1u);
        return pdfText(pdf.toStdString());
    };
    const std::string usual = pageText({});
    // Makes sure the page has its warnings section; without it, the missing pair warning checked
    // next would prove nothing.
    ASSERT_NE(usual.find("Avisos de projeto"), std::string::npos) << usual;
    EXPECT_EQ(usual.find("pares de pads"), std::string::npos) << usual;
    const std::string strict = pageText({{"MinGapMm", "0.5"}});
    EXPECT_NE(strict.find("pares de pads"), std::string::npos) << strict;
}

} // namespace
} // namespace ferrolay::ui::test
