#pragma once

#include "run_error.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace ferrolay {

// Where a run's records go. A run calls open() once it is ready to write,
// then write() with blocks of whole lines, then commit(); an output that is
// destroyed without commit() leaves nothing behind.
class Output {
public:
    virtual ~Output() = default;
    virtual void open() {}
    virtual void write(std::string_view bytes) = 0;
    virtual void commit() {}
};

// Collects the file in memory.
class StringOutput : public Output {
public:
    void open() override { text.clear(); }
    void write(std::string_view bytes) override { text.append(bytes); }
    std::string text;
};

// Counts and drops; used to prove a run succeeds before streaming it.
class DiscardOutput : public Output {
public:
    void write(std::string_view bytes) override { size += bytes.size(); }
    std::size_t size = 0;
};

// Saves to a path as a careful editor does. A regular file is written to a
// nameless (or hidden) temporary beside it, flushed, and renamed over it, so
// a failed or interrupted run leaves the old file as it was. Where a rename
// would change what the user owns (more than one hard link, a folder the
// user may not write, an owner that cannot be kept) the file is rewritten in
// place once the whole content is ready. Character devices and FIFOs with a
// reader are written directly; anything else that is not a regular file is
// refused. open() finds every refusal before a byte is written.
class AtomicFileOutput : public Output {
public:
    explicit AtomicFileOutput(std::string path);
    ~AtomicFileOutput() override;
    AtomicFileOutput(const AtomicFileOutput&) = delete;
    AtomicFileOutput& operator=(const AtomicFileOutput&) = delete;

    void open() override;
    void write(std::string_view bytes) override;
    void commit() override;

    enum class Method { Replace, InPlace, Direct };
    // How open() chose to save; meaningful after open().
    Method method() const { return method_; }

private:
    [[noreturn]] void fail(int err, const char* action);
    [[noreturn]] void refuse(const std::string& cause, const char* action = "gravar");
    void discard();
    void openTemporary(bool exists, const struct stat& st);
    // Gives the temporary a fresh hidden name; `place` creates or links it.
    void nameTemporary(const std::function<bool(const std::string&)>& place);
    void commitReplace();
    void commitInPlace();
    void commitDirect();

    std::string path_;
    std::string target_; // the file that is written, links followed
    Method method_ = Method::Replace;
    int dirFd_ = -1; // the target's folder
    int fd_ = -1;
    int tempSlot_ = -1;    // registered for removal on a signal
    std::string tempName_; // a name in the folder; empty while nameless
    bool nameless_ = false;
    std::string pending_; // the content, for in-place and direct writes
    unsigned long long written_ = 0;
    // Test hooks, read from the environment; see output.cpp.
    int hookSignal_ = 0;
    unsigned long long hookAfterBytes_ = 0;
    bool hookNoTmpfile_ = false;
};

// Hands every call on to `first`, and to `second` when there is one: a run
// read back as it is written, and its bytes kept or watched as well.
class TeeOutput : public Output {
public:
    TeeOutput(Output& a, Output* b) : a_(a), b_(b) {}
    void open() override
    {
        a_.open();
        if (b_)
            b_->open();
    }
    void write(std::string_view bytes) override
    {
        a_.write(bytes);
        if (b_)
            b_->write(bytes);
    }
    void commit() override
    {
        a_.commit();
        if (b_)
            b_->commit();
    }

private:
    Output& a_;
    Output* b_;
};

// Streams to an already open descriptor (standard output); nothing to undo.
class FdOutput : public Output {
public:
    FdOutput(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
    void write(std::string_view bytes) override;

private:
    int fd_;
    std::string name_;
};

// One file of a run that writes several: `path` ("-" for standard output),
// how messages name it, and the code that writes its bytes into an Output
// (open(), write(), and commit() if it likes: the real commit comes later).
struct PlannedOutput {
    std::string path;
    std::string label; // "o arquivo .PCB", "a figura SVG"
    std::function<void(Output&)> write;
};

// Two outputs of one run would land in the same file (or both on standard
// output): a mistake in the request, not a failure of the run.
class OutputConflict : public RunError {
public:
    using RunError::RunError;
};

// Checks that no two outputs are the same file (OutputConflict), prepares
// every one completely, then commits them all. Throws RunError when any
// fails; a failure after some commits names what was written and what not.
// Outputs to "-" go to `standardOutput`, or to the process's own when null.
void writeOutputs(const std::vector<PlannedOutput>& outputs, Output* standardOutput = nullptr);

// Portuguese wording of a file error, for messages.
std::string describeErrno(int err);

} // namespace ferrolay
