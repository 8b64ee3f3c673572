// The preview opens within the screen its owner is on, even when the
// screen is small for the scale the user set (QT_SCALE_FACTOR=2 on a
// 1600 × 1000 screen leaves 800 × 500).

#include "core/record/job.h"
#include "ui/preview/preview_window.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace ferrolay;
using namespace ferrolay::ui;

namespace {

TEST(PreviewOnScreen, TheScreenIsTheSmallScaledOne)
{
    // Without this the test below proves nothing.
    EXPECT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(800, 500));
}

struct OwnerPlace {
    const char* name;
    QRect owner; // the main window's geometry
};

void PrintTo(const OwnerPlace& p, std::ostream* os) { *os << p.name; }

class PreviewOnScreen : public ::testing::TestWithParam<OwnerPlace> {};

TEST_P(PreviewOnScreen, OpensWithinTheAvailableGeometryAndShowsItsWarnings)
{
    QWidget owner;
    owner.setGeometry(GetParam().owner);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    PreviewWindow preview(&owner);
    Job j; // pads wider than their pitch: the preview warns
    j.entries.Text6 = "60";
    preview.showFor(stateFor(j), j.entries);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));

    const QRect available = owner.screen()->availableGeometry();
    EXPECT_TRUE(available.contains(preview.frameGeometry()))
        << preview.frameGeometry().x() << "," << preview.frameGeometry().y() << " "
        << preview.frameGeometry().width() << "×" << preview.frameGeometry().height();
    auto* warnings = preview.findChild<QWidget*>(QStringLiteral("previewFindings"));
    ASSERT_NE(warnings, nullptr);
    // The checks arrive from the evaluation thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview.upToDate(); }, 10000));
    ASSERT_FALSE(preview.warnings().isEmpty());
    const QRect shown(warnings->mapTo(&preview, QPoint(0, 0)), warnings->size());
    EXPECT_TRUE(preview.rect().contains(shown));
    EXPECT_TRUE(warnings->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Owners, PreviewOnScreen,
                         ::testing::Values(OwnerPlace{"AtTheLeft", QRect(20, 40, 380, 420)},
                                           OwnerPlace{"AtTheRightEdge", QRect(500, 60, 280, 400)},
                                           OwnerPlace{"FillingTheScreen", QRect(0, 0, 800, 500)}),
                         [](const auto& test) { return test.param.name; });

TEST(KeptOnScreen, MovesAndShrinksOnlyAsMuchAsItMust)
{
    const QRect screen(0, 0, 800, 500);
    EXPECT_EQ(keptOnScreen(QRect(10, 20, 300, 200), screen), QRect(10, 20, 300, 200));
    EXPECT_EQ(keptOnScreen(QRect(700, 20, 300, 200), screen), QRect(500, 20, 300, 200));
    EXPECT_EQ(keptOnScreen(QRect(408, 40, 640, 600), screen), QRect(160, 0, 640, 500));
    EXPECT_EQ(keptOnScreen(QRect(-50, -10, 900, 100), QRect(100, 30, 800, 500)),
              QRect(100, 30, 800, 100));
}

} // namespace

int main(int argc, char** argv)
{
    // The whole executable runs on the small screen, discovery included.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" ONE_SCREEN);
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
