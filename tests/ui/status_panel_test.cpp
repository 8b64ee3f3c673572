#include "ui_test_support.h"

#include "ui/preview/live_evaluation.h"

#include <QLabel>
#include <QTest>
#include <QTimer>

#include <array>

#include <gtest/gtest.h>

using namespace ferrolay;
using namespace ferrolay::ui;
using namespace ferrolay::ui::test;

namespace {

QLabel* panel(const LoadedWindow& w) { return w.get<QLabel>("sbStatus"); }

// The panel answers off the GUI thread; a test waits for its answer.
void settle(const LoadedWindow& w)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.window->statusUpToDate(); }, 60000));
}

void type(const LoadedWindow& w, const char* box, const char* text)
{
    w.entry(box)->setText(QString::fromUtf8(text));
}

// A QFP's count and A to D, in the boxes' order.
void qfp(const LoadedWindow& w, const std::array<const char*, 5>& texts)
{
    w.click("Option4");
    const char* boxes[] = {"Text2", "Text3", "Text4", "Text5", "Text6"};
    for (std::size_t i = 0; i < texts.size(); ++i)
        type(w, boxes[i], texts[i]);
}

// The QFP: 100 pins at 0.5 mm with 0.3 mm pads, in mm.
void qfp100(const LoadedWindow& w)
{
    w.click("Option2");
    qfp(w, {"100", "15.4", "1.5", "0.5", "0.3"});
}

} // namespace

TEST(StatusPanel, CountsTheWarningsOfTheCurrentEntriesAndListsThemInItsTip)
{
    LoadedWindow w;
    type(w, "Text3", "300");
    type(w, "Text4", "80");
    type(w, "Text5", "50");
    type(w, "Text6", "24");
    settle(w);
    EXPECT_EQ(panel(w)->text(), QStringLiteral("Sem avisos"));
    EXPECT_TRUE(panel(w)->toolTip().startsWith(
        QStringLiteral("Arquivo Tango:\n• Nenhum aviso.\n\nFootprint KiCad:\n")))
        << panel(w)->toolTip().toStdString();

    qfp100(w);
    settle(w);
    const QString tip = panel(w)->toolTip();
    EXPECT_TRUE(
        tip.contains(QStringLiteral("• 28 pares de pads a menos de 0.2 mm; o menor: pads ")))
        << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral("Largura  D"))) << tip.toStdString();
    EXPECT_EQ(panel(w)->text(), QStringLiteral("3 avisos"));
    // The pairs come from the Tango file's whole mils: the exact KiCad
    // footprint has none, and the tip says so.
    const QString tango = QStringLiteral(
        "Arquivo Tango:\n"
        "• Largura  D: 0.3 mm foi escrito como 12 mils (0.305 mm), 1.6 % a mais "
        "(arredondamento para milésimos de polegada inteiros).\n"
        "• 28 pares de pads a menos de 0.2 mm; o menor: pads 3 e 4, 0.178 mm (só no "
        "arquivo Tango, pelo arredondamento para mils inteiros).\n"
        "• Passo  C: 0.5 mm (19.685 mils) fica em mils inteiros no arquivo Tango: os centros "
        "vizinhos ficam a 19 e 20 mils; a fileira vai de 473 mils do primeiro ao último pad, "
        "contra 472.44 mils de (25 - 1) x C.\n\n"
        "Footprint KiCad:\n");
    EXPECT_TRUE(tip.startsWith(tango)) << tip.toStdString();
    EXPECT_FALSE(tip.mid(tango.size()).contains(QStringLiteral("pares"))) << tip.toStdString();

    // An option counts as much as an entry: the same numbers as a grid.
    w.click("Option5");
    settle(w);
    EXPECT_FALSE(panel(w)->toolTip().contains(QStringLiteral("28 pares")))
        << panel(w)->toolTip().toStdString();

    // A run that would fail says so, and why.
    type(w, "Text2", "40000");
    settle(w);
    EXPECT_EQ(panel(w)->text(), QStringLiteral("O arquivo não seria gerado"));
    EXPECT_TRUE(panel(w)->toolTip().contains(QStringLiteral("No. Colunas")))
        << panel(w)->toolTip().toStdString();
    // The date and time panels stay beside it.
    EXPECT_FALSE(w.get<QLabel>("sbDate")->text().isEmpty());
    EXPECT_FALSE(w.get<QLabel>("sbTime")->text().isEmpty());
}

TEST(StatusPanel, CountsAMirroredPart)
{
    LoadedWindow w;
    qfp(w, {"8", "-300", "80", "50", "24"});
    settle(w);
    EXPECT_EQ(panel(w)->text(), QStringLiteral("1 aviso"));
    const QString tip = panel(w)->toolTip();
    EXPECT_EQ(tip.count(QStringLiteral("• Dimensão  A negativa: as fileiras trocam de lado e a "
                                       "ordem dos pinos muda.")),
              2) // both files are mirrored
        << tip.toStdString();
}

TEST(StatusPanel, AnEntryChangeIsHandledWhileTheLargestGridIsHeldAndTheLaterEntriesWin)
{
    LoadedWindow w;
    w.click("Option5");
    w.click("Option7");
    type(w, "Text2", "1000");
    type(w, "Text3", "420");
    type(w, "Text5", "50");
    type(w, "Text6", "20");
    settle(w);
    const QString big = panel(w)->toolTip();
    ASSERT_TRUE(big.contains(QStringLiteral("fora da placa"))) << big.toStdString();

    // The largest grid once more, held done but undelivered until released.
    LiveEvaluation* live = w.window->liveEvaluation();
    live->hold();
    type(w, "Text6", "21");
    const std::uint64_t held = live->latestRequest();
    ASSERT_TRUE(QTest::qWaitFor([&] { return live->heldSerial() == held; }, 60000));

    // Meanwhile the window takes the user's typing at once.
    bool tick = false;
    QTimer::singleShot(0, [&] { tick = true; });
    type(w, "Text2", "10");
    type(w, "Text3", "10");
    QTest::qWait(20);
    EXPECT_TRUE(tick);
    EXPECT_EQ(w.text("Text3"), QStringLiteral("10"));
    EXPECT_GT(live->latestRequest(), held);
    EXPECT_EQ(live->heldSerial(), held);
    EXPECT_FALSE(w.window->statusUpToDate());
    EXPECT_EQ(panel(w)->toolTip(), big);

    live->release();
    settle(w);
    QTest::qWait(50); // the stale grid, had it been delivered, would be here by now
    EXPECT_TRUE(w.window->statusUpToDate());
    EXPECT_EQ(panel(w)->text(), QStringLiteral("Sem avisos")) << panel(w)->toolTip().toStdString();
}

// Each way an entry is read otherwise than typed, told in the window as the
// batch tool tells it (tests/cli has the same table).
struct MisreadEntry {
    const char* name;
    bool millimetres;
    const char* box;
    const char* typed;
    const char* told;
};

void PrintTo(const MisreadEntry& c, std::ostream* os) { *os << c.name; }

class MisreadEntries : public ::testing::TestWithParam<MisreadEntry> {};

TEST_P(MisreadEntries, AreToldInTheStatusPanelsTip)
{
    const MisreadEntry& c = GetParam();
    LoadedWindow w;
    if (c.millimetres)
        w.click("Option2");
    type(w, c.box, c.typed);
    settle(w);
    EXPECT_TRUE(panel(w)->toolTip().contains(QString::fromUtf8(c.told)))
        << panel(w)->toolTip().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MisreadEntries,
    ::testing::Values(
        MisreadEntry{
            "CommaInThePitch", true, "Text5", "0,5",
            "Passo  C: \"0,5\" foi lido como 0; o texto \",5\" depois do número foi ignorado."},
        MisreadEntry{"LettersAfterTheCount", false, "Text2", "12abc",
                     "No. Pinos: \"12abc\" foi lido como 12; o texto \"abc\" depois do número foi "
                     "ignorado."},
        MisreadEntry{"EmptyWidth", false, "Text6", "", "Largura  D está vazio e foi lido como 0."},
        MisreadEntry{"RoundedWidth", true, "Text6", "0.3",
                     "Largura  D: 0.3 mm foi escrito como 12 mils (0.305 mm), 1.6 % a mais"}),
    [](const auto& test) { return std::string(test.param.name); });
