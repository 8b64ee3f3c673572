// "&Calculadora IPC-7351..." in the window, with the calculator scripted.

#include "ui_test_support.h"

#include "core/ipc/ipc7351.h"

#include <QAction>
#include <QPushButton>

#include <gtest/gtest.h>

namespace ferrolay::ui::test {
namespace {

// Works only if w.dialogs.calculatorAnswer is set first: the trigger runs the menu's slot before
// it returns, and the scripted calculator answers from that field. Each opening is logged in
// calculatorCalls with what the window handed over.
void openCalculator(LoadedWindow& w)
{
    w.window->findChild<QAction*>(QStringLiteral("mnuFileIpc"))->trigger();
}

// What "Aplicar" hands back for `in`, typed in the window's unit.
IpcCalculation applied(Family family, const ipc::CalculatorInputs& in, bool millimetres)
{
    // The expected entries come from the same ipc functions, so these tests check how the window
    // carries an answer, not the land formulas. The last brace is the exposed pad, left empty
    // here. Counts and body stay unset too, and a test that needs them sets them on the result.
    const ipc::LandSizes sizes = ipc::calculate(family, in, millimetres);
    return {ipc::entriesFor(sizes, in, millimetres), ipc::toMillimetres(in, millimetres), {}};
}

// The 100-pin QFP of the datasheet, in millimetres.
ipc::CalculatorInputs qfp100()
{
    // Fields not set here, such as level, tolerances and body, keep the defaults of
    // CalculatorInputs.
    ipc::CalculatorInputs in;
    in.leadSpan = {15.8, 16.2};
    in.terminalLength = {0.45, 0.75};
    in.leadWidth = {0.17, 0.27};
    in.pitch = 0.5;
    return in;
}

// Index i of the result is box Text(i+2), so expected[1] is Text3 and expected[4] is Text6. The
// tests below rely on this order.
QStringList boxes(const LoadedWindow& w)
{
    QStringList out;
    for (const char* name : {"Text2", "Text3", "Text4", "Text5", "Text6", "Text7"})
        out << w.text(name);
    return out;
}

TEST(CalculatorMenu, ApplyFillsThePadRowBoxes)
{
    // 39.37 is the number of mils in a millimetre. Storing it as Unit opens the window in
    // millimetres, which the calculator call below confirms.
    LoadedWindow w(Settings{{"qfp", "1"}, {"Unit", "39.37"}});
    w.dialogs.calculatorAnswer = applied(Family::Qfp, qfp100(), true);
    // Taken before the calculator opens, so that Text2 and Text7, which get no new expectation,
    // must come back unchanged.
    const QStringList before = boxes(w);

    openCalculator(w);

    ASSERT_EQ(w.dialogs.calculatorCalls.size(), 1u);
    EXPECT_EQ(w.dialogs.calculatorCalls[0].family, Family::Qfp);
    EXPECT_TRUE(w.dialogs.calculatorCalls[0].millimetres);
    QStringList expected = before;
    expected[1] = "15.35";
    expected[2] = "1.55";
    expected[3] = "0.5";
    expected[4] = "0.3";
    EXPECT_EQ(boxes(w), expected);
    // And the run reads them.
    EXPECT_EQ(w.window->entryTexts().Text3, "15.35");
}

TEST(CalculatorMenu, ApplyFillsThePinCountAndTheGridSize)
{
    // The LQFP-100 that kept its 24 pins after "Aplicar".
    LoadedWindow w(Settings{{"qfp", "1"}, {"Unit", "39.37"}});
    IpcCalculation answer = applied(Family::Qfp, qfp100(), true);
    // applied() leaves the counts unset, which is why the other tests see their counts stay. For a
    // QFP only the first text is filled.
    answer.counts = PartCounts{"100", ""};
    w.dialogs.calculatorAnswer = answer;
    openCalculator(w);
    ASSERT_EQ(w.dialogs.calculatorCalls.size(), 1u);
    EXPECT_EQ(w.dialogs.calculatorCalls[0].counts.pins, "24"); // what the window had
    EXPECT_EQ(w.text("Text2"), QStringLiteral("100"));
    EXPECT_EQ(w.text("Text3"), QStringLiteral("15.35"));

    LoadedWindow g(Settings{{"bga", "1"}, {"Unit", "39.37"}});
    // Read before the opening, because the applied answer overwrites this box with 11.
    const QString before = g.text("Text3");
    ipc::CalculatorInputs ball = ipc::defaultInputs(Family::Bga);
    // Assigning a whole new answer also drops the 100-pin counts of the first half.
    answer = applied(Family::Bga, ball, true);
    answer.counts = PartCounts{"12", "11"};
    g.dialogs.calculatorAnswer = answer;
    openCalculator(g);
    ASSERT_EQ(g.dialogs.calculatorCalls.size(), 1u);
    // On a grid Text3 holds the rows, so the window's own row count must reach the calculator
    // before the answer replaces it.
    EXPECT_EQ(g.dialogs.calculatorCalls[0].counts.rows, before.toStdString());
    EXPECT_EQ(g.text("Text2"), QStringLiteral("12"));
    EXPECT_EQ(g.text("Text3"), QStringLiteral("11"));
}

// One grid package in one unit. The stored settings must select the same family and unit that the
// other fields name, as the test compares both with the call. The two texts are what Text5 and
// Text6 must show afterwards.
struct GridCase {
    const char* name;
    Settings stored;
    Family family;
    bool millimetres;
    double ball, pitch; // in the window's unit
    const char* c;
    const char* d;
};

class CalculatorMenuGrid : public ::testing::TestWithParam<GridCase> {};

TEST_P(CalculatorMenuGrid, ApplyFillsOnlyPitchAndDiameter)
{
    const GridCase& g = GetParam();
    LoadedWindow w(g.stored);
    // The defaults are in millimetres, so they are converted first. Ball and pitch are then
    // overwritten with numbers already in the window's unit. Setting them before the conversion
    // would scale them a second time.
    ipc::CalculatorInputs in = ipc::fromMillimetres(ipc::defaultInputs(g.family), g.millimetres);
    in.ballDiameter = g.ball;
    in.pitch = g.pitch;
    w.dialogs.calculatorAnswer = applied(g.family, in, g.millimetres);
    // Starts from the boxes as they are and replaces two entries, so a change in one of the other
    // four fails the comparison.
    QStringList expected = boxes(w);
    expected[3] = QString::fromLatin1(g.c);
    expected[4] = QString::fromLatin1(g.d);

    openCalculator(w);

    ASSERT_EQ(w.dialogs.calculatorCalls.size(), 1u);
    EXPECT_EQ(w.dialogs.calculatorCalls[0].family, g.family);
    EXPECT_EQ(w.dialogs.calculatorCalls[0].millimetres, g.millimetres);
    // The columns, the rows and the hidden boxes stay.
    EXPECT_EQ(boxes(w), expected);
}

// The first case has a 0.5 mm ball with a 0.4 mm land. The second is the same part in mils, with
// no Unit stored: 0.4 / 0.0254 is 15.75, shown as 16, and a pitch of 31.5 mils is 0.8 mm. The
// lambda puts the case name in the test name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Grids, CalculatorMenuGrid,
    ::testing::Values(
        GridCase{
            "bga_mm", {{"bga", "1"}, {"Unit", "39.37"}}, Family::Bga, true, 0.5, 0.8, "0.8", "0.4"},
        // 19.685 mils is the 0.5 mm ball; its 0.4 mm land is 16 mils.
        GridCase{"xbga_mils",
                 {{"bga", "1"}, {"xbga", "1"}},
                 Family::Xbga,
                 false,
                 19.685,
                 31.5,
                 "31.5",
                 "16"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(CalculatorMenu, CancelChangesNothing)
{
    LoadedWindow w(Settings{{"qfp", "1"}});
    // An empty answer stands for a cancelled calculator.
    w.dialogs.calculatorAnswer.reset();
    const QStringList before = boxes(w);
    openCalculator(w);
    // The second opening exists to record what the window remembered after the first cancel.
    openCalculator(w);
    EXPECT_EQ(boxes(w), before);
    ASSERT_EQ(w.dialogs.calculatorCalls.size(), 2u);
    // Nothing was remembered either: the second opening got the defaults.
    EXPECT_EQ(ipc::rememberedText(w.dialogs.calculatorCalls[1].rememberedMm),
              ipc::rememberedText(ipc::defaultInputs(Family::Qfp)));
    // Clicking Command2 writes the settings to the store, so the store is read only after it.
    w.get<QPushButton>("Command2")->click();
    EXPECT_EQ(w.store.values["ipcqfp"], "");
}

TEST(CalculatorMenu, TheAppliedBodyIsTheNextKicadExportsBody)
{
    // The stored 10x10 is there to be beaten: the applied 14x14 must win over it at the next
    // export.
    LoadedWindow w(Settings{{"qfp", "1"}, {"Unit", "39.37"}, {"kicadbody", "10x10"}});
    IpcCalculation answer = applied(Family::Qfp, qfp100(), true);
    answer.body = "14x14";
    w.dialogs.calculatorAnswer = answer;
    openCalculator(w);
    w.window->findChild<QAction*>(QStringLiteral("mnuFileKicad"))->trigger();
    ASSERT_EQ(w.dialogs.kicadChoicePresets.size(), 1u);
    EXPECT_EQ(w.dialogs.kicadChoicePresets[0].body, QStringLiteral("14x14"));
    // The proposed name is the library's for that body.
    EXPECT_NE(w.dialogs.kicadNames[0].indexOf(QStringLiteral("14x14")), -1)
        << w.dialogs.kicadNames[0].toStdString();

    // The body is the part's: empty boxes leave the next part without one.
    answer.body.reset();
    // The script holds its own copy of the answer, so the reset body has to be assigned again to
    // take effect. The export must then start with no body, falling back neither to 14x14 nor to
    // 10x10.
    w.dialogs.calculatorAnswer = answer;
    openCalculator(w);
    w.window->findChild<QAction*>(QStringLiteral("mnuFileKicad"))->trigger();
    ASSERT_EQ(w.dialogs.kicadChoicePresets.size(), 2u);
    EXPECT_EQ(w.dialogs.kicadChoicePresets[1].body, QString());
}

TEST(CalculatorMenu, RememberedInputsSurviveASaveAndANewWindowPerFamily)
{
    ipc::CalculatorInputs in = qfp100();
    in.level = ipc::DensityLevel::C;
    in.fabricationTolerance = 0.08;
    in.bodyW = 14;
    in.bodyL = 13.9;
    const IpcCalculation result = applied(Family::Qfp, in, true);
    const std::string stored = ipc::rememberedText(result.remembered);
    // As the calculator is given it: unset tolerances read as their defaults.
    const std::string remembered = ipc::rememberedText(ipc::readRemembered(stored, Family::Qfp));

    // Declared outside the block so that the settings outlive the first window, which is destroyed
    // before the second is built from them.
    Settings saved;
    {
        LoadedWindow w(Settings{{"qfp", "1"}, {"Unit", "39.37"}});
        w.dialogs.calculatorAnswer = result;
        openCalculator(w);
        // With the answer cleared, the second opening only shows what was remembered and cannot
        // change it.
        w.dialogs.calculatorAnswer.reset();
        openCalculator(w);
        ASSERT_EQ(w.dialogs.calculatorCalls.size(), 2u);
        EXPECT_EQ(ipc::rememberedText(w.dialogs.calculatorCalls[1].rememberedMm), remembered);
        w.get<QPushButton>("Command2")->click();
        saved = w.store.values;
    }
    EXPECT_EQ(saved["ipcqfp"], stored);
    // Guards the text itself: without the body in it, the comparison above could pass with the
    // body lost on both sides.
    ASSERT_NE(stored.find("body=14x13.9"), std::string::npos);

    // Read back in mils too: they are kept in millimetres.
    saved["Unit"] = "1";
    LoadedWindow again(saved);
    openCalculator(again);
    // The family changes without a new window, so the inputs must be looked up per family at each
    // opening. SOJ had none stored and gets its defaults, not those of the QFP.
    again.click("Option3"); // SOJ has inputs of its own
    openCalculator(again);
    ASSERT_EQ(again.dialogs.calculatorCalls.size(), 2u);
    EXPECT_FALSE(again.dialogs.calculatorCalls[0].millimetres);
    // The window is now in mils, yet the text must match the millimetre one exactly. A conversion
    // on the way in would show here.
    EXPECT_EQ(ipc::rememberedText(again.dialogs.calculatorCalls[0].rememberedMm), remembered);
    EXPECT_EQ(again.dialogs.calculatorCalls[1].family, Family::Soj);
    EXPECT_EQ(ipc::rememberedText(again.dialogs.calculatorCalls[1].rememberedMm),
              ipc::rememberedText(ipc::defaultInputs(Family::Soj)));
}

TEST(CalculatorMenu, AnInputsTextStoredBeforeBodiesStillLoads)
{
    // The text has no body entry. Its other fields must still be read: L=8.1:8.3 gives a span
    // whose minimum is 8.1, and level=C gives level C.
    const std::string old = "L=8.1:8.3 T=0.5:0.9 W=0.35:0.5 ball=0 kind=collapsible pitch=1.27 "
                            "level=C F=0.08 P=0.03";
    // No package is stored, and the window then starts as SOJ, which is why the text goes under
    // ipcsoj.
    LoadedWindow w(Settings{{"Unit", "39.37"}, {"ipcsoj", old}});
    openCalculator(w);
    ASSERT_EQ(w.dialogs.calculatorCalls.size(), 1u);
    const ipc::CalculatorInputs& given = w.dialogs.calculatorCalls[0].rememberedMm;
    EXPECT_EQ(given.leadSpan.min, 8.1);
    EXPECT_EQ(given.level, ipc::DensityLevel::C);
    EXPECT_FALSE(given.bodyW || given.bodyL);
}

} // namespace
} // namespace ferrolay::ui::test
