/*
 * Saves bytes through a hidden temporary that is renamed over the target, or streams them to a
 * descriptor that is already open. For a file the order is open(), write() as often as needed,
 * then commit(). The descriptor and the temporary's name record what still has to be cleaned up,
 * and both failures and the destructor go through discard().
 */
#include "output.h"

#include "run_error.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ferrolay {

namespace {

// Writes all of `bytes`; returns 0 or the errno of the failure.
int writeAll(int fd, std::string_view bytes)
{
    // write() may take only part of the block, so the rest is offered again; an interrupted call
    // is simply repeated.
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

std::string folderOf(const std::string& path)
{
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    // The root's slash is kept, since cutting "/a" at position 0 would leave an empty folder.
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string baseOf(const std::string& path)
{
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t newFileMode()
{
    // The mask can be read only by setting it, so it is restored at once; 022 gives 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

std::string describeErrno(int err)
{
    switch (err) {
    case ENOENT:
        return "a pasta não existe";
    case ENOTDIR:
        return "uma parte do caminho não é uma pasta";
    case EACCES:
    case EPERM:
        return "permissão negada";
    case EISDIR:
        return "o caminho é uma pasta";
    case ENOSPC:
    case EDQUOT:
        return "não há espaço livre no disco";
    case EROFS:
        return "o disco é somente leitura";
    case ENAMETOOLONG:
        return "o nome é longo demais";
    case EIO:
        return "erro de entrada e saída no disco";
    case EPIPE:
        return "a saída foi fechada";
    default:
        return std::strerror(err);
    }
}

AtomicFileOutput::AtomicFileOutput(std::string path) : path_(std::move(path)) {}

AtomicFileOutput::~AtomicFileOutput() { discard(); }

// Resetting each member after its cleanup lets this run again from the destructor without closing
// or unlinking twice.
void AtomicFileOutput::discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
}

void AtomicFileOutput::fail(int err, const char* action)
{
    discard();
    throw RunError(std::string("Não foi possível ") + action + " o arquivo \"" + path_
                   + "\": " + describeErrno(err) + ".");
}

void AtomicFileOutput::open()
{
    if (path_.empty())
        throw RunError("Nenhum arquivo de saída foi indicado.");
    target_ = path_;
    struct stat st {};
    bool exists = ::lstat(path_.c_str(), &st) == 0;
    if (exists && S_ISLNK(st.st_mode)) {
        // Write through the link, as truncating the file in place would.
        if (char* real = ::realpath(path_.c_str(), nullptr)) {
            target_ = real;
            std::free(real);
        }
        // lstat() described the link itself; the mode to copy is that of the file behind it.
        exists = ::stat(target_.c_str(), &st) == 0;
    }
    if (exists && S_ISDIR(st.st_mode))
        fail(EISDIR, "criar");
    if (target_.back() == '/')
        fail(EISDIR, "criar");

    // The temporary shares the target's folder because rename() cannot cross file systems.
    // "out/a.pcb" gives "out/.a.pcb.XXXXXX", and mkstemp() overwrites the X's in place.
    temp_ = folderOf(target_) + "/." + baseOf(target_) + ".XXXXXX";
    fd_ = ::mkstemp(temp_.data());
    if (fd_ < 0) {
        // errno is saved before other calls can change it, and the name is cleared because no file
        // was created to unlink.
        int err = errno;
        temp_.clear();
        fail(err, "criar");
    }
    ::fchmod(fd_, exists ? (st.st_mode & 07777) : newFileMode());
}

void AtomicFileOutput::write(std::string_view bytes)
{
    if (int err = writeAll(fd_, bytes))
        fail(err, "gravar");
}

void AtomicFileOutput::commit()
{
    int fd = fd_;
    // Given up before close(), so a failure here does not make discard() close the descriptor
    // again.
    fd_ = -1;
    if (::close(fd) != 0)
        fail(errno, "gravar");
    if (::rename(temp_.c_str(), target_.c_str()) != 0)
        fail(errno, "criar");
    // The temporary's name no longer exists after the rename, so the destructor has nothing to
    // remove.
    temp_.clear();
}

void FdOutput::write(std::string_view bytes)
{
    if (int err = writeAll(fd_, bytes))
        throw RunError("Não foi possível gravar em " + name_ + ": " + describeErrno(err) + ".");
}

} // namespace ferrolay
