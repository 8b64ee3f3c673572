/*
 * Turns a KiCad export request into a plan held in memory, then carries that plan out. planExport
 * refuses bad names, builds the footprint model and derives from it the file paths, the folders to
 * make and the outputs to write. writeExport then makes the folders, writes the outputs and, if
 * anything throws, removes the folders it made. The plan and each output's closure share the one
 * model, so it lives as long as an output that still has to write it.
 */
#include "export_flow.h"

#include "output_formats.h"

#include "core/kicad/footprint_name.h"
#include "core/record/message_quote.h"
#include "core/record/number_text.h"
#include "core/record/run_error.h"
#include "core/save/errno_text.h"

#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace ferrolay {

namespace {

// Why a folder could not be made; a name already taken by a link that
// leads nowhere, or by a file, is told as such.
Message folderFault(const std::string& folder, int err)
{
    // lstat reads the link itself and stat follows it, so a link leads nowhere when the first
    // succeeds and the second fails.
    struct stat st {};
    if (::lstat(folder.c_str(), &st) == 0 && S_ISLNK(st.st_mode)
        && ::stat(folder.c_str(), &st) != 0)
        return MessageId::LinkToNoFolder;
    if (::stat(folder.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
        return MessageId::FileOfThatName;
    return errnoMessage(err);
}

bool makeLibraryFolder(const std::string& folder)
{
    std::error_code ec;
    // Gives false without an error when the folder was already there, which is what keeps
    // writeExport from removing a folder it did not make.
    const bool made = std::filesystem::create_directories(folder, ec);
    if (ec)
        throw RunError(MessageId::CannotMakeLibraryFolder,
                       {messageExcerpt(folder, kPathCharacters), folderFault(folder, ec.value())});
    return made;
}

void refuseIllegalName(const std::string& file)
{
    if (auto fault = footprintNameFault(std::filesystem::path(file).stem().string()))
        throw RunError(*fault);
}

// The no-lead corners cut back to keep the rows apart are told with the
// checks, as the library would want to know.
void tellShortenedPads(KicadExport& k, double minGap)
{
    if (const int cut = k.model.shortenedPads) {
        Finding f;
        f.kind = CheckKind::Library;
        f.count = std::size_t(cut);
        f.message
            = Message(MessageId::CornerPadsShortened, {std::to_string(cut), plainReal(minGap)});
        k.findings.push_back(std::move(f));
    }
}

} // namespace

std::string proposedFootprintName(const LibraryFootprint& f)
{
    if (!f.name.empty())
        return f.name;
    return libraryFootprintName(f.pattern.summary, f.body, f.package,
                                f.pattern.exposedPad ? &*f.pattern.exposedPad : nullptr);
}

std::string footprintFileIn(const std::string& folder, const std::string& name)
{
    // The extension is appended, not swapped in, so a dot in the name survives: QFN-0.5 gives
    // QFN-0.5.kicad_mod.
    return (std::filesystem::path(folder) / (name + ".kicad_mod")).string();
}

ExportPlan planExport(const ExportRequest& r)
{
    ExportPlan plan;
    if (r.file)
        refuseIllegalName(*r.file);
    if (r.library && r.name)
        refuseIllegalName(*r.name);
    plan.footprint = std::make_shared<KicadExport>(
        r.part ? prepareKicadExport(*r.part, r.choices, r.read, r.limits, r.kicad, r.check)
               : prepareKicadExport(r.choices, r.read, r.limits, r.kicad, r.check));
    tellShortenedPads(*plan.footprint, r.kicad.minGap);
    if (r.file)
        plan.files.push_back(*r.file);
    if (r.library) {
        // The proposed name is worked out from the built model, so this has to come after
        // prepareKicadExport.
        plan.files.push_back(footprintFileIn(
            *r.library, r.name ? *r.name : proposedFootprintName(plan.footprint->model)));
        // Copied into the closure, so making the folder does not depend on the request staying
        // alive.
        const std::string folder = *r.library;
        plan.folders.push_back({folder, [folder] { return makeLibraryFolder(folder); }});
    }
    FootprintSources from;
    from.library = &plan.footprint->model;
    for (const std::string& file : plan.files) {
        PlannedOutput out = plannedOutput(outputFormat(OutputFormatId::Kicad), from, file);
        // The writer's pointer is the shared model's, which this keeps alive.
        out.write = [keep = plan.footprint, write = std::move(out.write)](Output& o) { write(o); };
        plan.outputs.push_back(std::move(out));
    }
    return plan;
}

std::vector<SavedFile> writeExport(const ExportPlan& plan, Output* standardOutput,
                                   SaveOptions options)
{
    std::vector<const ExportFolder*> made;
    try {
        for (const ExportFolder& f : plan.folders)
            if (f.make())
                made.push_back(&f);
        return writeOutputs(plan.outputs, standardOutput, std::move(options));
    } catch (...) {
        // The error_code overload keeps a failed removal from throwing in place of the error being
        // rethrown. The last folder made goes first, and remove takes a directory only when it is
        // empty, so one that still holds files stays.
        std::error_code ignored;
        for (auto f = made.rbegin(); f != made.rend(); ++f)
            std::filesystem::remove((*f)->path, ignored);
        throw;
    }
}

} // namespace ferrolay
