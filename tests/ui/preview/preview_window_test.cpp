#include "core/picture/picture.h"
#include "core/record/job.h"
#include "ui/preview/preview_window.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace ferrolay;
using namespace ferrolay::ui;

namespace {

Job sojJob()
{
    Job j;
    return j;
}

// Pixels of the copper colour in a picture of the view.
int copperPixels(QWidget* w)
{
    const QImage img = w->grab().toImage();
    const Rgb c = paintOf(Layer::Copper).fill;
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixelColor(x, y) == QColor(c.r, c.g, c.b);
    return n;
}

// The window answers off the GUI thread; a test waits for the answer.
void settle(PreviewWindow& w)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.upToDate(); }, 20000));
}

class PreviewTest : public ::testing::Test {
protected:
    PreviewTest() { window.resize(640, 600); }
    void show(const EntryTexts& e)
    {
        window.showFor(state, e);
        settle(window);
    }
    void set(const EntryTexts& e)
    {
        window.setFootprint(state, e);
        settle(window);
    }
    Job job = sojJob();
    FootprintState state = stateFor(job);
    PreviewWindow window;
};

} // namespace

TEST_F(PreviewTest, FollowsAnEntryChange)
{
    show(job.entries);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Pré-visualização"));
    ASSERT_NE(window.view()->drawing(), nullptr);
    EXPECT_EQ(window.view()->drawing()->pads.size(), 24u);
    EXPECT_TRUE(window.warnings().isEmpty());
    EXPECT_GT(copperPixels(window.view()), 500);

    // The user types a pitch smaller than the pad width.
    job.entries.Text5 = "20";
    set(job.entries);
    ASSERT_EQ(window.warnings().size(), 1);
    EXPECT_TRUE(window.warnings()[0].startsWith(
        QStringLiteral("22 pares de pads se tocam ou se sobrepõem")))
        << window.warnings()[0].toStdString();
    job.entries.Text2 = "48";
    set(job.entries);
    EXPECT_EQ(window.view()->drawing()->pads.size(), 48u);

    // The caller's record is left as it was: no run has touched it.
    EXPECT_EQ(state.N, 0);
    EXPECT_EQ(state.pin, 0);
}

TEST_F(PreviewTest, ShowsTheFailureInPlaceOfThePicture)
{
    show(job.entries);
    job.entries.Text2 = "40000";
    set(job.entries);
    EXPECT_TRUE(window.showsFailure());
    EXPECT_FALSE(window.view()->isVisible());
    EXPECT_TRUE(window.failureText().contains(QStringLiteral("No. Pinos")))
        << window.failureText().toStdString();

    job.entries.Text2 = "24";
    set(job.entries);
    EXPECT_FALSE(window.showsFailure());
    EXPECT_TRUE(window.view()->isVisible());
}

TEST_F(PreviewTest, ZoomsAboutTheCursorAndPans)
{
    show(job.entries);
    PreviewView* v = window.view();
    const QPointF at(100, 120);
    const QPointF before = v->toBoard(at);
    const double scale = v->pixelsPerMil();
    QWheelEvent wheel(at, v->mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(v, &wheel);
    EXPECT_GT(v->pixelsPerMil(), scale * 1.2);
    EXPECT_NEAR(v->toBoard(at).x(), before.x(), 1e-6);
    EXPECT_NEAR(v->toBoard(at).y(), before.y(), 1e-6);

    // A drag carries the board with the mouse, y upward.
    const QPointF under = v->toBoard(QPointF(200, 200));
    QTest::mousePress(v, Qt::LeftButton, {}, QPoint(200, 200));
    QTest::mouseMove(v, QPoint(230, 180));
    QTest::mouseRelease(v, Qt::LeftButton, {}, QPoint(230, 180));
    const QPointF moved = v->toWidget(under);
    EXPECT_NEAR(moved.x(), 230, 1e-6);
    EXPECT_NEAR(moved.y(), 180, 1e-6);

    // Once the user has zoomed, a new footprint keeps the view.
    const double zoomed = v->pixelsPerMil();
    job.entries.Text2 = "100";
    set(job.entries);
    EXPECT_EQ(v->pixelsPerMil(), zoomed);
}

TEST_F(PreviewTest, NamesPadsOnlyWhenZoomedIn)
{
    job.entries.Text2 = "200";
    show(job.entries);
    PreviewView* v = window.view();
    const QImage fitted = v->grab().toImage();
    const Pad& first = v->drawing()->pads[0];
    const QPointF at = v->toWidget(QPointF(first.x, first.y));
    for (int i = 0; i < 12; ++i) {
        QWheelEvent wheel(at, QPointF(), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(v, &wheel);
    }
    // Dark name text appears on the copper.
    const QImage near = v->grab().toImage();
    const Rgb dark = paintOf(Layer::Names).fill;
    auto darkOnCopper = [&](const QImage& img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixelColor(x, y) == QColor(dark.r, dark.g, dark.b);
        return n;
    };
    EXPECT_EQ(darkOnCopper(fitted), 0);
    EXPECT_GT(darkOnCopper(near), 0);
}

namespace {

// The QFP: 100 pins at 0.5 mm with 0.3 mm pads, whose whole-mil
// centres leave 28 neighbour pairs under 0.2 mm.
Job qfp100()
{
    Job j;
    j.family = Family::Qfp;
    j.millimetres = true;
    j.entries = {"100", "15.4", "1.5", "0.5", "0.3", "6"};
    return j;
}

// Pixels of the highlight colour within a few pixels of a pad's centre.
int highlightNear(const QImage& img, QPointF at)
{
    int n = 0;
    for (int y = int(at.y()) - 3; y <= int(at.y()) + 3; ++y)
        for (int x = int(at.x()) - 3; x <= int(at.x()) + 3; ++x)
            n += img.valid(x, y) && img.pixel(x, y) == kHighlightColour;
    return n;
}

} // namespace

TEST_F(PreviewTest, SelectingAFindingPicksOutItsPadsInThePicture)
{
    job = qfp100();
    state = stateFor(job);
    show(job.entries);
    const auto* list = window.findChild<QListWidget*>(QStringLiteral("previewFindings"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), static_cast<int>(window.findings().size()));
    int clearance = -1;
    for (std::size_t i = 0; i < window.findings().size(); ++i) {
        EXPECT_EQ(list->item(int(i))->text().toStdString(), window.findings()[i].message);
        if (window.findings()[i].kind == CheckKind::Clearance)
            clearance = int(i);
    }
    ASSERT_GE(clearance, 0);
    EXPECT_TRUE(window.warnings()[clearance].startsWith(
        QStringLiteral("28 pares de pads a menos de 0.2 mm")))
        << window.warnings()[clearance].toStdString();

    PreviewView* v = window.view();
    const QImage before = v->grab().toImage();
    const std::vector<std::uint32_t> pads = window.findings()[clearance].pads;
    ASSERT_EQ(pads.size(), 2u);
    for (std::uint32_t p : pads)
        EXPECT_EQ(
            highlightNear(before, v->toWidget({v->drawing()->pads[p].x, v->drawing()->pads[p].y})),
            0);

    const_cast<QListWidget*>(list)->setCurrentRow(clearance);
    EXPECT_EQ(v->highlighted(), pads);
    const QImage after = v->grab().toImage();
    for (std::uint32_t p : pads)
        EXPECT_GT(
            highlightNear(after, v->toWidget({v->drawing()->pads[p].x, v->drawing()->pads[p].y})),
            0);
    // Only those pads: a pad across the footprint stays as it was.
    const Pad& far = v->drawing()->pads[50];
    EXPECT_EQ(highlightNear(after, v->toWidget({far.x, far.y})), 0);

    // A new answer drops the highlight with the list it belonged to.
    job.entries.Text6 = "0.2";
    set(job.entries);
    EXPECT_TRUE(v->highlighted().empty());
}

TEST_F(PreviewTest, TheLimitBoxesShowTheUnitOfTheWindowAndTakeOnlyGoodNumbers)
{
    auto* gap = window.findChild<QLineEdit*>(QStringLiteral("previewMinGap"));
    auto* web = window.findChild<QLineEdit*>(QStringLiteral("previewMinWeb"));
    ASSERT_NE(gap, nullptr);
    ASSERT_NE(web, nullptr);
    show(job.entries); // mils
    EXPECT_EQ(gap->text(), QStringLiteral("7.874"));
    EXPECT_EQ(web->text(), QStringLiteral("3.937"));

    Job mm = qfp100();
    FootprintState mmState = stateFor(mm);
    window.setFootprint(mmState, mm.entries);
    settle(window);
    EXPECT_EQ(gap->text(), QStringLiteral("0.2"));
    EXPECT_EQ(web->text(), QStringLiteral("0.1"));

    // Typed in mm, stored in mm; the count follows the new limit.
    std::vector<CheckLimits> told;
    QObject::connect(&window, &PreviewWindow::limitsChanged,
                     [&](const CheckLimits& l) { told.push_back(l); });
    gap->clear();
    QTest::keyClicks(gap, "0.15");
    settle(window);
    ASSERT_FALSE(told.empty());
    EXPECT_DOUBLE_EQ(told.back().minGapMm, 0.15);
    EXPECT_DOUBLE_EQ(window.limits().minGapMm, 0.15);
    for (const Finding& f : window.findings())
        EXPECT_NE(f.kind, CheckKind::Clearance) << f.message; // 0.178 mm is no longer short of it

    // Bad text: told so, and the last good limit stays in use.
    const std::size_t toldBefore = told.size();
    gap->setText(QStringLiteral("0")); // set, not typed: no limit is taken
    QTest::keyClicks(gap, ",3");
    EXPECT_EQ(told.size(), toldBefore);
    EXPECT_DOUBLE_EQ(window.limits().minGapMm, 0.15);
    EXPECT_TRUE(window.limitProblem().contains(QStringLiteral("\"0,3\" não é um número")))
        << window.limitProblem().toStdString();
    EXPECT_TRUE(window.limitProblem().contains(QStringLiteral("0.15 mm")))
        << window.limitProblem().toStdString();
    web->clear();
    QTest::keyClicks(web, "-1");
    EXPECT_DOUBLE_EQ(window.limits().minWebMm, 0.1);
    EXPECT_TRUE(window.limitProblem().contains(QStringLiteral("negativo")))
        << window.limitProblem().toStdString();

    // Back to mils: the good limits converted, the bad text gone.
    window.setFootprint(state, job.entries);
    settle(window);
    EXPECT_EQ(gap->text(),
              QStringLiteral("5.905")); // 0.15 × 39.37 = 5.9055, cut as messages cut it
    EXPECT_EQ(web->text(), QStringLiteral("3.937"));
    EXPECT_TRUE(window.limitProblem().isEmpty());
    // Typed in mils, stored in mm.
    gap->clear();
    QTest::keyClicks(gap, "10");
    EXPECT_NEAR(window.limits().minGapMm, 10 / 39.37, 1e-12);
}

int main(int argc, char** argv)
{
    // Test discovery at build time runs this without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
