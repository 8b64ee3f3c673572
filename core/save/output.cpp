/*
 * Writes blocks to an open descriptor and turns a failure into a RunError.
 */
#include "output.h"

#include "errno_text.h"
#include "file_io.h"

namespace ferrolay {

void FdOutput::write(std::string_view bytes)
{
    if (int err = file_io::writeAll(fd_, bytes))
        throw RunError(MessageId::CannotWriteTo, {name_, errnoMessage(err)});
}
} // namespace ferrolay
