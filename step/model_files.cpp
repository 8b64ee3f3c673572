/*
 * Derives the paths of a footprint's STEP and VRML models from the footprint's own path, queues
 * their writing and makes their folder. modelFilesFor comes first, since the other two work from
 * the ModelFiles it returns. Queuing writes nothing: the work waits in callbacks until the planned
 * outputs are run.
 */
#include "model_files.h"

#include "step_writer.h"

#include "core/body3d/vrml_writer.h"
#include "core/save/errno_text.h"

#include <filesystem>

namespace ferrolay::step {

namespace fs = std::filesystem;

ModelFiles modelFilesFor(const std::string& footprintFile, bool inLibrary,
                         const std::optional<std::string>& root)
{
    const fs::path file(footprintFile);
    const std::string name = file.stem().string();
    fs::path folder = file.parent_path();
    std::string linkFolder;
    if (inLibrary) {
        // Only the last extension changes: lib/Parts.pretty gives lib/Parts.3dshapes, and with the
        // root ${X} the link for R1 becomes ${X}/Parts.3dshapes/R1.step.
        folder.replace_extension(".3dshapes");
        linkFolder = folder.filename().string() + "/";
    }
    ModelFiles m;
    // A bare file name has no parent path, and makeModelFolder needs a folder it can name.
    m.folder = folder.empty() ? std::string(".") : folder.string();
    m.step = (folder / (name + ".step")).string();
    m.vrml = (folder / (name + ".wrl")).string();
    if (root) {
        std::string r = *root;
        while (r.size() > 1 && r.back() == '/')
            r.pop_back();
        m.link = r + "/" + linkFolder + name + ".step";
    } else {
        m.link = fs::absolute(m.step).lexically_normal().string();
    }
    return m;
}

void planModelFiles(std::vector<PlannedOutput>& planned, const ModelFiles& files,
                    const body3d::BodyModel& model, const std::string& name)
{
    // The callbacks copy the name but only refer to the model, so the model must outlive the
    // planned outputs.
    planned.push_back({files.step, "o modelo 3D STEP",
                       [&model, name](Output& out) { writeStep(model, name, out); }});
    planned.push_back(
        {files.vrml, "o modelo 3D VRML", [&model](Output& out) { body3d::writeVrml(model, out); }});
}

bool makeModelFolder(const ModelFiles& files)
{
    std::error_code ec;
    const bool made = fs::create_directories(files.folder, ec);
    if (ec)
        throw RunError("Não foi possível criar a pasta dos modelos 3D \"" + files.folder
                       + "\": " + describeErrno(ec.value()) + ".");
    return made;
}

} // namespace ferrolay::step
