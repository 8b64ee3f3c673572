#include "ferrolay_gen.h"

#include "gen_options.h"
#include "parts_batch.h"

#include "core/body3d/heights.h"
#include "core/body3d/package_body.h"
#include "core/checks/design_checks.h"
#include "core/checks/drawn_footprint.h"
#include "core/checks/kicad_findings.h"
#include "core/export/export_flow.h"
#include "core/export/output_formats.h"
#include "core/ipc/ipc7351.h"
#include "core/model/body_size.h"
#include "core/picture/svg_writer.h"
#include "core/record/entry_values.h"
#include "core/record/number_text.h"
#include "core/record/run_error.h"
#include "core/record/version.h"
#include "core/save/atomic_file_output.h"
#include "core/save/errno_text.h"
#include "core/tango/run.h"
#include "i18n/language.h"
#include "step/model_files.h"

#include "core/picture/page_pdf.h"
#include "core/save/planned_outputs.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

namespace ferrolay::cli {

using i18n::_;

namespace {

constexpr const char* kProgram = "ferrolay-gen: ";

// The locale's paper, as the window chooses it, from the variables the C
// library reads for measurements.
PaperSize localPaper()
{
    for (const char* variable : {"LC_ALL", "LC_MEASUREMENT", "LANG"})
        if (const char* v = std::getenv(variable); v && *v)
            return paperOfLocale(v);
    return a4Paper();
}

bool toStandardOutput(const std::optional<std::string>& path) { return path && *path == "-"; }

std::string nameOf(const std::string& path)
{
    return path == "-" ? std::string(_("saída padrão"))
                       : std::filesystem::path(path).filename().string();
}

// The limits are typed in the run's unit and kept in millimetres.
CheckLimits limitsOf(const GenRequest& r)
{
    CheckLimits limits;
    const LengthUnit typed = r.job.millimetres ? LengthUnit::Millimetres : LengthUnit::Mils;
    if (r.minGap)
        limits.minGapMm = convertLength(*r.minGap, typed, LengthUnit::Millimetres);
    if (r.minWeb)
        limits.minWebMm = convertLength(*r.minWeb, typed, LengthUnit::Millimetres);
    limits.leadForm = r.calculator.leadForm;
    return limits;
}

// The calculator's entries in place of A, B and D (or D of a grid). The
// pitch stays as typed, so the file is the one typing the entries gives.
std::optional<ipc::CalculatedEntries> applyCalculator(GenRequest& r, std::ostream& err)
{
    if (!r.usesCalculator() || r.figures)
        return std::nullopt;
    const auto& c = r.calculator;
    const bool mm = r.job.millimetres;
    ipc::CalculatorInputs in;
    if (c.leadSpan) {
        in.leadSpan = ipc::readSpan(*c.leadSpan, ipc::kLeadSpanField.caption);
        if (c.leadLength)
            in.terminalLength = ipc::readSpan(*c.leadLength, ipc::kTerminalLengthField.caption);
        if (c.innerSpan)
            in.innerSpan = ipc::readSpan(*c.innerSpan, ipc::kInnerSpanField.caption);
        in.finePitchFillets = c.finePitchFillets;
        in.leadWidth = ipc::readSpan(*c.leadWidth, ipc::kLeadWidthField.caption);
    } else {
        in.ballDiameter = ipc::readNumber(*c.ball, ipc::kBallField.caption);
        in.ballKind = c.ballKind;
    }
    in.pitch = ipc::readNumber(r.job.entries.Text5, ipc::kPitchField.caption);
    in.level = c.density;
    if (c.fabTol)
        in.fabricationTolerance = ipc::readNumber(*c.fabTol, ipc::kFabricationField.caption);
    if (c.placeTol)
        in.placementTolerance = ipc::readNumber(*c.placeTol, ipc::kPlacementField.caption);
    in.leadForm = c.leadForm;
    if (c.pullback)
        in.pullback = ipc::readNumber(*c.pullback, ipc::kPullbackField.caption);
    if (r.exposedPad) {
        // The typed land is what the leads keep clear of, at the checks' gap.
        const double w = r.exposedPad->width, l = r.exposedPad->length;
        in.exposedPadAcross = padRowsOf(r.job.family) == 4 ? std::max(w, l) : w;
        in.exposedPadGap = r.minGap;
    }
    const ipc::LandSizes sizes = ipc::calculate(r.job.family, in, mm);
    r.calculated = sizes;
    if (sizes.clearedForExposedPad && !r.quiet)
        err << kProgram << _("aviso: ") << i18n::text(ipc::clearanceNote(sizes, mm)) << '\n';
    const ipc::CalculatedEntries e = ipc::entriesFor(sizes, in, mm);
    const std::string pitch = r.job.entries.Text5;
    ipc::applyEntries(e, r.job.entries);
    r.job.entries.Text5 = pitch;
    return e;
}

// The entries a run without the calculator uses, as it reads them.
std::string entriesLine(const Job& job)
{
    const EntryValues e = readEntries(stateFor(job), job.entries);
    auto read = [](const EntryValue& v) { return plainReal(v.value()); };
    if (isGrid(job.family))
        return "C=" + read(e.c) + " D=" + read(e.d);
    return "A=" + read(e.a) + " B=" + read(e.b) + " C=" + read(e.c) + " D=" + read(e.d);
}

void warn(std::ostream& err, const std::vector<Finding>& findings, const std::string& file)
{
    for (const Finding& f : findings)
        err << kProgram << _("aviso: ") << (file.empty() ? "" : file + ": ")
            << i18n::text(f.message) << '\n';
}

// What the part's lead form changes in the Tango file's rows.
RowChoices rowChoicesOf(const GenRequest& r, const CheckLimits& limits)
{
    return rowChoicesFor(r.job.family, limits);
}

KicadChoices kicadChoicesOf(const GenRequest& r)
{
    // The body, the density, the paste, the lead form and the package are
    // the part's: describePart takes them from the request.
    KicadChoices c;
    c.orientation = r.kicadOrientation;
    c.datasheet = r.datasheet.value_or("");
    c.model = r.model.value_or("");
    return c;
}

// The 3D body's inputs: the heights, and the calculator's leads or ball
// when it was given them.
body3d::BodyInputs bodyInputsOf(const GenRequest& r, const PartDescription& part)
{
    const bool mm = r.job.millimetres;
    const double unit = mm ? 1.0 : kMmPerMil;
    const auto& c = r.calculator;
    body3d::BodyInputs in;
    in.height = part.height;
    if (r.body3d.standoff)
        in.standoff = part.standoff;
    if (r.body3d.leadThickness)
        in.leadThickness = *r.body3d.leadThickness * unit;
    in.leadForm = c.leadForm.value_or(ipc::defaultLeadForm(r.job.family));
    in.density = c.density;
    in.orientation = r.kicadOrientation;
    auto mean = [&](const std::string& text, const ipc::FieldName& field) {
        const ipc::Span s = ipc::readSpan(text, field.caption);
        return (s.min + s.max) / 2 * unit;
    };
    if (c.leadSpan) {
        const double span = mean(*c.leadSpan, ipc::kLeadSpanField);
        // Given the gap between the rows instead, the terminal is what the
        // span leaves of it on each side.
        const double terminal = c.leadLength
            ? mean(*c.leadLength, ipc::kTerminalLengthField)
            : (span - mean(*c.innerSpan, ipc::kInnerSpanField)) / 2;
        in.leads
            = body3d::BodyInputs::Leads{span, terminal, mean(*c.leadWidth, ipc::kLeadWidthField)};
    }
    if (c.pullback)
        in.pullback = ipc::readNumber(*c.pullback, ipc::kPullbackField.caption) * unit;
    if (c.ball)
        in.ball = ipc::readNumber(*c.ball, ipc::kBallField.caption) * unit;
    in.ballKind = c.ballKind;
    return in;
}

// The export as the options state it: the window fills the same request.
ExportRequest exportRequestOf(const GenRequest& r, FootprintState choices, EntryValues read,
                              const CheckLimits& limits, bool check)
{
    ExportRequest e;
    e.choices = std::move(choices);
    e.read = std::move(read);
    e.limits = limits;
    e.kicad = kicadChoicesOf(r);
    e.part = describePart(r, e.choices, e.read);
    e.check = check;
    if (std::isfinite(limits.minGapMm) && limits.minGapMm > 0)
        e.kicad.minGap = limits.minGapMm;
    e.file = r.kicad;
    e.library = r.kicadLib;
    e.name = r.name;
    return e;
}

// A part's save that tells the part when it is committed, so a file
// replaced before a later one of the same part failed is counted.
class PartSave : public Output {
public:
    PartSave(const std::string& path, PartRun& part) : save_(path), part_(part), path_(path)
    {
        save_.keepIdentical();
        save_.deferTo(part.renames);
    }
    void open() override { save_.open(); }
    void write(std::string_view bytes) override { save_.write(bytes); }
    void commit() override
    {
        save_.commit();
        part_.files.push_back({path_, save_.unchanged()});
    }

private:
    AtomicFileOutput save_;
    PartRun& part_;
    std::string path_;
};

// The option that names each format's file; the KiCad footprint's are the
// export's.
constexpr std::pair<OutputFormatId, std::optional<std::string> GenRequest::*> kPathOptions[] = {
    {OutputFormatId::Tango, &GenRequest::output},
    {OutputFormatId::Svg, &GenRequest::svg},
    {OutputFormatId::Page, &GenRequest::pdf},
};

// Every output is prepared completely before any is committed, and never
// two into one file. Each file's design checks are printed under its name
// when the run writes more than one kind of footprint.
void writeFiles(const GenRequest& r, Output& standardOutput, std::ostream& err, PartRun* part,
                const FileOutputMaker& makeFile)
{
    const CheckLimits limits = limitsOf(r);
    const bool tango = r.output || r.svg || r.pdf;
    const bool named = tango && (r.kicad || r.kicadLib);

    // The picture and the page need the drawing; the checks need it unless
    // they are not to be told. A Tango file alone then streams as it is made;
    // with the drawing, its run is read back into it, unless the page must
    // be laid out from the drawing before anything is written.
    const FootprintState choices = stateFor(r.job);
    const EntryValues read = readEntries(choices, r.job.entries);
    std::optional<DrawnFootprint> drawn;
    const bool picture = part && part->picture;
    const bool drawing = r.svg || r.pdf || (tango && !r.quiet) || picture;
    const bool drawnWithFile = drawing && r.output && !r.pdf;
    std::optional<ExportPlan> plan;
    KicadExport* kicad = nullptr;
    std::string libraryFile;
    // A family made from its figures writes every file from its library
    // footprint, which the plan makes even when no KiCad file is asked for.
    if (r.kicad || r.kicadLib || r.figures) {
        plan = planExport(exportRequestOf(r, choices, read, limits, !r.quiet || picture));
        if (r.kicad || r.kicadLib)
            kicad = plan->footprint.get();
        if (r.kicadLib)
            libraryFile = plan->files.back();
    }
    const LibraryFootprint* model = r.figures ? &plan->footprint->model : nullptr;
    auto draw = [&](Output* alsoTo) {
        return model ? drawFootprint(*model, limits, alsoTo)
                     : drawFootprint(choices, read, limits, alsoTo);
    };
    if (drawnWithFile)
        drawn.emplace(); // filled by the Tango file's run, before the SVG is written
    else if (drawing)
        drawn = draw(nullptr);
    // The 3D body beside the footprint, made in the footprint's frame and
    // linked from it.
    std::optional<body3d::BodyModel> body;
    std::optional<step::ModelFiles> modelFiles;
    if (r.body3d.make) {
        const std::string& footprint = r.kicadLib ? libraryFile : *r.kicad;
        modelFiles = step::modelFilesFor(footprint, r.kicadLib.has_value(), r.body3d.modelRoot);
        kicad->model.model = modelFiles->link;
        body = body3d::packageBody(kicad->model, bodyInputsOf(r, kicad->model.pattern.part));
    }

    std::optional<CheckPage> sheet;
    if (r.pdf) {
        PageOptions page;
        page.paper = r.paper ? *r.paper : localPaper();
        page.date = pageDateText(_(kDateFormat));
        page.catalogue = &i18n::catalogue();
        if (r.output && !toStandardOutput(r.output))
            page.tangoFile = *r.output;
        // Laid out before anything is opened: a footprint too big for the
        // paper writes nothing at all. The PDF streams from the layout.
        PageContent content{
            {}, drawn->afterRun, read, messagesOf(drawn->findings, &i18n::catalogue()), model};
        if (r.svg)
            content.drawing = drawn->drawing;
        else
            content.drawing = std::move(drawn->drawing); // half a million pads are not copied
        sheet = layOutCheckPage(std::move(content), page);
    }
    FootprintSources from;
    from.choices = &choices;
    from.read = &read;
    from.rows = rowChoicesOf(r, limits);
    from.library = model;
    from.drawing = drawn ? &drawn->drawing : nullptr;
    from.page = sheet ? &*sheet : nullptr;
    // Each format's files in the table's order; the KiCad footprint's come
    // from the export, its 3D model right after them.
    std::vector<PlannedOutput> planned;
    for (const OutputFormat& format : outputFormats()) {
        if (format.id == OutputFormatId::Kicad) {
            if (plan)
                planned.insert(planned.end(), plan->outputs.begin(), plan->outputs.end());
            if (body)
                step::planModelFiles(
                    planned, *modelFiles, *body,
                    std::filesystem::path(r.kicadLib ? libraryFile : *r.kicad).stem().string());
            continue;
        }
        for (const auto& [id, option] : kPathOptions)
            if (id == format.id && r.*option) {
                planned.push_back(plannedOutput(format, from, *(r.*option)));
                if (id == OutputFormatId::Tango && drawnWithFile)
                    planned.back().write = [&](Output& out) { *drawn = draw(&out); };
            }
    }
    ExportPlan all = plan ? std::move(*plan) : ExportPlan{};
    all.outputs = std::move(planned);
    // The library folder is made only once everything is ready to write,
    // and taken away again, as the model folder is, if the writing fails
    // before filling it.
    if (modelFiles)
        all.folders.push_back(
            {modelFiles->folder, [&] { return step::makeModelFolder(*modelFiles); }});
    FileOutputMaker files = makeFile;
    if (part && !files)
        files = [part](const std::string& path) { return std::make_unique<PartSave>(path, *part); };
    // A single call replaces files as command-line tools do, and says so.
    for (const SavedFile& f :
         writeExport(all, &standardOutput, {.tellReplaced = !part && !r.quiet, .makeFile = files}))
        if (f.replaced)
            err << kProgram << f.path << _(": substituído") << '\n';
    if (picture && drawn) {
        StringOutput svg;
        writeSvg(drawn->drawing, svg);
        part->svg = std::move(svg.text);
        part->findings = messagesOf(drawn->findings, &i18n::catalogue());
        if (kicad)
            for (const Finding& f : kicad->findings)
                part->findings.push_back(i18n::text(f.message));
    }
    if (r.quiet)
        return;
    if (drawn && tango) {
        // Beside the exact footprint, what only the whole mils cause is told so.
        if (kicad)
            markRoundingOnly(drawn->findings, kicad->findings);
        warn(err, drawn->findings,
             named ? nameOf(r.output    ? *r.output
                                : r.svg ? *r.svg
                                        : *r.pdf)
                   : "");
    }
    if (kicad)
        warn(err, kicad->findings, named ? nameOf(r.kicad ? *r.kicad : libraryFile) : "");
}

} // namespace

namespace {

int run(std::span<const std::string> args, Output& out, std::ostream& err, PartRun* part,
        bool errIsTerminal, const FileOutputMaker& makeFile)
{
    GenRequest request;
    try {
        request = parseArguments(args);
        if (part && request.parts)
            throw UsageError{_("um arquivo de peças não chama outro")};
    } catch (const UsageError& e) {
        err << kProgram << e.message << '\n' << (part ? "" : usageText());
        return 2;
    }
    if (request.parts)
        return runParts(request, out, err, errIsTerminal);
    try {
        if (request.help) {
            out.write(helpText());
        } else if (request.version) {
            out.write(std::string("ferrolay-gen ") + kVersion + "\n");
        } else {
            const auto calculated = applyCalculator(request, err);
            // The families made from their figures have no entries to show.
            const std::string entries = calculated ? ipc::entriesLine(*calculated)
                : request.figures                  ? std::string()
                                                   : entriesLine(request.job);
            if (part)
                part->entries = entries;
            if (request.output || request.svg || request.pdf || request.kicad || request.kicadLib)
                writeFiles(request, out, err, part, makeFile);
            if (request.showEntries)
                out.write(entries + "\n");
        }
        out.commit();
    } catch (const OutputConflict& e) {
        err << kProgram << i18n::text(e.message()) << '\n' << (part ? "" : usageText());
        return 2;
    } catch (const RunError& e) {
        // And the file errors, which the outputs report the same way.
        err << kProgram << i18n::text(e.message()) << '\n';
        return 1;
    } catch (const std::bad_alloc&) {
        err << kProgram << _("não há memória suficiente para esta geração") << '\n';
        return 1;
    } catch (const std::system_error& e) {
        err << kProgram << _("o sistema recusou um recurso da geração: ")
            << i18n::text(errnoMessage(e.code().value())) << '\n';
        return 1;
    } catch (const std::exception& e) {
        err << kProgram << e.what() << '\n';
        return 1;
    }
    return 0;
}

} // namespace

int runFerrolayGen(std::span<const std::string> args, Output& out, std::ostream& err,
                   bool errIsTerminal, const FileOutputMaker& makeFile)
{
    return run(args, out, err, nullptr, errIsTerminal, makeFile);
}

int runPart(std::span<const std::string> args, Output& out, std::ostream& err, PartRun& part)
{
    return run(args, out, err, &part, false, {});
}

std::optional<std::string> libraryFileOf(std::span<const std::string> args)
{
    try {
        GenRequest r = parseArguments(args);
        if (!r.kicadLib || r.parts)
            return std::nullopt;
        if (r.name)
            return footprintFileIn(*r.kicadLib, *r.name);
        std::ostringstream unheard;
        applyCalculator(r, unheard);
        const FootprintState choices = stateFor(r.job);
        const EntryValues read = readEntries(choices, r.job.entries);
        return planExport(exportRequestOf(r, choices, read, limitsOf(r), false)).files.back();
    } catch (const UsageError&) {
    } catch (const RunError&) {
    }
    return std::nullopt; // the part's own run tells what is wrong
}

} // namespace ferrolay::cli
