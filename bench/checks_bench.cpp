// The design checks of the largest grid (1000 x 420 at 45 degrees), as the
// live evaluation runs them after each change; the preview's budget for
// the whole evaluation is 200 ms. Also at the densest pitch, and those of
// its KiCad footprint.

#include "core/record/entry_values.h"
#include "core/tango/drawing_reader.h"
#include "largest_grid.h"

#include "core/checks/kicad_findings.h"
#include "core/checks/tango_findings.h"
#include "core/record/job.h"
#include "core/tango/run.h"

#include <benchmark/benchmark.h>

using namespace ferrolay;

namespace {

struct Largest {
    Job job;
    FootprintState state;
    Drawing drawing;

    explicit Largest(const char* pitch = "50", const char* ball = "20")
    {
        job = bench::largestGrid(pitch, ball);
        state = stateFor(job);
        DrawingOutput out;
        generate(state, job.entries, out);
        drawing = std::move(out.drawing);
    }
};

const Largest& largest()
{
    static const Largest l;
    return l;
}

void AllFindings(benchmark::State& st)
{
    const Largest& l = largest();
    for (auto _ : st)
        benchmark::DoNotOptimize(
            designFindings(l.drawing, l.state, readEntries(l.state, l.job.entries)));
    st.counters["pads"] = static_cast<double>(l.drawing.pads.size());
}

// The same grid with balls as wide as the pitch: every neighbour pair
// touches and is counted.
void AllFindingsEveryBallTouching(benchmark::State& st)
{
    Largest l;
    for (Pad& p : l.drawing.pads)
        p.sx = p.sy = 50;
    std::size_t pairs = 0;
    for (auto _ : st) {
        const auto f = designFindings(l.drawing, l.state, readEntries(l.state, l.job.entries));
        pairs = f.empty() ? 0 : f.front().count;
        benchmark::DoNotOptimize(pairs);
    }
    st.counters["pairs"] = static_cast<double>(pairs);
}

// The densest grid (7 mil pitch, 4 mil balls): past a million close pairs,
// where the scan stops and says "pelo menos".
void AllFindingsDensest(benchmark::State& st)
{
    static const Largest l("7", "4");
    for (auto _ : st)
        benchmark::DoNotOptimize(
            designFindings(l.drawing, l.state, readEntries(l.state, l.job.entries)));
}

// The KiCad footprint's checks of the default grid, on the dressed model.
void KicadFindings(benchmark::State& st)
{
    const Job job = bench::largestGrid("50", "24");
    const FootprintState s = stateFor(job);
    const EntryValues read = readEntries(s, job.entries);
    const LibraryFootprint f = libraryFootprint(buildLandPattern(describePart(s, read)), {});
    for (auto _ : st)
        benchmark::DoNotOptimize(landPatternFindings(f, s, read));
}

} // namespace

BENCHMARK(AllFindings)->Unit(benchmark::kMillisecond);
BENCHMARK(AllFindingsDensest)->Unit(benchmark::kMillisecond);
BENCHMARK(KicadFindings)->Unit(benchmark::kMillisecond);
BENCHMARK(AllFindingsEveryBallTouching)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
