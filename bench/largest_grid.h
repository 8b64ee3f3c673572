#pragma once

#include "core/record/job.h"

namespace ferrolay::bench {

// The largest footprint the program makes: 1000 × 420 balls at 45 degrees.
// Pitch and ball in mils; a small pitch keeps a KiCad export within its range.
inline Job largestGrid(const char* pitch = "50", const char* ball = "20")
{
    Job job;
    job.family = Family::Bga;
    job.turned = true;
    job.entries.Text2 = "1000";
    job.entries.Text3 = "420";
    job.entries.Text5 = pitch;
    job.entries.Text6 = ball;
    return job;
}

} // namespace ferrolay::bench
