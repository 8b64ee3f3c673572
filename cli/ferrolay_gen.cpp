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

namespace ferrolay::cli {

namespace {

constexpr const char* kProgram = "ferrolay-gen: ";

bool toStandardOutput(const std::optional<std::string>& path) { return path && *path == "-"; }

void writeTango(const GenRequest& r, Output& out)
{
    FootprintState s = stateFor(r.job);
    generate(s, r.job.entries, out);
}

// Standard output cannot be taken back, so a run bound for it is proven
// first; so is the picture's run, which also yields the warnings. Neither
// file appears unless both are ready: the picture is committed last.
void writeFiles(const GenRequest& r, Output& standardOutput, std::ostream& err)
{
    // The page is laid out and rendered before anything is opened, so a
    // footprint too big for the paper writes nothing at all.
    std::optional<std::string> pdfBytes;
    if (r.pdf) {
#ifdef FERROLAY_WITH_PDF
        PageOptions page;
        page.paper = r.paper ? *r.paper : ui::paperFor();
        page.date = dateText(std::chrono::system_clock::now());
        if (r.output && !toStandardOutput(r.output))
            page.tangoFile = *r.output;
        pdfBytes = ui::checkPagePdf(checkPageFor(stateFor(r.job), r.job.entries, page));
#else
        throw RunError("Esta versão do ferrolay-gen foi feita sem Qt e não grava PDF.");
#endif
    }
    std::optional<AtomicFileOutput> pdf;
    if (pdfBytes) {
        pdf.emplace(*r.pdf);
        pdf->open();
        pdf->write(*pdfBytes);
    }
    std::optional<AtomicFileOutput> svg;
    if (r.svg) {
        const DrawnFootprint drawn = drawFootprint(stateFor(r.job), r.job.entries);
        for (const std::string& w : drawn.warnings)
            err << kProgram << "aviso: " << w << '\n';
        svg.emplace(*r.svg);
        svg->open();
        writeSvg(drawn.drawing, *svg);
    } else if (toStandardOutput(r.output)) {
        DiscardOutput trial;
        writeTango(r, trial);
    }
    if (toStandardOutput(r.output)) {
        writeTango(r, standardOutput);
    } else if (r.output) {
        FootprintState s = stateFor(r.job);
        s.filename = *r.output;
        generateFile(s, r.job.entries);
    }
    if (svg)
        svg->commit();
    if (pdf)
        pdf->commit();
}

} // namespace

int runFerrolayGen(std::span<const std::string> args, Output& out, std::ostream& err)
{
    GenRequest request;
    try {
        request = parseArguments(args);
        if ((request.svg && request.svg == request.output)
            || (request.pdf && (request.pdf == request.output || request.pdf == request.svg)))
            throw UsageError{"duas saídas indicam o mesmo arquivo"};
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
    } catch (const std::exception& e) {
        // RunError, and the file errors the outputs report the same way.
        err << kProgram << e.what() << '\n';
        return 1;
    }
    return 0;
}

} // namespace ferrolay::cli
