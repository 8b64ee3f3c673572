// An R 0603 and an SOT-23-5 made in the window, from its boxes and from its
// calculator, give ferrolay-gen's bytes: the Tango file and the KiCad
// footprint. A family whose builder has not come yet is skipped, as the
// batch tool refuses it.

#include "ui_test_support.h"

#include "ui/preview/preview_window.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <span>

#include <gtest/gtest.h>

namespace ferrolay::ui::test {
namespace {

// A file that cannot be opened gives a marker instead of empty bytes, so a failed comparison says
// which side was absent. Two absent files would give equal markers, so the tests check the exit
// code and the message box before they compare.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

struct GenRun {
    int exitCode = -1;
    QString err;
};

// Runs the batch tool to its end, with a limit of 60 seconds. The check is an EXPECT because
// gtest's ASSERT macros need a function returning void. The error text is decoded as UTF-8 so that
// the accented words pending() looks for can match.
GenRun runGen(const QStringList& args)
{
    QProcess gen;
    gen.start(QStringLiteral(FERROLAY_GEN), args);
    EXPECT_TRUE(gen.waitForFinished(60000));
    return {gen.exitCode(), QString::fromUtf8(gen.readAllStandardError())};
}

// What the stand-ins say until a family's builder, or its Tango file, comes.
bool pending(const QString& err) { return err.contains(QStringLiteral("ainda não é feito")); }

// One way of making a part in the window, beside the options that make it in the batch tool. The
// name is also the expected file name and footprint name, and the unit here must agree with the
// one in gen.
struct Part {
    const char* name;
    bool millimetres;
    int row; // of the "Outros" list
    // What is typed in the boxes Text2 to Text6 and the "Peça" list.
    std::vector<const char*> boxes;
    // Null leaves the list at what the family proposes.
    const char* package;
    // Played on the calculator instead, when set.
    std::function<void(OtherCalculatorDialog&)> calculator;
    QStringList gen; // the same part as ferrolay-gen's options
};

// gtest prints a parameter with this when a test fails; an empty calculator function means the
// part was typed in the boxes.
std::ostream& operator<<(std::ostream& os, const Part& p)
{
    return os << p.name << (p.millimetres ? " in mm" : " in mils")
              << (p.calculator ? " from the calculator" : " from the boxes");
}

void chooseInList(LoadedWindow& w, int row)
{
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is sent
    // by hand after the index is set.
    auto* list = w.get<QComboBox>("ComboOutros");
    list->setCurrentIndex(row);
    emit list->activated(row);
}

template <class W> W* in(QDialog& d, const char* name)
{
    return d.findChild<W*>(QString::fromLatin1(name));
}

// The family is chosen first because that choice puts its own texts in the boxes; what is typed
// before it would be set aside with the previous family's.
void fill(LoadedWindow& w, const Part& p)
{
    chooseInList(w, p.row);
    const char* names[] = {"Text2", "Text3", "Text4", "Text5", "Text6"};
    // A shorter list fills from Text2 on and leaves the later boxes as they are; names has five
    // entries, so a part may have no more than five texts.
    for (std::size_t i = 0; i < p.boxes.size(); ++i)
        w.entry(names[i])->setText(QString::fromUtf8(p.boxes[i]));
    if (p.package)
        w.get<QComboBox>("ComboPackage")->setCurrentText(QString::fromLatin1(p.package));
    if (p.calculator) {
        // Stands in for the user at the dialog, so it must be in place before the menu action is
        // triggered. An empty calculation fails the test with the dialog's own problem text.
        w.dialogs.otherCalculatorUse = [&](OtherCalculatorDialog& d) {
            p.calculator(d);
            EXPECT_TRUE(d.calculation()) << d.problem().toStdString();
            return d.calculation();
        };
        w.window->findChild<QAction*>(QStringLiteral("mnuFileIpc"))->trigger();
        ASSERT_EQ(w.dialogs.otherCalculatorParts.size(), 1u);
    }
}

class OtherFamilyBytes : public ::testing::TestWithParam<Part> {
protected:
    void SetUp() override
    {
        // The family's builder: the window's calculator shows its lands.
        const GenRun probe
            = runGen(QStringList(GetParam().gen) << "--kicad" << dir.filePath("probe.kicad_mod"));
        // Only the "not made yet" message skips the test. Another failure of the tool lets the
        // body run, where it is reported as a failure.
        if (probe.exitCode != 0 && pending(probe.err))
            GTEST_SKIP() << probe.err.toStdString();
    }
    // gtest builds a new fixture for each test, so each has its own folder, removed with the
    // fixture.
    QTemporaryDir dir;
};

TEST_P(OtherFamilyBytes, TheKicadFootprintIsTheBatchToolsOwn)
{
    const Part& p = GetParam();
    LoadedWindow w(p.millimetres ? Settings{{"Unit", "39.37"}} : Settings{});
    fill(w, p);
    // Under one name in two folders: a lone footprint is named after its file.
    ASSERT_TRUE(QDir(dir.path()).mkpath("window") && QDir(dir.path()).mkpath("gen"));
    const QString file = QString::fromLatin1(p.name) + ".kicad_mod";
    const QString mine = dir.filePath("window/" + file);
    const QString theirs = dir.filePath("gen/" + file);
    // The options are copied first, since appending to the list would change it and the table is
    // shared by the tests.
    const GenRun gen = runGen(QStringList(p.gen) << "--kicad" << theirs);
    ASSERT_EQ(gen.exitCode, 0) << gen.err.toStdString();

    // The answer to the file dialog has to be set before the action asks for it.
    w.dialogs.kicadAnswer = mine;
    w.window->findChild<QAction*>(QStringLiteral("mnuFileKicad"))->trigger();
    ASSERT_EQ(w.dialogs.boxes.size(), 1u);
    ASSERT_FALSE(w.dialogs.boxes[0].error) << w.dialogs.boxes[0].text.toStdString();
    EXPECT_EQ(contents(mine), contents(theirs));
    // The file is proposed under the part's library name.
    ASSERT_EQ(w.dialogs.kicadPresets.size(), 1u);
    EXPECT_EQ(QFileInfo(w.dialogs.kicadPresets[0]).fileName(),
              QString::fromLatin1(p.name) + ".kicad_mod");
}

TEST_P(OtherFamilyBytes, TheTangoFileIsTheBatchToolsOwn)
{
    const Part& p = GetParam();
    LoadedWindow w(p.millimetres ? Settings{{"Unit", "39.37"}} : Settings{});
    fill(w, p);
    const QString mine = dir.filePath(QStringLiteral("WINDOW.PCB"));
    const QString theirs = dir.filePath(QStringLiteral("GEN.PCB"));
    const GenRun gen = runGen(QStringList(p.gen) << "--output" << theirs);
    w.dialogs.answer = mine;
    w.window->Command1_Click();
    ASSERT_EQ(w.dialogs.boxes.size(), 1u);
    // SetUp probed the KiCad output only, so a family can get this far without a Tango file; the
    // window must then refuse as the tool does.
    if (gen.exitCode != 0 && pending(gen.err)) {
        // Refused alike, and nothing written.
        EXPECT_TRUE(w.dialogs.boxes[0].error);
        EXPECT_TRUE(pending(w.dialogs.boxes[0].text)) << w.dialogs.boxes[0].text.toStdString();
        EXPECT_FALSE(QFile::exists(mine));
        GTEST_SKIP() << gen.err.toStdString();
    }
    ASSERT_EQ(gen.exitCode, 0) << gen.err.toStdString();
    ASSERT_FALSE(w.dialogs.boxes[0].error) << w.dialogs.boxes[0].text.toStdString();
    EXPECT_EQ(contents(mine), contents(theirs));
}

// The 1:1 page of a part of the list is its model's, as ferrolay-gen lays
// it out; the preview, which draws only the seed's runs, says it cannot.
TEST_P(OtherFamilyBytes, ThePageIsPrintedAndThePreviewShowsIt)
{
    const Part& p = GetParam();
    LoadedWindow w(p.millimetres ? Settings{{"Unit", "39.37"}} : Settings{});
    fill(w, p);
    const QString pdf = dir.filePath(QStringLiteral("folha.pdf"));
    w.dialogs.print.pdfFile = pdf;
    w.window->mnuFilePrint_Click();
    ASSERT_EQ(w.dialogs.boxes.size(), 1u);
    EXPECT_FALSE(w.dialogs.boxes[0].error) << w.dialogs.boxes[0].text.toStdString();
    EXPECT_TRUE(contents(pdf).startsWith("%PDF"));

    w.window->mnuFilePreview_Click();
    // Still the one box from printing: opening the preview must add no message.
    EXPECT_EQ(w.dialogs.boxes.size(), 1u);
    auto* preview = w.window->findChild<PreviewWindow*>();
    ASSERT_NE(preview, nullptr);
    // The preview may not be up to date as soon as it opens, so its content is read only after
    // this wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->upToDate(); }, 20000));
    EXPECT_FALSE(preview->showsFailure()) << preview->failureText().toStdString();
    ASSERT_NE(preview->view()->kicad(), nullptr);
    EXPECT_EQ(preview->view()->kicad()->footprint.name, p.name);
}

void chooseSize(OtherCalculatorDialog& d, const char* code)
{
    auto* size = in<QComboBox>(d, "size");
    ASSERT_NE(size, nullptr);
    // Looks up the item's data, not its visible text; findData gives -1 for a code the list lacks.
    const int at = size->findData(QString::fromLatin1(code));
    ASSERT_GE(at, 0) << code;
    size->setCurrentIndex(at);
}

void typeSot235(OtherCalculatorDialog& d, bool millimetres)
{
    const std::pair<const char*, const char*> mm[] = {
        {"n", "5"},
        {"lead-spanMin", "2.8"},
        {"lead-spanMax", "2.8"},
        {"lead-lengthMin", "0.3"},
        {"lead-lengthMax", "0.6"},
        {"lead-widthMin", "0.3"},
        {"lead-widthMax", "0.5"},
        {"pitch", "0.95"},
        {"body", "1.6x2.9"},
    };
    // The millimetre figures rounded, not converted exactly: 2.8 mm is 110.24 mils and is typed as
    // 110, 0.95 mm is 37.402 and is typed as 37.4. The mils row of kParts therefore has options of
    // its own.
    const std::pair<const char*, const char*> mils[] = {
        {"n", "5"},
        {"lead-spanMin", "110"},
        {"lead-spanMax", "110"},
        {"lead-lengthMin", "12"},
        {"lead-lengthMax", "24"},
        {"lead-widthMin", "12"},
        {"lead-widthMax", "20"},
        {"pitch", "37.4"},
        {"body", "63x114"},
    };
    // Both arrays need the same length: the spans carry it in their type, and the conditional
    // needs one common type.
    for (const auto& [name, text] : millimetres ? std::span(mm) : std::span(mils))
        in<QLineEdit>(d, name)->setText(QString::fromLatin1(text));
}

// Must match the millimetre figures of typeSot235, with each Min and Max pair joined by a colon,
// so 0.3 and 0.6 become 0.3:0.6.
const QStringList kSot235Mm
    = {"--family",    "sot",     "--unit",        "mm",      "--n",          "5",
       "--lead-span", "2.8:2.8", "--lead-length", "0.3:0.6", "--lead-width", "0.3:0.5",
       "--pitch",     "0.95",    "--body",        "1.6x2.9"};

// The SOT texts follow the boxes' order, with pitch in Text5 before width in Text6, unlike the
// options. The row typed in the boxes gives no body, which only the calculator rows fill in.
const Part kParts[] = {
    {"R_0603_1608Metric",
     true,
     0,
     {"0603"},
     "R",
     {},
     {"--family", "chip", "--unit", "mm", "--size", "0603", "--package", "R"}},
    // The same in mils: the size needs no unit.
    {"R_0603_1608Metric",
     false,
     0,
     {"0603"},
     "R",
     {},
     {"--family", "chip", "--unit", "mils", "--size", "0603", "--package", "R"}},
    {"R_0603_1608Metric",
     true,
     0,
     {},
     nullptr,
     [](OtherCalculatorDialog& d) { chooseSize(d, "0603"); },
     {"--family", "chip", "--unit", "mm", "--size", "0603", "--package", "R"}},
    {"SOT-23-5",
     true,
     2,
     {"5", "2.8:2.8", "0.3:0.6", "0.95", "0.3:0.5"},
     nullptr,
     {},
     {"--family", "sot", "--unit", "mm", "--n", "5", "--lead-span", "2.8:2.8", "--lead-length",
      "0.3:0.6", "--lead-width", "0.3:0.5", "--pitch", "0.95"}},
    {"SOT-23-5",
     true,
     2,
     {},
     nullptr,
     [](OtherCalculatorDialog& d) { typeSot235(d, true); },
     kSot235Mm},
    {"SOT-23-5",
     false,
     2,
     {},
     nullptr,
     [](OtherCalculatorDialog& d) { typeSot235(d, false); },
     {"--family", "sot", "--unit", "mils", "--n", "5", "--lead-span", "110:110", "--lead-length",
      "12:24", "--lead-width", "12:20", "--pitch", "37.4", "--body", "63x114"}},
};

INSTANTIATE_TEST_SUITE_P(Parts, OtherFamilyBytes, ::testing::ValuesIn(kParts),
                         [](const auto& test) {
                             const Part& p = test.param;
                             std::string name = p.name;
                             // gtest allows only letters, digits and underscores in these names
                             // and wants each one unique, hence the unit and source suffixes:
                             // SOT-23-5 becomes SOT_23_5_mm_calculator.
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name + (p.millimetres ? "_mm" : "_mils")
                                 + (p.calculator ? "_calculator" : "_boxes");
                         });

} // namespace
} // namespace ferrolay::ui::test
