/*
 * Runs generations from the main window and holds the results against the batch tool's file for
 * the same choices, or against bytes written out here. A test stores settings, types entries, sets
 * the path that the fake file dialog will answer, and only then triggers the run; afterwards it
 * reads the recorded message boxes and the file. Typing alone does not change the window's state,
 * and a failed or cancelled run leaves files as they were. The last two tests write into a FIFO
 * instead of a file.
 */
#include "ui_test_support.h"

#include <QAction>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace ferrolay::ui::test {
namespace {

enum class Trigger { Button, Menu };

void run(LoadedWindow& w, Trigger how)
{
    if (how == Trigger::Button)
        w.get<QPushButton>("Command1")->click();
    else
        w.window->findChild<QAction*>(QStringLiteral("mnuFileSave"))->trigger();
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The batch tool's file for the same choices and the window's entry texts.
QByteArray fromGen(const QTemporaryDir& dir, const LoadedWindow& w, QStringList choices,
                   int swell = 6)
{
    // Reads the entries from the window, so a test that types nothing still passes the tool the
    // texts the load put there. The output name is fixed, so a second call in the same folder
    // overwrites the first file.
    const QString out = dir.filePath(QStringLiteral("gen.PCB"));
    choices << "--n" << w.text("Text2") << "--a" << w.text("Text3") << "--b" << w.text("Text4")
            << "--c" << w.text("Text5") << "--d" << w.text("Text6") << "--swell"
            << QString::number(swell) << "--output" << out;
    QProcess gen;
    gen.start(QStringLiteral(FERROLAY_GEN), choices);
    // Expectations, not assertions: an ASSERT needs a function that returns void, and this one
    // returns bytes.
    EXPECT_TRUE(gen.waitForFinished(60000));
    EXPECT_EQ(gen.exitCode(), 0) << gen.readAllStandardError().toStdString();
    return contents(out);
}

void type(LoadedWindow& w, const std::vector<const char*>& texts)
{
    // Fills the boxes in order and stops at the end of the list, so an empty list leaves the
    // loaded texts; more than five texts would run past the array.
    const char* boxes[] = {"Text2", "Text3", "Text4", "Text5", "Text6"};
    for (std::size_t i = 0; i < texts.size(); ++i)
        w.entry(boxes[i])->setText(QString::fromUtf8(texts[i]));
}

// One case. The choices must mirror the stored settings by hand, as nothing here derives one from
// the other.
struct Footprint {
    const char* name;
    std::map<std::string, std::string> stored;
    std::vector<const char*> typed; // none: the texts the load put there
    QStringList choices;
};

class SameAsBatchTool : public ::testing::TestWithParam<std::tuple<Footprint, Trigger>> {};

TEST_P(SameAsBatchTool, WritesTheSameBytes)
{
    const auto& [f, how] = GetParam();
    QTemporaryDir dir;
    LoadedWindow w(f.stored);
    type(w, f.typed);
    const QString path = dir.filePath(QStringLiteral("out.PCB"));
    w.dialogs.answer = path;

    run(w, how);

    ASSERT_EQ(w.dialogs.boxes.size(), 1u);
    EXPECT_FALSE(w.dialogs.boxes[0].error) << w.dialogs.boxes[0].text.toStdString();
    const QByteArray written = contents(path);
    EXPECT_EQ(written, fromGen(dir, w, f.choices));
    // Keeps two empty results, or two 9-byte marks for a missing file, from passing as equal
    // files.
    EXPECT_GT(written.size(), 100);
}

// A stored Unit of 39.37, the mils in a millimetre, goes with --unit mm, and a stored angle of 1
// with --angle 45. The last case feeds texts that are not plain numbers, so window and tool must
// read a decimal comma, trailing letters and an empty box alike.
const Footprint kFootprints[] = {
    {"soj_mils_0", {}, {}, {"--family", "soj"}},
    {"qfp_mils_45",
     {{"qfp", "1"}, {"angle", "1"}},
     {"44", "500", "80", "31.5", "24"},
     {"--family", "qfp", "--angle", "45"}},
    {"qfp_mm_0_as_loaded",
     {{"qfp", "1"}, {"Unit", "39.37"}},
     {},
     {"--family", "qfp", "--unit", "mm"}},
    {"soj_mm_45_as_loaded",
     {{"Unit", "39.37"}, {"angle", "1"}},
     {},
     {"--family", "soj", "--unit", "mm", "--angle", "45"}},
    {"bga_mils_45",
     {{"bga", "1"}, {"angle", "1"}},
     {"6", "5", "80", "50", "24"},
     {"--family", "bga", "--angle", "45"}},
    {"xbga_mm_0",
     {{"bga", "1"}, {"xbga", "1"}, {"Unit", "39.37"}},
     {"8", "7", "0", "1", "0.6"},
     {"--family", "xbga", "--unit", "mm"}},
    {"odd_entries", {}, {"25", "12,5", "80x", "", "abc"}, {"--family", "soj"}},
};

INSTANTIATE_TEST_SUITE_P(Families, SameAsBatchTool,
                         ::testing::Combine(::testing::ValuesIn(kFootprints),
                                            ::testing::Values(Trigger::Button, Trigger::Menu)),
                         [](const auto& test) {
                             return std::string(std::get<0>(test.param).name)
                                 + (std::get<1>(test.param) == Trigger::Button ? "_button"
                                                                               : "_menu");
                         });

TEST(GenerationRun, WritesTheKnownQfpFileAndThenReportsIt)
{
    QTemporaryDir dir;
    LoadedWindow w(Settings{{"qfp", "1"}});
    type(w, {"8", "300", "80", "50", "24"});
    const QString path = dir.filePath(QStringLiteral("QFP.PCB"));
    w.dialogs.answer = path;

    run(w, Trigger::Button);

    // With A = 300 the row centres lie 150 either side of 2000, at 1850 and 2150; with C = 50 and
    // two pins a side the pins lie at 1975 and 2025. Pads are 24 x 80 in the horizontal rows and
    // turn to 80 x 24 in the vertical ones. The line at 1898 is 1850 + 40 + 8, so it runs 8 mils
    // inside the pads' inner ends.
    const QByteArray expected
        = ";Tango-PCB PLUS V2.11a Series II\r\n"
          "VERSION 1 3 A\r\n"
          "BOARD 0 0  4000 4000 0 0\r\n"
          "PAD SQ 24  80 0 TL NP \"1\" 1975  1850 0 0 0\r\n"
          "ARC 10 270 360 20 8 1975  1760 0 0 0\r\n"
          "TEXT \".REFDES\" 40 0 8 8  1856  1621  1852  1617  2020  1665  0  0 \r\n"
          "TEXT \".TYPE\" 40 0 8 8  1806  1681  1802  1677  1896  1725  0  0 \r\n"
          "PAD SQ 24  80 0 TL NP \"2\" 2025  1850 0 0 0\r\n"
          "LINE 10 8 1975  1898  2025  1898 0 0 0\r\n"
          "PAD SQ 80  24 0 TL NP \"3\" 2150  1975 0 0 0\r\n"
          "PAD SQ 80  24 0 TL NP \"4\" 2150  2025 0 0 0\r\n"
          "LINE 10 8 2102  1975  2102  2025 0 0 0\r\n"
          "PAD SQ 24  80 0 TL NP \"5\" 2025  2150 0 0 0\r\n"
          "PAD SQ 24  80 0 TL NP \"6\" 1975  2150 0 0 0\r\n"
          "LINE 10 8 2025  2102  1975  2102 0 0 0\r\n"
          "PAD SQ 80  24 0 TL NP \"7\" 1850  2025 0 0 0\r\n"
          "PAD SQ 80  24 0 TL NP \"8\" 1850  1975 0 0 0\r\n"
          "LINE 10 8 1898  2025  1898  1975 0 0 0\r\n";
    EXPECT_EQ(contents(path), expected);

    ASSERT_EQ(w.dialogs.boxes.size(), 1u);
    const auto& box = w.dialogs.boxes[0];
    EXPECT_EQ(box.title, "Ferrolay");
    EXPECT_EQ(box.text, "Arquivo " + path + " Gerado com Sucesso.");
    // The file was complete by the time the message came up.
    EXPECT_EQ(box.fileSizeThen, expected.size());
    EXPECT_EQ(w.window->state().filename, path.toStdString());
    EXPECT_EQ(w.window->state().N, 8);
    EXPECT_EQ(w.window->state().d, 300);
}

TEST(GenerationRun, TheDialogIsPresetWithTheLastPath)
{
    QTemporaryDir dir;
    LoadedWindow w;
    const QString path = dir.filePath(QStringLiteral("a.PCB"));
    w.dialogs.answer = path;
    run(w, Trigger::Menu);
    run(w, Trigger::Button);
    // The stored default is a Windows path: its name is proposed at home.
    EXPECT_EQ(w.dialogs.presets,
              (std::vector<QString>{QDir::home().filePath(QStringLiteral("QFP.PCB")), path}));
}

struct Proposal {
    const char* stored;
    const char* proposed; // relative to the home folder when it has no "/"
};

class ProposedPath : public ::testing::TestWithParam<Proposal> {};

TEST_P(ProposedPath, AWindowsPathBecomesItsNameInTheHomeFolder)
{
    const QString proposed = QString::fromUtf8(GetParam().proposed);
    // An empty proposal must be kept out of filePath, which would turn it into the home folder
    // itself.
    const QString expected = proposed.startsWith('/') || proposed.isEmpty()
        ? proposed
        : QDir::home().filePath(proposed);
    EXPECT_EQ(ui::proposedPath(QString::fromUtf8(GetParam().stored)), expected);
}

// Backslashes or a drive letter mark a Windows path, of which the part after the last backslash or
// the colon is kept; the paths with forward slashes pass unchanged, comma and space included, and
// an empty one stays empty.
INSTANTIATE_TEST_SUITE_P(
    Paths, ProposedPath,
    ::testing::Values(
        Proposal{"C:\\QFP.PCB", "QFP.PCB"}, Proposal{"c:\\pcb\\lib\\SOJ 24.PCB", "SOJ 24.PCB"},
        Proposal{"D:QFP.PCB", "QFP.PCB"}, Proposal{"\\\\server\\share\\a.blk", "a.blk"},
        Proposal{"pcb\\x.PCB", "x.PCB"}, Proposal{"/home/ana/pcb/qfp.PCB", "/home/ana/pcb/qfp.PCB"},
        Proposal{"/tmp/a, b.PCB", "/tmp/a, b.PCB"}, Proposal{"", ""}));

TEST(GenerationRun, ACancelledDialogEndsTheRunWithoutWritingOrReading)
{
    QTemporaryDir dir;
    LoadedWindow w;
    w.entry("Text2")->setText(QStringLiteral("30"));
    w.dialogs.answer.reset();

    run(w, Trigger::Button);
    run(w, Trigger::Menu);

    EXPECT_EQ(w.dialogs.presets.size(), 2u);
    EXPECT_TRUE(w.dialogs.boxes.empty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_EQ(w.window->state().filename, "C:\\QFP.PCB");
    // Still the loaded count: the typed 30 did not reach the state, as a cancelled run stops
    // before it takes the entries.
    EXPECT_EQ(w.window->state().N, 24);
}

// A null box means that nothing is typed and the case fails for its path alone. missingDirectory
// also decides whether an older file is put at the path first.
struct Failure {
    const char* name;
    std::map<std::string, std::string> stored;
    const char* box;
    const char* text;
    bool missingDirectory;
};

class FailingRun : public ::testing::TestWithParam<Failure> {};

TEST_P(FailingRun, ShowsTheCauseWritesNothingAndKeepsTheWindow)
{
    const Failure& f = GetParam();
    QTemporaryDir dir;
    LoadedWindow w(f.stored);
    w.window->show();
    const QString path = f.missingDirectory ? dir.filePath(QStringLiteral("none/x.PCB"))
                                            : dir.filePath(QStringLiteral("x.PCB"));
    if (!f.missingDirectory) {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("older file");
    }
    if (f.box)
        w.entry(f.box)->setText(QString::fromLatin1(f.text));
    w.dialogs.answer = path;

    run(w, Trigger::Button);

    ASSERT_EQ(w.dialogs.boxes.size(), 1u);
    const auto& box = w.dialogs.boxes[0];
    EXPECT_TRUE(box.error);
    EXPECT_EQ(box.title, "Ferrolay");
    EXPECT_TRUE(box.text.contains(path)) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains("não foi gerado")) << box.text.toStdString();
    // Takes what follows the first blank line: the message is a headline, a blank line and then
    // the cause, which has to say something.
    const QString cause = box.text.section(QStringLiteral("\n\n"), 1);
    EXPECT_FALSE(cause.trimmed().isEmpty()) << box.text.toStdString();
    if (f.missingDirectory) {
        EXPECT_FALSE(QFile::exists(path));
    } else {
        EXPECT_EQ(contents(path), "older file");
    }
    // One file at most, the older one: no half-written or temporary file shows up in the listing.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), f.missingDirectory ? 0 : 1);
    EXPECT_TRUE(w.window->isVisible());

    // Still usable: a good run after the bad one.
    if (f.box)
        w.entry(f.box)->setText(QStringLiteral("8"));
    w.dialogs.answer = dir.filePath(QStringLiteral("good.PCB"));
    run(w, Trigger::Menu);
    ASSERT_EQ(w.dialogs.boxes.size(), 2u);
    EXPECT_FALSE(w.dialogs.boxes[1].error) << w.dialogs.boxes[1].text.toStdString();
    w.window->hide();
}

// 40000 is past 32767, the top of a signed 16-bit number; 8000 pins on a QFP make rows of 2000,
// twice the limit in the case's name; 99999 is tried with the 45 degree angle stored.
INSTANTIATE_TEST_SUITE_P(
    Causes, FailingRun,
    ::testing::Values(Failure{"missing_directory", {}, nullptr, nullptr, true},
                      Failure{"pin_count_beyond_16_bits", {}, "Text2", "40000", false},
                      Failure{"row_longer_than_1000_pins", {{"qfp", "1"}}, "Text2", "8000", false},
                      Failure{"swell_beyond_16_bits", {{"angle", "1"}}, "Text7", "99999", false}),
    [](const auto& test) { return std::string(test.param.name); });

struct Swell {
    const char* name;
    const char* unit;
    const char* typed;
    int mils;
};

class SwellBoxRun : public ::testing::TestWithParam<Swell> {};

TEST_P(SwellBoxRun, WhatItShowsIsWhatTheRunUses)
{
    const Swell& c = GetParam();
    QTemporaryDir dir;
    LoadedWindow w(Settings{{"Unit", c.unit}, {"angle", "1"}});
    w.entry("Text7")->setText(QString::fromLatin1(c.typed));
    const QString path = dir.filePath(QStringLiteral("swell.PCB"));
    w.dialogs.answer = path;

    run(w, Trigger::Button);

    QStringList choices{"--family", "soj", "--angle", "45"};
    // The unit goes to the tool because A to D are read in it; the swell is passed by fromGen in
    // mils in either unit.
    if (std::string(c.unit) != "1")
        choices << "--unit"
                << "mm";
    EXPECT_EQ(contents(path), fromGen(dir, w, choices, c.mils));
    // One mil more must give other bytes, or the equality above would also hold for a swell that
    // never reached the file.
    EXPECT_NE(contents(path), fromGen(dir, w, choices, c.mils + 1));
    EXPECT_EQ(w.window->state().swell, c.mils);
}

TEST(SwellBox, ATypedSwellIsKeptInTheNewUnitWhenTheUnitChanges)
{
    LoadedWindow w(Settings{{"angle", "1"}});
    w.entry("Text7")->setText(QStringLiteral("12"));
    w.click("Option2");
    // 12 / 39.37 = 0.30480, cut to three decimals rather than rounded to 0.305.
    EXPECT_EQ(w.text("Text7"), "0.304"); // 12 mils by the display rule
    w.click("Option2");
    EXPECT_EQ(w.text("Text7"), "0.304");
    // The shown 0.304 would come back as 0.304 x 39.37 = 11.968; getting 12 again needs the exact
    // swell kept behind the text.
    w.click("Option1");
    EXPECT_EQ(w.text("Text7"), "12");

    // New typing replaces what was kept: 0.25 / 39.37 = 0.00635 shows as 0.006, and later 0.2 x
    // 39.37 = 7.874.
    w.entry("Text7")->setText(QStringLiteral("0.25"));
    w.click("Option2");
    EXPECT_EQ(w.text("Text7"), "0.006");
    w.entry("Text7")->setText(QStringLiteral("0.2"));
    w.click("Option1");
    EXPECT_EQ(w.text("Text7"), "7.874");

    // Not a number: left as typed, as the other entries are.
    w.entry("Text7")->setText(QStringLiteral("x"));
    w.click("Option2");
    EXPECT_EQ(w.text("Text7"), "x");
    // A to D keep their texts.
    EXPECT_EQ(w.text("Text3"), "200");
    EXPECT_EQ(w.text("Text6"), "24");
}

// 7.5 goes up to 8, text that is no number counts as 0, and millimetres are rounded after
// conversion: 0.254 x 39.37 = 9.99998 gives 10 and 0.152 x 39.37 = 5.984 gives 6.
INSTANTIATE_TEST_SUITE_P(Entries, SwellBoxRun,
                         ::testing::Values(Swell{"mils", "1", "10", 10},
                                           Swell{"half_up", "1", "7.5", 8},
                                           Swell{"zero", "1", "0", 0}, Swell{"text", "1", "x", 0},
                                           Swell{"millimetres", "39.37", "0.254", 10},
                                           Swell{"millimetres_as_shown", "39.37", "0.152", 6}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(GenerationRun, ReportsTheFindingsOfTheFileItWroteUnderTheSuccessWithTheStoredLimits)
{
    QTemporaryDir dir;
    // The QFP in mm: whole-mil centres leave 28 pairs at 0.178 mm.
    const std::vector<const char*> qfp100 = {"100", "15.4", "1.5", "0.5", "0.3"};
    // Where the 28 comes from: the 24 gaps of a side make 473 = 7 x 19 + 17 x 20 mils. With pads
    // 12 mils wide the 19 mil steps leave 7 mils, 0.178 mm, and the 20 mil steps leave 8 mils,
    // 0.203 mm, which is over the 0.2 limit. Seven a side on four sides make 28 pairs.
    const QString path = dir.filePath(QStringLiteral("Q.PCB"));
    const QString success = "Arquivo " + path + " Gerado com Sucesso.";
    // 0.3 x 39.37 = 11.811 is written as 12, and 12 / 11.811 = 1.016 gives the 1.6 %.
    const QString roundedD
        = QStringLiteral("• Largura  D: 0.3 mm foi escrito como 12 mils (0.305 mm), 1.6 % a mais "
                         "(arredondamento para milésimos de polegada inteiros).");
    const QString pitch = QStringLiteral(
        "\n• Passo  C: 0.5 mm (19.685 mils) fica em mils inteiros no arquivo Tango: os centros "
        "vizinhos ficam a 19 e 20 mils; a fileira vai de 473 mils do primeiro ao último pad, "
        "contra 472.44 mils de (25 - 1) x C.");
    {
        LoadedWindow w(Settings{{"qfp", "1"}, {"Unit", "39.37"}});
        type(w, qfp100);
        w.dialogs.answer = path;
        run(w, Trigger::Button);
        // Told, not blocked: the bytes are the batch tool's.
        EXPECT_EQ(contents(path), fromGen(dir, w, {"--family", "qfp", "--unit", "mm"}));
        ASSERT_EQ(w.dialogs.boxes.size(), 1u);
        EXPECT_FALSE(w.dialogs.boxes[0].error);
        EXPECT_EQ(w.dialogs.boxes[0].text,
                  success + "\n\nAvisos:\n" + roundedD
                      + "\n• 28 pares de pads a menos de 0.2 mm; o menor: pads 3 e 4, 0.178 mm."
                      + pitch);
    }
    {
        // A board house that allows 0.15 mm sees no clearance warning.
        LoadedWindow w(Settings{{"qfp", "1"}, {"Unit", "39.37"}, {"MinGapMm", "0.15"}});
        // 0.178 mm is above the stored 0.15, so the line about pairs goes while the two rounding
        // lines stay.
        type(w, qfp100);
        w.dialogs.answer = path;
        run(w, Trigger::Menu);
        ASSERT_EQ(w.dialogs.boxes.size(), 1u);
        EXPECT_EQ(w.dialogs.boxes[0].text, success + "\n\nAvisos:\n" + roundedD + pitch);
    }
}

TEST(GenerationRun, AFifoWithAReaderGetsTheFileAndTheSuccessIsTold)
{
    QTemporaryDir dir;
    LoadedWindow w;
    const QByteArray expected = fromGen(dir, w, {});
    const QString fifo = dir.filePath(QStringLiteral("pipe.PCB"));
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    // Both ends open here, so the window finds a reader at once.
    const int fd = ::open(fifo.toLocal8Bit().constData(), O_RDWR);
    ASSERT_GE(fd, 0);
    std::string received;
    // The run holds the test's thread, and a write larger than the pipe's room waits until someone
    // reads, so the reading needs a thread of its own.
    std::thread reader([&] {
        char buf[65536];
        pollfd pfd{fd, POLLIN, 0};
        // The test holds a write end itself, so the end of the stream is never signalled; the loop
        // counts bytes instead and gives up after 10 seconds of silence.
        while (received.size() < static_cast<std::size_t>(expected.size())
               && ::poll(&pfd, 1, 10000) > 0) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n <= 0)
                break;
            received.append(buf, static_cast<std::size_t>(n));
        }
    });
    w.dialogs.answer = fifo;

    run(w, Trigger::Button);
    // Joined before received is read, as the two threads share it without a lock, and before fd is
    // closed under the reader.
    reader.join();
    ::close(fd);

    EXPECT_EQ(received, expected.toStdString());
    ASSERT_EQ(w.dialogs.boxes.size(), 1u);
    EXPECT_FALSE(w.dialogs.boxes[0].error);
    EXPECT_TRUE(w.dialogs.boxes[0].text.startsWith("Arquivo " + fifo + " Gerado com Sucesso."))
        << w.dialogs.boxes[0].text.toStdString();
}

TEST(GenerationRun, AFifoWithoutAReaderFailsAtOnceWithTheCause)
{
    QTemporaryDir dir;
    LoadedWindow w;
    const QString fifo = dir.filePath(QStringLiteral("pipe.PCB"));
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    // Nobody opens the other end. A plain blocking open for writing would wait here for good, so
    // the run has to notice that and report it.
    w.dialogs.answer = fifo;

    run(w, Trigger::Menu);

    ASSERT_EQ(w.dialogs.boxes.size(), 1u);
    EXPECT_TRUE(w.dialogs.boxes[0].error);
    EXPECT_TRUE(w.dialogs.boxes[0].text.startsWith("O arquivo " + fifo + " não foi gerado."));
    EXPECT_TRUE(w.dialogs.boxes[0].text.contains("nenhum programa está lendo o FIFO"))
        << w.dialogs.boxes[0].text.toStdString();
}

} // namespace
} // namespace ferrolay::ui::test
