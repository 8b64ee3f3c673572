#include "core/checks/kicad_export.h"
#include "core/picture/picture.h"
#include "core/record/board.h"
#include "core/record/job.h"
#include "ui/preview/preview_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>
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

    // Once the user has zoomed, a footprint of about the same size keeps
    // the view; one of a very different size is fitted afresh.
    const double zoomed = v->pixelsPerMil();
    job.entries.Text2 = "28";
    set(job.entries);
    EXPECT_EQ(v->pixelsPerMil(), zoomed);
    job.entries.Text2 = "200";
    set(job.entries);
    const double refitted = v->pixelsPerMil();
    EXPECT_LT(refitted, zoomed);
    v->fit();
    EXPECT_DOUBLE_EQ(v->pixelsPerMil(), refitted);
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

TEST_F(PreviewTest, SelectingAFindingPicksOutItsPadsAndBringsThemIntoView)
{
    job = qfp100();
    state = stateFor(job);
    show(job.entries);
    const auto* list = window.findChild<QListWidget*>(QStringLiteral("previewFindings"));
    ASSERT_NE(list, nullptr);
    int clearance = -1;
    for (std::size_t i = 0; i < window.findings().size(); ++i) {
        const int row = window.rowOf(window.findings()[i]);
        ASSERT_GE(row, 0) << messageText(window.findings()[i].message);
        EXPECT_EQ(list->item(row)->text().toStdString(), messageText(window.findings()[i].message));
        if (window.findings()[i].kind == CheckKind::Clearance)
            clearance = int(i);
    }
    ASSERT_GE(clearance, 0);

    PreviewView* v = window.view();
    const auto pad = [&](std::uint32_t p) {
        return v->toWidget({v->drawing()->pads[p].x, v->drawing()->pads[p].y});
    };
    const std::vector<std::uint32_t> pads = window.findings()[clearance].pads;
    ASSERT_EQ(pads.size(), 2u);
    // Pan the pads out of sight first: selecting must bring them back.
    v->zoomBy(8);
    QTest::mousePress(v, Qt::LeftButton, {}, QPoint(300, 300));
    QTest::mouseMove(v, QPoint(300 + 4 * v->width(), 300));
    QTest::mouseRelease(v, Qt::LeftButton, {}, QPoint(300 + 4 * v->width(), 300));
    for (std::uint32_t p : pads)
        ASSERT_FALSE(v->rect().contains(pad(p).toPoint()));
    const double before = v->pixelsPerMil();

    const_cast<QListWidget*>(list)->setCurrentRow(window.rowOf(window.findings()[clearance]));
    EXPECT_EQ(v->highlighted(), pads);
    const QImage after = v->grab().toImage();
    for (std::uint32_t p : pads) {
        EXPECT_TRUE(v->rect().contains(pad(p).toPoint()));
        EXPECT_GT(highlightNear(after, pad(p)), 0);
    }
    EXPECT_NE(v->pixelsPerMil(), before);
    // Only those pads: a pad across the footprint is not picked out.
    EXPECT_EQ(highlightNear(after, pad(50)), 0);

    // A new answer drops the highlight with the list it belonged to.
    job.entries.Text6 = "0.2";
    set(job.entries);
    EXPECT_TRUE(v->highlighted().empty());
}

namespace {

// The README's QFP: 8 pins, A = 300, B = 80, C = 50 and D = 24 mils.
Job qfp8()
{
    Job j;
    j.family = Family::Qfp;
    j.entries = {"8", "300", "80", "50", "24", "6"};
    return j;
}

QPoint centreOf(PreviewView* v, std::size_t pad)
{
    const Pad& p = v->drawing()->pads[pad];
    return v->toWidget({p.x, p.y}).toPoint();
}

} // namespace

TEST_F(PreviewTest, TellsThePadUnderTheCursorAndMeasuresBetweenPadCentres)
{
    job = qfp8();
    state = stateFor(job);
    show(job.entries);
    PreviewView* v = window.view();
    const Pad& first = v->drawing()->pads[0];
    ASSERT_EQ(first.name(), "1");

    QTest::mouseMove(v, centreOf(v, 0));
    const QString x = QString::number(first.x - kBoardCentre);
    const QString y = QString::number(first.y - kBoardCentre);
    EXPECT_EQ(v->padText(), QStringLiteral("Pad 1: centro x %1  y %2 mils, 24 × 80 mils").arg(x, y))
        << v->padText().toStdString();
    EXPECT_EQ(v->cursorText().left(2), QStringLiteral("x "));
    EXPECT_TRUE(v->cursorText().endsWith(QStringLiteral(" mils")));
    // Off the copper, the place alone.
    QTest::mouseMove(v, QPoint(5, 5));
    EXPECT_TRUE(v->padText().isEmpty());
    EXPECT_FALSE(v->cursorText().isEmpty());

    // A right-button drag a few pixels off the centres of pads 1 and 2 is
    // held to them: the pitch as the file has it.
    const QPoint from = centreOf(v, 0) + QPoint(3, -2);
    const QPoint to = centreOf(v, 1) + QPoint(-2, 3);
    QTest::mousePress(v, Qt::RightButton, {}, from);
    QTest::mouseMove(v, to);
    QTest::mouseRelease(v, Qt::RightButton, {}, to);
    EXPECT_TRUE(v->measureText().startsWith(QStringLiteral("50 mils (")))
        << v->measureText().toStdString();

    // In millimetres, the file's whole mils: 0.5 mm typed puts the centres
    // 19 mils (0.483 mm) apart in the file, and that is what is measured.
    Job mm = qfp8();
    mm.millimetres = true;
    mm.entries = {"8", "7.62", "2", "0.5", "0.6", "6"};
    state = stateFor(mm);
    set(mm.entries);
    QTest::mousePress(v, Qt::RightButton, {}, centreOf(v, 0));
    QTest::mouseRelease(v, Qt::RightButton, {}, centreOf(v, 1));
    const Pad &p1 = v->drawing()->pads[0], &p2 = v->drawing()->pads[1];
    ASSERT_EQ(std::hypot(p2.x - p1.x, p2.y - p1.y), 19);
    EXPECT_TRUE(v->measureText().startsWith(QStringLiteral("0.483 mm (")))
        << v->measureText().toStdString();
}

TEST_F(PreviewTest, DimensionLinesShowABCAndDWithTheirValues)
{
    job = qfp8();
    state = stateFor(job);
    show(job.entries);
    PreviewView* v = window.view();
    auto* box = window.findChild<QCheckBox*>(QStringLiteral("previewDimensions"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(v->dimensionTexts().isEmpty());
    const QImage plain = v->grab().toImage();
    box->setChecked(true);
    QStringList texts = v->dimensionTexts();
    texts.sort();
    EXPECT_EQ(texts,
              (QStringList{QStringLiteral("A 300 mils"), QStringLiteral("B 80 mils"),
                           QStringLiteral("C 50 mils"), QStringLiteral("D 24 mils")}));
    EXPECT_NE(v->grab().toImage(), plain);

    // A grid has a pitch and a diameter.
    Job bga;
    bga.family = Family::Bga;
    bga.entries = {"3", "2", "", "50", "25", "6"};
    state = stateFor(bga);
    set(bga.entries);
    texts = v->dimensionTexts();
    texts.sort();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("C 50 mils"), QStringLiteral("D 25 mils")}));
}

TEST_F(PreviewTest, KeysZoomFitAndClose)
{
    show(job.entries);
    PreviewView* v = window.view();
    const double fitted = v->pixelsPerMil();
    const QString scale = v->scaleText();
    QTest::keyClick(v, Qt::Key_Plus);
    EXPECT_DOUBLE_EQ(v->pixelsPerMil(), fitted * 1.25);
    QTest::keyClick(v, Qt::Key_Plus);
    QTest::keyClick(v, Qt::Key_Plus);
    EXPECT_NE(v->scaleText(), scale); // the bar follows the zoom
    QTest::keyClick(v, Qt::Key_Minus);
    EXPECT_NEAR(v->pixelsPerMil(), fitted * 1.25 * 1.25, 1e-12);
    QTest::keyClick(v, Qt::Key_0);
    EXPECT_DOUBLE_EQ(v->pixelsPerMil(), fitted);
    EXPECT_EQ(v->scaleText(), scale);
    ASSERT_TRUE(window.isVisible());
    QTest::keyClick(v, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(PreviewTest, ListsEachFindingUnderItsFileAndNotesWhatOnlyTheRoundingCauses)
{
    Job lqfp = qfp100();
    lqfp.entries = {"100", "15.35", "1.55", "0.5", "0.3", "6"};
    state = stateFor(lqfp);
    show(lqfp.entries);
    const auto* list = window.findChild<QListWidget*>(QStringLiteral("previewFindings"));
    ASSERT_NE(list, nullptr);
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    const int tango = int(rows.indexOf(QStringLiteral("Arquivo Tango")));
    const int kicad = int(rows.indexOf(QStringLiteral("Footprint KiCad")));
    ASSERT_EQ(tango, 0) << rows.join('\n').toStdString();
    ASSERT_GT(kicad, tango);
    const Finding* pairs = nullptr;
    for (const Finding& f : window.findings())
        if (f.kind == CheckKind::Clearance)
            pairs = &f;
    ASSERT_NE(pairs, nullptr);
    const int row = window.rowOf(*pairs);
    EXPECT_GT(row, tango);
    EXPECT_LT(row, kicad);
    EXPECT_TRUE(pairs->roundingOnly);
    EXPECT_TRUE(rows[row].startsWith(QStringLiteral("28 pares de pads a menos de 0.2 mm")));
    EXPECT_TRUE(rows[row].endsWith(
        QStringLiteral("(só no arquivo Tango, pelo arredondamento para mils inteiros).")))
        << rows[row].toStdString();
    // The exact footprint has no pairs.
    for (const Finding& f : window.kicadFindings())
        EXPECT_NE(f.kind, CheckKind::Clearance) << messageText(f.message);
    EXPECT_TRUE(rows.mid(kicad + 1).filter(QStringLiteral("pares")).isEmpty())
        << rows.join('\n').toStdString();
    // Headings pick out nothing.
    EXPECT_FALSE(list->item(tango)->flags() & Qt::ItemIsSelectable);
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

    // Typed in mm, stored in mm, taken when the typing pauses; the count
    // follows the new limit.
    std::vector<CheckLimits> told;
    QObject::connect(&window, &PreviewWindow::limitsChanged,
                     [&](const CheckLimits& l) { told.push_back(l); });
    gap->clear();
    QTest::keyClicks(gap, "0.15");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !told.empty(); }, 5000));
    settle(window);
    EXPECT_DOUBLE_EQ(told.back().minGapMm, 0.15);
    EXPECT_DOUBLE_EQ(window.limits().minGapMm, 0.15);
    for (const Finding& f : window.findings())
        EXPECT_NE(f.kind, CheckKind::Clearance)
            << messageText(f.message); // 0.178 mm is no longer short of it

    // Bad text: told so, and the last good limit stays in use, even the
    // "0" passed on the way to "0,3" and Enter on the bad text.
    const std::size_t toldBefore = told.size();
    gap->clear();
    QTest::keyClicks(gap, "0,3");
    QTest::keyClick(gap, Qt::Key_Return);
    QTest::qWait(1000);
    EXPECT_EQ(told.size(), toldBefore);
    EXPECT_DOUBLE_EQ(window.limits().minGapMm, 0.15);
    EXPECT_TRUE(window.limitProblem().contains(QStringLiteral("\"0,3\" não é um número")))
        << window.limitProblem().toStdString();
    EXPECT_TRUE(window.limitProblem().contains(QStringLiteral("0.15 mm")))
        << window.limitProblem().toStdString();
    web->clear();
    QTest::keyClicks(web, "-1");
    QTest::keyClick(web, Qt::Key_Return);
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
    // Typed in mils, stored in mm; Enter takes it at once.
    gap->clear();
    QTest::keyClicks(gap, "10");
    QTest::keyClick(gap, Qt::Key_Return);
    EXPECT_NEAR(window.limits().minGapMm, 10 / 39.37, 1e-12);
}

TEST_F(PreviewTest, ALimitTypedWithACommaNeverSwitchesTheCheckOff)
{
    Job mm = qfp100();
    state = stateFor(mm);
    show(mm.entries);
    auto* gap = window.findChild<QLineEdit*>(QStringLiteral("previewMinGap"));
    ASSERT_NE(gap, nullptr);
    ASSERT_EQ(gap->text(), QStringLiteral("0.2"));
    gap->selectAll();
    QTest::keyClicks(gap, "0,15"); // passes through "0" on the way
    QTest::qWait(1000);
    settle(window);
    EXPECT_DOUBLE_EQ(window.limits().minGapMm, 0.2);
    bool clearance = false;
    for (const Finding& f : window.findings())
        clearance = clearance || f.kind == CheckKind::Clearance;
    EXPECT_TRUE(clearance);
}

namespace {

// Pixels near a colour in a picture of the view: thin lines are smoothed
// into the background at their edges.
int pixelsNear(QWidget* w, QRgb colour)
{
    const QImage img = w->grab().toImage();
    const QColor c = QColor::fromRgb(colour);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor p = img.pixelColor(x, y);
            n += std::abs(p.red() - c.red()) + std::abs(p.green() - c.green())
                    + std::abs(p.blue() - c.blue())
                < 40;
        }
    return n;
}

struct KicadViewCase {
    const char* name;
    Job job;
    const char* pitchInKicad; // C as the exact footprint has it
    const char* pitchInTango; // in the file's whole mils
};

void PrintTo(const KicadViewCase& c, std::ostream* os) { *os << c.name; }

Job qfn24()
{
    Job j;
    j.family = Family::Qfp;
    j.millimetres = true;
    j.entries = {"24", "3.875", "0.875", "0.5", "0.25", std::nullopt, "2.65", "2.65"};
    return j;
}

Job bga256()
{
    Job j;
    j.family = Family::Bga;
    j.millimetres = true;
    j.entries = {"16", "16", "", "1", "0.5", std::nullopt};
    return j;
}

class KicadView : public ::testing::TestWithParam<KicadViewCase> {
protected:
    KicadView() { window.resize(640, 600); }
    QStringList rows() const
    {
        const auto* list = window.findChild<QListWidget*>(QStringLiteral("previewFindings"));
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    Job job = GetParam().job;
    FootprintState state = stateFor(job);
    PreviewWindow window;
};

} // namespace

TEST_P(KicadView, DrawsTheExportedFootprintWithItsLayersAndItsOwnFindings)
{
    window.showFor(state, job.entries);
    settle(window);
    PreviewView* v = window.view();
    v->setDimensionsShown(true);
    EXPECT_TRUE(v->dimensionTexts().contains(QString::fromUtf8(GetParam().pitchInTango)))
        << v->dimensionTexts().join(' ').toStdString();
    window.findChild<QRadioButton*>(QStringLiteral("previewKicad"))->click();
    ASSERT_EQ(window.file(), PreviewFile::Kicad);
    ASSERT_NE(v->kicad(), nullptr);

    // What the export writes for these entries, made the export's way.
    const KicadExport k
        = prepareKicadExport(state, readEntries(state, job.entries), window.limits());
    const LandPattern& model = k.model.pattern;
    const Drawing& copper = v->kicad()->copper;
    ASSERT_EQ(copper.pads.size(), model.pads.size() + (model.exposedPad ? 1 : 0));
    EXPECT_EQ(v->kicad()->footprint.courtyard.size(), k.model.courtyard.size());
    for (std::size_t i = 0; i < model.pads.size(); ++i) {
        ASSERT_EQ(copper.pads[i].name(), model.pads[i].name());
        EXPECT_NEAR(copper.pads[i].x, kBoardCentre + model.pads[i].centre.x / 0.0254, 1e-6);
        EXPECT_NEAR(copper.pads[i].y, kBoardCentre - model.pads[i].centre.y / 0.0254, 1e-6);
    }
    // Pin 1 at the top left, where KiCad's zero orientation has it.
    EXPECT_LT(copper.pads[0].x, kBoardCentre);
    EXPECT_GT(copper.pads[0].y, kBoardCentre);

    // Copper, fab and courtyard in KiCad's colours; nothing of the Tango picture.
    EXPECT_GT(pixelsNear(v, kKicadCopper), 500);
    EXPECT_GT(pixelsNear(v, kKicadFab), 100);
    EXPECT_GT(pixelsNear(v, kKicadCourtyard), 100);
    EXPECT_EQ(copperPixels(v), 0);

    // The list is the KiCad file's findings, and nothing else.
    QStringList expected{QStringLiteral("Footprint KiCad")};
    for (const Finding& f : k.findings)
        expected << QString::fromStdString(messageText(f.message));
    if (k.findings.empty())
        expected << QStringLiteral("Nenhum aviso.");
    EXPECT_EQ(rows(), expected);

    // The dimension lines and the readout are the exact footprint's, y
    // running downward as in KiCad.
    EXPECT_TRUE(v->dimensionTexts().contains(QString::fromUtf8(GetParam().pitchInKicad)))
        << v->dimensionTexts().join(' ').toStdString();
    const QPointF at = v->toWidget({copper.pads[0].x, copper.pads[0].y});
    QTest::mouseMove(v, at.toPoint());
    QTest::qWait(20);
    const QRegularExpression centre(QStringLiteral("^Pad (\\w+): centro x (\\S+)  y (\\S+) mm"));
    const QRegularExpressionMatch m = centre.match(v->padText());
    ASSERT_TRUE(m.hasMatch()) << v->padText().toStdString();
    EXPECT_EQ(m.captured(1).toStdString(), model.pads[0].name());
    EXPECT_NEAR(m.captured(2).toDouble(), model.pads[0].centre.x, 0.001);
    EXPECT_NEAR(m.captured(3).toDouble(), model.pads[0].centre.y, 0.001);

    // Back to the Tango file: its picture and both lists again.
    window.findChild<QRadioButton*>(QStringLiteral("previewTango"))->click();
    EXPECT_EQ(window.file(), PreviewFile::Tango);
    EXPECT_GT(copperPixels(v), 500);
    EXPECT_EQ(rows().first(), QStringLiteral("Arquivo Tango"));
}

INSTANTIATE_TEST_SUITE_P(
    Parts, KicadView,
    ::testing::Values(KicadViewCase{"Qfn24WithExposedPad", qfn24(), "C 0.5 mm", "C 0.508 mm"},
                      KicadViewCase{"Bga256", bga256(), "C 1 mm", "C 1.016 mm"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(PreviewTest, AKicadFindingPicksOutTheExposedPadOfTheFootprintShown)
{
    job = qfn24();
    job.entries.TextEpW = job.entries.TextEpL = "2.7"; // nearer the leads than 0.2 mm
    state = stateFor(job);
    show(job.entries);
    window.setFile(PreviewFile::Kicad);
    const auto* list = window.findChild<QListWidget*>(QStringLiteral("previewFindings"));
    int row = -1;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().contains(QStringLiteral("e 25")))
            row = i;
    ASSERT_GE(row, 0);
    const_cast<QListWidget*>(list)->setCurrentRow(row);
    const Drawing& copper = window.view()->kicad()->copper;
    const std::vector<std::uint32_t>& picked = window.view()->highlighted();
    ASSERT_FALSE(picked.empty());
    bool exposed = false;
    for (std::uint32_t i : picked) {
        ASSERT_LT(i, copper.pads.size());
        exposed = exposed || copper.pads[i].name() == "25";
    }
    EXPECT_TRUE(exposed);
}

TEST_F(PreviewTest, AFootprintKicadCannotHoldIsToldInItsView)
{
    // Pads of no width: the Tango file is written, the KiCad export refuses.
    job.entries.Text6 = "0";
    show(job.entries);
    ASSERT_FALSE(window.showsFailure());
    window.setFile(PreviewFile::Kicad);
    EXPECT_TRUE(window.showsFailure());
    EXPECT_TRUE(window.failureText().startsWith(QStringLiteral("O footprint não seria gerado")))
        << window.failureText().toStdString();
    window.setFile(PreviewFile::Tango);
    EXPECT_FALSE(window.showsFailure());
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
