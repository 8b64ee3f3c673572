/*
 * Turns an errno value into a catalogue message through one switch, and into plain text by passing
 * that message to messageText(). Neither function reads the global errno, so the caller hands over
 * the value it saved.
 */
#include "errno_text.h"

#include <cerrno>
#include <string>

namespace ferrolay {

// Codes that call for the same words share a case: EACCES and EPERM both give ErrnoAcces. Each
// label must be a distinct number, so a synonym such as EWOULDBLOCK, which equals EAGAIN on Linux,
// would not compile as a further case.
Message errnoMessage(int err)
{
    switch (err) {
    case ENOENT:
        return MessageId::ErrnoNoent;
    case ENOTDIR:
        return MessageId::ErrnoNotdir;
    case EACCES:
    case EPERM:
        return MessageId::ErrnoAcces;
    case EISDIR:
        return MessageId::ErrnoIsdir;
    case ENOSPC:
    case EDQUOT:
        return MessageId::ErrnoNospc;
    case EROFS:
        return MessageId::ErrnoRofs;
    case ENAMETOOLONG:
        return MessageId::ErrnoNametoolong;
    case EIO:
        return MessageId::ErrnoIo;
    case EPIPE:
        return MessageId::ErrnoPipe;
    case EBADF:
        return MessageId::ErrnoBadf;
    case ELOOP:
        return MessageId::ErrnoLoop;
    case ENXIO:
        return MessageId::ErrnoNxio;
    case ETXTBSY:
        return MessageId::ErrnoTxtbsy;
    case EFBIG:
        return MessageId::ErrnoFbig;
    case EAGAIN:
        return MessageId::ErrnoAgain;
    case EINVAL:
        return MessageId::ErrnoInval;
    case EBUSY:
        return MessageId::ErrnoBusy;
    case EXDEV:
        return MessageId::ErrnoXdev;
    case EMLINK:
        return MessageId::ErrnoMlink;
    case ENODEV:
        return MessageId::ErrnoNodev;
    case EOPNOTSUPP:
        return MessageId::ErrnoOpnotsupp;
    case EEXIST:
        return MessageId::ErrnoExist;
    case ENOTEMPTY:
        return MessageId::ErrnoNotempty;
    case EMFILE:
    case ENFILE:
        return MessageId::ErrnoMfile;
    case ENOMEM:
        return MessageId::ErrnoNomem;
    case EINTR:
        return MessageId::ErrnoIntr;
    case ESTALE:
        return MessageId::ErrnoStale;
    case ETIMEDOUT:
        return MessageId::ErrnoTimedout;
    case EFAULT:
        return MessageId::ErrnoFault;
    case ESPIPE:
        return MessageId::ErrnoSpipe;
    case EOVERFLOW:
        return MessageId::ErrnoOverflow;
    case ENOLCK:
        return MessageId::ErrnoNolck;
    case EDEADLK:
        return MessageId::ErrnoDeadlk;
    // ENOMEDIUM, like EREMOTEIO below, is a Linux code rather than a POSIX one, so this switch
    // needs the Linux errno.h.
    case ENOMEDIUM:
        return MessageId::ErrnoNomedium;
    case ENOTCONN:
    case ECONNRESET:
    case ECONNREFUSED:
        return MessageId::ErrnoNotconn;
    case ENOEXEC:
        return MessageId::ErrnoNoexec;
    case ENOSYS:
        return MessageId::ErrnoNosys;
    case ERANGE:
        return MessageId::ErrnoRange;
    case EREMOTEIO:
        return MessageId::ErrnoRemoteio;
    // A code without a case keeps its number as the message's argument, so it can still be looked
    // up; 0 lands here too and is shown as "0".
    default:
        return {MessageId::ErrnoOther, {std::to_string(err)}};
    }
}
std::string describeErrno(int err) { return messageText(errnoMessage(err)); }
} // namespace ferrolay
