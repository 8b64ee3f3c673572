#pragma once

#include "body_model.h"

#include <array>
#include <vector>

namespace ferrolay::body3d {

// A solid's surface as flat faces for renderers that read meshes (VRML),
// each face wound counter-clockwise seen from outside. Millimetres, in the
// shape's own frame.
struct Mesh {
    std::vector<std::array<double, 3>> points;
    std::vector<std::vector<int>> faces;
};

Mesh meshOf(const Solid& solid);

// The mark a renderer without cuts draws where a body's dimple is.
Mesh dimpleMark(const Dimple& d, double top);

// The box of a model: every shape at every place. x0 y0 z0 x1 y1 z1.
std::array<double, 6> modelBox(const BodyModel& m);

// The box of one group's shape at all its places.
std::array<double, 6> groupBox(const Group& g);

} // namespace ferrolay::body3d
