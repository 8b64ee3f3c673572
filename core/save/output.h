#pragma once

#include "core/record/run_error.h"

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
    // Every byte is written and the commit comes later: a file may make
    // them durable meanwhile.
    virtual void ready() {}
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
    FdOutput(int fd, Message name) : fd_(fd), name_(std::move(name)) {}
    void write(std::string_view bytes) override;

private:
    int fd_;
    Message name_;
};

} // namespace ferrolay
