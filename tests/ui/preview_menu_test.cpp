/*
 * Drives a real main window and the preview opened from its menu, and checks that the preview
 * follows the window's entries and options without writing its own results into the record or the
 * store. The tests share two helpers: one opens the preview, the other waits until it is up to
 * date and counts its pads. That wait has to come between a change and a look at the drawing, the
 * KiCad picture or the failure text. Two tests hand the saved values of one window to a second one
 * to check what is remembered. The last compares the KiCad view with an exported file.
 */
#include "ui_test_support.h"

#include "core/kicad/kicad_writer.h"
#include "core/record/board.h"
#include "ui/preview/preview_window.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace ferrolay;
using namespace ferrolay::ui;
using namespace ferrolay::ui::test;

namespace {

// The preview is looked up among the main window's children, so the pointer is good only while `w`
// lives, and it is null if the menu action made no preview.
PreviewWindow* openPreview(LoadedWindow& w)
{
    w.window->show();
    w.get<QAction>("mnuFilePreview")->trigger();
    return w.window->findChild<PreviewWindow*>();
}

// What the preview shows once it has answered the latest entries.
std::size_t pads(PreviewWindow* p)
{
    // qWaitFor keeps the event loop running while it polls, for 20 s at most. A timeout is
    // recorded as a failure but does not stop the test, and a missing drawing counts as 0 pads.
    EXPECT_TRUE(QTest::qWaitFor([&] { return p->upToDate(); }, 20000));
    return p->view()->drawing() ? p->view()->drawing()->pads.size() : 0;
}

} // namespace

TEST(PreviewMenu, OpensBesideTheWindowAndFollowsEntriesAndOptions)
{
    LoadedWindow w;
    PreviewWindow* preview = openPreview(w);
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_FALSE(preview->isModal());
    EXPECT_EQ(pads(preview), 24u);

    w.entry("Text2")->setText(QStringLiteral("48"));
    EXPECT_EQ(pads(preview), 48u);

    w.click("Option4"); // QFP: four rows of 12
    EXPECT_EQ(pads(preview), 48u);
    w.click("Option5"); // BGA: 48 columns by 200 rows is over no limit
    EXPECT_EQ(pads(preview), 48u * 200);
    // Text3 is the row count here: 48 columns by 2 rows give the 96 pads expected.
    w.entry("Text3")->setText(QStringLiteral("2"));
    EXPECT_EQ(pads(preview), 96u);

    w.entry("Text3")->setText(QStringLiteral("999"));
    // Called only for its wait; the count is of no interest when a failure is expected.
    pads(preview);
    EXPECT_TRUE(preview->showsFailure());
    EXPECT_TRUE(preview->failureText().contains(QStringLiteral("420 linhas")))
        << preview->failureText().toStdString();
}

TEST(PreviewMenu, LeavesTheRecordOfTheLastRunAlone)
{
    LoadedWindow w;
    // Held by value, so that nothing done later through the window can change what is compared.
    const FootprintState before = w.window->state();
    PreviewWindow* preview = openPreview(w);
    w.entry("Text2")->setText(QStringLiteral("40"));
    w.click("Option7"); // 45 degrees: the option itself changes angle
    // Proves that the preview did compute something; without it the comparisons below could pass
    // with nothing drawn.
    ASSERT_GT(pads(preview), 0u);
    const FootprintState& after = w.window->state();
    EXPECT_EQ(after.N, before.N);
    EXPECT_EQ(after.d, before.d);
    EXPECT_EQ(after.npr, before.npr);
    EXPECT_EQ(after.pinbase, before.pinbase);
    EXPECT_EQ(after.X, before.X);
    EXPECT_EQ(after.angle, 1);

    // Leaving through the menu closes it with the main window and saves the
    // record, not what the preview computed.
    w.get<QAction>("mnuFileExit")->trigger();
    EXPECT_FALSE(preview->isVisible());
    // The entry was set to 40 but no run took it, so the saved N is still 24.
    EXPECT_EQ(w.store.values.at("N"), "24");
}

TEST(PreviewMenu, TheLimitsAreKeptInMillimetresThroughASaveAndANewWindow)
{
    Settings saved;
    {
        LoadedWindow w;
        PreviewWindow* preview = openPreview(w);
        auto* gap = preview->findChild<QLineEdit*>(QStringLiteral("previewMinGap"));
        auto* web = preview->findChild<QLineEdit*>(QStringLiteral("previewMinWeb"));
        EXPECT_EQ(gap->text(), QStringLiteral("7.874")); // 0.2 mm in the window's mils
        gap->clear();
        // Real key strokes and Return, because QLineEdit's setText() emits neither textEdited nor
        // editingFinished.
        QTest::keyClicks(gap, "5"); // mils
        QTest::keyClick(gap, Qt::Key_Return);
        web->clear();
        QTest::keyClicks(web, "4");
        QTest::keyClick(web, Qt::Key_Return);
        EXPECT_NEAR(w.window->checkLimits().minGapMm, 5 / 39.37, 1e-12);
        w.click("Option2");
        // Option2 turns the display to millimetres: 5 / 39.37 is 0.127 and 4 / 39.37 is 0.1016,
        // shown as 0.102.
        EXPECT_EQ(gap->text(), QStringLiteral("0.127"));
        EXPECT_EQ(web->text(), QStringLiteral("0.102"));
        w.get<QPushButton>("Command2")->click(); // "Sair" saves
        // Copied out before the scope ends, since the store goes with `w`.
        saved = w.store.values;
    }
    LoadedWindow again(saved);
    EXPECT_NEAR(again.window->checkLimits().minGapMm, 5 / 39.37, 1e-9);
    EXPECT_NEAR(again.window->checkLimits().minWebMm, 4 / 39.37, 1e-9);
    PreviewWindow* preview = openPreview(again);
    // 0.127 and not 5, so the unit came back along with the limit.
    EXPECT_EQ(preview->findChild<QLineEdit*>(QStringLiteral("previewMinGap"))->text(),
              QStringLiteral("0.127"));
}

TEST(PreviewMenu, TheKicadViewIsRememberedAndFollowsTheExportsOrientation)
{
    Settings saved;
    {
        LoadedWindow w;
        PreviewWindow* preview = openPreview(w);
        EXPECT_EQ(preview->file(), PreviewFile::Tango);
        preview->findChild<QRadioButton*>(QStringLiteral("previewKicad"))->click();
        pads(preview);
        ASSERT_NE(preview->view()->kicad(), nullptr);
        // The zero orientation: pin 1 at the top left, not where the Tango file has it.
        const Pad& kicadOne = preview->view()->kicad()->copper.pads[0];
        // A smaller x is further left and a greater y is further up.
        EXPECT_LT(kicadOne.x, kBoardCentre);
        EXPECT_GT(kicadOne.y, kBoardCentre);
        w.get<QPushButton>("Command2")->click(); // "Sair" saves
        saved = w.store.values;
    }
    EXPECT_EQ(saved.at("previewfile"), "kicad");
    // The export last chose the Tango orientation: the view has the pads
    // where the Tango file has them.
    saved["kicadorientation"] = "tango";
    LoadedWindow again(saved);
    PreviewWindow* preview = openPreview(again);
    EXPECT_EQ(preview->file(), PreviewFile::Kicad);
    EXPECT_TRUE(preview->findChild<QRadioButton*>(QStringLiteral("previewKicad"))->isChecked());
    pads(preview);
    ASSERT_NE(preview->view()->kicad(), nullptr);
    const Drawing& tango = *preview->view()->drawing();
    const Drawing& kicad = preview->view()->kicad()->copper;
    // The loop below pairs pads by index, so the sizes have to agree before it runs.
    ASSERT_EQ(kicad.pads.size(), tango.pads.size());
    for (std::size_t i = 0; i < tango.pads.size(); ++i) {
        EXPECT_NEAR(kicad.pads[i].x, tango.pads[i].x, 1) << i;
        EXPECT_NEAR(kicad.pads[i].y, tango.pads[i].y, 1) << i;
    }
    // Going back to Tango checks that the remembered choice can also be replaced in the store.
    preview->findChild<QRadioButton*>(QStringLiteral("previewTango"))->click();
    again.get<QAction>("mnuFileExit")->trigger();
    EXPECT_EQ(again.store.values.at("previewfile"), "tango");
}

TEST(PreviewMenu, TheKicadViewIsTheFootprintTheExportWrites)
{
    // A QFN-24 in mm with its exposed pad, and the export's body given.
    LoadedWindow w(Settings{{"kicadbody", "4x4"}});
    PreviewWindow* preview = openPreview(w);
    w.click("Option4");
    w.click("Option2");
    // Only the first element names its type; the others, being plain braces, take the pair of C
    // strings deduced from it.
    for (const auto& [box, text] : {std::pair{"Text2", "24"},
                                    {"Text3", "3.875"},
                                    {"Text4", "0.875"},
                                    {"Text5", "0.5"},
                                    {"Text6", "0.25"},
                                    {"TextEpW", "2.65"},
                                    {"TextEpL", "2.65"}})
        w.entry(box)->setText(QString::fromLatin1(text));
    preview->setFile(PreviewFile::Kicad);
    pads(preview);
    const KicadPicture* k = preview->view()->kicad();
    ASSERT_NE(k, nullptr);
    // The width comes from the "4x4" setting, hence a body that is not marked as estimated.
    EXPECT_DOUBLE_EQ(k->footprint.body.width, 4);
    EXPECT_FALSE(k->footprint.bodyEstimated);

    QTemporaryDir dir;
    // The answer to the export's file dialog has to be in place before the action is triggered.
    w.dialogs.kicadAnswer = dir.filePath(QStringLiteral("QFN-24.kicad_mod"));
    w.get<QAction>("mnuFileKicad")->trigger();
    QFile file(*w.dialogs.kicadAnswer);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string written = file.readAll().toStdString();
    // The fab body and the courtyard drawn are the file's, point for point.
    const auto poly = [](const std::vector<Point>& points) {
        std::string s = "(fp_poly (pts";
        for (const Point& p : points)
            s += " (xy " + kicadNumber(p.x) + " " + kicadNumber(p.y) + ")";
        // Closes only the `pts` list, so the match does not depend on what follows the points
        // within `fp_poly`.
        return s + ")";
    };
    EXPECT_NE(written.find(poly(k->footprint.fabOutline)), std::string::npos) << written;
    EXPECT_NE(written.find(poly(k->footprint.courtyard)), std::string::npos) << written;
    // And the findings listed are those the export told.
    ASSERT_FALSE(w.dialogs.boxes.empty());
    const QString told = w.dialogs.boxes.back().text;
    // With no findings the loop would check nothing and the test would pass emptily.
    ASSERT_FALSE(preview->kicadFindings().empty());
    for (const Finding& f : preview->kicadFindings())
        EXPECT_TRUE(told.contains(QString::fromStdString(messageText(f.message))))
            << told.toStdString();
    // The loop shows that no finding is left out of the box; the equal number of bullets shows
    // that the box adds none.
    EXPECT_EQ(told.count(QStringLiteral("• ")), qsizetype(preview->kicadFindings().size()))
        << told.toStdString();
}
