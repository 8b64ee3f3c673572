// A library batch stopped or crossed by another: a signal on any number of
// jobs leaves every file old or new, a run killed in its end phase is
// cleaned up by the next, and two batches into one library never mix it.

#include "common/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using ferrolay::test::freshTestFolder;
using ferrolay::test::slurp;

namespace {

#ifdef FERROLAY_TEST_HOOKS
constexpr bool kHooks = true;
#else
constexpr bool kHooks = false;
#endif
constexpr const char* kNoHooks = "the saver was built without FERROLAY_TEST_HOOKS";
constexpr const char* kOld = "the old file\n";
constexpr uid_t kNobody = 65534;

using Files = std::map<std::string, std::string>;

// Every regular file below `dir`, by its path from there, with its bytes.
Files filesBelow(const fs::path& dir)
{
    Files out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file())
            out[e.path().lexically_relative(dir).string()] = slurp(e.path());
    return out;
}

std::vector<std::string> temporariesBelow(const fs::path& dir)
{
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.path().filename().string().starts_with(".ferrolay-"))
            out.push_back(e.path().string());
    return out;
}

// Grids large enough that writing one takes a while: a few MB each.
std::string gridParts(int count, int side, const char* pitch = "50")
{
    std::string yaml
        = "defaults:\n  family: bga\n  quiet: true\n  c: " + std::string(pitch) + "\nparts:\n";
    for (int i = 0; i < count; ++i)
        yaml += "  - name: G" + std::to_string(i) + "\n    nx: " + std::to_string(side)
            + "\n    ny: " + std::to_string(side + i) + "\n";
    return yaml;
}

// A thousand small parts, two files each.
std::string manyParts(int count, const char* pitch = "1.27")
{
    std::string yaml = "defaults:\n  unit: mm\n  quiet: true\n  family: soj\n  c: "
        + std::string(pitch) + "\nparts:\n";
    for (int i = 0; i < count; ++i)
        yaml += "  - name: P" + std::to_string(i) + "\n    n: " + std::to_string(4 + 2 * (i % 40))
            + "\n";
    return yaml;
}

struct Batch {
    pid_t pid = -1;
    fs::path err;
};

// Starts ferrolay-gen on `parts` into `lib`/tango and `lib`/L.pretty, with
// `env` added, when `nobody` as that user, and with at most `openFiles`
// descriptors when given.
Batch start(const fs::path& parts, const fs::path& lib, const std::vector<std::string>& extra,
            const std::vector<std::string>& env = {}, bool nobody = false, rlim_t openFiles = 0)
{
    Batch r;
    r.err = lib.string() + "." + std::to_string(std::random_device{}()) + ".err";
    std::vector<std::string> args;
    if (nobody)
        args = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    args.insert(args.end(),
                {FERROLAY_GEN, "--parts", parts.string(), "--tango-dir", (lib / "tango").string(),
                 "--kicad-lib", (lib / "L.pretty").string()});
    args.insert(args.end(), extra.begin(), extra.end());
    r.pid = ::fork();
    if (r.pid == 0) {
        for (const std::string& e : env)
            ::putenv(const_cast<char*>(e.c_str()));
        const int fd = ::open(r.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        if (openFiles > 0) {
            const struct rlimit limit {
                openFiles, openFiles
            };
            ::setrlimit(RLIMIT_NOFILE, &limit);
        }
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    return r;
}

int finish(const Batch& r)
{
    int status = 0;
    ::waitpid(r.pid, &status, 0);
    return status;
}

std::string messagesOf(const Batch& r)
{
    std::string m = slurp(r.err);
    fs::remove(r.err);
    return m;
}

void writeFile(const fs::path& p, const std::string& bytes) { std::ofstream(p) << bytes; }

// The library a clean run makes from `yaml`.
Files reference(const fs::path& dir, const std::string& yaml)
{
    fs::create_directories(dir);
    writeFile(dir / "parts.yaml", yaml);
    const Batch r = start(dir / "parts.yaml", dir / "lib", {"--jobs", "4"});
    const int status = finish(r);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << messagesOf(r);
    return filesBelow(dir / "lib");
}

// `lib` with every file of `files` holding the old bytes under a second
// hard link, so that each is rewritten in place.
void oldLibraryLinked(const fs::path& lib, const Files& files)
{
    fs::create_directories(lib / "tango");
    fs::create_directories(lib / "L.pretty");
    fs::create_directories(lib / "links");
    int k = 0;
    for (const auto& [name, bytes] : files) {
        writeFile(lib / name, kOld);
        fs::create_hard_link(lib / name, lib / "links" / std::to_string(k++));
    }
}

// Each file the old one or the new one, never a mix.
void expectOldOrNew(const fs::path& lib, const Files& fresh)
{
    for (const auto& [name, bytes] : fresh) {
        const std::string now = slurp(lib / name);
        EXPECT_TRUE(now == kOld || now == bytes)
            << name << " is neither old nor new (" << now.size() << " bytes, new " << bytes.size()
            << ")";
    }
    EXPECT_EQ(temporariesBelow(lib), std::vector<std::string>{});
}

// The in-place rewrites of a batch on four jobs, the signal sent to the
// whole process from the writing thread once that many bytes are in: the
// kernel may hand it to any thread, and none may end the run halfway.
TEST(BatchInPlace, ASignalOnFourJobsLeavesEveryFileOldOrNew)
{
    if (!kHooks)
        GTEST_SKIP() << kNoHooks;
    const fs::path dir = freshTestFolder("ferrolay-batch-");
    const Files fresh = reference(dir, gridParts(4, 200));
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        for (unsigned long long at : {1ull, 500000ull, 1800000ull}) {
            SCOPED_TRACE("signal " + std::to_string(sig) + " after " + std::to_string(at));
            const fs::path lib
                = dir / ("in-place-" + std::to_string(sig) + "-" + std::to_string(at));
            oldLibraryLinked(lib, fresh);
            const std::string hook = "FERROLAY_TEST_HOOK_SIGNAL_AFTER_BYTES=" + std::to_string(sig)
                + ":" + std::to_string(at);
            const Batch r = start(dir / "parts.yaml", lib, {"--jobs", "4"}, {hook});
            const int status = finish(r);
            const std::string err = messagesOf(r);
            ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status << "\n" << err;
            EXPECT_EQ(WTERMSIG(status), sig);
            expectOldOrNew(lib, fresh);
            // The file whose write sent the signal was finished, and said so.
            EXPECT_NE(err.find("foi gravado por inteiro antes de o programa parar"),
                      std::string::npos)
                << err;
        }
    fs::remove_all(dir);
}

// As a user who may write the files but not their folders, so that each is
// rewritten in place, TERM at random moments of the run.
TEST(BatchInPlace, TermAtRandomMomentsAsAnUnprivilegedUser)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "setpriv to another user needs root (CI runs these as root)";
    const fs::path dir = freshTestFolder("ferrolay-batch-");
    fs::permissions(dir,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                        | fs::perms::others_read | fs::perms::others_exec);
    const Files fresh = reference(dir, gridParts(2, 320));
    const auto startedAt = std::chrono::steady_clock::now();
    {
        const fs::path lib = dir / "timing";
        oldLibraryLinked(lib, fresh);
        finish(start(dir / "parts.yaml", lib, {"--jobs", "4"}));
    }
    const auto whole = std::chrono::steady_clock::now() - startedAt;
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    int stopped = 0;
    for (int trial = 0; trial < 30; ++trial) {
        const fs::path lib = dir / ("trial-" + std::to_string(trial));
        fs::create_directories(lib / "tango");
        fs::create_directories(lib / "L.pretty");
        for (const auto& [name, bytes] : fresh) {
            writeFile(lib / name, kOld);
            ASSERT_EQ(::chown((lib / name).c_str(), kNobody, kNobody), 0);
        }
        const Batch r = start(dir / "parts.yaml", lib, {"--jobs", "4"}, {}, true);
        std::uniform_int_distribution<long long> moment(
            0, std::chrono::duration_cast<std::chrono::microseconds>(whole).count());
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(r.pid, SIGTERM);
        const int status = finish(r);
        const std::string err = messagesOf(r);
        SCOPED_TRACE("trial " + std::to_string(trial) + ": " + err);
        if (WIFSIGNALED(status)) {
            // setpriv execs the program, so the status is the program's.
            EXPECT_EQ(WTERMSIG(status), SIGTERM);
            ++stopped;
        } else {
            EXPECT_EQ(WEXITSTATUS(status), 0);
        }
        expectOldOrNew(lib, fresh);
        fs::remove_all(lib);
    }
    // Most moments fall inside the run; a handful may come after its end.
    EXPECT_GT(stopped, 10);
    fs::remove_all(dir);
}

// KILL between the renames of the end phase: the files still nameless
// vanish with the process, and every target is old or new.
TEST(KilledBatch, LeavesNoTemporaryWhileItsFilesAreNameless)
{
    if (!kHooks)
        GTEST_SKIP() << kNoHooks;
    const fs::path dir = freshTestFolder("ferrolay-batch-");
    writeFile(dir / "parts.yaml", manyParts(1000));
    const fs::path lib = dir / "lib";
    const Batch killed = start(dir / "parts.yaml", lib, {"--jobs", "4"},
                               {"FERROLAY_TEST_HOOK_KILL_AFTER_RENAMES=700"});
    const int status = finish(killed);
    messagesOf(killed);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    EXPECT_EQ(temporariesBelow(lib), std::vector<std::string>{});
    const fs::path whole = dir / "whole";
    ASSERT_EQ(finish(start(dir / "parts.yaml", whole, {"--jobs", "4"})), 0);
    const Files made = filesBelow(whole);
    const Files left = filesBelow(lib);
    // 2000 files, about 700 named: the two folders' threads count together.
    EXPECT_NEAR(double(left.size()), 700, 20);
    for (const auto& [name, bytes] : left) {
        ASSERT_TRUE(made.count(name)) << name;
        EXPECT_TRUE(bytes == made.at(name)) << name;
    }
    fs::remove_all(dir);
}

// A batch's files wait nameless and open while the limit on open files
// leaves room; past it they take hidden names at once. Either way every
// file is written and none is left hidden.
TEST(DeferredFiles, PastTheLimitOfOpenFilesTheyAreNamedAtOnce)
{
    const fs::path dir = freshTestFolder("ferrolay-batch-");
    writeFile(dir / "parts.yaml", manyParts(1000));
    const fs::path lib = dir / "lib";
    const Batch run = start(dir / "parts.yaml", lib, {"--jobs", "4"}, {}, false, 1300);
    const int status = finish(run);
    const std::string told = messagesOf(run);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << told;
    EXPECT_NE(told.find("2000 gravados, 0 sem mudança, 0 com erro"), std::string::npos) << told;
    EXPECT_EQ(temporariesBelow(lib), std::vector<std::string>{});
    EXPECT_EQ(filesBelow(lib).size(), 2000u);
    fs::remove_all(dir);
}

// Where they have names (no O_TMPFILE, or the descriptors ran short), the
// same KILL leaves hidden temporaries; the next run into the library
// removes them, and nothing else.
TEST(KilledBatch, TheNextRunRemovesWhatItLeftAndNothingElse)
{
    if (!kHooks)
        GTEST_SKIP() << kNoHooks;
    const fs::path dir = freshTestFolder("ferrolay-batch-");
    writeFile(dir / "parts.yaml", manyParts(1000));
    const fs::path lib = dir / "lib";
    const Batch killed
        = start(dir / "parts.yaml", lib, {"--jobs", "4"},
                {"FERROLAY_TEST_HOOK_KILL_AFTER_RENAMES=700", "FERROLAY_TEST_HOOK_NO_TMPFILE=1"});
    const int status = finish(killed);
    messagesOf(killed);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    const auto left = temporariesBelow(lib);
    ASSERT_GT(left.size(), 1000u); // 2000 files, 700 renamed
    const std::string dead = std::to_string(killed.pid);
    for (const std::string& t : left)
        ASSERT_NE(t.find(".ferrolay-" + dead + "-"), std::string::npos) << t;

    // Kept: a live run's temporary, the same pattern's folder, another
    // hidden file, an older name without a process, another user's.
    std::vector<fs::path> kept
        = {lib / "tango" / (".ferrolay-" + std::to_string(::getpid()) + "-abcdef"),
           lib / "tango" / ".ferrolay-abcdef", lib / "L.pretty" / ".hidden"};
    if (::geteuid() == 0)
        kept.push_back(lib / "L.pretty" / (".ferrolay-" + dead + "-theirs"));
    for (const fs::path& p : kept)
        writeFile(p, "keep");
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(kept.back().c_str(), kNobody, kNobody), 0);
    }

    const Batch again = start(dir / "parts.yaml", lib, {"--jobs", "4"});
    const int againStatus = finish(again);
    EXPECT_TRUE(WIFEXITED(againStatus) && WEXITSTATUS(againStatus) == 0) << messagesOf(again);
    for (const std::string& t : temporariesBelow(lib))
        if (std::find(kept.begin(), kept.end(), fs::path(t)) == kept.end()) {
            EXPECT_EQ(t.find(".ferrolay-" + dead + "-"), std::string::npos) << "left: " << t;
        }
    for (const fs::path& p : kept)
        EXPECT_EQ(slurp(p), "keep") << p;
    std::size_t footprints = 0;
    for (const auto& [name, bytes] : filesBelow(lib))
        footprints += !fs::path(name).filename().string().starts_with(".");
    EXPECT_EQ(footprints, 2000u);
    fs::remove_all(dir);
}

// A folder of the library held by another run: the batch says so and
// waits, or with --no-wait writes nothing and exits 1.
TEST(TwoBatches, AHeldFolderIsToldAndWaitedFor)
{
    const fs::path dir = freshTestFolder("ferrolay-batch-");
    writeFile(dir / "parts.yaml", manyParts(20));
    const fs::path lib = dir / "lib";
    fs::create_directories(lib / "tango");
    const int held = ::open((lib / "tango").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    const Batch given = start(dir / "parts.yaml", lib, {"--no-wait"});
    const int status = finish(given);
    const std::string told = messagesOf(given);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(told,
              "ferrolay-gen: outra execução está gravando em \"" + (lib / "tango").string()
                  + "\"; nada foi gravado (--no-wait)\n");
    EXPECT_EQ(filesBelow(lib), Files{});

    const Batch waiting = start(dir / "parts.yaml", lib, {});
    for (int i = 0; i < 500 && slurp(waiting.err).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(slurp(waiting.err),
              "ferrolay-gen: outra execução está gravando em \"" + (lib / "tango").string()
                  + "\"; esperando\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(filesBelow(lib), Files{});
    ::close(held);
    const int waited = finish(waiting);
    const std::string after = messagesOf(waiting);
    EXPECT_TRUE(WIFEXITED(waited) && WEXITSTATUS(waited) == 0) << after;
    EXPECT_EQ(filesBelow(lib).size(), 40u);
    fs::remove_all(dir);
}

// Two batches of other footprints into one library at once: it ends wholly
// from one run or the other, and the one that came second was told.
TEST(TwoBatches, OneLibraryIsWhollyFromOneRun)
{
    const fs::path dir = freshTestFolder("ferrolay-batch-");
    const Files a = reference(dir / "a", manyParts(1000, "1.27"));
    const Files b = reference(dir / "b", manyParts(1000, "0.65"));
    ASSERT_EQ(a.size(), b.size());
    const fs::path lib = dir / "lib";
    int toldRounds = 0;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fs::remove_all(lib);
        const Batch first = start(dir / "a" / "parts.yaml", lib, {"--jobs", "4"});
        const Batch second = start(dir / "b" / "parts.yaml", lib, {"--jobs", "4"});
        const int s1 = finish(first), s2 = finish(second);
        const std::string e1 = messagesOf(first), e2 = messagesOf(second);
        EXPECT_TRUE(WIFEXITED(s1) && WEXITSTATUS(s1) == 0) << e1;
        EXPECT_TRUE(WIFEXITED(s2) && WEXITSTATUS(s2) == 0) << e2;
        const Files now = filesBelow(lib);
        EXPECT_TRUE(now == a || now == b) << "a library of both runs";
        const bool told1 = e1.find("; esperando") != std::string::npos;
        const bool told2 = e2.find("; esperando") != std::string::npos;
        EXPECT_FALSE(told1 && told2) << e1 << e2;
        // The run that waited wrote last. (On a busy machine the second may
        // start only after the first ended: then neither is told.)
        if (told1 || told2) {
            EXPECT_TRUE(now == (told1 ? a : b));
        }
        toldRounds += told1 || told2;
    }
    EXPECT_GT(toldRounds, 0);
    fs::remove_all(dir);
}

#ifdef WINDOW_SAVE_CHILD
// Runs the window's save of a large grid to `target`; the wait status.
int saveFromWindow(const fs::path& target, const std::string& hook, const fs::path& err)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (!hook.empty())
            ::setenv("FERROLAY_TEST_HOOK_SIGNAL_AFTER_BYTES", hook.c_str(), 1);
        const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, STDERR_FILENO);
        ::execl(WINDOW_SAVE_CHILD, WINDOW_SAVE_CHILD, target.c_str(), nullptr);
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

// The window saves a file with a second hard link in place; a signal sent
// to the whole process in the middle waits for the end of the file.
TEST(WindowInPlace, ASignalDuringTheSaveLeavesTheNewFile)
{
    if (!kHooks)
        GTEST_SKIP() << kNoHooks;
    const fs::path dir = freshTestFolder("ferrolay-window-");
    const fs::path err = dir / "err";
    ASSERT_EQ(saveFromWindow(dir / "new.PCB", "", err), 0) << slurp(err);
    const std::string fresh = slurp(dir / "new.PCB");
    ASSERT_GT(fresh.size(), 1000000u);
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        for (std::size_t at : {std::size_t{1}, fresh.size() / 2, fresh.size() - 1}) {
            SCOPED_TRACE("signal " + std::to_string(sig) + " after " + std::to_string(at));
            const fs::path target = dir / "a.PCB";
            fs::remove(target);
            fs::remove(dir / "link");
            writeFile(target, kOld);
            fs::create_hard_link(target, dir / "link");
            const int status
                = saveFromWindow(target, std::to_string(sig) + ":" + std::to_string(at), err);
            ASSERT_TRUE(WIFSIGNALED(status)) << status << " " << slurp(err);
            EXPECT_EQ(WTERMSIG(status), sig);
            EXPECT_TRUE(slurp(target) == fresh) << slurp(target).size() << " bytes";
            EXPECT_EQ(fs::hard_link_count(target), 2u);
            EXPECT_NE(slurp(err).find("\"" + target.string()
                                      + "\" foi gravado por inteiro antes de o programa parar"),
                      std::string::npos)
                << slurp(err);
        }
    fs::remove_all(dir);
}
#endif

} // namespace
