// The largest grid as a KiCad footprint: time and peak memory of the
// export, against a copy of the written file made through the same save
// (AtomicFileOutput), so the figure shows what the export adds to the disk.
//   kicad_bench [FOLDER]   (default: a temporary folder)
#include "largest_grid.h"

#include "core/record/job.h"
#include "core/record/run_error.h"
#include "core/save/atomic_file_output.h"
#include "core/save/output.h"
#include "tests/common/kicad_file.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

using namespace ferrolay;

namespace {

// Each timed action runs this many times and only the fastest run counts, as the others mostly add
// noise from the system.
constexpr int kRounds = 5;
constexpr long kLimitKb = 64 * 1024;

// Starts from 1e30 so that the first round always replaces it; rounds of 0.9, 0.7 and 0.8 s would
// give 0.7.
double seconds(auto&& f)
{
    double best = 1e30;
    for (int i = 0; i < kRounds; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
    }
    return best;
}

// The figure is the process's high-water mark, in kilobytes on Linux. It never falls, so the
// moment of the call decides what it includes.
long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// The last read usually comes up short and fails the stream, yet its bytes still count: a 100 KiB
// file gives 65536 bytes, then 36864, which is why gcount is tested rather than the stream.
void copyBySave(const std::string& from, const std::string& to)
{
    std::ifstream in(from, std::ios::binary);
    AtomicFileOutput out(to);
    out.open();
    std::vector<char> block(64 * 1024);
    while (in) {
        in.read(block.data(), std::streamsize(block.size()));
        if (in.gcount() > 0)
            out.write({block.data(), std::size_t(in.gcount())});
    }
    out.commit();
}

} // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    const fs::path dir
        = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "ferrolay-kicad-bench";
    fs::create_directories(dir);
    const std::string target = (dir / "BGA1000x420.kicad_mod").string();
    const std::string copy = (dir / "copy.kicad_mod").string();

    const Job job = bench::largestGrid("4", "2");
    try {
        const FootprintState s = stateFor(job);
        auto exportOnce = [&] {
            AtomicFileOutput out(target);
            writeKicadFile(s, job.entries, "BGA1000x420", out);
        };
        // One untimed export first, so the peak belongs to a single export and not to repeated
        // ones.
        exportOnce();
        const long peak = peakKb(); // before the copy's buffers
        const double exportS = seconds(exportOnce);
        const double copyS = seconds([&] { copyBySave(target, copy); });
        std::printf("kicad export 1000 x 420 at 45 degrees: %.1f MB, export %.1f ms, "
                    "copy by save %.1f ms, ratio %.2f, peak %ld kB (limit %ld kB)\n",
                    double(fs::file_size(target)) / 1e6, exportS * 1e3, copyS * 1e3,
                    exportS / copyS, peak, kLimitKb);
        fs::remove(target);
        fs::remove(copy);
        // Only the default folder is removed; one named on the command line stays, without the two
        // files.
        if (argc <= 1)
            fs::remove(dir);
        // Memory alone decides the exit status: a peak of exactly 65536 kB already fails, while
        // the times and their ratio are only printed.
        return peak < kLimitKb ? 0 : 1;
    } catch (const RunError& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
}
