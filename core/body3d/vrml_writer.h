#pragma once

#include "body_model.h"

#include "core/save/output.h"

namespace ferrolay::body3d {

// KiCad reads one VRML unit as 0.1 inch; its own library's models are
// written so, and so are ours.
inline constexpr double kMmPerVrmlUnit = 2.54;

// The model as VRML 2.0, as KiCad's 3D viewer reads it: each shape
// defined once (DEF) and placed again by USE, each row pattern once too.
void writeVrml(const BodyModel& m, Output& out);

} // namespace ferrolay::body3d
