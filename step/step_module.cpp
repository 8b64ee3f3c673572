// The STEP writer as a module of its own: ferrolay-gen loads it, and Open
// CASCADE's libraries with it, only for a run that asks for a 3D model.

#include "step_module.h"
#include "step_writer.h"

extern "C" __attribute__((visibility("default"))) const char ferrolayStepModuleVersion[]
    = FERROLAY_STEP_MODULE_VERSION;

extern "C" __attribute__((visibility("default"))) void ferrolayWriteStep(
    const ferrolay::body3d::BodyModel& m, std::string_view name, ferrolay::Output& out)
{
    ferrolay::step::writeStep(m, name, out);
}
