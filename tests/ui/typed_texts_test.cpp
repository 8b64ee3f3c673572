/*
 * Checks that sizes typed in millimetres come back unchanged after a restart, although the
 * settings also hold them as rounded mils. One group types a part, saves it, leaves by either exit
 * and opens a second window on the settings the first one left. The other starts from a hand-made
 * record and expects sizes worked out from its mils when the typed texts are absent or do not fit.
 */
#include "ui_test_support.h"

#include <QAction>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ferrolay::ui::test {
namespace {

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A QFP-44 typed in millimetres and made once, as a designer leaves it.
void typeQfp44(LoadedWindow& w, const QString& tangoPath)
{
    w.window->show();
    w.click("Option2");
    w.click("Option4");
    const std::pair<const char*, const char*> typed[] = {
        {"Text2", "44"}, {"Text3", "11.4"}, {"Text4", "1.5"}, {"Text5", "0.8"}, {"Text6", "0.55"}};
    for (const auto& [box, text] : typed)
        w.entry(box)->setText(QString::fromLatin1(text));
    w.dialogs.answer = tangoPath;
    w.get<QPushButton>("Command1")->click();
}

class TypedAfterRestart : public ::testing::TestWithParam<bool> {};

TEST_P(TypedAfterRestart, TheBoxesAndTheKicadPadsKeepWhatWasTyped)
{
    QTemporaryDir dir;
    Settings stored;
    {
        LoadedWindow w;
        typeQfp44(w, dir.filePath(QStringLiteral("qfp44.PCB")));
        if (GetParam())
            w.get<QPushButton>("Command2")->click();
        else
            w.window->findChild<QAction*>(QStringLiteral("mnuFileExit"))->trigger();
        // Copied out because the store is a member of the window's holder and ends with this
        // block.
        stored = w.store.values;
    }
    // The record keeps its whole mils, as an older program wrote them.
    EXPECT_EQ(stored["l"], "59");
    // 0.55 mm times 39.37 is 21.65, kept as 22; 1.5 mm gives 59.06, kept as 59.
    EXPECT_EQ(stored["w"], "22");

    LoadedWindow again(stored);
    EXPECT_EQ(again.text("Text3"), "11.4");
    EXPECT_EQ(again.text("Text4"), "1.5");
    EXPECT_EQ(again.text("Text5"), "0.8");
    EXPECT_EQ(again.text("Text6"), "0.55");

    const QString kicad = dir.filePath(QStringLiteral("qfp44.kicad_mod"));
    again.dialogs.kicadAnswer = kicad;
    again.window->mnuFileKicad_Click();
    const QByteArray written = contents(kicad);
    EXPECT_TRUE(written.contains("(size 1.5 0.55)")) << written.toStdString();
    // 59 / 39.37 is 1.4986, so this text would betray a pad built from the rounded record.
    EXPECT_FALSE(written.contains("1.498"));
}

INSTANTIATE_TEST_SUITE_P(Exits, TypedAfterRestart, ::testing::Values(true, false),
                         [](const auto& test) { return test.param ? "Sair" : "menu_Sair"; });

struct OlderStore {
    const char* name;
    Settings typed; // the new keys, if any
};

class RecordShownAsToday : public ::testing::TestWithParam<OlderStore> {};

TEST_P(RecordShownAsToday, WhenTheTextsAreMissingOrDisagree)
{
    Settings stored{{"Unit", "39.37"}, {"qfp", "1"},     {"N", "44"}, {"d", "448.818"},
                    {"l", "59"},       {"st", "31.496"}, {"w", "22"}};
    for (const auto& [key, text] : GetParam().typed)
        stored[key] = text;
    // The record is divided by 39.37 and cut, not rounded, to three decimals: 22 gives 0.5588,
    // shown as 0.558.
    LoadedWindow w(stored);
    EXPECT_EQ(w.text("Text3"), "11.4");
    EXPECT_EQ(w.text("Text4"), "1.498");
    EXPECT_EQ(w.text("Text5"), "0.8");
    EXPECT_EQ(w.text("Text6"), "0.558");
}

// Each case fails to fit in its own way: 1.6 mm would be 63 mils against the stored 59, or
// typedunit 1 differs from Unit 39.37, or the texts are no numbers.
const OlderStore kOlderStores[] = {
    {"no_new_keys", {}},
    {"edited_by_hand", {{"typedunit", "39.37"}, {"typedl", "1.6"}, {"typedw", "0.6"}}},
    {"typed_in_another_unit", {{"typedunit", "1"}, {"typedl", "1.5"}, {"typedw", "0.55"}}},
    {"not_numbers", {{"typedunit", "39.37"}, {"typedl", "x"}, {"typedw", ""}}},
};

INSTANTIATE_TEST_SUITE_P(Stores, RecordShownAsToday, ::testing::ValuesIn(kOlderStores),
                         [](const auto& test) { return test.param.name; });

} // namespace
} // namespace ferrolay::ui::test
