#pragma once

#include "core/body3d/body_model.h"
#include "core/save/output.h"

#include <string_view>

namespace ferrolay::step {

// The model as a STEP file (AP214, millimetres): one solid per shape with
// its colour, repeated shapes as instances of one solid in an assembly per
// group. The bytes depend on the model alone (no time stamp), so an
// unchanged model gives an unchanged file. Throws RunError when the kernel
// cannot make a solid.
void writeStep(const body3d::BodyModel& m, std::string_view name, Output& out);

} // namespace ferrolay::step
