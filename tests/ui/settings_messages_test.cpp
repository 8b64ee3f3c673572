// The settings store on disk when it cannot be read or written: the user
// is told in a box naming the file and the cause, and nothing hangs.

#include "ui_test_support.h"

#include "common/files.h"
#include "common/watchdog.h"

#include "ui/application.h"
#include "ui/module1.h"
#include "ui/settings_messages.h"

#include "settings/settings_store.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ferrolay::ui::test {
namespace {

namespace fs = std::filesystem;

// A folder where the store's file would have to be created but cannot be.
// Root ignores folder permissions, so root gets a read-only disk instead.
class UnwritableFolder {
public:
    UnwritableFolder()
    {
        folder = fs::path(dir.path().toStdString()) / "config";
        fs::create_directories(folder);
        if (::geteuid() == 0) {
            if (::mount("tmpfs", folder.c_str(), "tmpfs", MS_RDONLY, "size=64k") == 0)
                mounted = true;
            else
                skip = std::string("cannot mount a read-only tmpfs: ") + std::strerror(errno);
            cause = "o disco é somente leitura";
        } else {
            fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
            cause = "permissão negada";
        }
    }
    ~UnwritableFolder()
    {
        if (mounted)
            ::umount2(folder.c_str(), MNT_DETACH);
        std::error_code ec;
        fs::permissions(folder, fs::perms::owner_all, ec);
    }
    QTemporaryDir dir;
    fs::path folder;
    std::string cause;
    std::string skip;
    bool mounted = false;
};

std::string told(const SettingsProblem& problem)
{
    return settingsProblemText(problem).toStdString();
}

bool anyBoxSays(const ScriptedDialogs& d, const std::string& a, const std::string& b)
{
    for (const auto& box : d.boxes)
        if (box.error && box.text.toStdString().find(a) != std::string::npos
            && box.text.toStdString().find(b) != std::string::npos)
            return true;
    return false;
}

// Both exits save; both must tell when the save was lost.
class SaveIntoAnUnwritablePlace : public ::testing::TestWithParam<bool> {};

TEST_P(SaveIntoAnUnwritablePlace, ShowsTheFileAndTheCauseAndStillEnds)
{
    UnwritableFolder place;
    if (!place.skip.empty())
        GTEST_SKIP() << place.skip;
    const std::string file = (place.folder / "Ferrolay.conf").string();
    auto store = makeQSettingsStore(file);
    EXPECT_TRUE(store->readProblem().empty()); // nothing there yet is not a fault
    ScriptedDialogs dialogs;
    FrmMain window(*store, dialogs);
    window.load();
    window.show();
    QSignalSpy ended(&window, &FrmMain::ended);

    if (GetParam())
        window.findChild<QPushButton*>(QStringLiteral("Command2"))->click();
    else
        window.close();

    EXPECT_TRUE(anyBoxSays(dialogs, file, place.cause)) << dialogs.boxes.size();
    EXPECT_EQ(ended.count(), GetParam() ? 1 : 0);
    EXPECT_FALSE(fs::exists(file));
}

INSTANTIATE_TEST_SUITE_P(Exits, SaveIntoAnUnwritablePlace, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "Sair" : "Unload"; });

TEST(SettingsStoreFile, AFolderInItsPlaceIsToldAtStartAndAtTheSave)
{
    QTemporaryDir dir;
    const std::string file = dir.filePath(QStringLiteral("store.ini")).toStdString();
    fs::create_directories(fs::path(file) / "inside");
    auto store = makeQSettingsStore(file);
    EXPECT_EQ(told(store->readProblem()),
              "As configurações de \"" + file
                  + "\" não puderam ser lidas: o caminho é uma pasta. Serão usados os valores "
                    "padrão.");

    store->write("N", "32");
    store->sync();
    EXPECT_EQ(told(store->saveProblem()),
              "As configurações não puderam ser gravadas em \"" + file
                  + "\": o caminho é uma pasta.");
    EXPECT_TRUE(fs::is_directory(fs::path(file) / "inside"));
}

// The store is opened before the window's language is chosen; its problems
// are worded when shown, in that language.
TEST(SettingsStoreFile, ItsProblemsAreToldInTheWindowsLanguage)
{
    QTemporaryDir dir;
    const std::string file = dir.filePath(QStringLiteral("store.ini")).toStdString();
    fs::create_directories(fs::path(file) / "inside");
    auto store = makeQSettingsStore(file);
    store->sync();
    useWindowLanguage(*qApp, i18n::Language::English);
    const std::string read = told(store->readProblem());
    const std::string saved = told(store->saveProblem());
    useWindowLanguage(*qApp, i18n::Language::Portuguese);
    EXPECT_EQ(read,
              "The settings in \"" + file
                  + "\" could not be read: the path is a folder. The defaults are used.");
    EXPECT_EQ(saved, "The settings could not be saved in \"" + file + "\": the path is a folder.");
}

TEST(SettingsStoreFile, AFifoDoesNotBlockStartUpAndIsNeverReplaced)
{
    QTemporaryDir dir;
    const std::string file = dir.filePath(QStringLiteral("store.ini")).toStdString();
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    // Were the start to wait for a writer, the watchdog would be that
    // writer, releasing the start so that the test fails naming the wait.
    ferrolay::test::Watchdog watchdog(std::chrono::seconds(30), [&] {
        const int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd < 0)
            ferrolay::test::failTheRun("the start with a FIFO as its store")();
        ::close(fd);
    });
    auto store = makeQSettingsStore(file);
    ScriptedDialogs dialogs;
    Module1 module(*store, dialogs);
    module.Main();
    ASSERT_TRUE(watchdog.disarm()) << "the start waited for a writer of the FIFO";

    ASSERT_NE(module.frmMain(), nullptr);
    EXPECT_EQ(module.frmMain()->state().N, 24); // the defaults
    EXPECT_TRUE(anyBoxSays(dialogs, file, "não é um arquivo comum"));

    dialogs.boxes.clear();
    // "Sair" would end the application's event loop for every later test in
    // this process; the save and its message are what is checked here.
    QObject::disconnect(module.frmMain(), &FrmMain::ended, nullptr, nullptr);
    module.frmMain()->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
    EXPECT_TRUE(anyBoxSays(dialogs, file, "não é um arquivo comum"));
    struct stat st {};
    ASSERT_EQ(::lstat(file.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A store far larger than any real one (here a 2 GB sparse file) is not
// read: the start stays small, says so naming the file and its size, runs
// on the defaults, and the exit writes a store of the current settings.
TEST(SettingsStoreFile, AHugeFileIsNotReadAndIsReplacedAtTheExit)
{
    QTemporaryDir dir;
    const std::string file = dir.filePath(QStringLiteral("store.ini")).toStdString();
    {
        std::ofstream(file) << "[Settings]\nN=40\n";
    }
    fs::resize_file(file, 2ull << 30);
    struct rusage before {};
    ::getrusage(RUSAGE_SELF, &before);

    auto store = makeQSettingsStore(file);
    ScriptedDialogs dialogs;
    Module1 module(*store, dialogs);
    module.Main();
    struct rusage after {};
    ::getrusage(RUSAGE_SELF, &after);
    // The bound leaves room for what the program links (the 3D kernel) and
    // for a sanitizer's shadow; reading the file would pass it many times.
    EXPECT_LT(after.ru_maxrss, 256 * 1024) << "kB at most";
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 30 * 1024) << "kB more";

    ASSERT_NE(module.frmMain(), nullptr);
    EXPECT_EQ(module.frmMain()->state().N, 24); // the defaults, not the file's 40
    EXPECT_TRUE(anyBoxSays(dialogs, file, "o arquivo tem 2.1 GB"));

    dialogs.boxes.clear();
    QObject::disconnect(module.frmMain(), &FrmMain::ended, nullptr, nullptr);
    module.frmMain()->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_LT(fs::file_size(file), 100000u);
    EXPECT_NE(ferrolay::test::slurp(file).find("N=24"), std::string::npos)
        << ferrolay::test::slurp(file);
    EXPECT_EQ(
        std::distance(fs::directory_iterator(dir.path().toStdString()), fs::directory_iterator()),
        1);
    EXPECT_TRUE(makeQSettingsStore(file)->readProblem().empty());
}

TEST(SettingsStoreFile, AGoodStoreSaysNothing)
{
    QTemporaryDir dir;
    const std::string file = dir.filePath(QStringLiteral("store.ini")).toStdString();
    auto store = makeQSettingsStore(file);
    ScriptedDialogs dialogs;
    FrmMain window(*store, dialogs);
    window.load();
    window.findChild<QPushButton*>(QStringLiteral("Command2"))->click();
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_TRUE(fs::is_regular_file(file));
}

} // namespace
} // namespace ferrolay::ui::test
