#pragma once

#include "core/record/message.h"

#include <string>

namespace ferrolay {

// The words for a system error, inside messages: every one a file, a
// folder, a lock or a thread of a run can meet has its own.
Message errnoMessage(int err);
// Its text, for the edges that print it.
std::string describeErrno(int err);
} // namespace ferrolay
