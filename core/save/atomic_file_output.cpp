#include "atomic_file_output.h"
#include "errno_text.h"
#include "file_io.h"
#include "stop_signals.h"

#include "core/record/message_quote.h"
#include "core/record/run_error.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace ferrolay {

using namespace file_io;

namespace {

// File systems whose "files" are kernel settings and reports: writing one
// in place would change the running system, and a rename there never works.
bool isPseudoFileSystem(long type)
{
    switch (static_cast<unsigned long>(type)) {
    case 0x9fa0:     // proc
    case 0x62656572: // sysfs
    case 0x64626720: // debugfs
    case 0x74726163: // tracefs
    case 0x73636673: // securityfs
    case 0x27e0eb:   // cgroup
    case 0x63677270: // cgroup2
    case 0xcafe4a11: // bpf
    case 0x6165676c: // pstore
    case 0xde5e81e4: // efivarfs
    case 0x62656570: // configfs
    case 0x65735543: // fusectl
    case 0xf97cff8c: // selinuxfs
    case 0x42494e4d: // binfmt_misc
        return true;
    default:
        return false;
    }
}

// The creating process's id in it, so a later run can tell a temporary
// that a killed run left from one a live run still needs.
std::string temporaryName()
{
    static constexpr char kChars[]
        = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::string name = kTemporaryPrefix + std::to_string(::getpid()) + "-";
    for (int i = 0; i < 6; ++i)
        name += kChars[random() % (sizeof kChars - 1)];
    return name;
}

// Test hooks, built only with FERROLAY_TEST_HOOKS and inert unless their
// variable is set: a signal raised once a number of bytes was written, to
// interrupt a run provably mid-file; no O_TMPFILE, as on a vfat stick; and
// KILL after a number of a batch's deferred renames.
struct TestHooks {
    int signal = 0;
    unsigned long long afterBytes = 0;
    bool noTmpfile = false;
    unsigned long long killAfterRenames = 0; // a batch killed in its end phase
};

TestHooks readTestHooks()
{
    TestHooks h;
#ifdef FERROLAY_TEST_HOOKS
    if (const char* v = std::getenv("FERROLAY_TEST_HOOK_SIGNAL_AFTER_BYTES")) {
        // "SIGNAL:BYTES"
        char* end = nullptr;
        h.signal = static_cast<int>(std::strtol(v, &end, 10));
        if (end && *end == ':')
            h.afterBytes = std::strtoull(end + 1, nullptr, 10);
    }
    h.noTmpfile = std::getenv("FERROLAY_TEST_HOOK_NO_TMPFILE") != nullptr;
    if (const char* v = std::getenv("FERROLAY_TEST_HOOK_KILL_AFTER_RENAMES"))
        h.killAfterRenames = std::strtoull(v, nullptr, 10);
#endif
    return h;
}
} // namespace

AtomicFileOutput::AtomicFileOutput(std::string path) : path_(std::move(path))
{
    const TestHooks h = readTestHooks();
    hookSignal_ = h.signal;
    hookAfterBytes_ = h.afterBytes;
    hookNoTmpfile_ = h.noTmpfile;
}

AtomicFileOutput::~AtomicFileOutput() { discard(); }

void AtomicFileOutput::discard()
{
    awaitFlush();
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    releaseDescriptor();
    if (oldFd_ >= 0) {
        ::close(oldFd_);
        oldFd_ = -1;
    }
    if (!tempName_.empty()) {
        ::unlinkat(dirFd_, tempName_.c_str(), 0);
        tempName_.clear();
    }
    unregisterTemporary(tempSlot_);
    if (dirFd_ >= 0) {
        ::close(dirFd_);
        dirFd_ = -1;
    }
    pending_.clear();
    pending_.shrink_to_fit();
}

void AtomicFileOutput::releaseDescriptor()
{
    if (reserved_)
        deferred_->release();
    reserved_ = false;
}

std::string AtomicFileOutput::shownPath() const { return messageExcerpt(path_, kPathCharacters); }

void AtomicFileOutput::fail(int err, MessageId action) { refuse(errnoMessage(err), action); }

void AtomicFileOutput::refuse(const Message& cause, MessageId action)
{
    discard();
    throw RunError(action, {shownPath(), cause});
}

void AtomicFileOutput::open()
{
    if (path_.empty())
        throw RunError(MessageId::NoOutputFile);
    struct stat st {};
    if (path_.back() == '/') {
        if (::stat(path_.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            fail(EISDIR, MessageId::CannotCreateFile);
        refuse(MessageId::PathEndsInSlash, MessageId::CannotCreateFile);
    }

    // Follow links one by one, as the kernel would, so that a dangling one
    // creates its target and a shared folder's rule is kept.
    target_ = path_;
    bool exists = false;
    for (int hops = 0;; ++hops) {
        if (::lstat(target_.c_str(), &st) != 0) {
            if (errno != ENOENT)
                fail(errno, MessageId::CannotCreateFile);
            break; // a new file, or the target of a dangling link
        }
        if (!S_ISLNK(st.st_mode)) {
            exists = true;
            break;
        }
        if (hops >= 40)
            fail(ELOOP, MessageId::CannotCreateFile);
        struct stat folder {};
        const std::string linkFolder = folderOf(target_);
        if (::stat(linkFolder.c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX)
            && (folder.st_mode & S_IWOTH) && st.st_uid != ::geteuid() && st.st_uid != folder.st_uid)
            refuse(MessageId::ForeignSymlink);
        std::string text(PATH_MAX, '\0');
        ssize_t n = ::readlink(target_.c_str(), text.data(), text.size());
        if (n < 0)
            fail(errno, MessageId::CannotCreateFile);
        text.resize(static_cast<std::size_t>(n));
        target_ = text.starts_with('/') ? text : linkFolder + "/" + text;
    }

    const std::string folder = folderOf(target_);
    const std::string base = baseOf(target_);
    dirFd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd_ < 0 && errno == EACCES)
        dirFd_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dirFd_ < 0)
        fail(errno, MessageId::CannotCreateFile);

    struct statfs fsInfo {};
    if (exists) {
        if (S_ISDIR(st.st_mode))
            fail(EISDIR, MessageId::CannotCreateFile);
        if (S_ISBLK(st.st_mode))
            refuse(MessageId::BlockDevice);
        if (S_ISSOCK(st.st_mode))
            refuse(MessageId::Socket);
        if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) {
            // As a shell redirection would; a FIFO nobody reads fails now
            // instead of waiting for a reader forever.
            method_ = Method::Direct;
            fd_ = ::openat(dirFd_, base.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
            if (fd_ < 0 && errno == ENXIO && S_ISFIFO(st.st_mode))
                refuse(MessageId::FifoWithoutReader);
            if (fd_ < 0)
                fail(errno, MessageId::CannotWriteFile);
            ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
            return;
        }
        if (!S_ISREG(st.st_mode))
            refuse(MessageId::NotRegularFile);
        existed_ = true;
        if (::statfs(target_.c_str(), &fsInfo) == 0 && isPseudoFileSystem(fsInfo.f_type))
            refuse(MessageId::SystemSetting);
        // Refused as an in-place write would be: a rename would get round
        // the file's own permissions.
        if (::faccessat(dirFd_, base.c_str(), W_OK, AT_EACCESS) != 0)
            fail(errno, MessageId::CannotWriteFile);
        const bool folderWritable = ::faccessat(dirFd_, ".", W_OK | X_OK, AT_EACCESS) == 0;
        if (st.st_nlink > 1 || !folderWritable) {
            method_ = Method::InPlace;
            compare_ = keepIdentical_;
            fd_ = ::openat(dirFd_, base.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
            if (fd_ < 0)
                fail(errno, MessageId::CannotWriteFile);
            return;
        }
    } else if (::fstatfs(dirFd_, &fsInfo) == 0 && isPseudoFileSystem(fsInfo.f_type)) {
        refuse(MessageId::SystemFolder, MessageId::CannotCreateFile);
    }
    method_ = Method::Replace;
    compare_ = keepIdentical_ && exists;
    if (tellReplaced_ && exists && !compare_) {
        oldFd_ = ::openat(dirFd_, base.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
        differs_ = oldFd_ < 0; // unread, it counts as replaced
    }
    // A file that may not change gets its temporary only once it does: a
    // run that changes nothing writes nothing.
    if (compare_)
        existing_ = st;
    else
        openTemporary(exists, st);
}

void AtomicFileOutput::nameTemporary(const std::function<bool(const std::string&)>& place)
{
    // Registered before it exists, so a signal in between still removes it;
    // a name another run holds is skipped.
    for (int attempt = 0;; ++attempt) {
        std::string name = temporaryName();
        const TemporaryCreation creating;
        tempSlot_ = registerTemporary(dirFd_, name);
        if (place(name)) {
            tempName_ = std::move(name);
            return;
        }
        const int err = errno;
        unregisterTemporary(tempSlot_);
        if (err != EEXIST || attempt > 100)
            fail(err, MessageId::CannotCreateFile);
    }
}

void AtomicFileOutput::openTemporary(bool exists, const struct stat& st)
{
    // An existing file's mode is set once its owner is; until then only we
    // may read the temporary.
    const mode_t mode = exists ? 0600 : 0666;
    // A batch's files stay nameless until its end while descriptors last:
    // naming each at once would take the folder's lock from every worker.
    reserved_ = !hookNoTmpfile_ && deferred_ && deferred_->reserveDescriptor();
    if (!hookNoTmpfile_ && (!deferred_ || reserved_)) {
        fd_ = ::openat(dirFd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (fd_ >= 0) {
            // Naming it at commit goes through /proc; without it, use a name now.
            const std::string self = "/proc/self/fd/" + std::to_string(fd_);
            if (::faccessat(AT_FDCWD, self.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) == 0) {
                nameless_ = true;
            } else {
                ::close(fd_);
                fd_ = -1;
            }
        }
    }
    if (!nameless_)
        releaseDescriptor();
    if (fd_ < 0)
        nameTemporary([&](const std::string& name) {
            fd_ = ::openat(dirFd_, name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
            return fd_ >= 0;
        });
    if (!exists)
        return;
    if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
        if (::fchown(fd_, st.st_uid, st.st_gid) != 0) {
            // A new file would change hands: write the old one instead.
            ::close(fd_);
            fd_ = -1;
            if (!tempName_.empty())
                ::unlinkat(dirFd_, tempName_.c_str(), 0);
            tempName_.clear();
            unregisterTemporary(tempSlot_);
            nameless_ = false;
            releaseDescriptor();
            method_ = Method::InPlace;
            compare_ = keepIdentical_;
            fd_ = ::openat(dirFd_, baseOf(target_).c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
            if (fd_ < 0)
                fail(errno, MessageId::CannotWriteFile);
            return;
        }
    }
    ::fchmod(fd_, st.st_mode & 07777);
}

void AtomicFileOutput::ready()
{
    if (dirFd_ < 0 || fd_ < 0 || method_ != Method::Replace || compare_ || deferred_
        || flusher_.joinable())
        return;
    try {
        flusher_ = std::thread([this] { flushError_ = ::fsync(fd_) == 0 ? 0 : errno; });
    } catch (const std::system_error&) {
        return; // commit() flushes it
    }
    flushed_ = true;
}

int AtomicFileOutput::awaitFlush()
{
    if (flusher_.joinable())
        flusher_.join();
    return flushError_;
}

void AtomicFileOutput::write(std::string_view bytes)
{
    if (dirFd_ < 0)
        throw RunError(MessageId::FileNotOpen, {shownPath()});
    if (flushed_) {
        awaitFlush();
        flushed_ = false; // more bytes: commit() flushes again
    }
    if (method_ == Method::Replace && !compare_) {
        if (int err = writeAll(fd_, bytes))
            fail(err, MessageId::CannotWriteFile);
        compareWithOld(bytes);
        startWriteback(written_ + bytes.size());
    } else {
        pending_.append(bytes);
    }
    const unsigned long long before = written_;
    written_ += bytes.size();
    if (hookSignal_ > 0 && method_ != Method::InPlace && before < hookAfterBytes_
        && written_ >= hookAfterBytes_) {
        ::kill(::getpid(), hookSignal_);
        // Stopped here, as a signal handled at once would stop it, while
        // the thread that takes it ends the program.
        for (int i = 0; i < 100; ++i)
            ::usleep(100000);
    }
}

void AtomicFileOutput::compareWithOld(std::string_view bytes)
{
    char buffer[16 * 1024];
    for (std::size_t at = 0; oldFd_ >= 0 && !differs_ && at < bytes.size();) {
        const std::size_t want = std::min(sizeof buffer, bytes.size() - at);
        const ssize_t n = ::pread(oldFd_, buffer, want, static_cast<off_t>(written_ + at));
        differs_ = n <= 0
            || bytes.compare(at, static_cast<std::size_t>(n), buffer, static_cast<std::size_t>(n))
                != 0;
        at += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
}

// The disk starts on the file while the rest is still being made, so the
// flush at commit waits only for the last piece.
void AtomicFileOutput::startWriteback(unsigned long long upTo)
{
    constexpr unsigned long long kStep = 4ull << 20;
    if (upTo - writebackFrom_ < kStep)
        return;
    // Only a hint: where it is refused, the commit's fsync does it all.
    (void)::sync_file_range(fd_, static_cast<off_t>(writebackFrom_),
                            static_cast<off_t>(upTo - writebackFrom_), SYNC_FILE_RANGE_WRITE);
    writebackFrom_ = upTo;
}

void AtomicFileOutput::commit()
{
    if (dirFd_ < 0)
        throw RunError(MessageId::FileNotOpen, {shownPath()});
    if (compare_ && holdsPending()) {
        unchanged_ = true;
        discard();
        return;
    }
    if (existed_ && tellReplaced_) {
        // Compared here it differed, or it is compared now, or it was as it went.
        struct stat old {};
        replaced_ = compare_
            || (method_ == Method::InPlace ? !holdsPending()
                                           : differs_ || ::fstat(oldFd_, &old) != 0
                        || static_cast<unsigned long long>(old.st_size) != written_);
    }
    if (compare_ && method_ == Method::Replace)
        openTemporary(true, existing_); // may choose an in-place write after all
    switch (method_) {
    case Method::Replace:
        if (compare_)
            if (int err = writeAll(fd_, pending_))
                fail(err, MessageId::CannotWriteFile);
        commitReplace();
        break;
    case Method::InPlace:
        commitInPlace();
        break;
    case Method::Direct:
        commitDirect();
        break;
    }
    discard();
}

// Whether the file at the path already holds exactly the new bytes.
bool AtomicFileOutput::holdsPending() const
{
    const int fd = ::openat(dirFd_, baseOf(target_).c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)
        && static_cast<unsigned long long>(st.st_size) == pending_.size();
    std::string buffer(64 * 1024, '\0');
    for (std::size_t at = 0; same && at < pending_.size();) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n <= 0 || static_cast<std::size_t>(n) > pending_.size() - at
            || pending_.compare(at, static_cast<std::size_t>(n), buffer.data(),
                                static_cast<std::size_t>(n))
                != 0)
            same = false;
        at += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    ::close(fd);
    return same;
}

void AtomicFileOutput::commitReplace()
{
    if (deferred_) {
        // The batch's flusher sends it to disk: a worker that did so itself
        // would wait in the disk's queue.
        const int fd = fd_;
        fd_ = -1;
        if (nameless_) {
            reserved_ = false; // the batch's now, with the descriptor
            deferred_->add(dirFd_, folderOf(target_), fd, baseOf(target_), path_);
            return;
        }
        if (::close(fd) != 0)
            fail(errno, MessageId::CannotWriteFile);
        deferred_->add(dirFd_, folderOf(target_), tempName_, baseOf(target_), path_);
        tempName_.clear();
        unregisterTemporary(tempSlot_);
        return;
    }
    // On disk before it takes the name, so a crash never leaves an empty file.
    if (flushed_) {
        if (const int err = awaitFlush())
            fail(err, MessageId::CannotWriteFile);
    } else if (::fsync(fd_) != 0) {
        fail(errno, MessageId::CannotWriteFile);
    }
    if (nameless_) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        nameTemporary([&](const std::string& name) {
            return ::linkat(AT_FDCWD, self.c_str(), dirFd_, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
        });
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        fail(errno, MessageId::CannotWriteFile);
    if (::renameat(dirFd_, tempName_.c_str(), dirFd_, baseOf(target_).c_str()) != 0)
        fail(errno, MessageId::CannotCreateFile);
    tempName_.clear();
    unregisterTemporary(tempSlot_);
    // The rename itself is durable only once the folder is flushed. A folder
    // opened without read permission cannot be flushed; nothing better exists.
    if (::fsync(dirFd_) != 0 && errno == EIO)
        refuse(MessageId::RenameNotConfirmed);
}

namespace {

void tellStoppedAfterWhole(const std::string& path)
{
    const std::string line = std::string(program_invocation_short_name) + ": o arquivo \"" + path
        + "\" foi gravado por inteiro antes de o programa parar.\n";
    (void)writeAll(STDERR_FILENO, line);
}

} // namespace

void AtomicFileOutput::commitInPlace()
{
    const off_t size = static_cast<off_t>(pending_.size());
    // Find a full disk before an old byte is touched.
    if (size > 0 && ::fallocate(fd_, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP
        && errno != ENOSYS)
        fail(errno, MessageId::CannotWriteFile);
    int err = 0;
    bool stopped = false;
    {
        // The old bytes are going: stopping halfway would leave neither file.
        const StopSignalHold hold;
        err = writeInPlace();
        if (err == 0 && ::ftruncate(fd_, size) != 0)
            err = errno;
        if (err == 0 && ::fsync(fd_) != 0)
            err = errno;
        stopped = err == 0 && hold.signalCame();
        if (stopped)
            tellStoppedAfterWhole(shownPath());
    }
    if (stopped)
        awaitStop();
    if (err != 0)
        refuse(Message(MessageId::InPlaceMaybeIncomplete, {errnoMessage(err)}));
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        fail(errno, MessageId::CannotWriteFile);
}

int AtomicFileOutput::writeInPlace()
{
    if (hookSignal_ <= 0 || hookAfterBytes_ >= pending_.size())
        return pwriteAll(fd_, pending_);
    // The test hook's signal comes once that many bytes are in the file.
    const std::string_view all = pending_;
    if (int err = pwriteAll(fd_, all.substr(0, hookAfterBytes_)))
        return err;
    // The whole process, as kill(1) would: raise() reaches only this thread.
    ::kill(::getpid(), hookSignal_);
    awaitSignalTaken();
    return pwriteAll(fd_, all.substr(hookAfterBytes_), static_cast<off_t>(hookAfterBytes_));
}

void AtomicFileOutput::commitDirect()
{
    if (int err = writeAll(fd_, pending_))
        fail(err, MessageId::CannotWriteFile);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        fail(errno, MessageId::CannotWriteFile);
}

} // namespace ferrolay

namespace ferrolay {

namespace {

// Nameless temporaries stay open until the batch's end: as many as the
// limit on open files leaves after room for the rest of the run.
long descriptorBudget()
{
    // Each holds an open file in the kernel: a library of some 30,000 parts
    // at most, the rest named at once.
    constexpr rlim_t kRoom = 1024, kMost = rlim_t{1} << 16;
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    const rlim_t open = std::min(limit.rlim_cur, kMost);
    return open > kRoom ? static_cast<long>(open - kRoom) : 0;
}

} // namespace

DeferredRenames::DeferredRenames() : descriptors_(descriptorBudget()) {}

DeferredRenames::~DeferredRenames()
{
    stopFlushing();
    for (Pending& p : pending_) {
        if (p.fd >= 0) {
            ::close(p.fd);
            continue;
        }
        ::unlinkat(folders_[p.folder].fd, p.temporary.c_str(), 0);
        unregisterTemporary(p.slot);
    }
    for (const Folder& f : folders_)
        ::close(f.fd);
}

bool DeferredRenames::reserveDescriptor()
{
    if (descriptors_.fetch_sub(1) > 0)
        return true;
    descriptors_.fetch_add(1);
    return false;
}

void DeferredRenames::release() { descriptors_.fetch_add(1); }

void DeferredRenames::flushAhead()
{
    constexpr auto kPause = std::chrono::milliseconds(100);
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        added_.wait(lock, [&] { return fresh_ || stopping_; });
        if (stopping_)
            break;
        fresh_ = false;
        std::vector<int> fds;
        for (const Folder& f : folders_)
            fds.push_back(f.fd);
        lock.unlock();
        // Only ahead of time: finish() flushes again, and its result counts.
        for (const int fd : fds)
            (void)::syncfs(fd);
        const auto resume = std::chrono::steady_clock::now() + kPause;
        lock.lock();
        added_.wait_until(lock, resume, [&] { return stopping_; });
    }
}

void DeferredRenames::stopFlushing()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    added_.notify_all();
    if (flusher_.joinable())
        flusher_.join();
}

void DeferredRenames::flushSoon()
{
    fresh_ = true;
    if (!flusher_.joinable() && !stopping_) {
        try {
            flusher_ = std::thread(&DeferredRenames::flushAhead, this);
        } catch (const std::system_error&) {
            stopping_ = true; // no thread to spare: finish() flushes it all
        }
    }
    added_.notify_all();
}

std::size_t DeferredRenames::folderOf(int dirFd, std::string folder, const std::string& path)
{
    // One descriptor per folder stays open until the end, for the renames
    // and for the signal handler that may have to remove the temporaries.
    auto known = std::find_if(folders_.begin(), folders_.end(),
                              [&](const Folder& f) { return f.path == folder; });
    if (known == folders_.end()) {
        const int fd = ::fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
        if (fd < 0)
            throw RunError(MessageId::CannotCreateFile, {path, errnoMessage(errno)});
        folders_.push_back({std::move(folder), fd});
        known = folders_.end() - 1;
    }
    return static_cast<std::size_t>(known - folders_.begin());
}

void DeferredRenames::add(int dirFd, std::string folder, std::string temporary, std::string base,
                          std::string path)
{
    std::lock_guard lock(mutex_);
    const std::size_t at = folderOf(dirFd, std::move(folder), path);
    TemporarySlot* slot = registerTemporary(folders_[at].fd, temporary);
    pending_.push_back({at, std::move(temporary), std::move(base), std::move(path), slot});
    flushSoon();
}

void DeferredRenames::add(int dirFd, std::string folder, int fd, std::string base, std::string path)
{
    std::lock_guard lock(mutex_);
    std::size_t at = 0;
    try {
        at = folderOf(dirFd, std::move(folder), path);
    } catch (...) {
        ::close(fd);
        throw;
    }
    pending_.push_back({at, {}, std::move(base), std::move(path), nullptr, fd});
    flushSoon();
}

int DeferredRenames::name(const Pending& p, int dirFd)
{
    const std::string self = "/proc/self/fd/" + std::to_string(p.fd);
    // A new file takes its name at once; one that is there is replaced by
    // a rename from a hidden name, as a single save does.
    if (::linkat(AT_FDCWD, self.c_str(), dirFd, p.base.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    if (errno != EEXIST)
        return errno;
    for (int attempt = 0;; ++attempt) {
        const std::string temporary = temporaryName();
        TemporarySlot* slot = nullptr;
        int err = 0;
        {
            const TemporaryCreation creating;
            slot = registerTemporary(dirFd, temporary);
            if (::linkat(AT_FDCWD, self.c_str(), dirFd, temporary.c_str(), AT_SYMLINK_FOLLOW) != 0)
                err = errno;
        }
        if (err == 0) {
            if (::renameat(dirFd, temporary.c_str(), dirFd, p.base.c_str()) != 0) {
                err = errno;
                ::unlinkat(dirFd, temporary.c_str(), 0);
            }
            unregisterTemporary(slot);
            return err;
        }
        unregisterTemporary(slot);
        if (err != EEXIST || attempt > 100)
            return err;
    }
}

std::vector<std::string> DeferredRenames::finish()
{
    stopFlushing();
    std::lock_guard lock(mutex_);
    // Every temporary of a folder's file system on disk before any takes a
    // name, so no target is ever left half new. The kernel renames within
    // one folder one at a time: each folder has a thread of its own.
    std::vector<std::vector<std::size_t>> byFolder(folders_.size());
    for (std::size_t i = 0; i < pending_.size(); ++i)
        byFolder[pending_[i].folder].push_back(i);
    std::vector<int> errors(pending_.size(), 0);
    const unsigned long long killAfter = readTestHooks().killAfterRenames;
    std::atomic<unsigned long long> renamed{0};
    const auto renameFolder = [&](std::size_t folder) {
        if (byFolder[folder].empty())
            return;
        const int dirFd = folders_[folder].fd;
        const int sync = ::syncfs(dirFd) == 0 ? 0 : errno;
        for (const std::size_t i : byFolder[folder]) {
            if (killAfter > 0 && renamed++ == killAfter)
                ::kill(::getpid(), SIGKILL); // a crash in the end phase
            Pending& p = pending_[i];
            if (sync != 0)
                errors[i] = sync;
            else if (p.fd >= 0)
                errors[i] = name(p, dirFd);
            else if (::renameat(dirFd, p.temporary.c_str(), dirFd, p.base.c_str()) != 0)
                errors[i] = errno;
            if (errors[i] == 0 && p.fd >= 0) {
                // Its bytes were flushed by the sync above, which would have
                // told a failed write-back.
                ::close(p.fd);
                p.fd = -1;
            } else if (errors[i] == 0) {
                unregisterTemporary(p.slot);
            }
        }
        ::fsync(dirFd);
    };
    {
        std::vector<std::thread> others;
        for (std::size_t folder = 1; folder < folders_.size(); ++folder) {
            try {
                others.emplace_back(renameFolder, folder);
            } catch (const std::system_error&) {
                renameFolder(folder); // no thread to spare: in turn
            }
        }
        if (!folders_.empty())
            renameFolder(0);
        for (std::thread& t : others)
            t.join();
    }
    std::vector<std::string> failures;
    std::vector<Pending> kept; // for the destructor to remove
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        if (errors[i] == 0)
            continue;
        failures.push_back(messageText(
            {MessageId::CannotCreateFile, {pending_[i].path, errnoMessage(errors[i])}}));
        kept.push_back(std::move(pending_[i]));
    }
    pending_ = std::move(kept);
    return failures;
}

} // namespace ferrolay
