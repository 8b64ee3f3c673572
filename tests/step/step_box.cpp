// Prints each solid of a STEP file as Open CASCADE reads it: its box and
// volume, one line each, for the KiCad checks.
#include "step_read.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: step_box FILE.step\n");
        return 2;
    }
    const auto solids = ferrolay::test::readStepSolids(argv[1]);
    if (solids.empty())
        return 1;
    for (const auto& s : solids)
        std::printf("%.6f %.6f %.6f %.6f %.6f %.6f %.6f\n", s.box[0], s.box[1], s.box[2], s.box[3],
                    s.box[4], s.box[5], s.volume);
    return 0;
}
