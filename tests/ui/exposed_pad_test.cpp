/*
 * Drives the window's two exposed pad boxes, TextEpW and TextEpL, from typing to the places where
 * the pad shows up: the written file, the status tip, the preview and the saved settings. qfn24
 * types a common part, the scripted dialogs supply the save path and record the messages, and
 * settle waits for the status before it is read. The refusal cases pick an option the pad cannot
 * go with and expect an error and no file.
 */
#include "ui_test_support.h"

#include "ui/preview/preview_window.h"

#include <QAction>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace ferrolay::ui::test {
namespace {

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void type(const LoadedWindow& w, const char* box, const char* text)
{
    w.entry(box)->setText(QString::fromUtf8(text));
}

void settle(const LoadedWindow& w)
{
    // Keeps the event loop running while it polls, for up to 60 seconds. A failed ASSERT leaves
    // only this helper, so the calling test still goes on to its own checks.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.window->statusUpToDate(); }, 60000));
}

// The QFN-24 of the calculator, typed by hand, with a 2.65 mm pad.
void qfn24(const LoadedWindow& w)
{
    w.click("Option4");
    w.click("Option2");
    type(w, "Text2", "24");
    type(w, "Text3", "3.875");
    type(w, "Text4", "0.875");
    type(w, "Text5", "0.5");
    type(w, "Text6", "0.25");
    type(w, "TextEpW", "2.65");
    type(w, "TextEpL", "2.65");
}

// The lead's number may vary, but the other pad must be 25, the one after the 24 leads.
const QRegularExpression kNearTheLeads(
    QStringLiteral("pares de pads a menos de 0.2 mm; o menor: pads \\d+ e 25,"));

QString statusTip(const LoadedWindow& w) { return w.get<QLabel>("sbStatus")->toolTip(); }

} // namespace

TEST(ExposedPadBoxes, ReachTheFileAsTheBatchToolWritesIt)
{
    QTemporaryDir dir;
    LoadedWindow w;
    qfn24(w);
    w.dialogs.answer = dir.filePath(QStringLiteral("qfn.PCB"));
    w.get<QPushButton>("Command1")->click();
    ASSERT_EQ(w.dialogs.boxes.size(), 1u);
    EXPECT_FALSE(w.dialogs.boxes[0].error) << w.dialogs.boxes[0].text.toStdString();

    const QString gen = dir.filePath(QStringLiteral("gen.PCB"));
    QProcess p;
    // The same entries that qfn24 types, so the two files must match byte for byte.
    p.start(QStringLiteral(FERROLAY_GEN),
            {"--family", "qfp", "--unit", "mm", "--n", "24", "--a", "3.875", "--b", "0.875", "--c",
             "0.5", "--d", "0.25", "--ep", "2.65x2.65", "--output", gen, "-q"});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QByteArray written = contents(*w.dialogs.answer);
    EXPECT_EQ(written, contents(gen));
    // 2.65 mm * 39.37 = 104.3, written as 104 mils. This check also rules out that both files were
    // missing, which the comparison above would take for equal.
    EXPECT_TRUE(written.contains("PAD SQ 104  104 0 TL NP \"25\" 2000  2000 0 0 0\r\n"));
    // Too near the leads, and said so with the pads named.
    EXPECT_TRUE(w.dialogs.boxes[0].text.contains(kNearTheLeads))
        << w.dialogs.boxes[0].text.toStdString();
    settle(w);
    EXPECT_TRUE(statusTip(w).contains(kNearTheLeads)) << statusTip(w).toStdString();
}

TEST(ExposedPadBoxes, ThePreviewDrawsThePadAndNamesItNearTheLeads)
{
    LoadedWindow w;
    qfn24(w);
    w.window->show();
    w.get<QAction>("mnuFilePreview")->trigger();
    auto* preview = w.window->findChild<PreviewWindow*>();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->upToDate(); }, 20000));
    const Drawing* d = preview->view()->drawing();
    ASSERT_NE(d, nullptr);
    // The exposed pad follows the 24 leads, hence 25 pads and the last one named 25.
    ASSERT_EQ(d->pads.size(), 25u);
    EXPECT_EQ(d->pads.back().name(), "25");
    bool named = false;
    for (const Finding& f : preview->findings())
        named = named || QString::fromStdString(messageText(f.message)).contains(kNearTheLeads);
    EXPECT_TRUE(named);
}

TEST(ExposedPadBoxes, ArePutBackAtTheNextStart)
{
    MemoryStore saved;
    {
        LoadedWindow w;
        type(w, "TextEpW", "2.65");
        type(w, "TextEpL", "3,1");
        w.get<QPushButton>("Command2")->click();
        // Copied out because the store goes with the window at the end of this block; the second
        // window starts from these values alone.
        saved = w.store;
    }
    EXPECT_EQ(saved.values["epw"], "2.65");
    // The comma must come back as typed, not turned into 3.1.
    EXPECT_EQ(saved.values["epl"], "3,1");
    LoadedWindow again(saved.values);
    EXPECT_EQ(again.text("TextEpW"), QStringLiteral("2.65"));
    EXPECT_EQ(again.text("TextEpL"), QStringLiteral("3,1"));
}

struct Refused {
    const char* name;
    const char* option; // the family or angle chosen after typing the pad
    const char* message;
};

// GoogleTest finds this function by its name and prints a case with it instead of its raw bytes.
void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }

class ExposedPadRefused : public ::testing::TestWithParam<Refused> {};

TEST_P(ExposedPadRefused, IsToldNeverDropped)
{
    QTemporaryDir dir;
    LoadedWindow w;
    qfn24(w);
    // Chosen after the pad was typed, so the boxes were already filled when the option rules the
    // pad out.
    w.click(GetParam().option);
    settle(w);
    EXPECT_EQ(w.get<QLabel>("sbStatus")->text(), QStringLiteral("O arquivo não seria gerado"));
    EXPECT_TRUE(statusTip(w).contains(QString::fromUtf8(GetParam().message)))
        << statusTip(w).toStdString();

    w.dialogs.answer = dir.filePath(QStringLiteral("x.PCB"));
    w.get<QPushButton>("Command1")->click();
    ASSERT_EQ(w.dialogs.boxes.size(), 1u);
    EXPECT_TRUE(w.dialogs.boxes[0].error);
    EXPECT_TRUE(w.dialogs.boxes[0].text.contains(QString::fromUtf8(GetParam().message)));
    EXPECT_FALSE(QFile::exists(*w.dialogs.answer));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExposedPadRefused,
    ::testing::Values(Refused{"Grid", "Option5", "O pad exposto é de fileiras de pinos"},
                      Refused{"Turned", "Option7", "O pad exposto só existe a 0 graus"}),
    [](const auto& c) { return std::string(c.param.name); });

} // namespace ferrolay::ui::test
