#include "core/save/stop_signals.h"

#include "common/files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace ferrolay {
namespace {

namespace fs = std::filesystem;

// What a child process told through its pipe, and how it ended.
struct Ending {
    std::string said;
    int status = 0;
    bool signalled(int sig) const { return WIFSIGNALED(status) && WTERMSIG(status) == sig; }
    bool exited(int code) const { return WIFEXITED(status) && WEXITSTATUS(status) == code; }
};

// Runs `body` in a child of its own, so that a stop signal ends the child
// and not the tests; `say` writes to the parent. A child still alive after
// 30 seconds dies of SIGALRM.
Ending inChild(const std::function<void(const std::function<void(const char*)>& say)>& body)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return {"pipe failed", -1};
    std::fflush(nullptr); // or the child's exit writes the parent's buffers again
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ends[0]);
        ::alarm(30);
        body([&](const char* s) { (void)!::write(ends[1], s, std::strlen(s)); });
        ::_exit(0);
    }
    ::close(ends[1]);
    Ending e;
    char buf[256];
    for (ssize_t n; (n = ::read(ends[0], buf, sizeof buf)) > 0;)
        e.said.append(buf, std::size_t(n));
    ::close(ends[0]);
    ::waitpid(pid, &e.status, 0);
    return e;
}

// A registered temporary made in `folder`; its name as the savers make it.
std::string makeTemporary(const fs::path& folder, int dirFd, const char* letters,
                          TemporarySlot*& slot)
{
    const std::string name = kTemporaryPrefix + std::to_string(::getpid()) + "-" + letters;
    slot = registerTemporary(dirFd, name);
    ::close(::open((folder / name).c_str(), O_CREAT | O_WRONLY, 0600));
    return name;
}

class StopSignal : public ::testing::TestWithParam<int> {};

// Within a hold a signal waits: the step finishes, then the signal ends
// the process as it would have.
TEST_P(StopSignal, WaitsForTheHoldToEnd)
{
    const int sig = GetParam();
    const Ending e = inChild([&](const auto& say) {
        {
            StopSignalHold hold;
            say(hold.signalCame() ? "early " : "");
            ::raise(sig);
            say(hold.signalCame() ? "came " : "missed ");
            say("finished ");
        }
        say("after");
    });
    EXPECT_EQ(e.said, "came finished ");
    EXPECT_TRUE(e.signalled(sig)) << e.status;
}

// The same in a program whose stop signals one thread takes.
TEST_P(StopSignal, WaitsForTheHoldToEndInAProgramThatHoldsThem)
{
    const int sig = GetParam();
    const Ending e = inChild([&](const auto& say) {
        holdStopSignals();
        {
            StopSignalHold hold;
            ::kill(::getpid(), sig);
            for (int i = 0; i < 1000 && !hold.signalCame(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            say(hold.signalCame() ? "came " : "missed ");
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            say("finished ");
        }
        awaitStop();
        say("after");
    });
    EXPECT_EQ(e.said, "came finished ");
    EXPECT_TRUE(e.signalled(sig)) << e.status;
}

// The temporaries still registered go with the signal; one given up
// before (its file renamed into place, say) stays.
TEST_P(StopSignal, RemovesTheRegisteredTemporaries)
{
    const int sig = GetParam();
    for (const bool held : {false, true}) {
        test::TestFolder t("ferrolay-stop-");
        const Ending e = inChild([&](const auto& say) {
            if (held)
                holdStopSignals();
            const int dir = ::open(t.path.c_str(), O_RDONLY | O_DIRECTORY);
            TemporarySlot *a = nullptr, *b = nullptr, *kept = nullptr;
            makeTemporary(t.path, dir, "aaaaaa", a);
            makeTemporary(t.path, dir, "bbbbbb", b);
            const std::string name = makeTemporary(t.path, dir, "kkkkkk", kept);
            unregisterTemporary(kept);
            say(kept == nullptr ? "made " : "still registered ");
            ::kill(::getpid(), sig);
            if (held)
                ::pause();
        });
        SCOPED_TRACE(held ? "holding the signals" : "with the handlers");
        EXPECT_EQ(e.said, "made ");
        EXPECT_TRUE(e.signalled(sig)) << e.status;
        std::vector<std::string> left;
        for (const auto& f : fs::directory_iterator(t.path))
            left.push_back(f.path().filename().string());
        ASSERT_EQ(left.size(), 1u);
        EXPECT_TRUE(left[0].ends_with("-kkkkkk")) << left[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& test) { return std::string(sigabbrev_np(test.param)); });

TEST(StopSignalHold, WithoutASignalNothingCameAndTheProgramGoesOn)
{
    const Ending e = inChild([](const auto& say) {
        {
            StopSignalHold hold;
            say(hold.signalCame() ? "came " : "none ");
        }
        say("after");
    });
    EXPECT_EQ(e.said, "none after");
    EXPECT_TRUE(e.exited(0)) << e.status;
}

// Started under nohup, a hang-up stays ignored: the program ends as a
// whole run does, not by the signal.
TEST(HoldStopSignals, LeavesAnIgnoredSignalIgnored)
{
    const Ending e = inChild([](const auto& say) {
        ::signal(SIGHUP, SIG_IGN);
        holdStopSignals();
        ::kill(::getpid(), SIGHUP);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        say("alive");
        std::exit(3);
    });
    EXPECT_EQ(e.said, "alive");
    EXPECT_TRUE(e.exited(3)) << e.status;
}

} // namespace
} // namespace ferrolay
