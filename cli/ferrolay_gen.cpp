#include "ferrolay_gen.h"

#include "gen_options.h"

#include "core/drawn_footprint.h"
#include "core/run.h"
#include "core/run_error.h"
#include "core/svg.h"

#ifdef FERROLAY_WITH_PDF
#include "ui/print/page_render.h"
#endif

#include <chrono>
#include <memory>
#include <vector>

namespace ferrolay::cli {

namespace {

constexpr const char* kProgram = "ferrolay-gen: ";

bool toStandardOutput(const std::optional<std::string>& path) { return path && *path == "-"; }

// Every output is prepared completely before any is committed, and never
// two into one file; the picture's run also yields the warnings.
void writeFiles(const GenRequest& r, Output& standardOutput, std::ostream& err)
{
    std::optional<DrawnFootprint> drawn;
    if (r.svg) {
        drawn = drawFootprint(stateFor(r.job), r.job.entries);
        for (const std::string& w : drawn->warnings)
            err << kProgram << "aviso: " << w << '\n';
    }
    std::vector<PlannedOutput> planned;
    if (r.output)
        planned.push_back({*r.output, "o arquivo .PCB", [&](Output& out) {
                               FootprintState s = stateFor(r.job);
                               generate(s, r.job.entries, out);
                           }});
    if (r.svg)
        planned.push_back({*r.svg, "a figura SVG", [&](Output& out) {
                               out.open();
                               writeSvg(drawn->drawing, out);
                           }});
    if (r.pdf) {
#ifdef FERROLAY_WITH_PDF
        PageOptions page;
        page.paper = r.paper ? *r.paper : ui::paperFor();
        page.date = dateText(std::chrono::system_clock::now());
        if (r.output && !toStandardOutput(r.output))
            page.tangoFile = *r.output;
        // Laid out and rendered once, before anything is opened: a footprint
        // too big for the paper writes nothing at all.
        auto bytes = std::make_shared<const std::string>(
            ui::checkPagePdf(checkPageFor(stateFor(r.job), r.job.entries, page)));
        planned.push_back({*r.pdf, "a folha 1:1 em PDF", [bytes](Output& out) {
                               out.open();
                               out.write(*bytes);
                           }});
#else
        throw RunError("Esta versão do ferrolay-gen foi feita sem Qt e não grava PDF.");
#endif
    }
    writeOutputs(planned, &standardOutput);
}

} // namespace

int runFerrolayGen(std::span<const std::string> args, Output& out, std::ostream& err)
{
    GenRequest request;
    try {
        request = parseArguments(args);
    } catch (const UsageError& e) {
        err << kProgram << e.message << '\n' << usageText();
        return 2;
    }
    try {
        if (request.help) {
            out.write(helpText());
        } else if (request.version) {
            out.write("ferrolay-gen " FERROLAY_VERSION "\n");
        } else {
            writeFiles(request, out, err);
        }
        out.commit();
    } catch (const OutputConflict& e) {
        err << kProgram << e.what() << '\n' << usageText();
        return 2;
    } catch (const std::exception& e) {
        // RunError, and the file errors the outputs report the same way.
        err << kProgram << e.what() << '\n';
        return 1;
    }
    return 0;
}

} // namespace ferrolay::cli
