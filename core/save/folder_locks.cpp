/*
 * Holds flock locks on folders through open descriptors and clears temporaries left there by dead
 * processes. lock() opens the folders, sorts them by device and inode, and keeps each locked
 * descriptor in held_ until the destructor closes it. removeStaleTemporaries() walks only held_,
 * so it does nothing before lock() has succeeded on some folder.
 */
#include "folder_locks.h"

#include "stop_signals.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace ferrolay {

bool isTemporaryName(const std::string& name, long* pid)
{
    const std::string_view prefix = kTemporaryPrefix;
    if (!name.starts_with(prefix))
        return false;
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    const auto dash = rest.find('-');
    // One to seven digits, a dash, then exactly six characters: "1234-aB3xY9" has its dash at 4
    // and 11 - 4 - 1 = 6. The digit limit also keeps std::stol in range.
    if (dash == 0 || dash == std::string_view::npos || dash > 7 || rest.size() - dash - 1 != 6)
        return false;
    const std::string_view digits = rest.substr(0, dash), letters = rest.substr(dash + 1);
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    auto isAlnum
        = [&](char c) { return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!std::all_of(digits.begin(), digits.end(), isDigit)
        || !std::all_of(letters.begin(), letters.end(), isAlnum) || digits.front() == '0')
        return false;
    if (pid)
        *pid = std::stol(std::string(digits));
    return true;
}

FolderLocks::~FolderLocks()
{
    for (const Held& h : held_)
        ::close(h.fd);
}

std::string FolderLocks::lock(const std::vector<std::string>& folders,
                              const std::function<bool(const std::string&)>& busy)
{
    struct Candidate {
        dev_t dev;
        ino_t ino;
        std::string path;
        int fd;
    };
    std::vector<Candidate> found;
    for (const std::string& path : folders) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat st {};
        if (fd < 0)
            continue;
        if (::fstat(fd, &st) != 0) {
            ::close(fd);
            continue;
        }
        found.push_back({st.st_dev, st.st_ino, path, fd});
    }
    auto key = [](const Candidate& c) { return std::tie(c.dev, c.ino); };
    // Sorting by identity, not by path, gives two runs the same order even when they spell a
    // folder differently.
    std::sort(found.begin(), found.end(),
              [&](const Candidate& a, const Candidate& b) { return key(a) < key(b); });
    std::string givenUp;
    for (std::size_t i = 0; i < found.size(); ++i) {
        Candidate& c = found[i];
        // The same folder opened twice has two independent flock owners, so locking the second
        // would wait on our own first lock forever.
        const bool again = i > 0 && key(found[i - 1]) == key(c);
        // Once a folder is given up, the rest are only closed; locks already taken stay in held_.
        if (again || !givenUp.empty()) {
            ::close(c.fd);
            continue;
        }
        int r = ::flock(c.fd, LOCK_EX | LOCK_NB);
        if (r != 0 && errno == EWOULDBLOCK) {
            if (!busy(c.path)) {
                givenUp = c.path;
                ::close(c.fd);
                continue;
            }
            // A signal can interrupt the blocking wait, so it is taken up again.
            while ((r = ::flock(c.fd, LOCK_EX)) != 0 && errno == EINTR) {}
        }
        if (r != 0) {
            ::close(c.fd);
            continue;
        }
        held_.push_back({c.path, c.fd});
    }
    return givenUp;
}

std::size_t FolderLocks::removeStaleTemporaries() const
{
    std::size_t removed = 0;
    const uid_t me = ::geteuid();
    for (const Held& h : held_) {
        // A fresh open has its own read position, and closedir() then closes this descriptor while
        // the one carrying the lock stays open.
        const int fd = ::openat(h.fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            continue;
        DIR* dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            continue;
        }
        // Names are gathered first, so the folder does not change while readdir() walks it.
        std::vector<std::string> stale;
        while (const dirent* e = ::readdir(dir)) {
            long pid = 0;
            const std::string name = e->d_name;
            struct stat st {};
            // Our own process id is skipped because those temporaries may still be in use; a
            // symbolic link is judged as itself and fails the regular-file test.
            if (!isTemporaryName(name, &pid) || pid == ::getpid()
                || ::fstatat(h.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0
                || !S_ISREG(st.st_mode) || st.st_uid != me)
                continue;
            // Alive, or another user's process: kept.
            if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
                stale.push_back(name);
        }
        ::closedir(dir);
        for (const std::string& name : stale)
            if (::unlinkat(h.fd, name.c_str(), 0) == 0)
                ++removed;
    }
    return removed;
}

} // namespace ferrolay
