#pragma once

#include <string>

namespace ferrolay {

// Portuguese wording of a file error, for messages.
std::string describeErrno(int err);
} // namespace ferrolay
