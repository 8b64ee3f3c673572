#include "core/job.h"
#include "core/picture.h"
#include "ui/preview/preview_window.h"

#include <QApplication>
#include <QImage>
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

class PreviewTest : public ::testing::Test {
protected:
    PreviewTest() { window.resize(640, 600); }
    Job job = sojJob();
    FootprintState state = stateFor(job);
    PreviewWindow window;
};

} // namespace

TEST_F(PreviewTest, FollowsAnEntryChange)
{
    window.showFor(state, job.entries);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Pré-visualização"));
    ASSERT_NE(window.view()->drawing(), nullptr);
    EXPECT_EQ(window.view()->drawing()->pads.size(), 24u);
    EXPECT_TRUE(window.warnings().isEmpty());
    EXPECT_GT(copperPixels(window.view()), 500);

    // The user types a pitch smaller than the pad width.
    job.entries.Text5 = "20";
    window.setFootprint(state, job.entries);
    ASSERT_EQ(window.warnings().size(), 1);
    EXPECT_TRUE(window.warnings()[0].startsWith(QStringLiteral("22 pares de pads se tocam ou se sobrepõem")))
        << window.warnings()[0].toStdString();
    job.entries.Text2 = "48";
    window.setFootprint(state, job.entries);
    EXPECT_EQ(window.view()->drawing()->pads.size(), 48u);

    // The caller's record is left as it was: no run has touched it.
    EXPECT_EQ(state.N, 0);
    EXPECT_EQ(state.pin, 0);
}

TEST_F(PreviewTest, ShowsTheFailureInPlaceOfThePicture)
{
    window.showFor(state, job.entries);
    job.entries.Text2 = "40000";
    window.setFootprint(state, job.entries);
    EXPECT_TRUE(window.showsFailure());
    EXPECT_FALSE(window.view()->isVisible());
    EXPECT_TRUE(window.failureText().contains(QStringLiteral("No. Pinos"))) << window.failureText().toStdString();

    job.entries.Text2 = "24";
    window.setFootprint(state, job.entries);
    EXPECT_FALSE(window.showsFailure());
    EXPECT_TRUE(window.view()->isVisible());
}

TEST_F(PreviewTest, ZoomsAboutTheCursorAndPans)
{
    window.showFor(state, job.entries);
    PreviewView* v = window.view();
    const QPointF at(100, 120);
    const QPointF before = v->toBoard(at);
    const double scale = v->pixelsPerMil();
    QWheelEvent wheel(at, v->mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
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
    window.setFootprint(state, job.entries);
    EXPECT_EQ(v->pixelsPerMil(), zoomed);
}

TEST_F(PreviewTest, NamesPadsOnlyWhenZoomedIn)
{
    job.entries.Text2 = "200";
    window.showFor(state, job.entries);
    PreviewView* v = window.view();
    const QImage fitted = v->grab().toImage();
    const Pad& first = v->drawing()->pads[0];
    const QPointF at = v->toWidget(QPointF(first.x, first.y));
    for (int i = 0; i < 12; ++i) {
        QWheelEvent wheel(at, QPointF(), QPoint(), QPoint(0, 240), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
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

int main(int argc, char** argv)
{
    // Test discovery at build time runs this without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
