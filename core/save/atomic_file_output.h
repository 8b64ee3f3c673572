#pragma once

#include "output.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace ferrolay {

struct TemporarySlot; // where a signal finds a temporary to remove

// Replacements that wait for the end of a batch: each file is complete in a
// nameless temporary held open (or, once the descriptors run short, a hidden
// one beside its target); finish() flushes each folder's file system once,
// only then gives them all their names, and flushes the folders. A crash
// before that leaves every target as it was (and the hidden temporaries).
class DeferredRenames {
public:
    DeferredRenames();
    DeferredRenames(const DeferredRenames&) = delete;
    DeferredRenames& operator=(const DeferredRenames&) = delete;
    ~DeferredRenames(); // removes what finish() never renamed

    // `dirFd` is the folder's; the batch keeps its own copy.
    void add(int dirFd, std::string folder, std::string temporary, std::string base,
             std::string path);
    // A nameless temporary: the batch keeps `fd` open and names it at the end.
    void add(int dirFd, std::string folder, int fd, std::string base, std::string path);
    // Whether one more temporary may stay open until the end; each yes is
    // given back by an add() of a descriptor or by release().
    bool reserveDescriptor();
    void release();
    // Returns one message per file that could not take its name.
    std::vector<std::string> finish();

private:
    struct Folder {
        std::string path;
        int fd;
    };
    struct Pending {
        std::size_t folder;
        std::string temporary, base, path;
        TemporarySlot* slot;
        int fd = -1; // a nameless temporary, named only at the end
    };
    std::size_t folderOf(int dirFd, std::string folder, const std::string& path);
    // Gives a nameless temporary its name; returns 0 or the errno.
    int name(const Pending& p, int dirFd);
    // Flushes the folders' file systems while the batch still runs, so that
    // the flush of finish() finds little left to write.
    void flushAhead();
    void flushSoon(); // with mutex_ held
    void stopFlushing();
    std::mutex mutex_;
    std::atomic<long> descriptors_; // left for nameless temporaries
    std::vector<Folder> folders_;
    std::vector<Pending> pending_;
    std::condition_variable added_;
    bool fresh_ = false, stopping_ = false; // files added since the last flush; finish() began
    std::thread flusher_;
};

// Saves to a path as a careful editor does. A regular file is written to a
// nameless (or hidden) temporary beside it, flushed, and renamed over it, so
// a failed or interrupted run leaves the old file as it was. Where a rename
// would change what the user owns (more than one hard link, a folder the
// user may not write, an owner that cannot be kept) the file is rewritten in
// place once the whole content is ready, with INT, TERM and HUP held until
// it is flushed. Character devices and FIFOs with a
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
    // Starts the flush of a replacement on a thread of its own, so that
    // what the caller does before commit() overlaps the disk's work.
    void ready() override;
    void commit() override;

    // Leaves a regular file alone when its bytes would not change, so its
    // time stamp stays; set before open().
    void keepIdentical() { keepIdentical_ = true; }
    // A replacement is handed to `renames` instead of being flushed and
    // renamed now; set before open().
    void deferTo(DeferredRenames* renames) { deferred_ = renames; }
    // After commit(): the file already held these bytes and was not touched.
    bool unchanged() const { return unchanged_; }
    // Compares what is written with the file it replaces, as it goes, so
    // that replaced() can tell; set before open().
    void tellReplaced() { tellReplaced_ = true; }
    // After commit(): an existing file now holds other bytes.
    bool replaced() const { return replaced_; }

    enum class Method { Replace, InPlace, Direct };
    // How open() chose to save; meaningful after open().
    Method method() const { return method_; }

private:
    std::string shownPath() const; // the path as a message may show it
    [[noreturn]] void fail(int err, MessageId action);
    [[noreturn]] void refuse(const Message& cause, MessageId action = MessageId::CannotWriteFile);
    void discard();
    void openTemporary(bool exists, const struct stat& st);
    // Gives the temporary a fresh hidden name; `place` creates or links it.
    void nameTemporary(const std::function<bool(const std::string&)>& place);
    void startWriteback(unsigned long long upTo);
    void releaseDescriptor();
    int awaitFlush(); // the early flush's errno, 0 when it succeeded or never ran
    void commitReplace();
    void commitInPlace();
    int writeInPlace();
    void commitDirect();
    bool holdsPending() const;
    void compareWithOld(std::string_view bytes);

    std::string path_;
    std::string target_; // the file that is written, links followed
    Method method_ = Method::Replace;
    int dirFd_ = -1; // the target's folder
    int fd_ = -1;
    TemporarySlot* tempSlot_ = nullptr; // registered for removal on a signal
    std::string tempName_;              // a name in the folder; empty while nameless
    bool nameless_ = false;
    bool reserved_ = false; // holds one of deferred_'s descriptors
    std::string pending_;   // the content, for in-place and direct writes
    unsigned long long written_ = 0;
    unsigned long long writebackFrom_ = 0; // bytes before it are on their way to disk
    bool keepIdentical_ = false;
    bool compare_ = false;    // an existing regular file to compare with
    struct stat existing_ {}; // its owner and mode, for the temporary made at commit
    bool unchanged_ = false;
    bool tellReplaced_ = false;
    bool existed_ = false; // a regular file was at the path
    int oldFd_ = -1;       // it, read beside a streamed replacement
    bool differs_ = false; // what was streamed so far is not its start
    bool replaced_ = false;
    DeferredRenames* deferred_ = nullptr;
    std::thread flusher_; // ready()'s flush
    int flushError_ = 0;
    bool flushed_ = false; // by that flush, with nothing written since
    // Test hooks, read from the environment; see output.cpp.
    int hookSignal_ = 0;
    unsigned long long hookAfterBytes_ = 0;
    bool hookNoTmpfile_ = false;
};
} // namespace ferrolay
