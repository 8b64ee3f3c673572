#include "core/body3d/mesh.h"
#include "core/body3d/vrml_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>
#include <string>

namespace ferrolay::body3d {
namespace {

std::size_t occurrences(const std::string& text, const std::string& word)
{
    std::size_t n = 0;
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}

// A body with a dimple and eight leads in two rows of one pattern.
BodyModel smallPart()
{
    BodyModel m;
    m.colours = {{"BODY", 0.1, 0.1, 0.1, 0.5, 0.25}, {"MARK", 0.8, 0.8, 0.8, 0.1, 0.5}};
    Loft body;
    body.levels = {{0.1, 2.54, 1.27}, {1.27, 2.54, 1.27}};
    body.dimple = Dimple{-1.27, 0.635, 0.254, 0.05};
    m.groups.push_back(singleGroup("body", 0, body));
    Loft lead;
    lead.levels = {{0, 0.254, 0.127}, {0.254, 0.254, 0.127}};
    Group leads;
    leads.name = "leads";
    leads.colour = 1;
    leads.solid = lead;
    std::vector<Placement> at;
    for (double x : {-5.08, 5.08})
        for (double y : {-1.905, -0.635, 0.635, 1.905})
            at.push_back({x, y, 0, 0});
    addInstances(leads, at);
    m.groups.push_back(leads);
    return m;
}

std::string vrmlOf(const BodyModel& m)
{
    StringOutput out;
    writeVrml(m, out);
    return out.text;
}

TEST(WriteVrml, DefinesEachShapeRowAndMaterialOnceAndUsesThemAgain)
{
    const std::string v = vrmlOf(smallPart());
    EXPECT_EQ(v.rfind("#VRML V2.0 utf8\n", 0), 0u);
    EXPECT_EQ(occurrences(v, "DEF SHAPE0 "), 1u);
    EXPECT_EQ(occurrences(v, "DEF SHAPE1 "), 1u);
    // Four leads make the first row; the second row is the first again.
    EXPECT_EQ(occurrences(v, "USE SHAPE1\n"), 3u);
    EXPECT_EQ(occurrences(v, "DEF ROW1_0 "), 1u);
    EXPECT_EQ(occurrences(v, "USE ROW1_0\n"), 1u); // the second row
    // The dimple's mark and the leads share the second material.
    EXPECT_EQ(occurrences(v, "DEF BODY Material"), 1u);
    EXPECT_EQ(occurrences(v, "DEF MARK Material"), 1u);
    EXPECT_EQ(occurrences(v, "USE MARK }"), 1u);
    EXPECT_EQ(occurrences(v, "IndexedFaceSet"), 3u); // body, mark, lead
}

// One unit is 2.54 mm, as KiCad's viewer reads it: the rows stand 5.08 mm
// either side and the leads 1.905 mm and 0.635 mm along them.
TEST(WriteVrml, WritesPlacesInTenthsOfAnInch)
{
    const std::string v = vrmlOf(smallPart());
    EXPECT_NE(v.find("Transform { translation -2 0 0 rotation 0 0 1 0 children ["),
              std::string::npos)
        << v.substr(0, 2000);
    EXPECT_NE(v.find("Transform { translation 2 0 0 rotation 0 0 1 0 children ["),
              std::string::npos);
    EXPECT_NE(v.find("Transform { translation 0 -0.75 0 children ["), std::string::npos);
    EXPECT_NE(v.find("Transform { translation 0 0.25 0 children ["), std::string::npos);
}

// Every coordinate: "." as the point, at most six decimals, no "-0", and
// within the shape's box once turned back into millimetres.
TEST(WriteVrml, WritesEveryPointOfTheMeshPlainly)
{
    BodyModel m = smallPart();
    const std::string v = vrmlOf(m);
    const std::regex point(R"(^(\S+) (\S+) (\S+) ,$)");
    const std::regex plain(R"(^-?(0|[1-9][0-9]*)(\.[0-9]{0,5}[1-9])?$)");
    std::istringstream lines(v);
    std::size_t points = 0;
    for (std::string line; std::getline(lines, line);) {
        std::smatch p;
        if (!std::regex_match(line, p, point))
            continue;
        ++points;
        for (int k = 1; k <= 3; ++k) {
            EXPECT_TRUE(std::regex_match(p[k].str(), plain)) << line;
            EXPECT_NE(p[k].str(), "-0") << line;
        }
        EXPECT_LE(std::fabs(std::stod(p[1].str()) * kMmPerVrmlUnit), 2.54 + 1e-6) << line;
    }
    const std::size_t expected = meshOf(m.groups[0].solid).points.size()
        + dimpleMark(*std::get<Loft>(m.groups[0].solid).dimple, 0).points.size()
        + meshOf(m.groups[1].solid).points.size();
    EXPECT_EQ(points, expected);
}

TEST(WriteVrml, CommitsWhatItWrote)
{
    struct Recorder : StringOutput {
        int opened = 0, committed = 0;
        void open() override
        {
            ++opened;
            StringOutput::open();
        }
        void commit() override { ++committed; }
    } out;
    writeVrml(smallPart(), out);
    EXPECT_EQ(out.opened, 1);
    EXPECT_EQ(out.committed, 1);
    EXPECT_EQ(out.text, vrmlOf(smallPart()));
}

} // namespace
} // namespace ferrolay::body3d
