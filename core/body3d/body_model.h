#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ferrolay::body3d {

// A part's 3D body as a few solids, independent of any file format. Model
// frame, millimetres: x to the right, y up (KiCad turns the footprint's
// y-down into it), z up from the board's top; the footprint's origin.

struct Colour {
    const char* name; // the material's name in the files
    double r, g, b;
    double specular, shininess;
};

// A stack of centred rectangles joined by flat faces, bottom first: a
// moulded body with a chamfered top, or a plate (two levels).
struct Level {
    double z = 0;
    double halfX = 0, halfY = 0;
};

// A round pin-1 dimple sunk into the top of a body.
struct Dimple {
    double x = 0, y = 0;
    double radius = 0, depth = 0;
};

struct Loft {
    std::vector<Level> levels;
    double x = 0, y = 0; // the rectangles' centre
    std::optional<Dimple> dimple;
};

// A lead: a bent strip whose profile lies in the x-z plane (x pointing out
// of the body), as its two edges walked from the inner end outward, point
// for point (`left` on the left of the walk); extruded over y from -width/2
// to width/2. Each step between two points is a convex quadrilateral.
struct ProfilePoint {
    double x = 0, z = 0;
};

struct Strip {
    std::vector<ProfilePoint> left, right;
    double width = 0;
};

// A ball, cut flat by the board (z = 0) and by the body's underside.
struct Ball {
    double radius = 0;
    double centreZ = 0;
    double top = 0;
};

using Solid = std::variant<Loft, Strip, Ball>;

// Where a shape or a row of shapes sits: turned by `angle` degrees about
// z (counter-clockwise seen from above), then moved.
struct Placement {
    double x = 0, y = 0, z = 0;
    double angle = 0;
};

// One shape made once and placed many times: the shape at each offset of
// a row pattern, each pattern placed once per row.
struct Group {
    std::string name;
    int colour = 0;
    Solid solid;
    std::vector<std::vector<double>> patterns; // offsets along the row's y
    struct Row {
        Placement at;
        int pattern = 0;
    };
    std::vector<Row> rows;

    std::size_t count() const;
};

struct BodyModel {
    std::vector<Colour> colours;
    std::vector<Group> groups; // the body first
};

// Gathers the placements of one shape into rows: same angle and the same
// distance across, so a grid of 100 × 100 balls is 100 rows of one pattern
// and a QFP's four rows one pattern placed four times.
void addInstances(Group& g, const std::vector<Placement>& places);

// A group holding one shape at one place.
Group singleGroup(std::string name, int colour, Solid solid, Placement at = {});

} // namespace ferrolay::body3d
