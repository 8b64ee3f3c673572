#include "core/save/errno_text.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace ferrolay;

namespace {

// Every error a batch can meet on its files, folders, locks and threads is
// told in words, never by its number.
TEST(DescribeErrno, NamesEveryErrorARunCanMeet)
{
    const int errors[]
        = {ENOENT, ENOTDIR, EACCES,    EPERM,  EISDIR,    ENOSPC,       EDQUOT,     EROFS,    EIO,
           EPIPE,  EBADF,   ELOOP,     ENXIO,  ETXTBSY,   EFBIG,        EAGAIN,     EINVAL,   EBUSY,
           EXDEV,  EMLINK,  ENODEV,    EEXIST, ENOTEMPTY, EMFILE,       ENFILE,     ENOMEM,   EINTR,
           ESTALE, ESPIPE,  EOVERFLOW, ENOLCK, EDEADLK,   ENAMETOOLONG, EOPNOTSUPP, ETIMEDOUT};
    for (int e : errors)
        EXPECT_EQ(describeErrno(e).find("número"), std::string::npos) << e;
    EXPECT_EQ(describeErrno(EEXIST), "já existe");
    EXPECT_EQ(describeErrno(99999), "erro do sistema número 99999");
}

} // namespace
