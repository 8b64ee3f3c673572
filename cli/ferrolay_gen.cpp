#include "ferrolay_gen.h"

#include "gen_options.h"
#include "parts_batch.h"

#include "core/body3d/heights.h"
#include "core/body3d/package_body.h"
#include "core/checks/design_checks.h"
#include "core/checks/drawn_footprint.h"
#include "core/checks/kicad_export.h"
#include "core/checks/kicad_findings.h"
#include "core/ipc/ipc7351.h"
#include "core/kicad/footprint_name.h"
#include "core/model/body_size.h"
#include "core/model/package_name.h"
#include "core/picture/svg_writer.h"
#include "core/record/entry_values.h"
#include "core/record/message_quote.h"
#include "core/record/number_text.h"
#include "core/record/run_error.h"
#include "core/record/version.h"
#include "core/save/atomic_file_output.h"
#include "core/save/errno_text.h"
#include "core/tango/run.h"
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
#include <sys/stat.h>
#include <system_error>
#include <vector>

namespace ferrolay::cli {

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
    return path == "-" ? std::string("saída padrão")
                       : std::filesystem::path(path).filename().string();
}

// Why a folder could not be made; a name already taken by a link that
// leads nowhere, or by a file, is told as such.
std::string folderFault(const std::string& folder, int err)
{
    struct stat st {};
    if (::lstat(folder.c_str(), &st) == 0 && S_ISLNK(st.st_mode)
        && ::stat(folder.c_str(), &st) != 0)
        return "é uma ligação simbólica que não leva a uma pasta";
    if (::stat(folder.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
        return "já existe um arquivo com este nome";
    return describeErrno(err);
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
    if (!r.usesCalculator())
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
        const double w = ipc::readNumber(r.job.entries.TextEpW, ipc::kExposedPadField.caption);
        const double l = ipc::readNumber(r.job.entries.TextEpL, ipc::kExposedPadField.caption);
        in.exposedPadAcross = r.job.family == Family::Qfp ? std::max(w, l) : w;
        in.exposedPadGap = r.minGap;
    }
    const ipc::LandSizes sizes = ipc::calculate(r.job.family, in, mm);
    if (sizes.clearedForExposedPad && !r.quiet)
        err << kProgram << "aviso: " << ipc::clearanceNote(sizes, mm) << '\n';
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
        err << kProgram << "aviso: " << (file.empty() ? "" : file + ": ") << f.message << '\n';
}

// What the part's lead form changes in the Tango file's rows.
RowChoices rowChoicesOf(const GenRequest& r, const CheckLimits& limits)
{
    return rowChoicesFor(r.job.family, limits);
}

std::string packageWordOf(const GenRequest& r)
{
    return r.package ? *r.package : defaultPackageWord(r.job.family, r.calculator.leadForm);
}

KicadChoices kicadChoicesOf(const GenRequest& r)
{
    KicadChoices c;
    c.orientation = r.kicadOrientation;
    c.density = r.calculator.density;
    if (r.body) {
        const double unit = r.job.millimetres ? 1.0 : kMmPerMil;
        const BodySize typed = *readBodySize(*r.body);
        c.body = BodySize{typed.width * unit, typed.length * unit};
    }
    c.datasheet = r.datasheet.value_or("");
    c.model = r.model.value_or("");
    c.paste = {r.pasteGrid, r.pasteCoverage.value_or(kDefaultPasteCoverage)};
    c.leadForm = r.calculator.leadForm;
    c.package = packageWordOf(r);
    return c;
}

// A height the options checked, as its nominal in millimetres.
double nominalMm(const std::string& text, bool millimetres)
{
    return body3d::nominalHeight(text, true).value_or(0) * (millimetres ? 1.0 : kMmPerMil);
}

// The 3D body's inputs: the heights, and the calculator's leads or ball
// when it was given them.
body3d::BodyInputs bodyInputsOf(const GenRequest& r)
{
    const bool mm = r.job.millimetres;
    const double unit = mm ? 1.0 : kMmPerMil;
    const auto& c = r.calculator;
    body3d::BodyInputs in;
    in.height = nominalMm(*r.body3d.height, mm);
    if (r.body3d.standoff)
        in.standoff = nominalMm(*r.body3d.standoff, mm);
    if (r.body3d.leadThickness)
        in.leadThickness = nominalMm(*r.body3d.leadThickness, mm);
    in.leadForm = c.leadForm.value_or(ipc::defaultLeadForm(r.job.family));
    in.density = c.density;
    in.orientation = r.kicadOrientation;
    auto mean = [&](const std::string& text, const ipc::FieldName& field) {
        const ipc::Span s = ipc::readSpan(text, field.caption);
        return (s.min + s.max) / 2 * unit;
    };
    if (c.leadSpan)
        in.leads = body3d::BodyInputs::Leads{mean(*c.leadSpan, ipc::kLeadSpanField),
                                             mean(*c.leadLength, ipc::kTerminalLengthField),
                                             mean(*c.leadWidth, ipc::kLeadWidthField)};
    if (c.pullback)
        in.pullback = ipc::readNumber(*c.pullback, ipc::kPullbackField.caption) * unit;
    if (c.ball)
        in.ball = ipc::readNumber(*c.ball, ipc::kBallField.caption) * unit;
    in.ballKind = c.ballKind;
    return in;
}

// Where --kicad-lib puts the footprint: the folder, and the user's name or
// the library's pattern made from the part.
std::string libraryFileOf(const GenRequest& r, const LibraryFootprint& f)
{
    const std::string name = r.name
        ? *r.name
        : libraryFootprintName(f.pattern.summary, f.body, packageWordOf(r),
                               f.pattern.exposedPad ? &*f.pattern.exposedPad : nullptr);
    return (std::filesystem::path(*r.kicadLib) / (name + ".kicad_mod")).string();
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
    // they are not to be told. It comes from the run that writes the Tango
    // file, when there is one; a Tango file alone streams as it is made.
    const FootprintState choices = stateFor(r.job);
    const EntryValues read = readEntries(choices, r.job.entries);
    std::optional<DrawnFootprint> drawn;
    const bool picture = part && part->picture;
    const bool drawing = r.svg || r.pdf || (tango && !r.quiet) || picture;
    if (drawing && !r.output)
        drawn = drawFootprint(choices, read, limits);
    std::optional<KicadExport> kicad;
    std::string libraryFile;
    if (r.kicad || r.kicadLib) {
        KicadChoices library = kicadChoicesOf(r);
        if (std::isfinite(limits.minGapMm) && limits.minGapMm > 0)
            library.minGap = limits.minGapMm;
        kicad = prepareKicadExport(choices, read, limits, library, !r.quiet || picture);
        if (const int cut = kicad->model.shortenedPads) {
            Finding f;
            f.kind = CheckKind::Library;
            f.count = std::size_t(cut);
            f.message = std::to_string(cut)
                + " pads dos cantos foram encurtados na ponta interna para manter "
                + plainReal(library.minGap) + " mm entre as fileiras vizinhas.";
            kicad->findings.push_back(std::move(f));
        }
        if (r.kicadLib)
            libraryFile = libraryFileOf(r, kicad->model);
    }
    // The 3D body beside the footprint, made in the footprint's frame and
    // linked from it.
    std::optional<body3d::BodyModel> body;
    std::optional<step::ModelFiles> modelFiles;
    if (r.body3d.make) {
        const std::string& footprint = r.kicadLib ? libraryFile : *r.kicad;
        modelFiles = step::modelFilesFor(footprint, r.kicadLib.has_value(), r.body3d.modelRoot);
        kicad->model.model = modelFiles->link;
        body = body3d::packageBody(kicad->model, bodyInputsOf(r));
    }

    std::vector<PlannedOutput> planned;
    if (r.output)
        planned.push_back({*r.output, "o arquivo .PCB", [&](Output& out) {
                               if (drawing) {
                                   drawn = drawFootprint(choices, read, limits, &out);
                                   return;
                               }
                               FootprintState s = choices;
                               generate(s, read, out, rowChoicesOf(r, limits));
                           }});
    if (r.svg)
        planned.push_back({*r.svg, "a figura SVG", [&](Output& out) {
                               out.open();
                               writeSvg(drawn->drawing, out);
                           }});
    if (r.kicad)
        planned.push_back({*r.kicad, "o footprint KiCad",
                           [&](Output& out) { writeKicadExport(*kicad, *r.kicad, out); }});
    if (r.kicadLib)
        planned.push_back({libraryFile, "o footprint KiCad",
                           [&](Output& out) { writeKicadExport(*kicad, libraryFile, out); }});
    if (body)
        step::planModelFiles(
            planned, *modelFiles, *body,
            std::filesystem::path(r.kicadLib ? libraryFile : *r.kicad).stem().string());
    std::optional<CheckPage> sheet;
    if (r.pdf) {
        PageOptions page;
        page.paper = r.paper ? *r.paper : localPaper();
        page.date = pageDateText();
        if (r.output && !toStandardOutput(r.output))
            page.tangoFile = *r.output;
        // Laid out once, after the drawing and before anything is committed:
        // a footprint too big for the paper writes nothing at all. The PDF
        // streams from the layout.
        planned.push_back(
            {*r.pdf, "a folha 1:1 em PDF", [&, page](Output& out) {
                 if (!sheet) {
                     PageContent content{{}, drawn->afterRun, read, messagesOf(drawn->findings)};
                     if (r.svg)
                         content.drawing = drawn->drawing;
                     else // half a million pads are not copied
                         content.drawing = std::move(drawn->drawing);
                     sheet = layOutCheckPage(std::move(content), page);
                 }
                 out.open();
                 writeCheckPagePdf(*sheet, out);
             }});
    }
    // The library folder is made only once everything is ready to write,
    // and taken away again if the writing fails before filling it.
    bool madeLibrary = false, madeModels = false;
    if (r.kicadLib) {
        std::error_code ec;
        madeLibrary = std::filesystem::create_directories(*r.kicadLib, ec);
        if (ec)
            throw RunError("Não foi possível criar a pasta da biblioteca \""
                           + messageExcerpt(*r.kicadLib, kPathCharacters)
                           + "\": " + folderFault(*r.kicadLib, ec.value()) + ".");
    }
    FileOutputMaker files = makeFile;
    if (part && !files)
        files = [part](const std::string& path) { return std::make_unique<PartSave>(path, *part); };
    try {
        if (modelFiles)
            madeModels = step::makeModelFolder(*modelFiles);
        // A single call replaces files as command-line tools do, and says so.
        for (const SavedFile& f : writeOutputs(
                 planned, &standardOutput, {.tellReplaced = !part && !r.quiet, .makeFile = files}))
            if (f.replaced)
                err << kProgram << f.path << ": substituído\n";
    } catch (...) {
        std::error_code ignored;
        if (madeModels)
            std::filesystem::remove(modelFiles->folder, ignored);
        if (madeLibrary)
            std::filesystem::remove(*r.kicadLib, ignored);
        throw;
    }

    if (picture && drawn) {
        StringOutput svg;
        writeSvg(drawn->drawing, svg);
        part->svg = std::move(svg.text);
        part->findings = messagesOf(drawn->findings);
        if (kicad)
            for (const Finding& f : kicad->findings)
                part->findings.push_back(f.message);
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
            throw UsageError{"um arquivo de peças não chama outro"};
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
            const std::string entries
                = calculated ? ipc::entriesLine(*calculated) : entriesLine(request.job);
            if (part)
                part->entries = entries;
            if (request.output || request.svg || request.pdf || request.kicad || request.kicadLib)
                writeFiles(request, out, err, part, makeFile);
            if (request.showEntries)
                out.write(entries + "\n");
        }
        out.commit();
    } catch (const OutputConflict& e) {
        err << kProgram << e.what() << '\n' << (part ? "" : usageText());
        return 2;
    } catch (const std::bad_alloc&) {
        err << kProgram << "não há memória suficiente para esta geração\n";
        return 1;
    } catch (const std::system_error& e) {
        err << kProgram
            << "o sistema recusou um recurso da geração: " << describeErrno(e.code().value())
            << '\n';
        return 1;
    } catch (const std::exception& e) {
        // RunError, and the file errors the outputs report the same way.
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
            return (std::filesystem::path(*r.kicadLib) / (*r.name + ".kicad_mod")).string();
        std::ostringstream unheard;
        applyCalculator(r, unheard);
        const FootprintState choices = stateFor(r.job);
        const EntryValues read = readEntries(choices, r.job.entries);
        const KicadExport k
            = prepareKicadExport(choices, read, limitsOf(r), kicadChoicesOf(r), false);
        return libraryFileOf(r, k.model);
    } catch (const UsageError&) {
    } catch (const RunError&) {
    }
    return std::nullopt; // the part's own run tells what is wrong
}

} // namespace ferrolay::cli
