#pragma once

#include "cli/ferrolay_gen.h"
#include "core/save/output.h"

#include <sstream>
#include <string>
#include <vector>

namespace ferrolay::test {

struct GenResult {
    int status = -1;
    std::string out;
    std::string err;
};

// ferrolay-gen in process, as the binary's main calls it.
inline GenResult genCall(const std::vector<std::string>& args)
{
    StringOutput out;
    std::ostringstream err;
    GenResult r;
    r.status = cli::runFerrolayGen(args, out, err);
    r.out = out.text;
    r.err = err.str();
    return r;
}

} // namespace ferrolay::test
