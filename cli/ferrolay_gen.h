#pragma once

#include "core/save/output.h"
#include "core/save/planned_outputs.h"

#include <ostream>
#include <span>
#include <string>

namespace ferrolay::cli {

// The whole of ferrolay-gen: reads `args` (without the program's name),
// writes what the call asks for, and returns the exit status: 0 written,
// 1 the run failed (nothing written), 2 a usage error. Bytes meant for
// standard output (a file given as "-", the help) go to `out`; messages
// to `err`. Files go where `makeFile` says, when given.
int runFerrolayGen(std::span<const std::string> args, Output& out, std::ostream& err,
                   const FileOutputMaker& makeFile = {});

} // namespace ferrolay::cli
