// The 3D body of three grids: time and peak memory of the model (the
// description, its VRML and its STEP) against the KiCad footprint's time,
// each grid in a process of its own so each peak is its own. Fails when
// the BGA-324's model takes half a second or more.
#include "largest_grid.h"

#include "core/body3d/package_body.h"
#include "core/body3d/vrml_writer.h"
#include "core/checks/kicad_export.h"
#include "core/kicad/kicad_writer.h"
#include "core/record/job.h"
#include "core/record/run_error.h"
#include "core/save/output.h"
#include "step/step_writer.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>

using namespace ferrolay;

namespace {

struct Grid {
    const char* name;
    Job job;
    BodySize body; // mm
    double ball;   // mm
};

Job grid(const char* columns, const char* rows, const char* pitchMm, const char* landMm)
{
    Job j;
    j.family = Family::Bga;
    j.millimetres = true;
    j.entries.Text2 = columns;
    j.entries.Text3 = rows;
    j.entries.Text5 = pitchMm;
    j.entries.Text6 = landMm;
    return j;
}

double since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Prints the grid's line; returns the model's seconds.
double measure(const Grid& g)
{
    using clock = std::chrono::steady_clock;
    const FootprintState s = stateFor(g.job);
    const EntryValues read = readEntries(s, g.job.entries);
    KicadChoices choices;
    choices.body = g.body;
    // The clock is restarted before each stage, so the footprint, the body, the VRML and the STEP
    // are timed apart. Reading the state and the entries above counts for none of them.
    auto t0 = clock::now();
    const KicadExport k = prepareKicadExport(s, read, {}, choices, false);
    DiscardOutput footprint;
    writeKicadFootprint(k.model, "GRID", footprint);
    const double kicadS = since(t0);

    body3d::BodyInputs in;
    in.height = 1.2;
    in.ball = g.ball;
    t0 = clock::now();
    const body3d::BodyModel m = body3d::packageBody(k.model, in);
    const double buildS = since(t0);
    t0 = clock::now();
    DiscardOutput vrml;
    body3d::writeVrml(m, vrml);
    const double vrmlS = since(t0);
    t0 = clock::now();
    DiscardOutput step;
    step::writeStep(m, "GRID", step);
    const double stepS = since(t0);
    rusage u{};
    // RUSAGE_SELF is the forked child, so the peak belongs to this grid alone. It is read after
    // the last output and takes in the footprint's memory too; Linux gives ru_maxrss in kilobytes.
    getrusage(RUSAGE_SELF, &u);
    const double modelS = buildS + vrmlS + stepS;
    std::printf("%-22s %7zu balls: footprint %8.1f ms | model %8.1f ms (build %.1f, VRML %.1f "
                "kB in %.1f, STEP %.1f kB in %.1f), %.2f us a ball, peak %ld kB\n",
                g.name, k.model.pattern.pads.size(), kicadS * 1e3, modelS * 1e3, buildS * 1e3,
                double(vrml.size) / 1e3, vrmlS * 1e3, double(step.size) / 1e3, stepS * 1e3,
                modelS * 1e6 / double(k.model.pattern.pads.size()), u.ru_maxrss);
    // The child leaves through _exit, which does not flush stdio: without this, a line buffered
    // for a pipe or a file would be lost.
    std::fflush(stdout);
    return modelS;
}

} // namespace

int main()
{
    // At a 4 mil pitch the grid spans about 4000 x 1680 mils, or 101.6 x 42.7 mm, which the 102 x
    // 43 mm body below just covers.
    Job largest = bench::largestGrid("4", "2");
    const Grid grids[] = {
        {"BGA-324 18x18 0.8 mm", grid("18", "18", "0.8", "0.4"), {15, 15}, 0.45},
        {"BGA 100x100 0.5 mm", grid("100", "100", "0.5", "0.25"), {51, 51}, 0.3},
        {"BGA 1000x420 45 deg", largest, {102, 43}, 0.06},
    };
    int status = 0;
    for (const Grid& g : grids) {
        const pid_t child = fork();
        if (child == 0) {
            try {
                const double s = measure(g);
                // The address picks out the first grid, the one with a time limit: 0.5 s or more
                // exits with 3, while the other grids exit with 0 however long they take.
                _exit(&g == &grids[0] && s >= 0.5 ? 3 : 0);
            } catch (const RunError& e) {
                std::cout << g.name << ": " << e.what() << std::endl;
                _exit(1);
            }
        }
        int st = 0;
        // Waiting here before the next fork runs the grids one at a time, so they do not compete
        // for the processor while being timed.
        waitpid(child, &st, 0);
        // A child ended by a signal has no exit status to read, so that is tested first. A failed
        // grid sets the result and the remaining grids still run.
        if (!WIFEXITED(st) || WEXITSTATUS(st) != 0)
            status = 1;
    }
    return status;
}
