#pragma once

#include <memory>
#include <string>
#include <string_view>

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

// Writes to a temporary file beside `path` and renames it over `path` on
// commit, so a failed run never leaves a partial file and an existing file
// keeps its content until the new one is complete.
class AtomicFileOutput : public Output {
public:
    explicit AtomicFileOutput(std::string path);
    ~AtomicFileOutput() override;
    AtomicFileOutput(const AtomicFileOutput&) = delete;
    AtomicFileOutput& operator=(const AtomicFileOutput&) = delete;

    void open() override;
    void write(std::string_view bytes) override;
    void commit() override;

private:
    [[noreturn]] void fail(int err, const char* action);
    void discard();

    std::string path_;
    std::string target_; // path_ with a symbolic link resolved
    std::string temp_;
    int fd_ = -1;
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

// Portuguese wording of a file error, for messages.
std::string describeErrno(int err);

} // namespace ferrolay
