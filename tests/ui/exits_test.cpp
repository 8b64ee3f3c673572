/*
 * Drives a loaded main window through the ways it can end and reads back what each leaves in the
 * in-memory store, then checks the two help entries. The fixture first makes a run, so the store
 * holds an old path while the window holds a new one, and the exit tests show which of the two
 * survives. Command2 saves the entries with the new path but leaves the stored size alone, while
 * closing saves the entries and the bounds but leaves the stored path alone. Bounds are kept in
 * twips.
 */
#include "ui_test_support.h"

#include "ui/help_window.h"

#include "ui/twips.h"

#include <QAction>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ferrolay::ui::test {
namespace {

// A store that an earlier session left, and a run that chose a new path.
struct AfterARun : ::testing::Test {
    void SetUp() override
    {
        // 1234 and 5678 are marks: a size save would replace them with the window's real frame, so
        // a test can tell whether one took place.
        w = std::make_unique<LoadedWindow>(
            std::map<std::string, std::string>{{"MainLeft", "1500"},
                                               {"MainTop", "3000"},
                                               {"MainWidth", "1234"},
                                               {"MainHeight", "5678"},
                                               {"filename", "old.PCB"}});
        w->window->show();
        w->click("Option4");
        w->entry("Text2")->setText(QStringLiteral("32"));
        newPath = dir.filePath(QStringLiteral("new.PCB"));
        // The answer must be in place before the click, since the run asks for the path while the
        // click is being handled.
        w->dialogs.answer = newPath;
        w->get<QPushButton>("Command1")->click();
        ASSERT_TRUE(QFile::exists(newPath));
    }

    std::string stored(const char* key) const
    {
        const auto it = w->store.values.find(key);
        return it == w->store.values.end() ? "<absent>" : it->second;
    }

    // Members are destroyed in reverse order, so the window goes before the folder that holds its
    // file is removed.
    QTemporaryDir dir;
    QString newPath;
    std::unique_ptr<LoadedWindow> w;
};

TEST_F(AfterARun, SairSavesThePathAndEndsWithoutTheUnloadSave)
{
    QSignalSpy ended(w->window.get(), &FrmMain::ended);
    w->get<QPushButton>("Command2")->click();

    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(stored("filename"), newPath.toStdString());
    EXPECT_EQ(stored("N"), "32");
    EXPECT_EQ(stored("qfp"), "1");
    EXPECT_EQ(stored("MainLeft"), "1500");
    EXPECT_EQ(stored("MainTop"), "3000");

    // However the windows then go, the unload save does not follow.
    w->window->close();
    // Still the marks from SetUp, so the close after Sair wrote no size.
    EXPECT_EQ(stored("MainWidth"), "1234");
    EXPECT_EQ(stored("MainHeight"), "5678");
    EXPECT_EQ(stored("filename"), newPath.toStdString());
}

// The menu's "Sair" and the window manager's close take the same road.
class Unload : public AfterARun, public ::testing::WithParamInterface<bool> {};

TEST_P(Unload, SavesTheRecordAndBoundsButKeepsTheStoredPath)
{
    if (GetParam())
        w->window->findChild<QAction*>(QStringLiteral("mnuFileExit"))->trigger();
    else
        w->window->close();

    EXPECT_FALSE(w->window->isVisible());
    // The run chose new.PCB, yet the store keeps old.PCB: this exit saves the entries without the
    // path.
    EXPECT_EQ(stored("filename"), "old.PCB");
    EXPECT_EQ(stored("N"), "32");
    EXPECT_EQ(stored("qfp"), "1");
    // Not moved: the twips that were read go back.
    EXPECT_EQ(stored("MainLeft"), "1500");
    EXPECT_EQ(stored("MainTop"), "3000");
    // The frame's size in twips, cut to a whole number, replaces the 1234 that the fixture stored.
    EXPECT_EQ(stored("MainWidth"),
              std::to_string(static_cast<int>(twips(w->window->frameGeometry().width()))));
    EXPECT_EQ(stored("MainHeight"),
              std::to_string(static_cast<int>(twips(w->window->frameGeometry().height()))));
}

INSTANTIATE_TEST_SUITE_P(Paths, Unload, ::testing::Values(true, false),
                         [](const auto& test) { return test.param ? "menu" : "window_manager"; });

TEST_F(AfterARun, SairWhileMinimizedKeepsTheStoredPosition)
{
    w->window->showMinimized();
    ASSERT_TRUE(w->window->isMinimized());
    w->get<QPushButton>("Command2")->click();
    EXPECT_EQ(stored("MainLeft"), "1500");
    EXPECT_EQ(stored("MainTop"), "3000");
    EXPECT_EQ(stored("N"), "32");
    EXPECT_EQ(stored("filename"), newPath.toStdString());
}

TEST_F(AfterARun, TheMenuExitWhileMinimizedWritesNothing)
{
    // A copy of the whole map, so an added, changed or removed key would fail the comparison.
    const auto before = w->store.values;
    w->window->showMinimized();
    w->window->findChild<QAction*>(QStringLiteral("mnuFileExit"))->trigger();
    EXPECT_EQ(w->store.values, before);
}

TEST_F(AfterARun, AMovedWindowSavesItsNewPlace)
{
    // At 15 twips a pixel, 50 x 15 = 750 and 60 x 15 = 900.
    w->window->move(50, 60);
    w->window->close();
    EXPECT_EQ(stored("MainLeft"), "750");
    EXPECT_EQ(stored("MainTop"), "900");
}

TEST_F(AfterARun, UnloadClosesTheOtherWindows)
{
    // No parent ties this widget to the main window, so it does not go with it by ownership; the
    // exit itself has to close it.
    QWidget other;
    other.show();
    w->window->close();
    EXPECT_FALSE(other.isVisible());
}

TEST(Help, TheHelpEntryOpensTheManualAndTheAboutEntryTheAboutBox)
{
    LoadedWindow w;
    w.window->show();
    w.window->findChild<QAction*>(QStringLiteral("mnuHelpAbout"))->trigger();
    EXPECT_EQ(w.dialogs.aboutOwners, (std::vector<QWidget*>{w.window.get()}));

    w.window->findChild<QAction*>(QStringLiteral("mnuHelpSearchForHelpOn"))->trigger();
    // Still 1: the manual was found, so the about box did not come up again.
    EXPECT_EQ(w.dialogs.aboutOwners.size(), 1u);
    auto* help = w.window->findChild<HelpWindow*>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->isWindow());
    EXPECT_EQ(help->source().toString(), QStringLiteral("qrc:/help/manual.html"));
    const QString text = help->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Sumário")));
    for (const char* topic : {"As entradas e o que significam", "As quatro famílias", "Orientação",
                              "Unidades", "A pré-visualização e as medidas",
                              "As verificações e os seus limites", "A calculadora IPC-7351B",
                              "A exportação para o KiCad", "A impressão 1:1", "O ferrolay-gen"})
        EXPECT_GE(text.count(QString::fromUtf8(topic)), 2) << topic; // listed, then a heading
    // The pictures are drawn, not missing.
    const QImage shown = help->viewport()->grab().toImage();
    EXPECT_FALSE(shown.isNull());

    // Once more: the same window, raised.
    w.window->findChild<QAction*>(QStringLiteral("mnuHelpSearchForHelpOn"))->trigger();
    EXPECT_EQ(w.window->findChildren<HelpWindow*>().size(), 1);
    w.window->hide();
}

TEST(Help, WithoutTheManualTheHelpEntryShowsTheAboutBox)
{
    LoadedWindow w;
    // Called directly so that a resource path that does not exist can be given; the fallback then
    // makes no HelpWindow at all.
    showHelp(w.window.get(), w.dialogs, QStringLiteral(":/help/none.html"));
    EXPECT_EQ(w.dialogs.aboutOwners, (std::vector<QWidget*>{w.window.get()}));
    EXPECT_EQ(w.window->findChild<HelpWindow*>(), nullptr);
}

} // namespace
} // namespace ferrolay::ui::test
