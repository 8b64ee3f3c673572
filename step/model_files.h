#pragma once

#include "core/body3d/body_model.h"
#include "core/save/planned_outputs.h"

#include <optional>
#include <string>
#include <vector>

namespace ferrolay::step {

// Where a footprint's two model files go and how the footprint links them:
// beside a library DIR.pretty in DIR.3dshapes, beside a lone footprint in
// its own folder. The link is the STEP's absolute path, or under `root`
// (a KiCad path variable such as "${MYLIB_3DMODELS}") when one is given.
struct ModelFiles {
    std::string folder; // made before the files are written
    std::string step, vrml;
    std::string link;
};

ModelFiles modelFilesFor(const std::string& footprintFile, bool inLibrary,
                         const std::optional<std::string>& root);

// The two files join the run's other outputs, prepared and committed with
// them, so a model that cannot be written leaves every file as it was.
void planModelFiles(std::vector<PlannedOutput>& planned, const ModelFiles& files,
                    const body3d::BodyModel& model, const std::string& name);

// Makes the model folder if it is missing; true when it was made (and is
// to be taken away again if the writing fails). Throws RunError.
bool makeModelFolder(const ModelFiles& files);

} // namespace ferrolay::step
