#pragma once

#include "core/body3d/body_model.h"
#include "core/save/output.h"

#include <string_view>

// What the STEP module offers the program that loads it. Both are built
// from one source, and the module carries the version it was built for.
namespace ferrolay::step {

using WriteStepFunction = void (*)(const body3d::BodyModel&, std::string_view, Output&);
inline constexpr const char* kWriteStepSymbol = "ferrolayWriteStep";
inline constexpr const char* kModuleVersionSymbol = "ferrolayStepModuleVersion";

} // namespace ferrolay::step
