// Opens every window and dialog of the program in the language its start
// chose from the environment, and reads every text they show.

#include "ui_test_support.h"
#include "window_texts.h"

#include "ui/application.h"
#include "ui/dialogs.h"
#include "ui/frm_about.h"
#include "ui/frm_splash.h"
#include "ui/help_window.h"
#include "ui/ipc_calculator_dialog.h"
#include "ui/kicad_export_dialog.h"
#include "ui/preview/preview_window.h"
#include "ui/print/print_dialog.h"

#include "core/record/job.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

#include <algorithm>
#include <functional>
#include <set>

#include <gtest/gtest.h>

namespace ferrolay::ui::test {
namespace {

QString g_expected; // "pt_BR" or "en", as the test was told
QString g_written;  // where to write what was read, to renew the expectation

// The texts of the modal box that `open` brings up, read once it is up.
QList<ShownText> modalTexts(const QString& scene, const std::function<void()>& open)
{
    QList<ShownText> texts;
    QTimer::singleShot(0, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            texts = shownTexts(scene, box);
            box->close();
        }
    });
    open();
    return texts;
}

struct MainScene {
    const char* name;
    const char* family; // the option clicked
    const char* unit;
    const char* angle;
};

constexpr MainScene kMainScenes[] = {
    {"main-soj", "Option3", "Option1", "Option6"},
    {"main-qfp", "Option4", "Option1", "Option6"},
    {"main-bga", "Option5", "Option1", "Option6"},
    {"main-xbga", "Option8", "Option1", "Option6"},
    {"main-soj-mm-45", "Option3", "Option2", "Option7"},
    {"main-bga-mm-45", "Option5", "Option2", "Option7"},
    {"main-outros-mm", "Option9", "Option2", "Option6"},
};

void mainWindows(QList<ShownText>& all, const QTemporaryDir& dir)
{
    for (const MainScene& s : kMainScenes) {
        LoadedWindow w;
        for (const char* option : {s.family, s.unit, s.angle})
            w.click(option);
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.window->statusUpToDate(); }, 60000));
        all += shownTexts(QString::fromLatin1(s.name), w.window.get());
    }

    // What a run tells, good and bad, with the folder's path left out.
    LoadedWindow w;
    w.dialogs.answer = dir.filePath(QStringLiteral("QFP.PCB"));
    w.get<QPushButton>("Command1")->click();
    w.entry("Text5")->setText(QStringLiteral("x"));
    w.get<QPushButton>("Command1")->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.window->statusUpToDate(); }, 60000));
    all += shownTexts(QStringLiteral("main-bad-entry"), w.window.get());
    for (const ScriptedDialogs::Box& b : w.dialogs.boxes) {
        all.append({QStringLiteral("run:title"), b.title});
        all.append({QStringLiteral("run:text"), QString(b.text).replace(dir.path(), "<dir>")});
    }
}

void calculators(QList<ShownText>& all)
{
    const struct {
        const char* name;
        Family family;
        bool mm;
    } scenes[] = {{"ipc-soj", Family::Soj, true},
                  {"ipc-qfp-mils", Family::Qfp, false},
                  {"ipc-bga", Family::Bga, true},
                  {"ipc-xbga-mils", Family::Xbga, false}};
    for (const auto& s : scenes) {
        IpcCalculatorDialog d(s.family, s.mm, readmeQfn24());
        all += shownTexts(QString::fromLatin1(s.name), &d);
    }
    // Each lead form's captions, then a box that cannot be read.
    IpcCalculatorDialog d(Family::Qfp, true, {});
    auto* forms = d.findChild<QComboBox*>(QStringLiteral("leadForm"));
    for (int i = 0; i < forms->count(); ++i) {
        forms->setCurrentIndex(i);
        all += shownTexts(QStringLiteral("ipc-form%1").arg(i), &d);
    }
    d.findChild<QLineEdit*>(QStringLiteral("pitch"))->setText(QStringLiteral("0,5"));
    all += shownTexts(QStringLiteral("ipc-bad-pitch"), &d);
    d.findChild<QLineEdit*>(QStringLiteral("pitch"))->setText(QStringLiteral("0.5"));
    d.findChild<QLineEdit*>(QStringLiteral("standoff"))->setText(QStringLiteral("9"));
    d.findChild<QLineEdit*>(QStringLiteral("height"))->setText(QStringLiteral("1"));
    all += shownTexts(QStringLiteral("ipc-bad-standoff"), &d);
}

void kicadExport(QList<ShownText>& all, const QTemporaryDir& dir)
{
    KicadExportChoices preset;
    preset.path = dir.filePath(QStringLiteral("QFP.kicad_mod"));
    const KicadNamer namer = [](const QString&) { return QStringLiteral("QFP-24"); };
    KicadExportDialog d(nullptr, preset, namer);
    all += shownTexts(QStringLiteral("kicad"), &d);
    const struct {
        const char* box;
        const char* text;
    } faults[] = {{"kicadBody", "14"}, {"kicadPath", ""}};
    for (const auto& f : faults) {
        d.findChild<QLineEdit*>(QString::fromLatin1(f.box))->setText(QString::fromLatin1(f.text));
        d.findChild<QLineEdit*>(QStringLiteral("kicadBody"))->textEdited(QString());
        all += shownTexts(QStringLiteral("kicad-fault-") + QString::fromLatin1(f.box), &d);
    }
    d.findChild<QLineEdit*>(QStringLiteral("kicadPath"))->setText(preset.path);
    d.findChild<QLineEdit*>(QStringLiteral("kicadBody"))->setText(QString());
    d.findChild<QCheckBox*>(QStringLiteral("kicad3d"))->setChecked(true);
    all += shownTexts(QStringLiteral("kicad-fault-height"), &d);
    d.findChild<QComboBox*>(QStringLiteral("kicadTarget"))->setCurrentIndex(1);
    all += shownTexts(QStringLiteral("kicad-library"), &d);
}

void otherDialogs(QList<ShownText>& all, const QTemporaryDir& dir)
{
    auto* splash = new FrmSplash;
    all += shownTexts(QStringLiteral("splash"), splash);
    delete splash;
    FrmAbout about(nullptr);
    all += shownTexts(QStringLiteral("about"), &about);
    HelpWindow help(nullptr, QString::fromLatin1(kHelpFile));
    all += shownTexts(QStringLiteral("help"), &help);

    const QString file = dir.filePath(QStringLiteral("QFP.PCB"));
    all += shownTexts(QStringLiteral("save"), makeSaveDialog(nullptr, file).get());
    all += shownTexts(QStringLiteral("kicad-save"), makeKicadSaveDialog(nullptr, file).get());
    all += modalTexts(QStringLiteral("replace"),
                      [&] { askToReplace(nullptr, QStringLiteral("QFP.PCB")); });
    QtDialogs dialogs;
    all += modalTexts(QStringLiteral("error"),
                      [&] { dialogs.error(nullptr, QStringLiteral("Ferrolay"), QString()); });
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("QFP 1-1.pdf")));
    all += modalTexts(QStringLiteral("print"),
                      [&] { dialogs.printDialog().choose(nullptr, printer); });
}

void previews(QList<ShownText>& all)
{
    PreviewWindow p;
    p.resize(800, 700);
    const FootprintState s = stateFor(Job{});
    p.showFor(s, Job{}.entries);
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.upToDate(); }, 20000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    QCoreApplication::processEvents();
    p.view()->setDimensionsShown(true);
    // The readouts over the first pad, and a measurement across the part.
    const auto& pads = p.view()->drawing()->pads;
    const Pad& pad = *std::find_if(pads.begin(), pads.end(),
                                   [](const Pad& q) { return q.sx > 0 && q.sy > 0; });
    const QPoint at = p.view()->toWidget(QPointF(pad.x, pad.y)).toPoint();
    QTest::mouseMove(p.view(), at);
    const QString cursor = p.view()->cursorText(), padReadout = p.view()->padText();
    QTest::mousePress(p.view(), Qt::RightButton, {}, at);
    QTest::mouseMove(p.view(), at + QPoint(40, 30));
    QTest::mouseRelease(p.view(), Qt::RightButton, {}, at + QPoint(40, 30));
    all += shownTexts(QStringLiteral("preview"), &p);
    const std::pair<const char*, QString> readouts[]
        = {{"cursor", cursor},
           {"pad", padReadout},
           {"measure", p.view()->measureText()},
           {"scale", p.view()->scaleText()},
           {"dimensions", p.view()->dimensionTexts().join(QLatin1Char('|'))}};
    for (const auto& [what, text] : readouts)
        all.append({QStringLiteral("preview:") + QString::fromLatin1(what), text});

    p.setFile(PreviewFile::Kicad);
    all += shownTexts(QStringLiteral("preview-kicad"), &p);
    auto* gap = p.findChild<QLineEdit*>(QStringLiteral("previewMinGap"));
    gap->setText(QStringLiteral("0,1"));
    gap->textEdited(gap->text());
    auto* web = p.findChild<QLineEdit*>(QStringLiteral("previewMinWeb"));
    web->setText(QStringLiteral("-1"));
    web->textEdited(web->text());
    all += shownTexts(QStringLiteral("preview-bad-limits"), &p);

    EntryTexts bad = Job{}.entries;
    bad.Text5 = "x";
    p.setFootprint(s, bad);
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.upToDate(); }, 20000));
    all += shownTexts(QStringLiteral("preview-failure-kicad"), &p);
    p.setFile(PreviewFile::Tango);
    all += shownTexts(QStringLiteral("preview-failure"), &p);
}

QList<ShownText> everyWindow()
{
    QTemporaryDir dir;
    QList<ShownText> all;
    mainWindows(all, dir);
    calculators(all);
    kicadExport(all, dir);
    otherDialogs(all, dir);
    previews(all);
    if (!g_written.isEmpty()) {
        QFile out(g_written);
        if (out.open(QIODevice::WriteOnly))
            out.write(linesOf(all).toUtf8());
    }
    return all;
}

QString readFile(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(f.readAll());
}

TEST(WindowLanguage, PortugueseIsTodaysTextsByteForByte)
{
    if (g_expected != QLatin1String("pt_BR"))
        GTEST_SKIP() << "run in English";
    const QList<ShownText> seen = everyWindow();
    const QList<ShownText> expected = textsOfLines(readFile(QStringLiteral(FERROLAY_PT_TEXTS)));
    for (qsizetype i = 0; i < std::max(seen.size(), expected.size()); ++i) {
        const QString a = i < seen.size() ? linesOf({seen[i]}) : QString();
        const QString b = i < expected.size() ? linesOf({expected[i]}) : QString();
        ASSERT_EQ(a.toStdString(), b.toStdString()) << "line " << i + 1;
    }
}

} // namespace
} // namespace ferrolay::ui::test

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ferrolay::ui::prepareApplication(app);
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QLatin1String("--expect=")))
            ferrolay::ui::test::g_expected = a.mid(9);
        else if (a.startsWith(QLatin1String("--write=")))
            ferrolay::ui::test::g_written = a.mid(8);
    }
    return RUN_ALL_TESTS();
}
