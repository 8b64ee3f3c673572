#include "stop_signals.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <shared_mutex>
#include <thread>
#include <unistd.h>
#include <vector>

namespace ferrolay {

struct TemporarySlot {
    volatile sig_atomic_t used;
    int dirFd;
    char name[40];
};

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Slots come in blocks that are never freed, linked through atomic
// pointers, so a signal handler walks them without a lock and calls only
// async-signal-safe functions.
struct TempBlock {
    TemporarySlot slots[64];
    std::atomic<TempBlock*> next{nullptr};
};
TempBlock gTempFirst;
std::mutex gTempSlotsMutex;            // threads of one batch save at once
std::vector<TemporarySlot*> gTempFree; // guarded by gTempSlotsMutex
TempBlock* gTempLast = &gTempFirst;
bool gTempStarted = false;

void removeTemporaries()
{
    for (TempBlock* b = &gTempFirst; b; b = b->next.load(std::memory_order_acquire))
        for (TemporarySlot& slot : b->slots)
            if (slot.used)
                ::unlinkat(slot.dirFd, slot.name, 0);
}

extern "C" void removeTemporariesAndDie(int sig)
{
    const int saved = errno;
    removeTemporaries();
    errno = saved;
    // SA_RESETHAND put the default action back: the signal ends the program
    // as it would have without us once this handler returns.
    ::raise(sig);
}

// Without holdStopSignals(): looked at before every temporary, so a handler
// that someone reset since is put back; one that the program chose itself
// is left alone.
void installSignalCleanup()
{
    for (int sig : kStopSignals) {
        struct sigaction old {};
        if (::sigaction(sig, nullptr, &old) != 0)
            continue;
        if ((old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL)
            continue;
        struct sigaction sa {};
        sa.sa_handler = removeTemporariesAndDie;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESETHAND;
        ::sigaction(sig, &sa, nullptr);
    }
}

void addFreeSlots(TempBlock& b)
{
    for (int i = 63; i >= 0; --i)
        gTempFree.push_back(&b.slots[i]);
}

sigset_t stopSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (int sig : kStopSignals)
        sigaddset(&set, sig);
    return set;
}

// The process-wide hold: in-place rewrites running, and the signal that
// waits for them to end.
std::atomic<bool> gProcessWide{false};
std::mutex gStopMutex;
std::condition_variable gStopChanged;
int gInPlace = 0;    // guarded by gStopMutex
int gStopSignal = 0; // guarded by gStopMutex
sigset_t gTaken;     // set once, before the thread that takes them starts

// Shared by the creations of temporaries, taken for good by the stop.
std::shared_mutex gCreations;

[[noreturn]] void stopNow(int sig)
{
    gCreations.lock(); // never given back: the program ends here
    removeTemporaries();
    ::signal(sig, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    // Sent to this thread alone and unblocked here: the default action
    // ends the whole program.
    ::pthread_kill(::pthread_self(), sig);
    ::pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    ::_exit(128 + sig); // not reached
}

void takeStopSignals(sigset_t taken)
{
    for (;;) {
        int sig = 0;
        if (::sigwait(&taken, &sig) != 0)
            continue;
        std::unique_lock lock(gStopMutex);
        gStopSignal = sig;
        gStopChanged.notify_all();
        gStopChanged.wait(lock, [] { return gInPlace == 0; });
        // Still holding the lock: no rewrite starts now.
        stopNow(sig);
    }
}

// Only the thread that took the signal ends the program; any other that
// knows of it waits for that.
[[noreturn]] void waitForTheEnd(std::unique_lock<std::mutex>& lock)
{
    for (;;)
        gStopChanged.wait(lock);
}

// One the thread takes; an ignored one stays pending for ever.
bool stopSignalSent()
{
    sigset_t pending;
    if (::sigpending(&pending) != 0)
        return false;
    return std::any_of(std::begin(kStopSignals), std::end(kStopSignals), [&](int sig) {
        return sigismember(&pending, sig) == 1 && sigismember(&gTaken, sig) == 1;
    });
}

// A signal that came as the program finished still ends it by the signal,
// its temporaries removed, rather than with the status of a whole run.
extern "C" void waitForAStopAtExit()
{
    std::unique_lock lock(gStopMutex);
    if (gStopSignal != 0 || stopSignalSent())
        waitForTheEnd(lock);
}

} // namespace

void holdStopSignals()
{
    if (gProcessWide.exchange(true))
        return;
    sigset_t& taken = gTaken;
    sigemptyset(&taken);
    for (int sig : kStopSignals) {
        struct sigaction old {};
        // A blocked signal is queued even when ignored: taking it would
        // undo nohup.
        if (::sigaction(sig, nullptr, &old) == 0 && !(old.sa_flags & SA_SIGINFO)
            && old.sa_handler == SIG_IGN)
            continue;
        sigaddset(&taken, sig);
    }
    const sigset_t all = stopSet();
    ::pthread_sigmask(SIG_BLOCK, &all, nullptr);
    std::thread(takeStopSignals, taken).detach();
    std::atexit(waitForAStopAtExit);
}

StopSignalHold::StopSignalHold() : processWide_(gProcessWide.load())
{
    if (!processWide_) {
        const sigset_t all = stopSet();
        ::pthread_sigmask(SIG_BLOCK, &all, &previous_);
        return;
    }
    std::unique_lock lock(gStopMutex);
    // A signal already taken ends the program: no rewrite starts after it.
    gStopChanged.wait(lock, [] { return gStopSignal == 0; });
    ++gInPlace;
}

StopSignalHold::~StopSignalHold()
{
    if (!processWide_) {
        ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
        return;
    }
    std::lock_guard lock(gStopMutex);
    --gInPlace;
    gStopChanged.notify_all();
}

void awaitStop()
{
    if (!gProcessWide.load())
        return;
    std::unique_lock lock(gStopMutex);
    waitForTheEnd(lock);
}

void awaitSignalTaken()
{
    if (!gProcessWide.load())
        return; // this thread's own mask holds it: it is pending at once
    std::unique_lock lock(gStopMutex);
    // Bounded, so a signal the program never takes cannot hang a test.
    gStopChanged.wait_for(lock, std::chrono::seconds(30), [] { return gStopSignal != 0; });
}

bool StopSignalHold::signalCame() const
{
    if (processWide_) {
        std::lock_guard lock(gStopMutex);
        if (gStopSignal != 0)
            return true;
    }
    // Sent, and not yet taken by the thread that waits for it.
    if (processWide_)
        return stopSignalSent();
    sigset_t pending;
    if (::sigpending(&pending) != 0)
        return false;
    for (int sig : kStopSignals)
        if (sigismember(&pending, sig) == 1 && sigismember(&previous_, sig) != 1)
            return true;
    return false;
}

TemporarySlot* registerTemporary(int dirFd, const std::string& name)
{
    std::lock_guard lock(gTempSlotsMutex);
    if (!gProcessWide.load())
        installSignalCleanup();
    if (!gTempStarted) {
        addFreeSlots(gTempFirst);
        gTempStarted = true;
    }
    if (gTempFree.empty()) {
        auto* block = new TempBlock;
        addFreeSlots(*block);
        gTempLast->next.store(block, std::memory_order_release);
        gTempLast = block;
    }
    TemporarySlot* slot = gTempFree.back();
    gTempFree.pop_back();
    slot->dirFd = dirFd;
    std::memcpy(slot->name, name.c_str(), std::min(name.size() + 1, sizeof slot->name));
    slot->name[sizeof slot->name - 1] = '\0';
    std::atomic_signal_fence(std::memory_order_seq_cst);
    slot->used = 1;
    return slot;
}

TemporaryCreation::TemporaryCreation() : held_(gProcessWide.load())
{
    if (held_)
        gCreations.lock_shared();
}

TemporaryCreation::~TemporaryCreation()
{
    if (held_)
        gCreations.unlock_shared();
}

void unregisterTemporary(TemporarySlot*& slot)
{
    if (!slot)
        return;
    std::lock_guard lock(gTempSlotsMutex);
    slot->used = 0;
    gTempFree.push_back(slot);
    slot = nullptr;
}

} // namespace ferrolay
