/*
 * Turns a failed descriptor write into a RunError naming the output and the cause.
 */
#include "output.h"

#include "errno_text.h"
#include "file_io.h"

namespace ferrolay {

void FdOutput::write(std::string_view bytes)
{
    if (int err = file_io::writeAll(fd_, bytes))
        throw RunError("Não foi possível gravar na " + name_ + ": " + describeErrno(err) + ".");
}
} // namespace ferrolay
