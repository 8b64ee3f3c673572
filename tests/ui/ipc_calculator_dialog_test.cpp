/*
 * Drives the calculator dialog through its named fields and checks the results it shows, the
 * problem it reports and the calculation it hands back. An edit is followed at once by a new
 * calculation: good entries give results, an enabled apply button and a value from calculation(),
 * bad ones a message, a disabled button and no value. The calculation carries the entries for the
 * main window and, apart from them, the inputs to remember, which are in millimetres whatever unit
 * is shown. Row families ask for lead sizes and grids for a ball.
 */
#include "ui/ipc_calculator_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace ferrolay::ui::test {
namespace {

using ipc::CalculatorInputs;

// Holds a dialog that need not be shown: keys and clicks are sent straight to its widgets, which
// are found by object name.
struct Calculator {
    // Inputs with a pitch of 0 count as none and are replaced by the family's defaults, so
    // remembered ones must carry a pitch.
    explicit Calculator(Family family, bool millimetres = true,
                        CalculatorInputs remembered = CalculatorInputs{})
        : dialog(family, millimetres,
                 remembered.pitch == 0 ? ipc::defaultInputs(family) : remembered)
    {
    }
    QLineEdit* box(const char* name) const
    {
        // Null when the form has no such field, which the grid test relies on.
        return dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    // Types as a user does: select all, then the new text key by key.
    void type(const char* name, const QString& text)
    {
        QLineEdit* b = box(name);
        b->selectAll();
        // Delete does the emptying, because an empty text sends no keys and would otherwise leave
        // the old one in place.
        QTest::keyClick(b, Qt::Key_Delete);
        QTest::keyClicks(b, text);
    }
    QString result(const char* name) const
    {
        auto* l = dialog.findChild<QLabel*>(QString::fromLatin1(name));
        return l ? l->text() : QStringLiteral("<missing>");
    }
    QPushButton* button(const char* name) const
    {
        return dialog.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    QRadioButton* level(const char* name) const
    {
        return dialog.findChild<QRadioButton*>(QString::fromLatin1(name));
    }

    IpcCalculatorDialog dialog;
};

// Far from the worked case, so that only typing can bring the results there.
CalculatorInputs someOtherQfp()
{
    CalculatorInputs in = ipc::defaultInputs(Family::Qfp);
    in.leadSpan = {11.75, 12.25};
    in.leadWidth = {0.30, 0.45};
    in.pitch = 0.8;
    in.level = ipc::DensityLevel::A;
    return in;
}

TEST(IpcCalculatorDialog, TypingTheWorkedCaseShowsItsResults)
{
    Calculator c(Family::Qfp, true, someOtherQfp());
    EXPECT_EQ(c.dialog.windowTitle(), "Calculadora IPC-7351B");
    EXPECT_EQ(c.result("resultA"), "11.45 mm");
    c.type("leadSpanMin", "15.80");
    c.type("leadSpanMax", "16.20");
    c.type("terminalLengthMin", "0.45");
    c.type("terminalLengthMax", "0.75");
    c.type("leadWidthMin", "0.17");
    c.type("leadWidthMax", "0.27");
    c.type("pitch", "0.5");
    c.level("levelB")->click();
    // A is the middle of Z and G, (16.9 + 13.8) / 2 = 15.35, and B half their difference, (16.9 -
    // 13.8) / 2 = 1.55; D equals X.
    EXPECT_EQ(c.result("resultZ"), "16.9 mm");
    EXPECT_EQ(c.result("resultG"), "13.8 mm");
    EXPECT_EQ(c.result("resultX"), "0.3 mm");
    EXPECT_EQ(c.result("resultA"), "15.35 mm");
    EXPECT_EQ(c.result("resultB"), "1.55 mm");
    EXPECT_EQ(c.result("resultC"), "0.5 mm");
    EXPECT_EQ(c.result("resultD"), "0.3 mm");
    EXPECT_EQ(c.result("table"), "Tabela de filetes: asa de gaivota, passo ≤ 0.625 mm");
    ASSERT_TRUE(c.dialog.calculation());
    EXPECT_EQ(ipc::entriesLine(c.dialog.calculation()->entries), "A=15.35 B=1.55 C=0.5 D=0.3");
    // The remembered line also holds what was not typed: the tolerances F and P keep their
    // defaults of 0.1 and 0.05, and the ball stays 0 for a family without balls.
    EXPECT_EQ(ipc::rememberedText(c.dialog.calculation()->remembered),
              "L=15.8:16.2 T=0.45:0.75 W=0.17:0.27 ball=0 kind=collapsible pitch=0.5 level=B "
              "F=0.1 P=0.05");
}

TEST(IpcCalculatorDialog, OpensWithTheLevelsAndTheirTips)
{
    Calculator c(Family::Soj);
    const char* captions[] = {"A – máximo", "B – nominal", "C – mínimo"};
    const char* names[] = {"levelA", "levelB", "levelC"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(c.level(names[i]), nullptr) << names[i];
        EXPECT_EQ(c.level(names[i])->text(), QString::fromUtf8(captions[i]));
        EXPECT_EQ(c.level(names[i])->isChecked(), i == 1);
        EXPECT_FALSE(c.level(names[i])->toolTip().isEmpty());
    }
    // Every datasheet field explains itself with the drawing's letters.
    EXPECT_TRUE(c.box("leadSpanMin")->toolTip().contains("HE"));
    EXPECT_TRUE(c.box("terminalLengthMax")->toolTip().contains("Lp"));
    EXPECT_TRUE(c.box("leadWidthMin")->toolTip().contains(" b "));
    EXPECT_TRUE(c.box("pitch")->toolTip().contains("e."));
    for (const char* name : {"fabricationTolerance", "placementTolerance"})
        EXPECT_FALSE(c.box(name)->toolTip().isEmpty()) << name;
    EXPECT_EQ(c.result("table"), "Tabela de filetes: terminal em J");
    EXPECT_EQ(c.box("fabricationTolerance")->text(), "0.1");
    EXPECT_EQ(c.box("placementTolerance")->text(), "0.05");
}

TEST(IpcCalculatorDialog, AplicarHandsBackTheEntriesAndCancelarNothing)
{
    // runIpcCalculator returns only once its dialog is closed, so the click has to be queued
    // before the call; the zero timer fires inside the dialog's own event loop, when it is the
    // active modal widget.
    auto press = [](const char* name) {
        QTimer::singleShot(0, [name] {
            auto* d = qobject_cast<IpcCalculatorDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            d->findChild<QPushButton*>(QString::fromLatin1(name))->click();
        });
    };
    press("apply");
    auto applied = runIpcCalculator(nullptr, Family::Qfp, true, ipc::defaultInputs(Family::Qfp));
    ASSERT_TRUE(applied);
    EntryTexts boxes;
    // Text2 is the pin count, which the entries do not carry here, so applying them must leave it
    // alone.
    boxes.Text2 = "100";
    ipc::applyEntries(applied->entries, boxes);
    EXPECT_EQ(boxes.Text2, "100");
    EXPECT_EQ(boxes.Text3, "15.35");
    EXPECT_EQ(boxes.Text4, "1.55");
    EXPECT_EQ(boxes.Text5, "0.5");
    EXPECT_EQ(boxes.Text6, "0.3");

    press("cancel");
    // Cancel gives an empty result rather than the inputs the dialog opened with.
    EXPECT_FALSE(runIpcCalculator(nullptr, Family::Qfp, true, ipc::defaultInputs(Family::Qfp)));
}

struct BadTyping {
    const char* name;
    const char* box;
    const char* text;
    const char* message;
};

void PrintTo(const BadTyping& b, std::ostream* os) { *os << b.name; }

class IpcCalculatorBadInput : public ::testing::TestWithParam<BadTyping> {};

TEST_P(IpcCalculatorBadInput, ShowsItsMessageAndDisablesAplicar)
{
    const BadTyping& b = GetParam();
    Calculator c(Family::Qfp);
    // Kept to put the good text back at the end, which must clear the problem without reopening
    // the dialog.
    const QString before = c.box(b.box)->text();
    ASSERT_TRUE(c.button("apply")->isEnabled());
    c.type(b.box, QString::fromUtf8(b.text));
    EXPECT_EQ(c.dialog.problem(), QString::fromUtf8(b.message));
    EXPECT_FALSE(c.button("apply")->isEnabled());
    EXPECT_FALSE(c.dialog.calculation());
    EXPECT_EQ(c.result("resultA"), "—");
    // Enter on the bad box does not apply either.
    QTest::keyClick(c.box(b.box), Qt::Key_Return);
    // Rejected is also what a dialog holds before it is finished, so this means that Enter did not
    // accept it.
    EXPECT_EQ(c.dialog.result(), QDialog::Rejected);

    c.type(b.box, before);
    EXPECT_TRUE(c.dialog.problem().isEmpty());
    EXPECT_TRUE(c.button("apply")->isEnabled());
    EXPECT_EQ(c.result("resultA"), "15.35 mm");
}

// Each case spoils one box and leaves the others at the QFP defaults. For TerminalTooLong, 15.8 -
// 2 x 8 = -0.2 leaves no room between the rows. BodyHalfTyped fills only the width, so the message
// names the length that is still wanted.
INSTANTIATE_TEST_SUITE_P(
    Fields, IpcCalculatorBadInput,
    ::testing::Values(
        BadTyping{"MinAboveMax", "leadSpanMin", "16.5",
                  "Largura total L: o mínimo (16.5 mm) é maior que o máximo (16.2 mm)."},
        BadTyping{"Negative", "leadWidthMin", "-0.17",
                  "Largura do terminal W: o mínimo deve ser maior que zero (-0.17 mm)."},
        BadTyping{"Comma", "pitch", "0,5",
                  "Passo: “0,5” não é um número; use o ponto como separador decimal."},
        BadTyping{"Empty", "terminalLengthMax", "", "Comprimento do terminal T: falta o valor."},
        BadTyping{"NotANumber", "placementTolerance", "abc",
                  "Tolerância de montagem P: “abc” não é um número."},
        BadTyping{"TerminalTooLong", "terminalLengthMax", "8",
                  "Comprimento do terminal T: o máximo (8 mm) é longo demais para a largura total "
                  "L: L mínimo − 2 × T máximo = -0.2 mm não deixa espaço entre as fileiras."},
        BadTyping{"BodyHalfTyped", "bodyW", "14", "Corpo L: falta o valor."},
        BadTyping{"HeightZero", "height", "0",
                  "Altura: “0” deve ser MIN:MAX ou um valor maior que zero."},
        BadTyping{"HeightReversed", "height", "1.6:1.4",
                  "Altura: “1.6:1.4” deve ser MIN:MAX ou um valor maior que zero."},
        BadTyping{"HeightHalfSpan", "height", "1.4:", "Altura: falta o valor."},
        BadTyping{"StandoffNegative", "standoff", "-0.1",
                  "Afastamento: “-0.1” deve ser MIN:MAX ou um valor de 0 para cima."}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(IpcCalculatorDialog, TheBodyIsHandedOnAsTypedAndEmptyIsNone)
{
    for (Family family : {Family::Qfp, Family::Bga}) {
        Calculator c(family);
        ASSERT_TRUE(c.box("bodyW") && c.box("bodyL"));
        // The body is optional: with both boxes empty the calculation still stands and carries no
        // body.
        EXPECT_TRUE(c.box("bodyW")->text().isEmpty());
        ASSERT_TRUE(c.dialog.calculation());
        EXPECT_FALSE(c.dialog.calculation()->body);
        EXPECT_FALSE(c.dialog.calculation()->remembered.bodyW);

        c.type("bodyW", "14");
        c.type("bodyL", "20.5");
        ASSERT_TRUE(c.dialog.calculation()) << c.dialog.problem().toStdString();
        // Handed on as the two texts joined by x, while the remembered sizes are numbers.
        EXPECT_EQ(c.dialog.calculation()->body, "14x20.5");
        EXPECT_EQ(c.dialog.calculation()->remembered.bodyW, 14);
        EXPECT_EQ(c.dialog.calculation()->remembered.bodyL, 20.5);

        // Once typed, a size must be above zero; 0 is an error and not another way to say none.
        c.type("bodyL", "0");
        EXPECT_EQ(c.dialog.problem(),
                  QStringLiteral("Corpo L: o valor deve ser maior que zero (0 mm)."));
        EXPECT_FALSE(c.button("apply")->isEnabled());

        // Between these two edits the body is half typed and refused, so the result is looked at
        // only after both.
        c.type("bodyW", "");
        c.type("bodyL", "");
        ASSERT_TRUE(c.dialog.calculation());
        EXPECT_FALSE(c.dialog.calculation()->body);
    }

    // Remembered in millimetres, shown and handed on in mils.
    CalculatorInputs remembered = ipc::defaultInputs(Family::Qfp);
    remembered.bodyW = 14;
    remembered.bodyL = 14;
    Calculator mils(Family::Qfp, false, remembered);
    // 14 / 0.0254 = 551.181, and that shown text is also what is handed on.
    EXPECT_EQ(mils.box("bodyW")->text(), "551.181");
    ASSERT_TRUE(mils.dialog.calculation());
    EXPECT_EQ(mils.dialog.calculation()->body, "551.181x551.181");
}

// The 3D model's heights: typed in the calculator's unit, handed on as
// typed, remembered in millimetres; a standoff at the top is refused.
TEST(IpcCalculatorDialog, TheHeightsAreHandedOnAsTypedAndRemembered)
{
    for (Family family : {Family::Qfp, Family::Bga}) {
        Calculator c(family);
        ASSERT_TRUE(c.box("height") && c.box("standoff"));
        ASSERT_TRUE(c.dialog.calculation());
        EXPECT_FALSE(c.dialog.calculation()->height);
        EXPECT_FALSE(c.dialog.calculation()->standoff);
        EXPECT_FALSE(c.dialog.calculation()->remembered.height);

        c.type("height", "1.4:1.6");
        c.type("standoff", "0.05");
        ASSERT_TRUE(c.dialog.calculation()) << c.dialog.problem().toStdString();
        EXPECT_EQ(c.dialog.calculation()->height, "1.4:1.6");
        EXPECT_EQ(c.dialog.calculation()->standoff, "0.05");
        const CalculatorInputs& kept = c.dialog.calculation()->remembered;
        // A span is split at the colon; a single value, as 0.05 for the standoff, becomes both
        // minimum and maximum.
        EXPECT_EQ(kept.height->min, 1.4);
        EXPECT_EQ(kept.height->max, 1.6);
        EXPECT_EQ(kept.standoff->min, 0.05);
        EXPECT_EQ(kept.standoff->max, 0.05);

        // 1.5 lies below the maximum height of 1.6 but above the minimum of 1.4, and is refused:
        // the standoff has to stay under the smallest height.
        c.type("standoff", "1.5");
        EXPECT_EQ(
            c.dialog.problem(),
            QStringLiteral("Afastamento: o afastamento A1 precisa ficar abaixo da altura A."));
        EXPECT_FALSE(c.button("apply")->isEnabled());
        c.type("standoff", "");
        c.type("height", "");
        ASSERT_TRUE(c.dialog.calculation());
        EXPECT_FALSE(c.dialog.calculation()->height);
        EXPECT_FALSE(c.dialog.calculation()->remembered.height);
    }

    // Remembered in millimetres, shown in mils, and given back exactly.
    CalculatorInputs remembered = ipc::defaultInputs(Family::Qfp);
    remembered.height = ipc::Span{1.4, 1.6};
    remembered.standoff = ipc::Span{0.1, 0.1};
    Calculator mils(Family::Qfp, false, remembered);
    EXPECT_EQ(mils.box("height")->text(), "55.118:62.992");
    EXPECT_EQ(mils.box("standoff")->text(), "3.937");
    ASSERT_TRUE(mils.dialog.calculation());
    EXPECT_EQ(mils.dialog.calculation()->height, "55.118:62.992");
    // 62.992 x 0.0254 = 1.599997, so an exact 1.6 cannot come from the shown text; the untouched
    // box gives back the value it was filled with.
    EXPECT_EQ(mils.dialog.calculation()->remembered.height->max, 1.6);
    EXPECT_EQ(mils.dialog.calculation()->remembered.standoff->min, 0.1);
}

TEST(IpcCalculatorDialog, InMilsShowsWholeMilsAndRemembersExactMillimetres)
{
    Calculator c(Family::Qfp, false);
    EXPECT_EQ(c.box("leadSpanMin")->text(), "622.047");
    EXPECT_EQ(c.box("fabricationTolerance")->text(), "3.937");
    EXPECT_EQ(c.box("pitch")->text(), "19.685");
    // 16.9 / 0.0254 = 665.354 is shown with its decimals, but A, B and D are whole mils: 15.35 mm
    // is 604.33 and gives 604, 1.55 is 61.02 and gives 61, 0.3 is 11.81 and gives 12. The pitch is
    // not rounded to a whole mil.
    EXPECT_EQ(c.result("resultZ"), "665.354 mils");
    EXPECT_EQ(c.result("resultA"), "604 mils");
    EXPECT_EQ(c.result("resultB"), "61 mils");
    EXPECT_EQ(c.result("resultC"), "19.685 mils");
    EXPECT_EQ(c.result("resultD"), "12 mils");
    // Untouched boxes give back the millimetres they were filled with.
    ASSERT_TRUE(c.dialog.calculation());
    const CalculatorInputs& kept = c.dialog.calculation()->remembered;
    EXPECT_EQ(kept.leadSpan.min, 15.8);
    EXPECT_EQ(*kept.fabricationTolerance, 0.1);
    // A box the user typed into is taken as typed.
    c.type("placementTolerance", "2");
    ASSERT_TRUE(c.dialog.calculation());
    EXPECT_EQ(*c.dialog.calculation()->remembered.placementTolerance, 0.0508);
}

TEST(IpcCalculatorDialog, GridsAskForTheBallAndGiveCAndD)
{
    Calculator c(Family::Bga);
    // A grid form has no lead fields and no A result, so both lookups find nothing.
    EXPECT_EQ(c.box("leadSpanMin"), nullptr);
    EXPECT_EQ(c.result("resultA"), "<missing>");
    auto* collapsible = c.dialog.findChild<QCheckBox*>(QStringLiteral("collapsible"));
    ASSERT_NE(collapsible, nullptr);
    EXPECT_EQ(collapsible->text(), "colapsável");
    EXPECT_TRUE(collapsible->isChecked());
    EXPECT_FALSE(c.box("ballDiameter")->toolTip().isEmpty());
    EXPECT_EQ(c.result("resultC"), "0.8 mm");
    EXPECT_EQ(c.result("resultD"), "0.4 mm");
    // The level stays at A from here on. For a collapsible ball it moves D from 0.4 to 0.45, and
    // clearing the check box then takes D to 0.6 at the same ball size.
    c.level("levelA")->click();
    EXPECT_EQ(c.result("resultD"), "0.45 mm");
    collapsible->click();
    EXPECT_EQ(c.result("resultD"), "0.6 mm");
    // 0.65 is refused only while the ball is not collapsible. Ticking the box again accepts the
    // same text, with no retyping, and gives D = 0.55.
    c.type("ballDiameter", "0.65");
    EXPECT_FALSE(c.button("apply")->isEnabled());
    EXPECT_TRUE(c.dialog.problem().startsWith(
        QString::fromUtf8("Diâmetro da esfera: 0.65 mm não está na tabela de esferas não "
                          "colapsáveis (0.75, 0.6,")));
    collapsible->click();
    EXPECT_TRUE(c.button("apply")->isEnabled());
    EXPECT_EQ(ipc::entriesLine(c.dialog.calculation()->entries), "C=0.8 D=0.55");
}

// The terminal count is an input like the others; a grid's F and P would
// change nothing, so they cannot be typed.
TEST(IpcCalculatorDialog, TakesThePinCountOrTheGridSizeAndLocksFAndPForGrids)
{
    // PartCounts carries texts, pins first and rows second; a row family leaves the rows empty.
    IpcCalculatorDialog rows(Family::Qfp, true, ipc::defaultInputs(Family::Qfp), nullptr,
                             PartCounts{"24", ""});
    auto* pins = rows.findChild<QLineEdit*>(QStringLiteral("pins"));
    ASSERT_NE(pins, nullptr);
    EXPECT_EQ(pins->text(), QStringLiteral("24"));
    pins->setText(QStringLiteral("100"));
    ASSERT_TRUE(rows.calculation());
    ASSERT_TRUE(rows.calculation()->counts);
    EXPECT_EQ(rows.calculation()->counts->pins, "100");
    for (const char* name : {"fabricationTolerance", "placementTolerance"})
        EXPECT_TRUE(rows.findChild<QLineEdit*>(QString::fromLatin1(name))->isEnabled()) << name;
    // A fraction, zero and a letter: the count has to be a whole number above zero.
    for (const char* bad : {"12.5", "0", "x"}) {
        pins->setText(QString::fromLatin1(bad));
        EXPECT_FALSE(rows.calculation()) << bad;
        EXPECT_TRUE(rows.problem().startsWith(QStringLiteral("No. Pinos"))) << bad;
        EXPECT_FALSE(rows.findChild<QPushButton*>(QStringLiteral("apply"))->isEnabled());
    }

    IpcCalculatorDialog grid(Family::Bga, true, ipc::defaultInputs(Family::Bga), nullptr,
                             PartCounts{"12", "10"});
    auto* columns = grid.findChild<QLineEdit*>(QStringLiteral("columns"));
    auto* gridRows = grid.findChild<QLineEdit*>(QStringLiteral("rows"));
    ASSERT_NE(columns, nullptr);
    ASSERT_NE(gridRows, nullptr);
    EXPECT_EQ(grid.findChild<QLineEdit*>(QStringLiteral("pins")), nullptr);
    // Only the rows are edited, so the 12 columns must come through unchanged; in a grid the pins
    // member carries the columns.
    gridRows->setText(QStringLiteral("14"));
    ASSERT_TRUE(grid.calculation() && grid.calculation()->counts);
    EXPECT_EQ(grid.calculation()->counts->pins, "12");
    EXPECT_EQ(grid.calculation()->counts->rows, "14");
    for (const char* name : {"fabricationTolerance", "placementTolerance"}) {
        auto* box = grid.findChild<QLineEdit*>(QString::fromLatin1(name));
        // Disabled but still there, so that its tip can say why.
        EXPECT_FALSE(box->isEnabled()) << name;
        EXPECT_TRUE(box->toolTip().contains(QStringLiteral("tabela das esferas"))) << name;
    }
}

} // namespace
} // namespace ferrolay::ui::test
