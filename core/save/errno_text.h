#pragma once

#include <string>

namespace ferrolay {

// Portuguese wording of a system error, for messages: every one a file,
// a folder, a lock or a thread of a run can meet has its own words.
std::string describeErrno(int err);
} // namespace ferrolay
