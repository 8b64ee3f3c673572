// A part made through the calculator with its lead form writes, from the
// window, the bytes ferrolay-gen writes from the same datasheet values.

#include "ui/ipc_calculator_dialog.h"
#include "ui/preview/preview_window.h"
#include "ui_test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace ferrolay::ui::test {
namespace {

// One part written down twice: as texts for the calculator's boxes and as arguments for
// ferrolay-gen. The two must be changed together, for example leadSpanMin 685 and leadSpanMax 695
// with "--lead-span 685:695". The family, pin count, swell and output paths are added by the test.
struct Part {
    const char* name;
    bool millimetres;
    const char* pins;
    ipc::LeadForm form;
    // The keys are pointers, so the map is ordered by address and not by text. It is good for
    // walking through, not for looking up a name, and the boxes may be filled in any order.
    std::map<const char*, const char*> boxes; // the calculator's boxes, by name
    QStringList gen;                          // the same part for ferrolay-gen
};

// GoogleTest finds this by argument-dependent lookup and prints the name where it would otherwise
// dump the bytes of the struct.
void PrintTo(const Part& p, std::ostream* os) { *os << p.name; }

// What "Aplicar" hands back after typing the datasheet into the calculator.
std::optional<IpcCalculation> calculated(const Part& p)
{
    // The dialog is never shown; its boxes are filled and the calculation is read directly. It
    // starts from the family's default inputs, so only the boxes the part names are overwritten.
    IpcCalculatorDialog d(Family::Qfp, p.millimetres, ipc::defaultInputs(Family::Qfp), nullptr,
                          PartCounts{p.pins, {}});
    auto* form = d.findChild<QComboBox*>(QStringLiteral("leadForm"));
    // The entry is found by its stored value, so the order of the list in the dialog does not
    // matter.
    form->setCurrentIndex(form->findData(static_cast<int>(p.form)));
    for (const auto& [name, text] : p.boxes)
        d.findChild<QLineEdit*>(QString::fromLatin1(name))->setText(QString::fromUtf8(text));
    // A refused calculation is reported here with the dialog's own reason; the empty result then
    // stops the test at the caller's ASSERT.
    EXPECT_TRUE(d.calculation()) << d.problem().toStdString();
    return d.calculation();
}

// A file only one of the two programs wrote differs from "<missing>", so the comparison fails
// instead of matching an empty array.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class PartFormRun : public ::testing::TestWithParam<Part> {};

// Takes one part through the calculator, the preview, the status panel and both exports, then runs
// ferrolay-gen on the same values and compares the files byte by byte.
TEST_P(PartFormRun, WindowWritesTheBatchToolsTangoAndKicadBytes)
{
    const Part& p = GetParam();
    QTemporaryDir dir;
    // Both programs write files of the same base name. The folder of its own keeps one from
    // overwriting the other, and a name taken from the path would still be equal.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("gen")));
    LoadedWindow w;
    w.click("Option4");
    // Must match the unit the calculator dialog is given in calculated(): Option2 for millimetres,
    // Option1 for mils.
    w.click(p.millimetres ? "Option2" : "Option1");
    // The preview is open while the part is applied.
    w.get<QAction>("mnuFilePreview")->trigger();
    auto* preview = w.window->findChild<PreviewWindow*>();
    ASSERT_NE(preview, nullptr);
    w.dialogs.calculatorAnswer = calculated(p);
    ASSERT_TRUE(w.dialogs.calculatorAnswer);
    w.window->findChild<QAction*>(QStringLiteral("mnuFileIpc"))->trigger();
    // The status panel checks the rows the files will have.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.window->statusUpToDate(); }, 60000));
    EXPECT_FALSE(w.get<QLabel>("sbStatus")->toolTip().contains(QStringLiteral("curto")));
    // The lead form has to reach a preview that was already open, not just one opened later.
    EXPECT_EQ(preview->limits().leadForm, p.form);
    ASSERT_TRUE(preview->view()->drawing());
    if (p.form == ipc::LeadForm::JLead) {
        // Pin 1 drawn in the top row, as the file has it.
        double top = -1e9, one = 0;
        // The largest y is the top row, and the start value lies below any real pad. Both numbers
        // are copied from pads without arithmetic, so the exact comparison afterwards is sound.
        for (const Pad& pad : preview->view()->drawing()->pads) {
            top = std::max(top, pad.y);
            if (pad.name() == "1")
                one = pad.y;
        }
        EXPECT_EQ(one, top);
    }

    const QString tango = dir.filePath(QStringLiteral("%1.PCB").arg(p.name));
    w.dialogs.answer = tango;
    w.get<QPushButton>("Command1")->click();
    const QString kicad = dir.filePath(QStringLiteral("%1.kicad_mod").arg(p.name));
    w.dialogs.kicadAnswer = kicad;
    w.window->findChild<QAction*>(QStringLiteral("mnuFileKicad"))->trigger();
    // One box for each export, the Tango file and the KiCad file. With fewer, an export did not
    // report at all.
    ASSERT_EQ(w.dialogs.boxes.size(), 2u);
    // The findings are those of the files written: no corner is said to short.
    for (const auto& box : w.dialogs.boxes) {
        EXPECT_FALSE(box.error) << box.text.toStdString();
        EXPECT_FALSE(box.text.contains(QStringLiteral("curto"))) << box.text.toStdString();
    }

    const QString genTango = dir.filePath(QStringLiteral("gen/%1.PCB").arg(p.name));
    const QString genKicad = dir.filePath(QStringLiteral("gen/%1.kicad_mod").arg(p.name));
    QProcess gen;
    // The options common to all parts are appended to a copy, because the parameter is const. One
    // run writes both files.
    gen.start(QStringLiteral(FERROLAY_GEN),
              QStringList(p.gen) << "--family"
                                 << "qfp"
                                 << "--n" << p.pins << "--swell"
                                 << "6"
                                 << "-o" << genTango << "--kicad" << genKicad);
    // False both when the program could not be started and when it ran past a minute, so the exit
    // code is read only after a real finish.
    ASSERT_TRUE(gen.waitForFinished(60000));
    ASSERT_EQ(gen.exitCode(), 0) << gen.readAllStandardError().toStdString();

    EXPECT_EQ(contents(tango), contents(genTango));
    EXPECT_EQ(contents(kicad), contents(genKicad));
}

// The two parts differ in more than lead form. PLCC44 is in mils, gives the inner span in place of
// the terminal length and has a body; QFN28 is in millimetres, gives the terminal length and has
// none. The names also become test names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    CalculatorParts, PartFormRun,
    ::testing::Values(Part{"PLCC44",
                           false,
                           "44",
                           ipc::LeadForm::JLead,
                           {{"leadSpanMin", "685"},
                            {"leadSpanMax", "695"},
                            {"innerSpanMin", "590"},
                            {"innerSpanMax", "630"},
                            {"leadWidthMin", "13"},
                            {"leadWidthMax", "21"},
                            {"pitch", "50"},
                            {"bodyW", "653"},
                            {"bodyL", "653"}},
                           {"--unit", "mils", "--lead-form", "j-lead", "--lead-span", "685:695",
                            "--lead-inner-span", "590:630", "--lead-width", "13:21", "--c", "50",
                            "--body", "653x653"}},
                      Part{"QFN28",
                           true,
                           "28",
                           ipc::LeadForm::NoLead,
                           {{"leadSpanMin", "3.9"},
                            {"leadSpanMax", "4.1"},
                            {"terminalLengthMin", "0.3"},
                            {"terminalLengthMax", "0.5"},
                            {"leadWidthMin", "0.17"},
                            {"leadWidthMax", "0.25"},
                            {"pitch", "0.5"}},
                           {"--unit", "mm", "--lead-form", "no-lead", "--lead-span", "3.9:4.1",
                            "--lead-length", "0.3:0.5", "--lead-width", "0.17:0.25", "--c",
                            "0.5"}}),
    [](const ::testing::TestParamInfo<Part>& part) { return std::string(part.param.name); });

// Drives the dialog through the object names of its boxes and labels. A name passed to type() or
// result() must exist in the dialog, since the child found is used straight away.
struct Calculator {
    Calculator(Family f, bool mm, const PartCounts& counts = {})
        : dialog(f, mm, ipc::defaultInputs(f), nullptr, counts)
    {
    }
    void type(const char* name, const char* text)
    {
        dialog.findChild<QLineEdit*>(QString::fromLatin1(name))->setText(QString::fromUtf8(text));
    }
    QString result(const char* name) const
    {
        return dialog.findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    IpcCalculatorDialog dialog;
};

} // namespace

// Goes through the states of the inner span in turn: none, one end, both ends, none again. The
// land length shown in resultB tells which input was used.
TEST(CalculatorInnerSpan, BothEndsGivenWinOverTheTerminalAndAreRemembered)
{
    Calculator c(Family::Qfp, false, {"44", {}});
    auto* form = c.dialog.findChild<QComboBox*>(QStringLiteral("leadForm"));
    form->setCurrentIndex(form->findData(static_cast<int>(ipc::LeadForm::JLead)));
    for (auto [name, text] : {std::pair{"leadSpanMin", "685"},
                              {"leadSpanMax", "695"},
                              {"leadWidthMin", "13"},
                              {"leadWidthMax", "21"},
                              {"pitch", "50"}})
        c.type(name, text);
    // The land length with no inner span given. It is kept as text to show later that the span
    // changes it and that emptying the boxes brings it back.
    const QString fromTerminal = c.result("resultB");

    c.type("innerSpanMin", "590");
    // One end alone is an error naming the field; the dialog does not quietly fall back to the
    // terminal length.
    EXPECT_FALSE(c.dialog.calculation());
    EXPECT_TRUE(c.dialog.problem().contains(QString::fromUtf8(ipc::kInnerSpanField.caption)))
        << c.dialog.problem().toStdString();
    c.type("innerSpanMax", "630");
    ASSERT_TRUE(c.dialog.calculation()) << c.dialog.problem().toStdString();
    // KiCad's PLCC-44 lands: centres 16.0 mm apart, 1.7 mm long.
    const ipc::CalculatedEntries& e = c.dialog.calculation()->entries;
    // This dialog works in mils, so the entries are converted before comparing: 16.0 mm is about
    // 630 mils and 1.7 mm about 67. The tolerance of 0.03 mm is a little over one mil and leaves
    // room for rounded entries.
    EXPECT_NEAR(std::stod(e.A) * kMmPerMil, 16.0, 0.03) << e.A;
    EXPECT_NEAR(std::stod(e.B) * kMmPerMil, 1.7, 0.03) << e.B;
    EXPECT_NE(c.result("resultB"), fromTerminal);
    const auto& kept = c.dialog.calculation()->remembered.innerSpan;
    ASSERT_TRUE(kept);
    // Remembered inputs are in millimetres whatever unit the dialog shows: 590 mils is 14.986 mm
    // and 630 mils is 16.002 mm.
    EXPECT_NEAR(kept->min, 590 * kMmPerMil, 1e-9);
    EXPECT_NEAR(kept->max, 630 * kMmPerMil, 1e-9);

    // Both emptied: the terminal length counts again.
    c.type("innerSpanMin", "");
    c.type("innerSpanMax", "");
    ASSERT_TRUE(c.dialog.calculation());
    EXPECT_EQ(c.result("resultB"), fromTerminal);
    // The emptied span must be forgotten too, or the next dialog would start with it again.
    EXPECT_FALSE(c.dialog.calculation()->remembered.innerSpan);
}

TEST(CalculatorFinePitchFillets, TheBoxTakesTheFineRowAndIsRemembered)
{
    // MSOP-8: KiCad's library draws 0.4 mm wide pads where the coarse row
    // gives 0.5 mm.
    ipc::CalculatorInputs in = ipc::defaultInputs(Family::Soj);
    in.leadSpan = {4.65, 5.15};
    in.terminalLength = {0.4, 0.8};
    in.leadWidth = {0.22, 0.38};
    in.pitch = 0.65;
    in.leadForm = ipc::LeadForm::GullWing;
    IpcCalculatorDialog d(Family::Soj, true, in, nullptr, {"8", {}});
    auto* box = d.findChild<QCheckBox*>(QStringLiteral("finePitchFillets"));
    ASSERT_NE(box, nullptr);
    // A pitch of 0.65 mm does not tick the box by itself; the coarse row holds until the user asks
    // for the other.
    EXPECT_FALSE(box->isChecked());
    ASSERT_TRUE(d.calculation());
    EXPECT_EQ(d.calculation()->entries.D, "0.5");
    box->setChecked(true);
    ASSERT_TRUE(d.calculation());
    EXPECT_EQ(d.calculation()->entries.D, "0.4");
    EXPECT_TRUE(d.calculation()->remembered.finePitchFillets);

    // The second dialog gets nothing but the remembered inputs, so both the tick and the narrower
    // 0.4 pad must come from them.
    IpcCalculatorDialog again(Family::Soj, true, d.calculation()->remembered, nullptr, {"8", {}});
    EXPECT_TRUE(again.findChild<QCheckBox*>(QStringLiteral("finePitchFillets"))->isChecked());
    EXPECT_EQ(again.calculation()->entries.D, "0.4");
}

} // namespace ferrolay::ui::test
