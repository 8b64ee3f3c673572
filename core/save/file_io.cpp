/*
 * Loops over partial and interrupted writes until every byte is out or a real error stops it; the
 * path helpers work on text alone, without touching the disk.
 */
#include "file_io.h"

#include <cerrno>
#include <unistd.h>

namespace ferrolay::file_io {

int writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // A short write is no failure: if 4 of 10 bytes go out, the next turn offers the other 6.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

int pwriteAll(int fd, std::string_view bytes, off_t at)
{
    while (!bytes.empty()) {
        ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), at);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        // pwrite leaves the descriptor's own offset alone, so the position must advance here.
        at += n;
    }
    return 0;
}

std::string folderOf(const std::string& path)
{
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string baseOf(const std::string& path)
{
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    // Inode numbers repeat across file systems, so the device must match too.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
} // namespace ferrolay::file_io
