// "Exporta para &KiCad..." in the window, with the save dialog scripted.

#include "ui_test_support.h"

#include "step/step_read.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace ferrolay::ui::test {
namespace {

void exportKicad(LoadedWindow& w)
{
    w.window->findChild<QAction*>(QStringLiteral("mnuFileKicad"))->trigger();
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

struct GenRun {
    int exitCode = -1;
    QString warnings;
};

// The batch tool run on the window's entry texts, the footprint written to
// `path`; the window's swell is the stored 6 mils.
GenRun fromGen(const LoadedWindow& w, QStringList choices, const QString& path)
{
    choices << "--n" << w.text("Text2") << "--a" << w.text("Text3") << "--b" << w.text("Text4")
            << "--c" << w.text("Text5") << "--d" << w.text("Text6") << "--swell"
            << "6"
            << "--kicad" << path;
    QProcess gen;
    gen.start(QStringLiteral(FERROLAY_GEN), choices);
    EXPECT_TRUE(gen.waitForFinished(60000));
    return {gen.exitCode(), QString::fromUtf8(gen.readAllStandardError())};
}

void type(LoadedWindow& w, const std::vector<const char*>& texts)
{
    const char* boxes[] = {"Text2", "Text3", "Text4", "Text5", "Text6"};
    for (std::size_t i = 0; i < texts.size(); ++i)
        w.entry(boxes[i])->setText(QString::fromUtf8(texts[i]));
}

// What a success message says after its first line: the design findings.
QStringList findingsOf(const QString& message)
{
    // "Arquivo … Gerado com Sucesso.", then "Avisos:" and one "• " line each.
    QStringList lines = message.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.removeFirst();
    if (!lines.isEmpty() && lines.first() == QStringLiteral("Avisos:"))
        lines.removeFirst();
    for (QString& line : lines)
        if (line.startsWith(QStringLiteral("• ")))
            line.remove(0, 2);
    return lines;
}

// The batch tool's warnings, without its name and "aviso: ".
QStringList warningsOf(const QString& err)
{
    QStringList out;
    const QString mark = QStringLiteral("aviso: ");
    for (const QString& line : err.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (line.contains(mark))
            out << line.mid(line.indexOf(mark) + mark.size());
    return out;
}

struct Footprint {
    const char* name;
    std::map<std::string, std::string> stored;
    std::vector<const char*> typed; // none: the texts the load put there
    QStringList choices;
};

class KicadSameAsBatchTool : public ::testing::TestWithParam<Footprint> {};

TEST_P(KicadSameAsBatchTool, WritesTheSameBytesAndTheSameFindings)
{
    const Footprint& f = GetParam();
    QTemporaryDir dir;
    LoadedWindow w(f.stored);
    type(w, f.typed);
    const QString path = dir.filePath(QStringLiteral("%1.kicad_mod").arg(f.name));
    w.dialogs.kicadAnswer = path;

    exportKicad(w);

    ASSERT_EQ(w.dialogs.boxes.size(), 1u);
    const auto& box = w.dialogs.boxes[0];
    ASSERT_FALSE(box.error) << box.text.toStdString();
    EXPECT_EQ(box.title, "Ferrolay");
    EXPECT_TRUE(box.text.startsWith("Arquivo " + path + " Gerado com Sucesso."))
        << box.text.toStdString();
    const QByteArray written = contents(path);
    // Reported only once the file was complete.
    EXPECT_EQ(box.fileSizeThen, written.size());
    // The footprint is named after the file.
    EXPECT_TRUE(written.startsWith("(footprint \"" + QByteArray(f.name) + "\""));

    const QString genPath = dir.filePath(QStringLiteral("gen/%1.kicad_mod").arg(f.name));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("gen")));
    const GenRun gen = fromGen(w, f.choices, genPath);
    ASSERT_EQ(gen.exitCode, 0) << gen.warnings.toStdString();
    EXPECT_EQ(written, contents(genPath));
    EXPECT_EQ(findingsOf(box.text), warningsOf(gen.warnings));
}

const Footprint kFootprints[] = {
    {"SOJ24", {}, {}, {"--family", "soj"}},
    {"QFP100_mm_45",
     {{"qfp", "1"}, {"angle", "1"}, {"Unit", "39.37"}},
     {"100", "15.35", "1.55", "0.5", "0.3"},
     {"--family", "qfp", "--unit", "mm", "--angle", "45"}},
    {"BGA_mm",
     {{"bga", "1"}, {"Unit", "39.37"}},
     {"12", "10", "0", "1", "0.5"},
     {"--family", "bga", "--unit", "mm"}},
    {"XBGA_mils_45",
     {{"bga", "1"}, {"xbga", "1"}, {"angle", "1"}},
     {"9", "9", "0", "50", "24"},
     {"--family", "xbga", "--angle", "45"}},
    // Pads closer than the minimum gap: the message carries the findings.
    {"QFP_crowded",
     {{"qfp", "1"}, {"Unit", "39.37"}},
     {"32", "7", "1.5", "0.3", "0.28"},
     {"--family", "qfp", "--unit", "mm"}},
};

INSTANTIATE_TEST_SUITE_P(Footprints, KicadSameAsBatchTool, ::testing::ValuesIn(kFootprints),
                         [](const auto& test) { return std::string(test.param.name); });

// The findings of the success message of a QFP in mm exported from the window.
QStringList exportedFindings(const std::vector<const char*>& typed)
{
    QTemporaryDir dir;
    LoadedWindow w(Settings{{"qfp", "1"}, {"Unit", "39.37"}});
    type(w, typed);
    w.dialogs.kicadAnswer = dir.filePath(QStringLiteral("part.kicad_mod"));
    exportKicad(w);
    EXPECT_EQ(w.dialogs.boxes.size(), 1u);
    if (w.dialogs.boxes.size() != 1 || w.dialogs.boxes[0].error)
        return {QStringLiteral("<no success message>")};
    return findingsOf(w.dialogs.boxes[0].text);
}

TEST(KicadExport, CrowdedPadsAreReportedInTheSuccessMessage)
{
    EXPECT_FALSE(exportedFindings({"32", "7", "1.5", "0.3", "0.28"}).isEmpty());
    // The LQFP-100 whose whole-mil Tango file has 28 pairs under 0.2 mm:
    // the exact footprint has no pair at all.
    const QStringList exact = exportedFindings({"100", "15.35", "1.55", "0.5", "0.3"});
    EXPECT_TRUE(exact.filter(QStringLiteral("pares")).isEmpty()) << exact.join('\n').toStdString();
}

TEST(KicadExport, ProposesTheTangoFolderFirstThenTheLastExports)
{
    QTemporaryDir dir;
    LoadedWindow w;
    // The stored Tango default is a Windows path: its name, at home.
    w.dialogs.kicadAnswer.reset();
    exportKicad(w);

    w.dialogs.answer = dir.filePath(QStringLiteral("placa.v2.PCB"));
    w.get<QPushButton>("Command1")->click();
    exportKicad(w);

    const QString exported = dir.filePath(QStringLiteral("outro.kicad_mod"));
    w.dialogs.kicadAnswer = exported;
    exportKicad(w);
    w.dialogs.answer = dir.filePath(QStringLiteral("terceiro.PCB"));
    w.get<QPushButton>("Command1")->click();
    exportKicad(w);

    // Each in its folder under the part's proposed name.
    const QString file = w.dialogs.kicadNames[0] + QStringLiteral(".kicad_mod");
    EXPECT_EQ(w.dialogs.kicadPresets,
              (std::vector<QString>{QDir::home().filePath(file), dir.filePath(file),
                                    dir.filePath(file), dir.filePath(file)}))
        << QStringList(w.dialogs.kicadPresets.begin(), w.dialogs.kicadPresets.end())
               .join('|')
               .toStdString();
}

TEST(KicadExport, TheLastPathIsSavedBySairOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("soj.kicad_mod"));
    Settings afterSair, afterClose;
    {
        LoadedWindow w;
        w.dialogs.kicadAnswer = path;
        exportKicad(w);
        w.get<QPushButton>("Command2")->click();
        afterSair = w.store.values;
    }
    {
        LoadedWindow w;
        w.dialogs.kicadAnswer = path;
        exportKicad(w);
        w.window->close();
        afterClose = w.store.values;
    }
    EXPECT_EQ(afterSair["kicadfilename"], path.toStdString());
    EXPECT_EQ(afterClose.count("kicadfilename"), 0u);

    // A new window proposes it again.
    LoadedWindow again(afterSair);
    again.dialogs.kicadAnswer.reset();
    exportKicad(again);
    EXPECT_EQ(again.dialogs.kicadPresets,
              (std::vector<QString>{
                  QFileInfo(path).dir().filePath(again.dialogs.kicadNames[0] + ".kicad_mod")}));
}

TEST(KicadExport, CancelWritesNothingAndRemembersNothing)
{
    QTemporaryDir dir;
    LoadedWindow w;
    w.dialogs.kicadAnswer.reset();
    exportKicad(w);
    EXPECT_EQ(w.dialogs.kicadPresets.size(), 1u);
    EXPECT_TRUE(w.dialogs.boxes.empty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    w.get<QPushButton>("Command2")->click();
    EXPECT_EQ(w.store.values["kicadfilename"], "");
}

struct Failure {
    const char* name;
    std::map<std::string, std::string> stored;
    std::vector<const char*> typed;
    const char* file;  // relative to a fresh folder
    bool existing;     // a file already there, which must survive
    const char* cause; // a part of the message that names the cause
};

class FailingKicadExport : public ::testing::TestWithParam<Failure> {};

TEST_P(FailingKicadExport, NamesTheFileAndTheCauseAndWritesNothing)
{
    const Failure& f = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromUtf8(f.file));
    const QByteArray old = "(footprint \"antigo\")\n";
    if (f.existing) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    LoadedWindow w(f.stored);
    type(w, f.typed);
    w.dialogs.kicadAnswer = path;

    exportKicad(w);

    ASSERT_EQ(w.dialogs.boxes.size(), 1u);
    const auto& box = w.dialogs.boxes[0];
    EXPECT_TRUE(box.error);
    EXPECT_TRUE(box.text.startsWith("O arquivo " + path + " não foi gerado."))
        << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QString::fromUtf8(f.cause))) << box.text.toStdString();
    const QStringList left
        = QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
    if (f.existing) {
        EXPECT_EQ(left, QStringList{QString::fromUtf8(f.file)});
        EXPECT_EQ(contents(path), old);
    } else {
        EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
    }
}

const Failure kFailures[] = {
    {"zero_pad_width",
     {{"qfp", "1"}},
     {"44", "500", "80", "31.5", "0"},
     "qfp.kicad_mod",
     true,
     "Largura  D"},
    {"negative_ball",
     {{"bga", "1"}},
     {"3", "2", "0", "200", "-10"},
     "bga.kicad_mod",
     false,
     "Largura  D"},
    {"missing_folder", {}, {}, "nenhuma/soj.kicad_mod", false, "nenhuma"},
};

INSTANTIATE_TEST_SUITE_P(Failures, FailingKicadExport, ::testing::ValuesIn(kFailures),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(KicadSaveDialog, IsSetUpForKicadFootprints)
{
    QTemporaryDir dir;
    const auto dialog = makeKicadSaveDialog(nullptr, dir.filePath(QStringLiteral("QFP.kicad_mod")));
    EXPECT_EQ(dialog->windowTitle(), "Exporta Footprint para o KiCad");
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog->defaultSuffix(), "kicad_mod");
    EXPECT_EQ(dialog->nameFilters(), QStringList{"Footprint KiCad (*.kicad_mod)"});
    // The export asks before it replaces a file, however the path was chosen.
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog->directory().absolutePath(), QDir(dir.path()).absolutePath());
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(),
              "QFP.kicad_mod");
}

// The export dialog itself, offscreen: the name proposed from the part and
// its body until the user types one, and refused as typed when KiCad's
// library could not hold it.
TEST(KicadExportDialog, ProposesChecksAndHandsBackTheChoices)
{
    QTemporaryDir dir;
    KicadExportChoices preset;
    preset.path = dir.filePath(QStringLiteral("Minhas.pretty"));
    preset.toLibrary = true;
    preset.datasheet = QStringLiteral("https://example.com/qfp.pdf");
    QStringList asked;
    KicadExportDialog d(nullptr, preset, [&](const QString& body) {
        asked << body;
        return QStringLiteral("QFP-100_%1mm_P0.5mm").arg(body.isEmpty() ? "15.5x15.5" : body);
    });
    auto* name = d.findChild<QLineEdit*>(QStringLiteral("kicadName"));
    auto* body = d.findChild<QLineEdit*>(QStringLiteral("kicadBody"));
    auto* fault = d.findChild<QLabel*>(QStringLiteral("kicadNameFault"));
    auto* ok = d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    EXPECT_EQ(name->text(), "QFP-100_15.5x15.5mm_P0.5mm");
    EXPECT_TRUE(ok->isEnabled());

    body->setFocus();
    QTest::keyClicks(body, "14x14");
    EXPECT_EQ(name->text(), "QFP-100_14x14mm_P0.5mm");

    name->clear();
    QTest::keyClicks(name, "QFP:100");
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_TRUE(fault->text().contains("Sugestão: \"QFP_100\"")) << fault->text().toStdString();
    // A name the user typed is no longer replaced by the proposal.
    QTest::keyClicks(body, "0");
    EXPECT_EQ(name->text(), "QFP:100");
    name->clear();
    QTest::keyClicks(name, "QFP-100_Meu");
    EXPECT_TRUE(ok->isEnabled());

    const KicadExportChoices c = d.choices();
    EXPECT_TRUE(c.toLibrary);
    EXPECT_EQ(c.name, "QFP-100_Meu");
    EXPECT_EQ(c.body, "14x140");
    EXPECT_EQ(c.datasheet, preset.datasheet);
    EXPECT_EQ(c.orientation, KicadOrientation::Ipc);

    // A model made here needs its height, and takes the linked model's place.
    auto* make3d = d.findChild<QCheckBox*>(QStringLiteral("kicad3d"));
    auto* height = d.findChild<QLineEdit*>(QStringLiteral("kicadHeight"));
    EXPECT_FALSE(height->isEnabled());
    make3d->setChecked(true);
    EXPECT_TRUE(height->isEnabled());
    EXPECT_FALSE(d.findChild<QLineEdit*>(QStringLiteral("kicadModel"))->isEnabled());
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_TRUE(fault->text().contains("altura do modelo 3D")) << fault->text().toStdString();
    QTest::keyClicks(height, "1.4:1.6");
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_TRUE(d.choices().model3d);
    EXPECT_EQ(d.choices().height, "1.4:1.6");
    make3d->setChecked(false);

    // A file's footprint is named after the file.
    auto* target = d.findChild<QComboBox*>(QStringLiteral("kicadTarget"));
    target->setCurrentIndex(0);
    d.findChild<QLineEdit*>(QStringLiteral("kicadPath"))->setText(dir.filePath("a b.kicad_mod"));
    EXPECT_FALSE(name->isEnabled());
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_TRUE(fault->text().contains("\"a_b\"")) << fault->text().toStdString();
}

// Into a library under the proposed name, with every choice, the same bytes
// as the batch tool; the choices come back the next time, and after "Sair".
TEST(KicadExport, IntoALibraryAsTheBatchToolAndRemembered)
{
    QTemporaryDir dir;
    Settings stored;
    {
        LoadedWindow w(Settings{{"qfp", "1"}, {"Unit", "39.37"}});
        type(w, {"100", "15.4", "1.5", "0.5", "0.25"});
        KicadExportChoices c;
        c.toLibrary = true;
        c.path = dir.filePath(QStringLiteral("Nova.pretty"));
        c.body = QStringLiteral("14x14");
        c.datasheet = QStringLiteral("https://example.com/lqfp.pdf");
        c.model = QStringLiteral("${KICAD9_3DMODEL_DIR}/Package_QFP.3dshapes/x.wrl");
        c.orientation = KicadOrientation::Tango;
        // The name as the dialog would propose it for that body.
        c.name = QStringLiteral("QFP-100_14x14mm_P0.5mm");
        w.dialogs.kicadChoices = c;
        exportKicad(w);
        ASSERT_EQ(w.dialogs.boxes.size(), 1u);
        ASSERT_FALSE(w.dialogs.boxes[0].error) << w.dialogs.boxes[0].text.toStdString();
        EXPECT_EQ(w.dialogs.kicadNames, (std::vector<QString>{"QFP-100_13.9x13.9mm_P0.5mm"}));
        const QString file
            = dir.filePath(QStringLiteral("Nova.pretty/QFP-100_14x14mm_P0.5mm.kicad_mod"));
        EXPECT_EQ(w.dialogs.boxes[0].fileSizeThen, QFileInfo(file).size());

        QProcess gen;
        gen.start(QStringLiteral(FERROLAY_GEN),
                  {"--family",
                   "qfp",
                   "--unit",
                   "mm",
                   "--n",
                   "100",
                   "--a",
                   "15.4",
                   "--b",
                   "1.5",
                   "--c",
                   "0.5",
                   "--d",
                   "0.25",
                   "--swell",
                   "6",
                   "--body",
                   "14x14",
                   "--datasheet",
                   c.datasheet,
                   "--model",
                   c.model,
                   "--kicad-orientation",
                   "tango",
                   "--kicad-lib",
                   dir.filePath(QStringLiteral("gen.pretty"))});
        ASSERT_TRUE(gen.waitForFinished(60000));
        ASSERT_EQ(gen.exitCode(), 0) << gen.readAllStandardError().toStdString();
        EXPECT_EQ(
            contents(file),
            contents(dir.filePath(QStringLiteral("gen.pretty/QFP-100_14x14mm_P0.5mm.kicad_mod"))));

        w.get<QPushButton>("Command2")->click();
        stored = w.store.values;
    }
    // The same part typed again: its datasheet and model are proposed again.
    LoadedWindow again(stored);
    type(again, {"100", "15.4", "1.5", "0.5", "0.25"});
    again.dialogs.kicadChoices.reset();
    again.dialogs.kicadAnswer.reset();
    exportKicad(again);
    ASSERT_EQ(again.dialogs.kicadChoicePresets.size(), 1u);
    const KicadExportChoices& p = again.dialogs.kicadChoicePresets[0];
    EXPECT_TRUE(p.toLibrary);
    EXPECT_EQ(p.path, dir.filePath(QStringLiteral("Nova.pretty")));
    EXPECT_EQ(p.body, "14x14");
    EXPECT_EQ(p.datasheet, "https://example.com/lqfp.pdf");
    EXPECT_EQ(p.model, "${KICAD9_3DMODEL_DIR}/Package_QFP.3dshapes/x.wrl");
    EXPECT_EQ(p.orientation, KicadOrientation::Tango);
    // Proposed for the remembered body.
    ASSERT_EQ(again.dialogs.kicadNames.size(), 1u);
    EXPECT_TRUE(again.dialogs.kicadNames[0].contains("_14x14mm_"))
        << again.dialogs.kicadNames[0].toStdString();
}

// "Gerar modelo 3D": the model's two files beside the footprint, linked
// from it, the same bytes as the batch tool's, and named in the message.
TEST(KicadExport, AThreeDModelBesideTheFootprintAsTheBatchTool)
{
    QTemporaryDir dir;
    LoadedWindow w(Settings{{"qfp", "1"}, {"Unit", "39.37"}});
    type(w, {"48", "8.4", "1.5", "0.5", "0.3"});
    KicadExportChoices c;
    c.path = dir.filePath(QStringLiteral("LQFP48.kicad_mod"));
    c.body = QStringLiteral("7x7");
    c.model3d = true;
    c.height = QStringLiteral("1.4:1.6");
    w.dialogs.kicadChoices = c;
    exportKicad(w);
    ASSERT_EQ(w.dialogs.boxes.size(), 1u);
    const auto& box = w.dialogs.boxes[0];
    ASSERT_FALSE(box.error) << box.text.toStdString();
    const QString step = dir.filePath(QStringLiteral("LQFP48.step"));
    const QString wrl = dir.filePath(QStringLiteral("LQFP48.wrl"));
    EXPECT_TRUE(box.text.contains("\nModelo 3D: " + step + " e " + wrl + "."))
        << box.text.toStdString();
    EXPECT_TRUE(contents(c.path).contains("(model \"" + QFileInfo(step).absoluteFilePath().toUtf8()
                                          + "\""));

    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("gen")));
    QProcess gen;
    gen.start(QStringLiteral(FERROLAY_GEN),
              {"--family", "qfp",
               "--unit",   "mm",
               "--n",      "48",
               "--a",      "8.4",
               "--b",      "1.5",
               "--c",      "0.5",
               "--d",      "0.3",
               "--body",   "7x7",
               "--3d",     "--height",
               "1.4:1.6",  "-q",
               "--kicad",  dir.filePath(QStringLiteral("gen/LQFP48.kicad_mod"))});
    ASSERT_TRUE(gen.waitForFinished(60000));
    ASSERT_EQ(gen.exitCode(), 0) << gen.readAllStandardError().toStdString();
    EXPECT_EQ(contents(step), contents(dir.filePath(QStringLiteral("gen/LQFP48.step"))));
    EXPECT_EQ(contents(wrl), contents(dir.filePath(QStringLiteral("gen/LQFP48.wrl"))));

    // Without a height there is no model to make, and nothing is written.
    QTemporaryDir other;
    c.path = other.filePath(QStringLiteral("Sem.kicad_mod"));
    c.height.clear();
    w.dialogs.kicadChoices = c;
    exportKicad(w);
    ASSERT_EQ(w.dialogs.boxes.size(), 2u);
    EXPECT_TRUE(w.dialogs.boxes[1].error);
    EXPECT_TRUE(w.dialogs.boxes[1].text.contains("altura do modelo 3D"))
        << w.dialogs.boxes[1].text.toStdString();
    EXPECT_TRUE(QDir(other.path()).isEmpty());
}

// The QFN-24 of the README's calculator example, with its heights typed
// into the calculator and its density level chosen as a user does.
IpcCalculation qfnFromTheCalculator(const char* height, const char* standoff,
                                    const char* level = "levelB")
{
    const ipc::CalculatorInputs in = readmeQfn24(ipc::defaultInputs(Family::Qfp));
    IpcCalculatorDialog d(Family::Qfp, true, in, nullptr, {"24", ""});
    d.findChild<QRadioButton*>(QString::fromLatin1(level))->click();
    d.findChild<QLineEdit*>(QStringLiteral("height"))->setText(QString::fromLatin1(height));
    d.findChild<QLineEdit*>(QStringLiteral("standoff"))->setText(QString::fromLatin1(standoff));
    EXPECT_TRUE(d.calculation()) << d.problem().toStdString();
    return d.calculation().value_or(IpcCalculation{});
}

// The calculator's heights reach the export: proposed with "Gerar modelo
// 3D", they make the model the batch tool makes from the same heights;
// the same name gets them again, after a restart too, a new name none.
TEST(KicadExport, TheCalculatorsHeightsMakeTheModelAndStayWithTheName)
{
    QTemporaryDir dir;
    Settings stored;
    {
        LoadedWindow w(Settings{{"qfp", "1"}, {"Unit", "39.37"}});
        w.dialogs.calculatorAnswer = qfnFromTheCalculator("0.8:1.0", "0:0.05");
        w.window->mnuFileIpc_Click();
        w.dialogs.kicadAnswer = dir.filePath(QStringLiteral("qfn.kicad_mod"));
        exportKicad(w);
        ASSERT_EQ(w.dialogs.kicadChoicePresets.size(), 1u);
        const KicadExportChoices& p = w.dialogs.kicadChoicePresets[0];
        EXPECT_TRUE(p.model3d);
        EXPECT_EQ(p.height, "0.8:1.0");
        EXPECT_EQ(p.standoff, "0:0.05");
        ASSERT_EQ(w.dialogs.boxes.size(), 1u);
        ASSERT_FALSE(w.dialogs.boxes[0].error) << w.dialogs.boxes[0].text.toStdString();

        // The model stands on the board at the nominal standoff and reaches
        // the nominal height, as Open CASCADE reads the STEP back.
        const auto solids = ferrolay::test::readStepSolids(
            dir.filePath(QStringLiteral("qfn.step")).toStdString());
        ASSERT_FALSE(solids.empty());
        // The body is the largest solid.
        const auto& body = std::max_element(solids.begin(), solids.end(), [](auto& a, auto& b) {
                               return a.volume < b.volume;
                           })->box;
        EXPECT_NEAR(body[2], 0.025, 0.01);
        EXPECT_NEAR(body[5], 0.9, 0.01);
        double top = 0;
        for (const auto& solid : solids)
            top = std::max(top, solid.box[5]);
        EXPECT_NEAR(top, 0.9, 0.01);
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("qfn.wrl"))));

        // Another part typed by hand: the QFN's heights are not proposed.
        type(w, {"8", "5.3", "1.5", "1.27", "0.6"});
        w.get<QRadioButton>("Option3")->click();
        w.dialogs.kicadAnswer.reset();
        exportKicad(w);
        ASSERT_EQ(w.dialogs.kicadChoicePresets.size(), 2u);
        const KicadExportChoices& other = w.dialogs.kicadChoicePresets[1];
        EXPECT_FALSE(other.model3d);
        EXPECT_EQ(other.height, "");
        EXPECT_EQ(other.standoff, "");
        w.get<QPushButton>("Command2")->click();
        stored = w.store.values;
    }
    // The QFN again after a restart, entries from the calculator with no
    // heights this time: the name's own come back.
    LoadedWindow again(stored);
    again.get<QRadioButton>("Option4")->click();
    again.dialogs.calculatorAnswer = qfnFromTheCalculator("", "");
    again.window->mnuFileIpc_Click();
    exportKicad(again);
    ASSERT_EQ(again.dialogs.kicadChoicePresets.size(), 1u);
    const KicadExportChoices& p = again.dialogs.kicadChoicePresets[0];
    EXPECT_TRUE(p.model3d);
    EXPECT_EQ(p.height, "0.8:1.0");
    EXPECT_EQ(p.standoff, "0:0.05");
}

// The README's QFN-24 through the calculator at each density level, its
// exposed pad included: the window's footprint is ferrolay-gen's with the
// same inputs and that --density, courtyard and paste apertures alike.
TEST(KicadExport, ACalculatorPartCarriesItsDensityLevelAsTheBatchTool)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("gen")));
    std::map<QString, QByteArray> written;
    for (const char* level : {"A", "B"}) {
        LoadedWindow w(Settings{{"qfp", "1"}, {"Unit", "39.37"}});
        w.dialogs.calculatorAnswer
            = qfnFromTheCalculator("", "", (std::string("level") + level).c_str());
        w.window->mnuFileIpc_Click();
        const QString name = QStringLiteral("QFN-24_%1").arg(level);
        const QString path = dir.filePath(name + ".kicad_mod");
        w.dialogs.kicadAnswer = path;
        exportKicad(w);
        ASSERT_EQ(w.dialogs.boxes.size(), 1u);
        ASSERT_FALSE(w.dialogs.boxes[0].error) << w.dialogs.boxes[0].text.toStdString();

        const QString genPath = dir.filePath("gen/" + name + ".kicad_mod");
        QProcess gen;
        gen.start(QStringLiteral(FERROLAY_GEN), {"--family",
                                                 "qfp",
                                                 "--unit",
                                                 "mm",
                                                 "--n",
                                                 "24",
                                                 "--c",
                                                 "0.5",
                                                 "--swell",
                                                 "6",
                                                 "--lead-form",
                                                 "no-lead",
                                                 "--lead-span",
                                                 "3.9:4.1",
                                                 "--lead-length",
                                                 "0.3:0.5",
                                                 "--lead-width",
                                                 "0.18:0.3",
                                                 "--ep",
                                                 w.text("TextEpW") + "x" + w.text("TextEpL"),
                                                 "--body",
                                                 "4x4",
                                                 "--density",
                                                 QString::fromLatin1(level),
                                                 "-q",
                                                 "--kicad",
                                                 genPath});
        ASSERT_TRUE(gen.waitForFinished(60000));
        ASSERT_EQ(gen.exitCode(), 0) << gen.readAllStandardError().toStdString();
        written[level] = contents(path);
        EXPECT_EQ(written[level], contents(genPath)) << level;
        // The pad's paste is split into apertures, not one opening.
        EXPECT_GT(written[level].count("(layers \"F.Paste\")"), 1) << level;
    }
    // The level reaches the file: A's courtyard is not B's.
    EXPECT_NE(written["A"], written["B"]);
}

// The window proposes the name the batch tool gives the same part: with an
// exposed pad, the library's "-1EP" and "_EP" parts.
TEST(KicadExport, TheProposedNameCarriesTheExposedPad)
{
    LoadedWindow w(Settings{{"qfp", "1"}, {"Unit", "39.37"}});
    type(w, {"24", "3.9", "0.85", "0.5", "0.25"});
    w.entry("TextEpW")->setText(QStringLiteral("2.65"));
    w.entry("TextEpL")->setText(QStringLiteral("2.65"));
    w.dialogs.kicadChoices.reset();
    w.dialogs.kicadAnswer.reset();
    exportKicad(w);
    ASSERT_EQ(w.dialogs.kicadNames.size(), 1u);
    const QString name = w.dialogs.kicadNames[0];
    EXPECT_TRUE(name.startsWith("QFP-24-1EP_")) << name.toStdString();
    EXPECT_TRUE(name.endsWith("_P0.5mm_EP2.65x2.65mm")) << name.toStdString();
}

TEST(KicadExport, AnIllegalNameOrBodyWritesNothing)
{
    for (const auto& [name, body, cause] :
         {std::tuple{"a\"b", "", "Sugestão: \"a_b\""}, std::tuple{"QFP", "14", "LARGURA"},
          // Refused by the run itself: no folder either.
          std::tuple{"QFP", "", "No. Pinos"}}) {
        QTemporaryDir dir;
        LoadedWindow w;
        KicadExportChoices c;
        c.toLibrary = true;
        c.path = dir.filePath(QStringLiteral("L.pretty"));
        c.name = QString::fromUtf8(name);
        c.body = QString::fromUtf8(body);
        w.dialogs.kicadChoices = c;
        if (std::string_view(cause) == "No. Pinos")
            w.entry("Text2")->setText(QStringLiteral("40000"));
        exportKicad(w);
        ASSERT_EQ(w.dialogs.boxes.size(), 1u);
        EXPECT_TRUE(w.dialogs.boxes[0].error);
        EXPECT_TRUE(w.dialogs.boxes[0].text.contains(QString::fromUtf8(cause)))
            << w.dialogs.boxes[0].text.toStdString();
        EXPECT_TRUE(QDir(dir.path()).isEmpty());
    }
}

// A library folder the export cannot make is told with its cause, as the
// batch tool tells it, and what holds its name is left alone.
TEST(KicadExport, ALibraryFolderThatCannotBeMadeIsToldWithItsCause)
{
    QTemporaryDir dir;
    const QString taken = dir.filePath(QStringLiteral("L.pretty"));
    {
        QFile f(taken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("não é pasta");
    }
    LoadedWindow w;
    KicadExportChoices c;
    c.toLibrary = true;
    c.path = taken;
    c.name = QStringLiteral("SOJ");
    w.dialogs.kicadChoices = c;
    exportKicad(w);
    ASSERT_EQ(w.dialogs.boxes.size(), 1u);
    EXPECT_TRUE(w.dialogs.boxes[0].error);
    EXPECT_TRUE(w.dialogs.boxes[0].text.endsWith("Não foi possível criar a pasta da biblioteca \""
                                                 + taken
                                                 + "\": já existe um arquivo com este nome."))
        << w.dialogs.boxes[0].text.toStdString();
    EXPECT_EQ(contents(taken), QByteArray("não é pasta"));
}

// Alt+A then one letter must reach each entry of "&Arquivo".
TEST(FileMenu, NoTwoEntriesShareAnAccessKey)
{
    LoadedWindow w;
    QStringList keys;
    for (QAction* a : w.window->findChild<QMenu*>(QStringLiteral("mnuFile"))->actions()) {
        if (a->isSeparator())
            continue;
        const qsizetype at = a->text().indexOf(QLatin1Char('&'));
        ASSERT_GE(at, 0) << a->text().toStdString();
        keys << a->text().mid(at + 1, 1).toLower();
    }
    EXPECT_EQ(keys.size(), 6);
    keys.removeDuplicates();
    EXPECT_EQ(keys.size(), 6) << keys.join(' ').toStdString();
}

} // namespace
} // namespace ferrolay::ui::test
