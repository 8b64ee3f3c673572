// One part at a time: what belongs to a part does not reach the next one.

#include "ui_test_support.h"

#include "core/ipc/ipc7351.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace ferrolay::ui::test {
namespace {

// A file that cannot be opened reads as "<missing>" instead of an empty array, so a comparison
// with the expected text fails and shows why.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Builds the answer the calculator dialog would hand back, without opening the dialog. The same
// flag goes to every ipc call, because sizes, entries and texts must agree on the unit. Whatever
// the part lacks stays empty in the result.
IpcCalculation applied(Family family, const ipc::CalculatorInputs& in, const char* pins)
{
    const ipc::LandSizes sizes = ipc::calculate(family, in, true);
    IpcCalculation c{ipc::entriesFor(sizes, in, true), ipc::toMillimetres(in, true), {}};
    c.counts = PartCounts{pins, ""};
    // A zero width means the part has no exposed pad. The field then stays empty, and that is what
    // has to clear TextEpW and TextEpL when such a part follows a QFN.
    if (sizes.exposedW != 0)
        c.exposedPad
            = {ipc::displayLength(sizes.exposedW, true), ipc::displayLength(sizes.exposedL, true)};
    // Only bodyW is tested but both are read, so a caller must set or clear the two together. The
    // README's QFN comes out as "4x4".
    if (in.bodyW)
        c.body = ipc::inputText(*in.bodyW, true) + "x" + ipc::inputText(*in.bodyL, true);
    return c;
}

// Sets neither a body nor an exposed pad, so anything of that kind seen after this part must come
// from the one before it.
ipc::CalculatorInputs soic8()
{
    ipc::CalculatorInputs in;
    in.leadSpan = {5.8, 6.2};
    in.terminalLength = {0.4, 1.27};
    in.leadWidth = {0.31, 0.51};
    in.pitch = 1.27;
    return in;
}

// One window kept across several parts, with a folder for the files it writes. The window is
// declared after the folder, so it is destroyed first.
struct Session {
    Session() : w(Settings{{"qfp", "1"}, {"Unit", "39.37"}}) {}

    void calculate(Family family, const ipc::CalculatorInputs& in, const char* pins)
    {
        (family == Family::Qfp ? w.get<QRadioButton>("Option4") : w.get<QRadioButton>("Option3"))
            ->click();
        // The answer has to be in place before the menu call, which takes it as the dialog's
        // result.
        w.dialogs.calculatorAnswer = applied(family, in, pins);
        w.window->mnuFileIpc_Click();
    }
    // Exports with what the dialog proposes, the datasheet set when given.
    KicadExportChoices exportAs(const char* file, const char* datasheet = nullptr)
    {
        w.dialogs.kicadChoices.reset();
        w.dialogs.kicadAnswer = dir.filePath(QString::fromLatin1(file));
        // The lambda stays installed after exportAs returns and holds the bare pointer, so the
        // datasheet text must outlive the session's exports. String literals do.
        w.dialogs.kicadExportEdit = [datasheet](KicadExportChoices& c) {
            if (datasheet)
                c.datasheet = QString::fromLatin1(datasheet);
        };
        w.window->mnuFileKicad_Click();
        // These are the choices as the window proposed them, before the edit above. A datasheet
        // passed in therefore shows up in the proposal of a later export, not in this one.
        return w.dialogs.kicadChoicePresets.back();
    }

    QTemporaryDir dir;
    LoadedWindow w;
};

TEST(OnePart, TheNextPartGetsNoExposedPadBodyOrDatasheet)
{
    Session s;
    s.calculate(Family::Qfp, readmeQfn24(), "24");
    EXPECT_FALSE(s.w.text("TextEpW").isEmpty());
    const KicadExportChoices qfn = s.exportAs("qfn.kicad_mod", "https://example.com/qfn24.pdf");
    EXPECT_EQ(qfn.body, "4x4");
    // Empty although this very export sets the link: the preset was taken before the edit.
    EXPECT_TRUE(qfn.datasheet.isEmpty());

    s.calculate(Family::Soj, soic8(), "8");
    EXPECT_EQ(s.w.text("TextEpW"), "");
    EXPECT_EQ(s.w.text("TextEpL"), "");
    s.w.dialogs.answer = s.dir.filePath(QStringLiteral("soic.PCB"));
    s.w.get<QPushButton>("Command1")->click();
    // The part has eight pins, so a pad named 9 could only be the exposed pad left over from the
    // QFN.
    EXPECT_FALSE(contents(s.dir.filePath(QStringLiteral("soic.PCB"))).contains("\"9\""));
    const KicadExportChoices soic = s.exportAs("soic.kicad_mod");
    EXPECT_EQ(soic.body, "");
    EXPECT_EQ(soic.datasheet, "");
    EXPECT_EQ(soic.model, "");
    const QByteArray soicFile = contents(s.dir.filePath(QStringLiteral("soic.kicad_mod")));
    EXPECT_FALSE(soicFile.contains("(pad \"9\"")) << soicFile.toStdString();
    EXPECT_FALSE(soicFile.contains("qfn24.pdf"));

    // The QFN again: its own datasheet comes back, after a restart too.
    s.calculate(Family::Qfp, readmeQfn24(), "24");
    EXPECT_EQ(s.exportAs("qfn.kicad_mod").datasheet, "https://example.com/qfn24.pdf");
    s.w.dialogs.answer = s.dir.filePath(QStringLiteral("qfn.PCB"));
    s.w.get<QPushButton>("Command1")->click();
    s.w.get<QPushButton>("Command2")->click();
    // The second window starts from the values the first one stored, which stands for a restart.
    // No part is calculated in it, so the datasheet can only come from those values.
    LoadedWindow again(s.w.store.values);
    again.dialogs.kicadAnswer = s.dir.filePath(QStringLiteral("again.kicad_mod"));
    again.window->mnuFileKicad_Click();
    EXPECT_EQ(again.dialogs.kicadChoicePresets.back().datasheet, "https://example.com/qfn24.pdf");
}

TEST(ReplacingAFootprint, AsksAndANoLeavesTheFileUntouched)
{
    for (const bool library : {true, false}) {
        Session s;
        const QString folder = s.dir.filePath(QStringLiteral("Minha.pretty"));
        ASSERT_TRUE(QDir().mkpath(folder));
        KicadExportChoices c;
        c.toLibrary = library;
        c.name = QStringLiteral("SOIC-8");
        // For a library the path is the folder and the file follows from the name; otherwise the
        // path is the file itself. Both rounds must end at the same SOIC-8.kicad_mod.
        c.path = library ? folder : folder + QStringLiteral("/SOIC-8.kicad_mod");
        const QString file = folder + QStringLiteral("/SOIC-8.kicad_mod");
        {
            QFile old(file);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("(footprint \"antigo\")\n");
        }
        s.w.dialogs.kicadChoices = c;
        s.w.dialogs.replaceAnswer = false;
        s.w.window->mnuFileKicad_Click();
        // Asked exactly once, and with the full file path even when the choices hold only the
        // library folder.
        EXPECT_EQ(s.w.dialogs.replaceAsked, (std::vector<QString>{file}));
        EXPECT_EQ(contents(file), "(footprint \"antigo\")\n");
        EXPECT_TRUE(s.w.dialogs.boxes.empty());

        // The same export again, now with a yes. The refusal left no message box, so the single
        // box counted below belongs to this second run.
        s.w.dialogs.replaceAnswer = true;
        s.w.window->mnuFileKicad_Click();
        EXPECT_TRUE(contents(file).startsWith("(footprint \"SOIC-8\""));
        ASSERT_EQ(s.w.dialogs.boxes.size(), 1u);
        EXPECT_FALSE(s.w.dialogs.boxes[0].error);
    }
}

TEST(ReplacingAFootprint, TheQuestionNamesTheFile)
{
    EXPECT_EQ(
        replaceQuestion(QStringLiteral("/lib/Minha.pretty/SOIC-8.kicad_mod")),
        QStringLiteral(
            "O arquivo \"/lib/Minha.pretty/SOIC-8.kicad_mod\" já existe. Deseja substituí-lo?"));
}

} // namespace
} // namespace ferrolay::ui::test

namespace ferrolay::ui::test {
namespace {

// The status is worked out in the background, so reading the tip at once could give the previous
// part's text. A timeout is recorded by EXPECT, since ASSERT cannot be used in a function that
// returns a value.
QString statusTip(const LoadedWindow& w)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.window->statusUpToDate(); }, 60000));
    return w.get<QLabel>("sbStatus")->toolTip();
}

TEST(OnePart, TheBodyIsEstimatedOnlyWhenNoneWasGiven)
{
    Session s;
    s.calculate(Family::Qfp, readmeQfn24(), "24");
    EXPECT_FALSE(statusTip(s.w).contains(QStringLiteral("corpo estimado")))
        << statusTip(s.w).toStdString();
    // The same QFN in the same window with both body sides cleared. The 4x4 given just before must
    // not be used again, so the tip has to speak of an estimate.
    ipc::CalculatorInputs noBody = readmeQfn24();
    noBody.bodyW.reset();
    noBody.bodyL.reset();
    s.calculate(Family::Qfp, noBody, "24");
    EXPECT_TRUE(statusTip(s.w).contains(QStringLiteral("corpo estimado")))
        << statusTip(s.w).toStdString();
}

} // namespace
} // namespace ferrolay::ui::test
