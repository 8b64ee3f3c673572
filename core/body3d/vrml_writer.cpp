/*
 * Writes a body model as VRML text, building it in a buffer that goes to the output in pieces.
 * Writer walks groups, then rows, then the offsets of each row's pattern, and at the first
 * placement spells out the shape's mesh and material. Flags record which materials, shapes and
 * patterns already have a name in the text, and later uses refer to that name. A flag is set as
 * its definition is written, so the order of writing is also what keeps each USE behind its DEF.
 */
#include "vrml_writer.h"

#include "mesh.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

namespace ferrolay::body3d {

namespace {

// "." whatever the locale, at most six decimals, never "-0".
void number(std::string& out, double v)
{
    v = std::round(v * 1e6) / 1e6;
    // Negative zero compares equal to zero, so this assignment drops its sign: -0.0000002 rounds
    // to -0 and is written as 0.
    if (v == 0)
        v = 0;
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    std::string_view s(buf, std::size_t(r.ptr - buf));
    // Zeros go first and the point after them: 2.540000 becomes 2.54, and 100.000000 becomes 100.
    // The point stops the loop before it can eat the zeros of 100.
    while (s.size() > 1 && s.back() == '0')
        s.remove_suffix(1);
    if (s.back() == '.')
        s.remove_suffix(1);
    out += s;
}

void units(std::string& out, double mm) { number(out, mm / kMmPerVrmlUnit); }

// Writes the whole appearance node, by name if `defined` is set. The flags go by colour index but
// USE goes by name, so two colours of a model must not share a name.
void material(std::string& out, const Colour& c, char& defined)
{
    out += "appearance Appearance { material ";
    if (defined) {
        out += std::string("USE ") + c.name + " }\n";
        return;
    }
    defined = true;
    out += std::string("DEF ") + c.name + " Material {\n  ambientIntensity 0.3\n  diffuseColor ";
    for (double v : {c.r, c.g, c.b}) {
        number(out, v);
        out += ' ';
    }
    out += "\n  specularColor ";
    for (int k = 0; k < 3; ++k) {
        number(out, c.specular);
        out += ' ';
    }
    out += "\n  emissiveColor 0 0 0\n  transparency 0\n  shininess ";
    number(out, c.shininess);
    out += "\n} }\n";
}

// Writes only the geometry node; the caller opens and closes the Shape around it. Each face is its
// indices ended by -1, as in 0,1,2,3,-1.
void faceSet(std::string& out, const Mesh& mesh)
{
    out += "geometry IndexedFaceSet {\ncoord Coordinate { point [\n";
    for (const auto& p : mesh.points) {
        for (double v : p) {
            units(out, v);
            out += ' ';
        }
        out += ",\n";
    }
    out += "] }\ncoordIndex [\n";
    for (const auto& f : mesh.faces) {
        for (int i : f)
            out += std::to_string(i) + ',';
        out += "-1,\n";
    }
    out += "] }\n";
}

class Writer {
public:
    Writer(const BodyModel& m, Output& out) : m_(m), out_(out), defined_(m.colours.size(), 0) {}

    void write()
    {
        out_.open();
        // VRML readers recognise the format by this first line, so nothing may be written ahead of
        // it.
        text_ = "#VRML V2.0 utf8\n# ferrolay: one unit is 2.54 mm, as KiCad reads it\n";
        for (std::size_t g = 0; g < m_.groups.size(); ++g)
            group(g);
        flush(true);
        // Reached only once all the text is handed over; an exception on the way skips the commit.
        out_.commit();
    }

private:
    void shape(const Group& g, std::size_t index, bool& shapeDefined)
    {
        const std::string name = "SHAPE" + std::to_string(index);
        if (shapeDefined) {
            text_ += "USE " + name + "\n";
            return;
        }
        shapeDefined = true;
        text_ += "DEF " + name + " Group { children [\nShape {\n";
        material(text_, m_.colours[std::size_t(g.colour)], defined_[std::size_t(g.colour)]);
        faceSet(text_, meshOf(g.solid));
        text_ += "}\n";
        if (const auto* l = std::get_if<Loft>(&g.solid); l && l->dimple) {
            // No cut in a mesh: the dimple shows as a lighter disc on the top.
            text_ += "Shape {\n";
            // Index 1 is the lead colour in the list packageBody fills, so a model with a dimple
            // needs at least two colours. The disc sits inside the named group, so USE brings it
            // along.
            material(text_, m_.colours[1], defined_[1]);
            // Raised 0.001 mm so that it does not coincide with the top face; that is 0.000394
            // units, which six decimals still show.
            faceSet(text_, dimpleMark(*l->dimple, l->levels.back().z + 0.001));
            text_ += "}\n";
        }
        text_ += "] }\n";
    }

    void group(std::size_t index)
    {
        const Group& g = m_.groups[index];
        bool shapeDefined = false;
        std::vector<bool> patternDefined(g.patterns.size(), false);
        // The comment ends at the line break, so a group's name must not contain one.
        text_ += "# " + g.name + "\n";
        for (const Group::Row& row : g.rows) {
            text_ += "Transform { translation ";
            for (double v : {row.at.x, row.at.y, row.at.z}) {
                units(text_, v);
                text_ += ' ';
            }
            text_ += "rotation 0 0 1 ";
            // Angles are held in degrees and VRML wants radians: 90 becomes 1.570796. This goes
            // through number, not units, as it is no length.
            number(text_, row.at.angle * std::numbers::pi / 180);
            text_ += " children [\n";
            const std::string name
                = "ROW" + std::to_string(index) + "_" + std::to_string(row.pattern);
            // Two rows of group 1 that share pattern 0 give one DEF ROW1_0 and one USE ROW1_0,
            // each under its own Transform.
            if (patternDefined[std::size_t(row.pattern)]) {
                text_ += "USE " + name + "\n";
            } else {
                patternDefined[std::size_t(row.pattern)] = true;
                text_ += "DEF " + name + " Group { children [\n";
                for (double v : g.patterns[std::size_t(row.pattern)]) {
                    text_ += "Transform { translation 0 ";
                    units(text_, v);
                    text_ += " 0 children [\n";
                    shape(g, index, shapeDefined);
                    text_ += "] }\n";
                    flush(false);
                }
                text_ += "] }\n";
            }
            text_ += "] }\n";
            flush(false);
        }
    }

    void flush(bool all)
    {
        // Below 65536 characters the text stays in the buffer, unless `all` is set for the last
        // piece. Emptying it loses no definitions, since those are tracked by the flags.
        if (all || text_.size() >= 1 << 16) {
            out_.write(text_);
            text_.clear();
        }
    }

    const BodyModel& m_;
    Output& out_;
    // One flag per colour, as char because material takes a reference to the element, which
    // vector<bool> cannot give.
    std::vector<char> defined_;
    std::string text_;
};

} // namespace

void writeVrml(const BodyModel& m, Output& out) { Writer(m, out).write(); }

} // namespace ferrolay::body3d
