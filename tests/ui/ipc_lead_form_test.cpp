/*
 * Checks how the choice of lead form and the exposed pad change the calculator's results, and how
 * the main window takes them over. Two tests build the real dialog on QFN inputs, without showing
 * it, work its widgets by object name and read back the labels and calculation(). The last test
 * scripts the calculator's answer and looks at the window's boxes instead. Inputs are in
 * millimetres throughout, and calculation() is empty while the inputs are incomplete, so it is
 * tested before it is dereferenced.
 */
#include "ui/ipc_calculator_dialog.h"
#include "ui_test_support.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace ferrolay::ui::test {
namespace {

// The QFN-24 of a datasheet: body 3.9–4.1, terminal 0.3–0.5, width
// 0.18–0.30 at 0.5 mm.
ipc::CalculatorInputs qfn24()
{
    // Starting from the family's defaults leaves the lead form at gull wing and supplies the
    // pull-back of 0.1 and the pad gap of 0.2 that the tests below expect.
    ipc::CalculatorInputs in = ipc::defaultInputs(Family::Qfp);
    in.leadSpan = {3.9, 4.1};
    in.terminalLength = {0.3, 0.5};
    in.leadWidth = {0.18, 0.30};
    in.pitch = 0.5;
    return in;
}

// Wraps the dialog, fixed to millimetres, with lookups by object name. get() returns null when no
// widget has that name and type.
struct Dialog {
    explicit Dialog(Family f, const ipc::CalculatorInputs& in) : dialog(f, true, in) {}
    template <class W> W* get(const char* name) const
    {
        return dialog.findChild<W*>(QString::fromLatin1(name));
    }
    QString text(const char* name) const { return get<QLabel>(name)->text(); }
    void choose(ipc::LeadForm form) const
    {
        auto* combo = get<QComboBox>("leadForm");
        // Looked up by the stored enum value, so the order of the entries in the list does not
        // matter. The change signal runs its slots at once, so the results can be read as soon as
        // this returns.
        combo->setCurrentIndex(combo->findData(static_cast<int>(form)));
    }
    IpcCalculatorDialog dialog;
};

// Finds the caption by its text, trying both wordings. The fallback makes a missing caption fail
// the comparison with a readable value.
QString spanCaption(const Dialog& d)
{
    for (QLabel* l : d.dialog.findChildren<QLabel*>())
        if (l->text() == QStringLiteral("Largura total L")
            || l->text() == QStringLiteral("Corpo D/E"))
            return l->text();
    return QStringLiteral("<none>");
}

} // namespace

TEST(IpcLeadFormChoice, ChangesTheTableTheResultsAndTheSpansCaption)
{
    Dialog d(Family::Qfp, qfn24());
    auto* combo = d.get<QComboBox>("leadForm");
    ASSERT_NE(combo, nullptr);
    // The four-row default is still the gull wing.
    EXPECT_EQ(static_cast<ipc::LeadForm>(combo->currentData().toInt()), ipc::LeadForm::GullWing);
    EXPECT_EQ(spanCaption(d), QStringLiteral("Largura total L"));
    EXPECT_FALSE(d.get<QLineEdit>("pullback")->isEnabled());
    // Kept from before the change, to prove that the form alone moves the result.
    const QString gullWingA = d.text("resultA");

    d.choose(ipc::LeadForm::NoLead);
    // Pads 0.875 long on centres 3.875 apart reach 4.75 across the outer edges and leave 3.0
    // between the inner ones.
    EXPECT_EQ(d.text("resultA"), QStringLiteral("3.875 mm"));
    EXPECT_EQ(d.text("resultB"), QStringLiteral("0.875 mm"));
    EXPECT_NE(gullWingA, d.text("resultA"));
    EXPECT_TRUE(d.text("table").contains(QStringLiteral("sem terminais")));
    EXPECT_EQ(spanCaption(d), QStringLiteral("Corpo D/E"));
    EXPECT_TRUE(combo->toolTip().contains(QStringLiteral("QFN")));

    d.choose(ipc::LeadForm::PullBack);
    EXPECT_TRUE(d.get<QLineEdit>("pullback")->isEnabled());
    ASSERT_TRUE(d.dialog.calculation());
    EXPECT_EQ(d.dialog.calculation()->remembered.leadForm, ipc::LeadForm::PullBack);
    // The test never types a pull-back, so this is the default coming through.
    EXPECT_EQ(d.dialog.calculation()->remembered.pullback, 0.1);
}

TEST(IpcLeadFormChoice, TheDatasheetsExposedPadIsProposedAndKeptClear)
{
    ipc::CalculatorInputs in = qfn24();
    in.leadForm = ipc::LeadForm::NoLead;
    Dialog d(Family::Qfp, in);
    d.get<QLineEdit>("exposedWMin")->setText(QStringLiteral("2.5"));
    d.get<QLineEdit>("exposedWMax")->setText(QStringLiteral("2.65"));
    d.get<QLineEdit>("exposedLMin")->setText(QStringLiteral("2.5"));
    // L has a minimum but no maximum yet. A half-filled span gives no calculation, and problem()
    // names the missing value.
    EXPECT_FALSE(d.dialog.calculation());
    EXPECT_TRUE(d.dialog.problem().startsWith(QStringLiteral("Pad exposto L: falta o valor")))
        << d.dialog.problem().toStdString();
    d.get<QLineEdit>("exposedLMax")->setText(QStringLiteral("2.65"));
    ASSERT_TRUE(d.dialog.calculation()) << d.dialog.problem().toStdString();
    // The 2.65 pad needs a gap of 0.2 on both sides, so the inner edges must be 2.65 + 0.4 = 3.05
    // apart, where they were 3.0. The outer edges stay at 4.75: the pad shrinks to (4.75 - 3.05) /
    // 2 = 0.85 and the centres move to 3.9.
    EXPECT_EQ(d.text("resultA"), QStringLiteral("3.9 mm"));
    EXPECT_EQ(d.text("resultB"), QStringLiteral("0.85 mm"));
    EXPECT_TRUE(d.text("table").contains(QStringLiteral("G = 3.05 mm")));
    const auto& pad = d.dialog.calculation()->exposedPad;
    ASSERT_TRUE(pad);
    // The proposed land takes the maximum of the 2.5 to 2.65 span, as text ready for the window's
    // boxes.
    EXPECT_EQ(pad->first, "2.65");
    EXPECT_EQ(pad->second, "2.65");
}

TEST(IpcLeadFormChoice, AplicarFillsTheWindowsExposedPadAndRemembersTheForm)
{
    LoadedWindow w;
    w.click("Option4");
    w.click("Option2");
    ipc::CalculatorInputs in = qfn24();
    in.leadForm = ipc::LeadForm::NoLead;
    in.exposedPadW = in.exposedPadL = ipc::Span{2.5, 2.65};
    const ipc::LandSizes sizes = ipc::calculate(Family::Qfp, in, true);
    // The inputs are already in millimetres, so they serve as the remembered ones without
    // conversion. The pair is the exposed pad, width first.
    w.dialogs.calculatorAnswer
        = IpcCalculation{ipc::entriesFor(sizes, in, true), in, std::pair{"2.65", "2.65"}};
    w.window->findChild<QAction*>(QStringLiteral("mnuFileIpc"))->trigger();
    ASSERT_EQ(w.dialogs.calculatorCalls.size(), 1u);
    // This first opening shows the default gap, as nothing has been applied yet.
    EXPECT_EQ(w.dialogs.calculatorCalls[0].rememberedMm.exposedPadGap, 0.2);
    EXPECT_EQ(w.text("Text3"), QStringLiteral("3.9"));
    EXPECT_EQ(w.text("TextEpW"), QStringLiteral("2.65"));
    EXPECT_EQ(w.text("TextEpL"), QStringLiteral("2.65"));
    // Cleared so that the next opening only reports the remembered form.
    w.dialogs.calculatorAnswer.reset();
    w.window->findChild<QAction*>(QStringLiteral("mnuFileIpc"))->trigger();
    EXPECT_EQ(w.dialogs.calculatorCalls[1].rememberedMm.leadForm, ipc::LeadForm::NoLead);
}

} // namespace ferrolay::ui::test
