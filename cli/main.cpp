// ferrolay-gen: writes one footprint file from the command line, on the
// same core as the window.

#include "ferrolay_gen.h"

#include "core/save/stop_signals.h"

#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
    // Before a batch starts its workers, so that none of them can be the
    // thread a signal cuts short in the middle of a file.
    ferrolay::holdStopSignals();
    const std::vector<std::string> args(argv + 1, argv + argc);
    ferrolay::FdOutput out(STDOUT_FILENO, "saída padrão");
    return ferrolay::cli::runFerrolayGen(args, out, std::cerr, ::isatty(STDERR_FILENO) == 1);
}
