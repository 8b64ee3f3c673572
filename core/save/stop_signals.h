#pragma once

#include <csignal>
#include <string>

namespace ferrolay {

// What INT, TERM and HUP do to a program that saves files: the hidden
// temporaries it made are removed, a file being rewritten in place is
// finished first, and the signal then ends the program as it would have
// (status 128 + the signal).

// For a whole program: blocks the three signals in the calling thread, so
// that every thread started after it has them blocked too, and starts the
// one thread that takes them. Call first in main(), before any other thread
// exists; a signal the program was started ignoring (nohup) stays ignored.
void holdStopSignals();

// While one lives, a stop signal waits: an in-place rewrite that stopped
// halfway would leave neither the old file nor the new. In a program that
// did not call holdStopSignals() only the calling thread holds them.
class StopSignalHold {
public:
    StopSignalHold();
    ~StopSignalHold();
    StopSignalHold(const StopSignalHold&) = delete;
    StopSignalHold& operator=(const StopSignalHold&) = delete;

    // A stop signal came meanwhile; it ends the program once the hold ends.
    bool signalCame() const;

private:
    bool processWide_;
    sigset_t previous_{}; // the thread's own mask, without holdStopSignals()
};

// The start of every temporary's name, followed by the creating process's
// id, "-" and six letters or digits.
inline constexpr char kTemporaryPrefix[] = ".ferrolay-";

// Once a hold saw a stop signal: the run ends now, not with whatever came
// next. In a program that holds the signals, waits for the thread that took
// it to end the program; otherwise the signal did so as the hold ended.
void awaitStop();

// Test builds: the test hook's signal has reached the thread that takes
// it, so the rest of the hooked write happens after the stop is known.
void awaitSignalTaken();

// A hidden temporary that a stop signal must remove, however many a batch
// keeps at once. Registered before it is created, so a signal in between
// still finds it.
struct TemporarySlot;
TemporarySlot* registerTemporary(int dirFd, const std::string& name);
void unregisterTemporary(TemporarySlot*& slot);

// Held while a registered temporary is being created: the thread that ends
// the program on a stop signal waits for creations under way, removes the
// temporaries, and lets no other start, so none is made after the removal.
class TemporaryCreation {
public:
    TemporaryCreation();
    ~TemporaryCreation();
    TemporaryCreation(const TemporaryCreation&) = delete;
    TemporaryCreation& operator=(const TemporaryCreation&) = delete;

private:
    bool held_;
};

} // namespace ferrolay
