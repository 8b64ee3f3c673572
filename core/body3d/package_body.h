#pragma once

#include "body_model.h"

#include "core/ipc/ipc7351.h"
#include "core/model/library_footprint.h"

#include <optional>

namespace ferrolay::body3d {

// What the model needs beyond the footprint. Millimetres, nominal values.
struct BodyInputs {
    double height = 0;                   // A: board to the top of the body
    std::optional<double> standoff;      // A1; none: by lead form, or the ball's height
    std::optional<double> leadThickness; // none: by lead form
    ipc::LeadForm leadForm = ipc::LeadForm::GullWing;
    ipc::DensityLevel density = ipc::DensityLevel::B;
    // The datasheet's leads, when the calculator was given them; else they
    // are read back from the lands through the fillet goals.
    struct Leads {
        double span = 0, terminal = 0, width = 0;
    };
    std::optional<Leads> leads;
    double pullback = 0;
    std::optional<double> ball; // nominal diameter; none: from the ball land table
    ipc::BallKind ballKind = ipc::BallKind::Collapsible;
    KicadOrientation orientation = KicadOrientation::Ipc;
};

// The colours of KiCad's own library models.
inline constexpr Colour kBodyColour{"IC-BODY-EPOXY-04", 0.148, 0.145, 0.145, 0.180, 0.35};
inline constexpr Colour kLeadColour{"PIN-01", 0.824, 0.820, 0.781, 0.328, 0.70};
inline constexpr Colour kPadColour{"PIN-02", 0.690, 0.690, 0.690, 0.300, 0.60};
inline constexpr Colour kBallColour{"BALL-SILVER", 0.880, 0.880, 0.880, 0.500, 0.80};

// The body, its leads (or balls) and its exposed pad, in the footprint's
// frame and orientation. Throws RunError when the heights cannot hold the
// part (a standoff above the top, leads thicker than the body).
BodyModel packageBody(const LibraryFootprint& f, const BodyInputs& in);

// The lead thickness and standoff a lead form has when none is given.
double defaultLeadThickness(ipc::LeadForm form);

} // namespace ferrolay::body3d
