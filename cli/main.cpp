// ferrolay-gen: writes one footprint file from the command line, on the
// same core as the window.

#include "core/design_warnings.h"
#include "core/drawing.h"
#include "core/run.h"
#include "core/job.h"
#include "core/output.h"
#include "core/run_error.h"
#include "core/svg.h"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

using namespace ferrolay;

namespace {

constexpr const char* kUsage =
    "usage: ferrolay-gen [--family soj|qfp|bga|xbga] [--unit mils|mm] [--angle 0|45]\n"
    "                    [--n TEXT] [--a TEXT] [--b TEXT] [--c TEXT] [--d TEXT]\n"
    "                    [--nx TEXT] [--ny TEXT] [--swell N] [--output PATH|-] [--svg PATH|-]\n"
    "                    (at least one of --output and --svg)\n";

constexpr const char* kHelp =
    "Writes the land pattern of one surface-mount part as a Tango-PCB PLUS ASCII file.\n"
    "\n"
    "  --family soj|qfp|bga|xbga  package family (default soj)\n"
    "  --unit mils|mm             unit of the dimensions A to D (default mils)\n"
    "  --angle 0|45               orientation in degrees (default 0)\n"
    "  --n TEXT                   pin count; columns for bga and xbga (default 24)\n"
    "  --a TEXT                   dimension A; rows for bga and xbga (default 200)\n"
    "  --b TEXT                   pad length B (default 80)\n"
    "  --c TEXT                   pitch C (default 50)\n"
    "  --d TEXT                   pad width D, or ball-pad diameter (default 24)\n"
    "  --nx TEXT, --ny TEXT       the same as --n and --a\n"
    "  --swell N                  solder-mask swell in whole mils (default 6)\n"
    "  --output PATH|-            the file to write, or - for standard output\n"
    "  --svg PATH|-               also (or only) write the picture of the footprint as SVG,\n"
    "                             and print its design warnings to standard error\n"
    "  --help, --version\n"
    "\n"
    "TEXT is read as the window reads its boxes: the leading number, \".\" as the\n"
    "decimal point (so \"12,5\" is 12). Exit status: 0 written, 1 the run failed\n"
    "(nothing is written), 2 usage error. Design warnings never change the status.\n";

struct UsageError {
    std::string message;
};

struct Options {
    Job job;
    std::optional<std::string> output;
    std::optional<std::string> svg;
};

std::optional<short> wholeNumber(std::string_view text)
{
    short v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size())
        return std::nullopt;
    return v;
}

Options parse(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string_view name = arg;
        std::optional<std::string> value;
        if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = std::string(arg.substr(eq + 1));
        }
        auto take = [&]() -> std::string {
            if (value)
                return *value;
            if (i + 1 >= argc)
                throw UsageError{"option " + std::string(name) + " needs a value"};
            return argv[++i];
        };
        EntryTexts& e = o.job.entries;
        if (name == "--family") {
            auto v = take();
            auto f = familyNamed(v);
            if (!f)
                throw UsageError{"unknown family '" + v + "' (soj, qfp, bga or xbga)"};
            o.job.family = *f;
        } else if (name == "--unit") {
            auto v = take();
            if (v != "mils" && v != "mm")
                throw UsageError{"unknown unit '" + v + "' (mils or mm)"};
            o.job.millimetres = v == "mm";
        } else if (name == "--angle") {
            auto v = take();
            if (v != "0" && v != "45")
                throw UsageError{"angle must be 0 or 45, not '" + v + "'"};
            o.job.turned = v == "45";
        } else if (name == "--swell") {
            auto v = take();
            auto n = wholeNumber(v);
            if (!n)
                throw UsageError{"swell must be a whole number of mils from -32768 to 32767, not '"
                                 + v + "'"};
            o.job.swell = *n;
        } else if (name == "--n" || name == "--nx") {
            e.Text2 = take();
        } else if (name == "--a" || name == "--ny") {
            e.Text3 = take();
        } else if (name == "--b") {
            e.Text4 = take();
        } else if (name == "--c") {
            e.Text5 = take();
        } else if (name == "--d") {
            e.Text6 = take();
        } else if (name == "--output" || name == "-o") {
            o.output = take();
        } else if (name == "--svg") {
            o.svg = take();
        } else {
            throw UsageError{"unknown option '" + std::string(arg) + "'"};
        }
    }
    if (!o.output && !o.svg)
        throw UsageError{"--output or --svg is required"};
    return o;
}

// The drawing of a run that went to memory; proves the run succeeds.
Drawing draw(const Job& job, std::optional<RowSplit>& split)
{
    FootprintState s = stateFor(job);
    DrawingOutput out;
    generate(s, job.entries, out);
    split = rowSplitOf(s);
    return std::move(out.drawing);
}

// Writes the file and the picture together: neither is replaced unless
// both are ready, and never both into one file.
void writeAll(const Options& o)
{
    std::optional<Drawing> d;
    if (o.svg) {
        std::optional<RowSplit> split;
        d = draw(o.job, split);
        for (const std::string& w : designWarnings(*d, split))
            std::cerr << "ferrolay-gen: aviso: " << w << '\n';
    }
    std::vector<PlannedOutput> planned;
    if (o.output)
        planned.push_back({*o.output, "o arquivo .PCB", [&](Output& out) {
                               FootprintState s = stateFor(o.job);
                               generate(s, o.job.entries, out);
                           }});
    if (o.svg)
        planned.push_back({*o.svg, "a figura SVG", [&](Output& out) {
                               out.open();
                               writeSvg(*d, out);
                           }});
    writeOutputs(planned);
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage << '\n' << kHelp;
            return 0;
        }
        if (arg == "--version") {
            std::cout << "ferrolay-gen " FERROLAY_VERSION "\n";
            return 0;
        }
    }
    Options options;
    try {
        options = parse(argc, argv);
    } catch (const UsageError& e) {
        std::cerr << "ferrolay-gen: " << e.message << '\n' << kUsage;
        return 2;
    }
    try {
        writeAll(options);
    } catch (const OutputConflict& e) {
        std::cerr << "ferrolay-gen: " << e.what() << '\n' << kUsage;
        return 2;
    } catch (const RunError& e) {
        std::cerr << "ferrolay-gen: " << e.what() << '\n';
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "ferrolay-gen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
