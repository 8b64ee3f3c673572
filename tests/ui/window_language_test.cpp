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
#include "ui/print/check_print.h"
#include "ui/print/print_dialog.h"

#include "core/ipc/ipc7351.h"
#include "core/record/captions.h"
#include "core/record/job.h"
#include "core/record/message.h"
#include "i18n/language.h"

#include "settings/settings_store.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include <gtest/gtest.h>

namespace ferrolay::ui::test {
namespace {

// With neither value given, both tests that read every window skip, and expectedLanguage() falls
// back to Portuguese.
QString g_expected; // "pt_BR" or "en", as the test was told
// When this is set, everyWindow() writes its texts there before a test compares them, so a run
// that fails still leaves the new expectation behind.
QString g_written;  // where to write what was read, to renew the expectation

// The texts of the modal box that `open` brings up, read once it is up.
QList<ShownText> modalTexts(const QString& scene, const std::function<void()>& open)
{
    // `open` has to block in an event loop until its box closes: the lambda below writes to this
    // local through a reference.
    QList<ShownText> texts;
    // The timer is queued before the box exists and fires inside the box's own event loop. Closing
    // the box there is what lets `open` return. If no modal widget is up at that moment, nothing
    // is closed and the list stays empty.
    QTimer::singleShot(0, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            texts = shownTexts(scene, box);
            box->close();
        }
    });
    open();
    return texts;
}

// One state of the main window to read. The three options are object names of radio buttons,
// clicked in the order family, unit, angle.
struct MainScene {
    const char* name;
    const char* family; // the option clicked
    const char* unit;
    const char* angle;
};

// The order here is part of the expectation: the Portuguese test compares texts index by index, so
// a scene moved or inserted shifts all that follow, and the expected file must be renewed with it.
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
    // Each scene gets a window and store of its own, so no option or entry carries over from the
    // scene before.
    for (const MainScene& s : kMainScenes) {
        LoadedWindow w;
        for (const char* option : {s.family, s.unit, s.angle})
            w.click(option);
        // The status panel is computed off the GUI thread. Read too early, it could still show the
        // answer to the options before the last click.
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.window->statusUpToDate(); }, 60000));
        all += shownTexts(QString::fromLatin1(s.name), w.window.get());
    }

    // What a run tells, good and bad, with the folder's path left out.
    LoadedWindow w;
    // Two runs follow in one window: the first on the entries as loaded, the second after the
    // pitch box is given a text that is no number. The scripted dialogs keep the boxes of both, in
    // order, for the loop below.
    w.dialogs.answer = dir.filePath(QStringLiteral("QFP.PCB"));
    w.get<QPushButton>("Command1")->click();
    w.entry("Text5")->setText(QStringLiteral("x"));
    w.get<QPushButton>("Command1")->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.window->statusUpToDate(); }, 60000));
    all += shownTexts(QStringLiteral("main-bad-entry"), w.window.get());
    for (const ScriptedDialogs::Box& b : w.dialogs.boxes) {
        all.append({QStringLiteral("run:title"), b.title});
        // The temporary folder has a new name in each run, so its path is replaced with a fixed
        // mark. The text is copied first because replace() changes the string it is called on.
        all.append({QStringLiteral("run:text"), QString(b.text).replace(dir.path(), "<dir>")});
    }
}

void calculators(QList<ShownText>& all)
{
    // Families and units are mixed so that both millimetre and mil captions are read. The dialogs
    // open on the same part, that of readmeQfn24().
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
    // One dialog goes through the whole list of forms. The scene takes its name from the index, as
    // in "ipc-form0", so reordering the forms changes which texts belong to which name.
    auto* forms = d.findChild<QComboBox*>(QStringLiteral("leadForm"));
    for (int i = 0; i < forms->count(); ++i) {
        forms->setCurrentIndex(i);
        all += shownTexts(QStringLiteral("ipc-form%1").arg(i), &d);
    }
    // The decimal comma is what makes this box unreadable. The pitch is put right again before the
    // next scene, so that the standoff of 9 against a height of 1 is the fault left to tell.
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
    // A fixed name keeps the scenes independent of how names are made from the body.
    const KicadNamer namer = [](const QString&) { return QStringLiteral("QFP-24"); };
    KicadExportDialog d(nullptr, preset, namer);
    all += shownTexts(QStringLiteral("kicad"), &d);
    const struct {
        const char* box;
        const char* text;
    } faults[] = {{"kicadBody", "14"}, {"kicadPath", ""}};
    // The faults add up: the body still holds "14" when the path is emptied in the second round.
    for (const auto& f : faults) {
        d.findChild<QLineEdit*>(QString::fromLatin1(f.box))->setText(QString::fromLatin1(f.text));
        // setText() does not emit textEdited, which Qt sends for a user's typing, so the signal is
        // sent by hand. It goes out from the body box in both rounds, also when the path is the
        // box that changed.
        d.findChild<QLineEdit*>(QStringLiteral("kicadBody"))->textEdited(QString());
        all += shownTexts(QStringLiteral("kicad-fault-") + QString::fromLatin1(f.box), &d);
    }
    // The path is restored and the body cleared before the 3D box is ticked, so the earlier faults
    // do not mix with the one this scene is about.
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
    HelpWindow help(nullptr, helpFile());
    all += shownTexts(QStringLiteral("help"), &help);

    const QString file = dir.filePath(QStringLiteral("QFP.PCB"));
    all += shownTexts(QStringLiteral("save"), makeSaveDialog(nullptr, file).get());
    all += shownTexts(QStringLiteral("kicad-save"), makeKicadSaveDialog(nullptr, file).get());
    // The calls wrapped in modalTexts() block until their box is closed. The save dialogs above
    // are only made, not run, and can be read directly.
    all += modalTexts(QStringLiteral("replace"),
                      [&] { askToReplace(nullptr, QStringLiteral("QFP.PCB")); });
    QtDialogs dialogs;
    all += modalTexts(QStringLiteral("error"),
                      [&] { dialogs.error(nullptr, QStringLiteral("Ferrolay"), QString()); });
    // PDF output to a file in the temporary folder lets the print dialog open without a printer on
    // the machine.
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("QFP 1-1.pdf")));
    all += modalTexts(QStringLiteral("print"),
                      [&] { dialogs.printDialog().choose(nullptr, printer); });
}

// The ASSERT macros return from this function only. When one fails, the test is marked as failed
// but everyWindow() goes on with a shorter list.
void previews(QList<ShownText>& all)
{
    PreviewWindow p;
    p.resize(800, 700);
    const FootprintState s = stateFor(Job{});
    p.showFor(s, Job{}.entries);
    // The drawing is read further down, so the preview has to be finished first; the window must
    // also be exposed before the simulated mouse events are sent to it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.upToDate(); }, 20000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    QCoreApplication::processEvents();
    p.view()->setDimensionsShown(true);
    // The readouts over the first pad, and a measurement across the part.
    const auto& pads = p.view()->drawing()->pads;
    // Picks the first pad with a real size in both directions. The result is dereferenced at once,
    // so the default job's drawing must hold such a pad.
    const Pad& pad = *std::find_if(pads.begin(), pads.end(),
                                   [](const Pad& q) { return q.sx > 0 && q.sy > 0; });
    const QPoint at = p.view()->toWidget(QPointF(pad.x, pad.y)).toPoint();
    QTest::mouseMove(p.view(), at);
    // Both readouts are taken before the drag, because moving the mouse away from the pad would
    // change them.
    const QString cursor = p.view()->cursorText(), padReadout = p.view()->padText();
    // Dragging with the right button leaves a measurement, here from the pad's centre to a point
    // 40 pixels right and 30 down. Its text is read after the release.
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
    // As in the KiCad dialog, setText() alone does not count as typing, so textEdited is emitted
    // by hand for both limit boxes.
    gap->textEdited(gap->text());
    auto* web = p.findChild<QLineEdit*>(QStringLiteral("previewMinWeb"));
    web->setText(QStringLiteral("-1"));
    web->textEdited(web->text());
    all += shownTexts(QStringLiteral("preview-bad-limits"), &p);

    // The same footprint state with a pitch of "x", which makes the evaluation fail. The failure
    // is read for both files, KiCad first because that file is still selected.
    EntryTexts bad = Job{}.entries;
    bad.Text5 = "x";
    p.setFootprint(s, bad);
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.upToDate(); }, 20000));
    all += shownTexts(QStringLiteral("preview-failure-kicad"), &p);
    p.setFile(PreviewFile::Tango);
    all += shownTexts(QStringLiteral("preview-failure"), &p);
}

// Reads the windows in a fixed order, on which the expected file depends. The language must be
// bound beforehand, and the temporary folder lives until the end because several scenes keep paths
// into it.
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
    // EXPECT rather than ASSERT, since a function that returns a value cannot use ASSERT. A file
    // that does not open fails the test and yields an empty text. Resource paths such as
    // ":/help/manual.html" work here too.
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(f.readAll());
}

// A catalogue's entries: the Portuguese source and its English.
using Catalogue = std::vector<std::pair<QString, QString>>;

Catalogue windowCatalogue()
{
    // Pairs are kept in file order, duplicates included.
    Catalogue out;
    QFile f(QStringLiteral(FERROLAY_WINDOW_TS));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&f);
    // Holds the latest source until its translation arrives, so each message must have its source
    // first. Both elements must hold plain text: readElementText() raises an error on a child
    // element, and atEnd() then ends the loop.
    QString source;
    while (!xml.atEnd()) {
        // False here means an end tag or the end of the document, not only the latter, so the loop
        // goes on until atEnd().
        if (!xml.readNextStartElement())
            continue;
        if (xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation"))
            out.emplace_back(source, xml.readElementText());
    }
    return out;
}

QString withoutAccessKeys(QString s)
{
    // Drops an "&" that stands before a visible character and keeps one before a space: "&Arquivo"
    // becomes "Arquivo", and "A && B" becomes "A & B".
    return s.remove(QRegularExpression(QStringLiteral("&(?=\\S)")));
}

// The pieces of a source text between its placeholders that are long
// enough to say something in one language only.
QStringList phrases(const QString& source)
{
    // "pads %1 e %2" splits into "pads", "e" and an empty piece. Only "pads" reaches four letters
    // and is kept.
    QStringList out;
    for (QString piece :
         withoutAccessKeys(source).split(QRegularExpression(QStringLiteral("%\\d")))) {
        piece = piece.trimmed();
        static const QRegularExpression letters(QStringLiteral("\\p{L}"));
        // Counts letters, not characters, so a piece made of digits, signs and a short unit is
        // dropped however long it is.
        if (piece.count(letters) >= 4)
            out << piece;
    }
    return out;
}

bool containsPhrase(const QString& text, const QString& phrase)
{
    // The phrase must not touch a letter or digit on either side: "aviso" is not found in
    // "avisos". Lookarounds are used instead of \b because a phrase may begin or end with
    // punctuation, where \b would ask for a letter next to it. The match is case-sensitive.
    const QRegularExpression whole(QStringLiteral("(?<![\\p{L}\\p{N}])")
                                       + QRegularExpression::escape(phrase)
                                       + QStringLiteral("(?![\\p{L}\\p{N}])"),
                                   QRegularExpression::UseUnicodePropertiesOption);
    return withoutAccessKeys(text).contains(whole);
}

// The core's own texts, as the gettext catalogue holds them: each template
// with its English.
Catalogue coreCatalogue()
{
    // The pointers are used as C strings, so each text gathered here must end in a null character
    // and outlive this function.
    std::vector<const char*> texts;
    // Starts at 1, leaving out id 0, and stops before Count, which is the end mark and no message.
    for (std::size_t i = 1; i < std::size_t(MessageId::Count); ++i)
        texts.push_back(messageTemplate(MessageId(i)).data());
    for (const CaptionText& c : kCaptions)
        texts.push_back(c.text);
    for (const auto& l : ipc::kDensityLevels)
        texts.push_back(l.caption);
    for (const auto& b : ipc::kBallKinds)
        texts.push_back(b.caption);
    for (const auto& f : ipc::kLeadForms)
        texts.insert(texts.end(), {f.caption, f.covers});
    for (const auto& t : ipc::kFilletTables)
        texts.push_back(t.name);
    for (const ipc::FieldName* f :
         {&ipc::kLeadSpanField, &ipc::kTerminalLengthField, &ipc::kInnerSpanField,
          &ipc::kLeadWidthField, &ipc::kBallField, &ipc::kPitchField, &ipc::kFabricationField,
          &ipc::kPlacementField, &ipc::kBodyField, &ipc::kPullbackField, &ipc::kExposedPadField,
          &ipc::kBodyWField, &ipc::kBodyLField})
        texts.push_back(f->caption);
    // The English comes from the language bound at the time of the call, so this is of use only in
    // an English run. Empty captions are skipped, since gettext keeps the catalogue's header under
    // the empty text.
    Catalogue out;
    for (const char* t : texts)
        if (*t)
            out.emplace_back(QString::fromUtf8(t), QString::fromUtf8(i18n::translated(t)));
    return out;
}

// Names that are the same in both languages: the families, the units, the
// formats and the tools, and each language named in its own.
const std::set<QString> kNames = {
    "SOJ",       "QFP",     "BGA",      "XBGA", "QFN", "DFN",       "SON",
    "PLCC",      "mils",    "mm",       "mil",  "PCB", "KiCad",     "Tango",
    "IPC",       "JEDEC",   "Ferrolay", "OK",   "PDF", "kicad_mod", "pretty",
    "Português", "English", "Ver",      "Nx",   "Ny",  "MIN",       "MAX",
};

// Words of the texts whose English is their Portuguese, and the names.
std::set<QString> wordsOfBoth(const Catalogue& catalogue)
{
    // An entry counts when source and English are equal apart from access keys. Its words are then
    // allowed in any text, not only in that entry.
    std::set<QString> out = kNames;
    // A word is a letter followed by at least one more letter or underscore. Single letters, as in
    // "Largura  D", are therefore never collected, and "kicad_mod" stays one word. sameInBoth()
    // must split texts by the same pattern, or the sets would not match.
    static const QRegularExpression word(QStringLiteral("\\p{L}[\\p{L}_]+"));
    for (const auto& [source, english] : catalogue)
        if (withoutAccessKeys(source) == withoutAccessKeys(english))
            for (const auto& m : word.globalMatch(withoutAccessKeys(source)))
                out.insert(m.captured());
    return out;
}

// A text without words, such as a bare number, is the same in both languages.
bool sameInBoth(const QString& text, const std::set<QString>& words)
{
    static const QRegularExpression word(QStringLiteral("\\p{L}[\\p{L}_]+"));
    for (const auto& m : word.globalMatch(withoutAccessKeys(text)))
        if (!words.count(m.captured()))
            return false;
    return true;
}

TEST(WindowLanguage, EnglishShowsNoPortugueseText)
{
    if (g_expected != QLatin1String("en"))
        GTEST_SKIP() << "run in Portuguese";
    // The windows are opened in the language main() bound, so the run's environment must really
    // select English; --expect only says what to check for.
    const QList<ShownText> seen = everyWindow();
    Catalogue catalogue = windowCatalogue();
    ASSERT_FALSE(catalogue.empty());
    // The core's texts still without English count as the same in both:
    // the gettext catalogue's own check names them.
    for (const auto& entry : coreCatalogue())
        catalogue.push_back(entry);

    // No Portuguese source text whose English differs, anywhere, once the
    // core's texts that have no English yet are taken out. A piece that the
    // English keeps ("pads" in "pads %1 e %2") is a word of both.
    std::vector<QString> portuguese;
    // Three filters apply: the entry must differ between the languages, the piece must be long
    // enough for phrases(), and the English must not contain it.
    for (const auto& [source, english] : catalogue)
        if (withoutAccessKeys(source) != withoutAccessKeys(english))
            for (const QString& p : phrases(source))
                if (!containsPhrase(english, p))
                    portuguese.push_back(p);
    std::vector<QRegularExpression> untranslated;
    for (const auto& [source, english] : coreCatalogue())
        if (source == english && !phrases(source).isEmpty()) {
            QString pattern = QRegularExpression::escape(source);
            pattern.replace(QRegularExpression(QStringLiteral("%\\d")), QStringLiteral(".*?"));
            untranslated.emplace_back(pattern, QRegularExpression::DotMatchesEverythingOption);
        }
    for (const ShownText& t : seen) {
        // Works on a copy, so that a failure can print the text as it was shown.
        QString text = t.text;
        for (const QRegularExpression& u : untranslated)
            text.remove(u);
        for (const QString& p : portuguese)
            EXPECT_FALSE(containsPhrase(text, p))
                << t.where.toStdString() << ": \"" << t.text.toStdString() << "\" holds \""
                << p.toStdString() << "\"";
    }

    // Where today's Portuguese shows, the English differs unless every word
    // of it is a name or a word of both: a text forgotten by the catalogue
    // shows here.
    std::map<QString, QString> today;
    // Texts are looked up by place, not by index. For a place that occurs more than once,
    // emplace() keeps the first text.
    for (const ShownText& t : textsOfLines(readFile(QStringLiteral(FERROLAY_PT_TEXTS))))
        today.emplace(t.where, t.text);
    const std::set<QString> both = wordsOfBoth(catalogue);
    // Counts the places found in both lists. Without it, a change in how places are named would
    // leave nothing to compare and the loop would pass.
    int compared = 0;
    for (const ShownText& t : seen) {
        // The manuals are compared topic by topic below.
        const auto pt = today.find(t.where);
        if (pt == today.end() || t.where.startsWith(QLatin1String("help/")))
            continue;
        ++compared;
        if (pt->second == t.text) {
            EXPECT_TRUE(sameInBoth(t.text, both))
                << t.where.toStdString() << ": \"" << t.text.toStdString()
                << "\" is today's Portuguese";
        }
    }
    // With 100 texts read, at least 51 must have been compared. The skipped help topics count as
    // read but not as compared.
    EXPECT_GT(compared, seen.size() / 2) << "the windows' layout no longer matches today's";
}

TEST(WindowLanguage, PortugueseIsTodaysTextsByteForByte)
{
    if (g_expected != QLatin1String("pt_BR"))
        GTEST_SKIP() << "run in English";
    const QList<ShownText> seen = everyWindow();
    const QList<ShownText> expected = textsOfLines(readFile(QStringLiteral(FERROLAY_PT_TEXTS)));
    // Runs to the end of the longer list: a missing or extra text is compared with an empty string
    // and fails.
    for (qsizetype i = 0; i < std::max(seen.size(), expected.size()); ++i) {
        const QString a = i < seen.size() ? linesOf({seen[i]}) : QString();
        const QString b = i < expected.size() ? linesOf({expected[i]}) : QString();
        // Stops at the first difference, since one text too many would make each later line differ
        // as well.
        ASSERT_EQ(a.toStdString(), b.toStdString()) << "line " << i + 1;
    }
}

// The English manual beside the Portuguese one: the same topics, in the
// same order, with the same pictures, and the help window opens the one of
// the window's language.
TEST(WindowLanguage, TheManualsHaveTheSameTopicsAndPictures)
{
    // Collects heading tags, anchor names, link targets and picture sources in document order. The
    // headings' words are left out because they differ between the languages.
    const auto outline = [](const QString& file) {
        QStringList out;
        static const QRegularExpression marks(
            QStringLiteral("<(h[12])>|name=\"([^\"]+)\"|href=\"([^\"]+)\"|src=\"([^\"]+)\""));
        for (const auto& m : marks.globalMatch(readFile(file)))
            out << m.captured(0);
        return out;
    };
    const QStringList portuguese = outline(QStringLiteral(":/help/manual.html"));
    // Guards the comparison below: two manuals that could not be read would both give an empty
    // outline and be equal.
    EXPECT_GT(portuguese.size(), 30);
    EXPECT_EQ(outline(QStringLiteral(":/help/manual_en.html")), portuguese);

    HelpWindow help(nullptr, helpFile());
    const bool english = g_expected == QLatin1String("en");
    EXPECT_EQ(help.documentTitle(), english ? "Ferrolay Manual" : "Ajuda do Ferrolay");
}

i18n::Language expectedLanguage()
{
    return g_expected == QLatin1String("en") ? i18n::Language::English : i18n::Language::Portuguese;
}

// Day before month in Portuguese, month before day in English; letters in
// neither, and the clock's hours as each language reads them.
TEST(WindowLanguage, DatesAndTimesFollowTheLanguageAndNumbersKeepThePoint)
{
    // The stored unit opens the window in millimetres, where the entry has a fraction. The
    // expected "5.08" is the same in both languages.
    LoadedWindow w(Settings{{"Unit", "39.37"}});
    EXPECT_EQ(w.text("Text3"), QStringLiteral("5.08"));
    const QDate today = QDate::currentDate();
    const bool english = expectedLanguage() == i18n::Language::English;
    const QString date = w.get<QLabel>("sbDate")->text();
    EXPECT_EQ(date,
              today.toString(english ? QStringLiteral("M/d/yy") : QStringLiteral("dd/MM/yyyy")));
    const QString time = w.get<QLabel>("sbTime")->text();
    // The space before AM or PM may be a no-break one, depending on the locale data. \s matches
    // such a space only with the Unicode option.
    static const QRegularExpression clock12(QStringLiteral("^\\d{1,2}:\\d\\d\\s[AP]M$"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression clock24(QStringLiteral("^\\d\\d:\\d\\d$"));
    EXPECT_TRUE((english ? clock12 : clock24).match(time).hasMatch()) << time.toStdString();
}

// The paper is the one thing that follows the system: Letter in the US.
TEST(WindowLanguage, ThePrintDialogOpensOnTheSystemsPaper)
{
    if (expectedLanguage() != i18n::Language::English || !qEnvironmentVariableIsSet("LOCPATH"))
        GTEST_SKIP() << "needs the en_US locale";
    // The scripted dialog stands in for the user and keeps the page size it was offered. That is
    // checked for presence before it is read.
    ScriptedPrintDialog dialog;
    printCheckPage(nullptr, stateFor(Job{}), EntryTexts{}, dialog);
    ASSERT_TRUE(dialog.offered);
    EXPECT_EQ(dialog.offered->id(), QPageSize::Letter);
}

// Each menu's access keys, and the menu bar's, are its own.
TEST(WindowLanguage, AccessKeysAreUniqueInEachMenu)
{
    LoadedWindow w;
    const auto key = [](const QString& text) {
        // Gives the letter after the first "&" in lower case, so "&File" and "&final" would clash.
        // A missing or trailing "&" gives a null character, which the checks below reject.
        const qsizetype at = text.indexOf(QLatin1Char('&'));
        return at < 0 || at + 1 >= text.size() ? QChar() : text[at + 1].toLower();
    };
    std::map<QChar, QString> bar;
    for (QMenu* menu : w.window->menuBar()->findChildren<QMenu*>()) {
        const QChar k = key(menu->title());
        EXPECT_FALSE(k.isNull()) << menu->title().toStdString();
        // emplace() reports false when the key is already taken, and the map keeps the earlier
        // owner. For the entries below, that lets the message name both texts.
        EXPECT_TRUE(bar.emplace(k, menu->title()).second) << menu->title().toStdString();
        std::map<QChar, QString> entries;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator())
                continue;
            const QChar e = key(a->text());
            EXPECT_FALSE(e.isNull()) << a->text().toStdString();
            EXPECT_TRUE(entries.emplace(e, a->text()).second)
                << a->text().toStdString() << " shares its key with " << entries[e].toStdString();
        }
    }
    // Also keeps the test from passing when no menu is found.
    EXPECT_EQ(bar.size(), 3u);
}

// What the store holds names the language; anything else leaves it to the
// environment, as an empty choice does.
TEST(WindowLanguage, TheStoredChoiceNamesTheLanguage)
{
    // The match is exact: "EN" is not "en" and leaves the choice to the environment, as "fr" and
    // the empty text do.
    const struct {
        const char* stored;
        std::optional<i18n::Language> language; // none: the environment's
    } cases[] = {{"pt_BR", i18n::Language::Portuguese},
                 {"en", i18n::Language::English},
                 {"", std::nullopt},
                 {"fr", std::nullopt},
                 {"EN", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(windowLanguage(c.stored), c.language.value_or(expectedLanguage())) << c.stored;
}

// "Idioma / Language" picks the other language; the next start, on the
// same store, speaks it whatever the environment says, and "do sistema"
// gives the environment its say again.
TEST(WindowLanguage, TheChosenLanguageOutlivesARestartAndOverridesTheLocale)
{
    QTemporaryDir dir;
    // A store on a real file, unlike the in-memory one of the other tests, because the choice has
    // to pass from one start to the next.
    const std::string ini = dir.filePath(QStringLiteral("Ferrolay.conf")).toStdString();
    const bool english = expectedLanguage() == i18n::Language::English;
    const char* other = english ? "mnuLanguagePortuguese" : "mnuLanguageEnglish";
    // Binding a language leaves it in LANGUAGE for the programs started
    // later; each start here begins with the environment the test had.
    const std::optional<QByteArray> language
        = qEnvironmentVariableIsSet("LANGUAGE") ? std::optional(qgetenv("LANGUAGE")) : std::nullopt;
    // Plays one start of the program: restores the environment, opens the store anew, binds the
    // language it names and loads a window. It then makes the choice, if one is given, and leaves
    // by the button.
    const auto start = [&](const char* choose) {
        if (language)
            qputenv("LANGUAGE", *language);
        else
            qunsetenv("LANGUAGE");
        const auto store = makeQSettingsStore(ini);
        useWindowLanguage(*qApp, windowLanguage(languageSetting(*store)));
        ScriptedDialogs dialogs;
        FrmMain window(*store, dialogs);
        window.load();
        // Read before the choice is made, so the returned title shows the language this start
        // began with. The effect of the choice is seen in the next call.
        const QString file = window.findChild<QMenu*>(QStringLiteral("mnuFile"))->title();
        if (choose) {
            window.findChild<QAction*>(QString::fromLatin1(choose))->trigger();
            EXPECT_EQ(dialogs.boxes.size(), 1u);
            window.Command2_Click();
        }
        return file;
    };
    // In an English run the first start shows "&File" and picks Portuguese. The second shows
    // "&Arquivo" despite the environment and picks the system's language. The third is back at
    // "&File". The order of the three calls matters, as each reads what the one before stored.
    EXPECT_EQ(start(other), english ? "&File" : "&Arquivo");
    EXPECT_EQ(start("mnuLanguageSystem"), english ? "&Arquivo" : "&File");
    EXPECT_EQ(start(nullptr), english ? "&File" : "&Arquivo");
    // Environment and bound language belong to the whole process, so both are put back for the
    // tests that run after this one.
    if (language)
        qputenv("LANGUAGE", *language);
    else
        qunsetenv("LANGUAGE");
    useWindowLanguage(*qApp, expectedLanguage());
}

} // namespace
} // namespace ferrolay::ui::test

int main(int argc, char** argv)
{
    // Set before QApplication is made, because its constructor loads the platform plugin. A
    // platform named by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // As the program starts, on a store that holds no choice: the
    // environment alone decides.
    ferrolay::ui::prepareApplication(app);
    ferrolay::ui::useWindowLanguage(app, ferrolay::ui::windowLanguage({}));
    ::testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest() has removed its own flags and lowered argc, so this loop sees what is left.
    // "--expect=en" gives "en" after the 9 characters of the prefix; arguments with neither prefix
    // are ignored.
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QLatin1String("--expect=")))
            ferrolay::ui::test::g_expected = a.mid(9);
        else if (a.startsWith(QLatin1String("--write=")))
            ferrolay::ui::test::g_written = a.mid(8);
    }
    return RUN_ALL_TESTS();
}
