// The window's keys and the names it proposes.

#include "ui_test_support.h"

#include "ui/print/check_print.h"

#include <QAction>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace ferrolay::ui::test {
namespace {

TEST(Keys, TheMenuShowsEachEntrysShortcut)
{
    LoadedWindow w;
    const std::pair<const char*, QKeySequence> keys[] = {
        {"mnuFileSave", QKeySequence(Qt::CTRL | Qt::Key_G)},
        {"mnuFileKicad", QKeySequence(Qt::CTRL | Qt::Key_K)},
        {"mnuFilePrint", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {"mnuHelpSearchForHelpOn", QKeySequence(Qt::Key_F1)},
    };
    // The name is streamed into the failure message, since the loop would otherwise not tell which
    // entry was wrong.
    for (const auto& [name, key] : keys)
        EXPECT_EQ(w.window->findChild<QAction*>(QString::fromLatin1(name))->shortcut(), key)
            << name;
}

// Searches the top-level widgets, as the help is a window of its own. The visibility test matters:
// a closed window may still exist as an object, and must count as gone.
QWidget* helpWindow()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("frmHelp") && top->isVisible())
            return top;
    return nullptr;
}

TEST(Keys, F1OpensTheHelpAndEscapeClosesIt)
{
    LoadedWindow w;
    w.window->show();
    w.window->activateWindow();
    // Key shortcuts depend on the active window, so the key is sent only once the window system
    // has activated it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.window.get()));
    QTest::keyClick(w.window.get(), Qt::Key_F1);
    QWidget* help = nullptr;
    // The condition also stores the window it finds, so help is set when the wait succeeds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (help = helpWindow()) != nullptr; }, 3000));
    help->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(help));
    QTest::keyClick(help, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return helpWindow() == nullptr; }, 3000));
}

// A loaded file's path, or nullopt when there is none, and the print name expected for it.
struct DocName {
    std::optional<std::string> tangoFile;
    const char* proposed;
};

class PrintName : public ::testing::TestWithParam<DocName> {};

TEST_P(PrintName, HoldsNoColon)
{
    EXPECT_EQ(printDocumentName(GetParam().tangoFile), QString::fromUtf8(GetParam().proposed));
}

// Folder and extension are dropped and " 1-1" is added. In the last case the colon and the
// question mark both become hyphens, while the inner ".v2" stays because only the final ".PCB" is
// cut.
INSTANTIATE_TEST_SUITE_P(Files, PrintName,
                         ::testing::Values(DocName{std::nullopt, "Ferrolay 1-1"},
                                           DocName{"/home/ana/QFN-24.PCB", "QFN-24 1-1"},
                                           DocName{"/tmp/placa:a?.v2.PCB", "placa-a-.v2 1-1"}));

} // namespace
} // namespace ferrolay::ui::test
