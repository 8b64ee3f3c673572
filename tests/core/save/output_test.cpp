/*
 * Runs saves against a real folder and checks what is left on disk: bytes, permissions, links,
 * time stamps and stray temporaries. Some tests go through generateFile, others through
 * writeOutputs with options that keep identical files, report replaced ones or put off the
 * renames. The last group checks the names of temporaries and the folder locks, which must be held
 * before the leftovers of dead runs may be removed.
 */
#include "core/record/run_error.h"
#include "core/save/output.h"

#include "core/test_support.h"

#include "common/files.h"
#include "core/save/atomic_file_output.h"
#include "core/save/errno_text.h"
#include "core/save/folder_locks.h"
#include "core/save/planned_outputs.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ferrolay;
using namespace ferrolay::test;
namespace fs = std::filesystem;

namespace {

// Gives each test a fresh folder and removes it afterwards, so a listing of the folder shows
// exactly what the test and its saves left there.
class FileOutput : public ::testing::Test {
protected:
    void SetUp() override { dir = freshTestFolder("ferrolay-out-"); }
    void TearDown() override
    {
        // One test takes away the right to write in the folder. Without giving it back, remove_all
        // could not delete the entries inside.
        fs::permissions(dir, fs::perms::owner_all);
        fs::remove_all(dir);
    }
    std::vector<std::string> entriesOf(const fs::path& d) const
    {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(d))
            out.push_back(e.path().filename().string());
        // A directory is listed in no fixed order, so the names are sorted before they are
        // compared with a list.
        std::sort(out.begin(), out.end());
        return out;
    }
    // Returns an empty text when the run succeeds and the error's text when it throws a RunError.
    // Any other exception passes through and fails the test.
    std::string runTo(const fs::path& p, EntryTexts e = {})
    {
        FootprintState s = stateFor(job(Family::Soj, false));
        s.filename = p.string();
        try {
            generateFile(s, e);
        } catch (const RunError& err) {
            return err.what();
        }
        return {};
    }
    fs::path dir;
};

} // namespace

TEST_F(FileOutput, WritesTheSameBytesAsMemory)
{
    EXPECT_EQ(runTo(dir / "a.pcb"), "");
    EXPECT_EQ(slurp(dir / "a.pcb"), run(job(Family::Soj, false)));
    EXPECT_EQ(entriesOf(dir), std::vector<std::string>{"a.pcb"});
    struct stat st {};
    ::stat((dir / "a.pcb").c_str(), &st);
    // The mask can only be read by setting it, so it is set to 0 and put back at once.
    mode_t mask = ::umask(0);
    ::umask(mask);
    // A new file gets the permissions an ordinary create would give: with a mask of 022 that is
    // 0644.
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

TEST_F(FileOutput, AFailedRunLeavesTheOldFileAndNoTemporary)
{
    std::ofstream(dir / "a.pcb") << "old";
    ::chmod((dir / "a.pcb").c_str(), 0640);
    auto e = entries("8", "70000", "80", "50", "24"); // fails at the marker, after pad 1
    EXPECT_NE(runTo(dir / "a.pcb", e).find("\"Dimensão  A\" (70000 mils)"), std::string::npos);
    EXPECT_EQ(slurp(dir / "a.pcb"), "old");
    EXPECT_EQ(entriesOf(dir), std::vector<std::string>{"a.pcb"});

    // A good run replaces it and keeps its permissions.
    EXPECT_EQ(runTo(dir / "a.pcb"), "");
    EXPECT_EQ(slurp(dir / "a.pcb"), run(job(Family::Soj, false)));
    struct stat st {};
    ::stat((dir / "a.pcb").c_str(), &st);
    // The mode comes from the file that was replaced, not from the mask as it does for a new file.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(FileOutput, UnusablePathsNameThePathAndTheCause)
{
    fs::create_directories(dir / "folder");
    struct Case {
        fs::path path;
        const char* cause;
    } cases[] = {{dir / "missing" / "a.pcb", "a pasta não existe"},
                 {dir / "folder", "o caminho é uma pasta"},
                 {dir / "folder/", "o caminho é uma pasta"}};
    // The path "folder/" has an empty last part, yet it must be reported as a folder just like
    // "folder".
    for (const auto& c : cases) {
        auto message = runTo(c.path);
        EXPECT_NE(message.find(c.path.string()), std::string::npos) << message;
        EXPECT_NE(message.find(c.cause), std::string::npos) << message;
    }
    EXPECT_EQ(entriesOf(dir / "folder"), std::vector<std::string>{});
    FootprintState s;
    EXPECT_THROW(generateFile(s, {}), RunError); // no path at all
}

TEST_F(FileOutput, AFolderThatCannotBeWritten)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write into any folder";
    // Read and search rights remain, so the folder can be looked into, but no name can be created
    // in it.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    auto message = runTo(dir / "a.pcb");
    EXPECT_NE(message.find("permissão negada"), std::string::npos) << message;
}

TEST_F(FileOutput, WritesThroughASymbolicLink)
{
    std::ofstream(dir / "real.pcb") << "old";
    // The link's target is relative, so it is resolved from the link's own folder and not from the
    // working directory.
    fs::create_symlink("real.pcb", dir / "link.pcb");
    EXPECT_EQ(runTo(dir / "link.pcb"), "");
    // A rename onto the link's own name would replace the link with a plain file and leave
    // real.pcb old, so both the link and its target are checked.
    EXPECT_TRUE(fs::is_symlink(dir / "link.pcb"));
    EXPECT_EQ(slurp(dir / "real.pcb"), run(job(Family::Soj, false)));
}

TEST_F(FileOutput, LargeFilesStreamThroughTheBuffer)
{
    auto e = entries("4000", "3000", "80", "2", "1");
    FootprintState s = stateFor(job(Family::Qfp, true));
    s.filename = (dir / "big.pcb").string();
    generateFile(s, e);
    // The same entries go once to a file and once to memory, so a byte lost or doubled where one
    // buffer ends and the next begins would show.
    EXPECT_EQ(slurp(dir / "big.pcb"), run(job(Family::Qfp, true, e)));
}

// A library regenerated in place must show only real changes: identical
// bytes keep the file (inode and time stamp), different ones replace it,
// whether the save renames or writes a hard-linked file in place.
TEST_F(FileOutput, KeepIdenticalLeavesAnUnchangedFileAlone)
{
    // The writer only opens and writes. It never calls commit, so the file appears because
    // writeOutputs commits it.
    auto save = [](const fs::path& p, const std::string& bytes) {
        return writeOutputs({{p.string(), "o arquivo",
                              [bytes](Output& out) {
                                  out.open();
                                  out.write(bytes);
                              }}},
                            nullptr, {.keepIdentical = true});
    };
    for (bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "hard-linked" : "plain");
        const fs::path p = dir / (linked ? "l.pcb" : "p.pcb");
        // There is no file to be identical to on the first save, so it counts as changed.
        ASSERT_FALSE(save(p, "old\n").at(0).unchanged);
        if (linked)
            fs::create_hard_link(p, dir / "other-name");
        struct stat before {};
        ASSERT_EQ(::stat(p.c_str(), &before), 0);
        // A time far in the past makes a rewrite visible, since it would set the present time.
        // Comparing with the time of a file made a moment ago could miss it.
        const timespec old{1000000000, 0};
        const timespec times[2] = {old, old};
        ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0);

        EXPECT_TRUE(save(p, "old\n").at(0).unchanged);
        struct stat after {};
        ASSERT_EQ(::stat(p.c_str(), &after), 0);
        // The inode shows that no new file was renamed into place, and the time below shows that
        // the old one was not written again.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mtim.tv_sec, old.tv_sec);

        // Same length, other bytes: a size check alone would miss it.
        EXPECT_FALSE(save(p, "new\n").at(0).unchanged);
        EXPECT_EQ(slurp(p), "new\n");
        EXPECT_FALSE(save(p, "new\nlonger\n").at(0).unchanged);
        EXPECT_EQ(slurp(p), "new\nlonger\n");
    }
    EXPECT_EQ(entriesOf(dir), (std::vector<std::string>{"l.pcb", "other-name", "p.pcb"}));
}

namespace {

// A batch's saves, as its parts make them: replacements deferred to
// `renames`.
FileOutputMaker deferredTo(DeferredRenames& renames, bool keepIdentical = false)
{
    // The maker holds a reference to renames and each saver gets a pointer to it, so the
    // DeferredRenames must outlive both the maker and the savers it makes.
    return [&renames, keepIdentical](const std::string& path) {
        auto save = std::make_unique<AtomicFileOutput>(path);
        if (keepIdentical)
            save->keepIdentical();
        save->deferTo(&renames);
        return save;
    };
}

} // namespace

// Deferred replacements leave every target old until finish() names them
// all; dropped without finish(), they leave no temporary behind.
TEST_F(FileOutput, DeferredRenamesKeepTheOldFilesUntilTheEnd)
{
    auto plan = [](const fs::path& p, const std::string& bytes) {
        return PlannedOutput{p.string(), "o arquivo", [bytes](Output& out) {
                                 out.open();
                                 out.write(bytes);
                             }};
    };
    std::ofstream(dir / "a.pcb") << "old a";
    {
        // The block ends the life of this object before the next part starts, so the second part
        // has a list of its own.
        DeferredRenames renames;
        writeOutputs({plan(dir / "a.pcb", "new a"), plan(dir / "b.pcb", "new b")}, nullptr,
                     {.makeFile = deferredTo(renames)});
        // writeOutputs has returned by now, but a.pcb still has its old bytes and b.pcb does not
        // exist; only finish() brings in both.
        EXPECT_EQ(slurp(dir / "a.pcb"), "old a");
        EXPECT_FALSE(fs::exists(dir / "b.pcb"));
        EXPECT_EQ(renames.finish(), std::vector<std::string>{});
        EXPECT_EQ(slurp(dir / "a.pcb"), "new a");
        EXPECT_EQ(slurp(dir / "b.pcb"), "new b");
    }
    {
        // This one goes out of scope without finish(), so "newer a" must be dropped: a.pcb keeps
        // "new a" and the listing shows no extra name.
        DeferredRenames renames;
        writeOutputs({plan(dir / "a.pcb", "newer a")}, nullptr, {.makeFile = deferredTo(renames)});
    }
    EXPECT_EQ(slurp(dir / "a.pcb"), "new a");
    EXPECT_EQ(entriesOf(dir), (std::vector<std::string>{"a.pcb", "b.pcb"}));
}

// A single call says which files it replaced: the saver compares what it
// streams with the file it replaces, whether it renames over it or, for a
// file with a second name, writes it in place.
TEST_F(FileOutput, TellsWhetherAnExistingFileGotOtherBytes)
{
    struct Case {
        const char* what;
        const char* old; // none: a new file
        std::string bytes;
        bool replaced;
    };
    // The cases keep a pointer into this string, so it must be declared before them and stay
    // unchanged while they are used.
    const std::string big(100000, 'x'); // more than one block compared
    // In the last case 99,999 letters x are followed by one y. The length is the same as before
    // and only the final byte differs, so a comparison that ended after the first block would miss
    // it.
    const Case cases[] = {
        {"new", nullptr, "a\n", false},
        {"the same bytes", "a\nb\n", "a\nb\n", false},
        {"other bytes of the same length", "a\nb\n", "a\nc\n", true},
        {"longer", "a\n", "a\nb\n", true},
        {"shorter", "a\nb\n", "a\n", true},
        {"a large file the same", big.c_str(), big, false},
        {"a large file changed at its end", big.c_str(), big.substr(1) + "y", true},
    };
    for (const bool linked : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (linked ? ", hard-linked" : ""));
            const fs::path p = dir / "f.pcb";
            fs::remove(p);
            // Both names go before each case. A second name left over from an earlier case would
            // make create_hard_link fail.
            fs::remove(dir / "second");
            if (c.old) {
                std::ofstream(p, std::ios::binary) << c.old;
                if (linked)
                    fs::create_hard_link(p, dir / "second");
            }
            const auto saved = writeOutputs({{p.string(), "o arquivo",
                                              [&](Output& out) {
                                                  out.open();
                                                  out.write(c.bytes);
                                              }}},
                                            nullptr, {.tellReplaced = true});
            // The flag is false both for a new file and for one that already had these bytes. It
            // is true only where an existing file's content changed.
            EXPECT_EQ(saved.at(0).replaced, c.replaced);
            EXPECT_EQ(slurp(p), c.bytes);
        }
}

// Any name made or removed in a folder moves its time: an unchanged file,
// replaced now or at the end of a batch, leaves the folder's time alone.
TEST_F(FileOutput, AnUnchangedFileMakesNoTemporary)
{
    const fs::path p = dir / "a.pcb";
    std::ofstream(p) << "same\n";
    const timespec old{1000000000, 0};
    const timespec times[2] = {old, old};
    for (bool deferred : {false, true}) {
        SCOPED_TRACE(deferred ? "deferred" : "at once");
        // Set anew in each round, and only after a.pcb exists, because making that file has itself
        // moved the folder's time.
        ASSERT_EQ(::utimensat(AT_FDCWD, dir.c_str(), times, 0), 0);
        // It is declared before the saver's maker, which refers to it. In the round that saves at
        // once nothing is added to it, and finish() has nothing to do.
        DeferredRenames renames;
        const auto saved
            = writeOutputs({{p.string(), "o arquivo",
                             [](Output& out) {
                                 out.open();
                                 out.write("same\n");
                             }}},
                           nullptr,
                           {.keepIdentical = true,
                            .makeFile = deferred ? deferredTo(renames, true) : FileOutputMaker{}});
        EXPECT_TRUE(saved.at(0).unchanged);
        EXPECT_EQ(renames.finish(), std::vector<std::string>{});
        struct stat st {};
        ASSERT_EQ(::stat(dir.c_str(), &st), 0);
        // A temporary that was made and then removed would leave the listing the same, but not
        // this time.
        EXPECT_EQ(st.st_mtim.tv_sec, old.tv_sec);
    }
}

namespace {

// A process id that no process has any more.
long deadPid()
{
    // The child leaves through _exit, so it runs none of the test program's exit handlers. The
    // parent must wait for it, since a child that has ended but was not waited for still keeps its
    // process id.
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

} // namespace

TEST(TemporaryName, IsTheSavesOwnPatternOnly)
{
    struct Case {
        const char* name;
        bool temporary;
        long pid;
    };
    const Case cases[] = {
        {".ferrolay-1234-abcDE9", true, 1234},   {".ferrolay-4194304-zzzzzz", true, 4194304},
        {".ferrolay-abcdef", false, 0},          // no process id
        {".ferrolay-1234-abcde", false, 0},      // five letters
        {".ferrolay-1234-abcdefg", false, 0},    // seven
        {".ferrolay-1234-abc.ef", false, 0},     // not a letter
        {".ferrolay--abcdef", false, 0},         // empty id
        {".ferrolay-0123-abcdef", false, 0},     // not how an id is written
        {".ferrolay-12345678-abcdef", false, 0}, // longer than any id
        {".ferrolay-12a4-abcdef", false, 0},     {"ferrolay-1234-abcdef", false, 0},
        {".ferrolay-1234-abcdef.PCB", false, 0}, {".hidden", false, 0},
    };
    for (const Case& c : cases) {
        // Starts at 0 for each name, and a name that is refused must leave it at 0. An accepted
        // name gives its number: ".ferrolay-1234-abcDE9" sets it to 1234.
        long pid = 0;
        EXPECT_EQ(isTemporaryName(c.name, &pid), c.temporary) << c.name;
        EXPECT_EQ(pid, c.pid) << c.name;
    }
}

// Takes over the folder and helpers of FileOutput and gives the locking tests a suite name of
// their own.
class FolderLocking : public FileOutput {};

TEST_F(FolderLocking, ASecondHolderIsToldAndMayGiveUp)
{
    const fs::path other = dir / "other";
    fs::create_directories(other);
    // Another run's lock: flock belongs to one open file, not to the process.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    std::vector<std::string> told;
    {
        FolderLocks locks;
        // The callback hears of a folder that someone else holds, and its false means not to wait.
        // The result is then that folder's path, while an empty text means the locks were taken.
        EXPECT_EQ(locks.lock({other.string(), dir.string(), (dir / "missing").string()},
                             [&](const std::string& f) {
                                 told.push_back(f);
                                 return false;
                             }),
                  dir.string());
    }
    EXPECT_EQ(told, std::vector<std::string>{dir.string()});
    // Nothing stays held by a run that gave up.
    FolderLocks mine;
    ::close(fd);
    told.clear();
    // The other holder's descriptor is closed by now, so nothing is in the way. The same folder is
    // listed twice on purpose: a second open of it with its own flock would collide with the
    // first, so it must be locked only once.
    EXPECT_EQ(mine.lock({dir.string(), other.string(), dir.string()},
                        [&](const std::string& f) {
                            told.push_back(f);
                            return false;
                        }),
              "");
    EXPECT_TRUE(told.empty());
    const int again = ::open(other.c_str(), O_RDONLY | O_DIRECTORY);
    // The lock is tried through a new descriptor without waiting. It must fail because mine still
    // holds the folder after lock() has returned.
    EXPECT_NE(::flock(again, LOCK_EX | LOCK_NB), 0);
    ::close(again);
}

TEST_F(FolderLocking, OnlyTheTemporariesOfDeadRunsOfThisUserGo)
{
    const std::string dead = std::to_string(deadPid());
    // The parent process is alive while the test runs. A test that is itself process 1 has no
    // parent to name, so it uses its own id.
    const std::string alive = std::to_string(::getpid() == 1 ? 1 : ::getppid());
    const std::vector<std::string> gone
        = {".ferrolay-" + dead + "-abcdef", ".ferrolay-" + dead + "-ABC123"};
    std::vector<std::string> kept = {
        ".ferrolay-" + alive + "-abcdef", // a live run's
        ".ferrolay-abcdef",               // no process named
        ".ferrolay-" + dead + "-abcdef.PCB",
        ".hidden",
        "a.PCB",
    };
    for (const auto& n : gone)
        std::ofstream(dir / n) << "x";
    for (const auto& n : kept)
        std::ofstream(dir / n) << "x";
    // Of the pattern, but not a file this run could have left.
    fs::create_directory(dir / (".ferrolay-" + dead + "-folder"));
    // The folder and the link carry a dead process id and six letters, so their names alone would
    // pass. What keeps them is that they are not regular files.
    fs::create_symlink("a.PCB", dir / (".ferrolay-" + dead + "-linked"));
    kept.push_back(".ferrolay-" + dead + "-folder");
    kept.push_back(".ferrolay-" + dead + "-linked");
    // Only root may give a file to another user, so the case of a foreign owner is left out in an
    // ordinary run.
    if (::geteuid() == 0) {
        const std::string theirs = ".ferrolay-" + dead + "-theirs";
        std::ofstream(dir / theirs) << "x";
        ASSERT_EQ(::chown((dir / theirs).c_str(), 65534, 65534), 0);
        kept.push_back(theirs);
    }
    FolderLocks locks;
    // Cleaning covers the folders this object holds, so the lock has to be taken first.
    ASSERT_EQ(locks.lock({dir.string()}, [](const std::string&) { return false; }), "");
    EXPECT_EQ(locks.removeStaleTemporaries(), gone.size());
    std::sort(kept.begin(), kept.end());
    // entriesOf returns sorted names, which is why kept was sorted after the last name was added.
    EXPECT_EQ(entriesOf(dir), kept);
}

TEST_F(FolderLocking, AFolderNotHeldIsNotCleaned)
{
    const std::string name = ".ferrolay-" + std::to_string(deadPid()) + "-abcdef";
    std::ofstream(dir / name) << "x";
    FolderLocks none;
    // The object has locked no folder, so it must leave even a dead run's temporary in place and
    // count none.
    EXPECT_EQ(none.removeStaleTemporaries(), 0u);
    EXPECT_TRUE(fs::exists(dir / name));
}
