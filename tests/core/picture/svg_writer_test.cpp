/*
 * Runs jobs, reads the resulting drawing back and writes it as SVG, then searches the text for the
 * expected shapes. Elements are looked up by the id of their group, which separates copper, mask,
 * silkscreen, names and board. Expected numbers are in mils with y negated, since SVG counts
 * downwards and the drawing upwards.
 */
#include "core/picture/svg_writer.h"
#include "core/tango/drawing_reader.h"
#include "core/test_support.h"

#include <gtest/gtest.h>

#include <clocale>
#include <regex>

using namespace ferrolay;
using namespace ferrolay::test;

namespace {

// The elements of the SVG group with this id, as text.
std::vector<std::string> elements(const std::string& svg, const std::string& id,
                                  const std::string& tag)
{
    const auto open = svg.find("<g id=\"" + id + "\"");
    // The group ends at the first closing tag, so groups looked up here must not contain others.
    const auto close = svg.find("</g>", open);
    EXPECT_NE(open, std::string::npos) << id;
    const std::string group = svg.substr(open, close - open);
    std::vector<std::string> out;
    // The class after the tag name stops "line" from matching a longer name. The match runs to the
    // end of the line, so the writer must put each element on its own.
    std::regex re("<" + tag + "[ >][^\n]*");
    for (auto it = std::sregex_iterator(group.begin(), group.end(), re);
         it != std::sregex_iterator(); ++it)
        out.push_back(it->str());
    return out;
}

// The picture is made from the file's text and not from the job, so it shows what was really
// written.
std::string svgOf(const Job& j)
{
    StringOutput out;
    writeSvg(readDrawing(run(j)), out);
    return out.text;
}

} // namespace

TEST(Svg, ShowsThePadsAndLinesOfTheFile)
{
    // SOJ of 4 at 45 degrees, swell 6: pad 1 at (1911, 1946), its lines from
    // (1892, 1927) to (1930, 1965).
    const std::string svg = svgOf(job(Family::Soj, true, entries("4", "200", "80", "50", "24")));
    ASSERT_TRUE(svg.starts_with("<?xml"));
    ASSERT_TRUE(svg.ends_with("</svg>\n"));

    const auto pads = elements(svg, "cobre", "circle");
    ASSERT_EQ(pads.size(), 4u);
    // The pad's centre is the midpoint of its line: (1892 + 1930) / 2 = 1911 and (1927 + 1965) / 2
    // = 1946.
    EXPECT_NE(pads[0].find("cx=\"1911\" cy=\"-1946\" r=\"11\""), std::string::npos) << pads[0];
    const auto copper = elements(svg, "cobre", "line");
    ASSERT_EQ(copper.size(), 4u);
    EXPECT_NE(
        copper[0].find("x1=\"1892\" y1=\"-1927\" x2=\"1930\" y2=\"-1965\" stroke-width=\"24\""),
        std::string::npos)
        << copper[0];
    const auto mask = elements(svg, "mascara", "line");
    ASSERT_EQ(mask.size(), 4u);
    // The swell of 6 is added on both sides: 24 + 2 x 6 = 36.
    EXPECT_NE(mask[0].find("stroke-width=\"36\""), std::string::npos) << mask[0];
    // The mask lies under the copper.
    EXPECT_LT(svg.find("id=\"mascara\""), svg.find("id=\"cobre\""));

    EXPECT_EQ(elements(svg, "serigrafia", "line").size(), 2u); // outlines, no tick below pin 10
    EXPECT_EQ(elements(svg, "serigrafia", "circle").size(), 1u);
    const auto labels = elements(svg, "serigrafia", "text");
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_NE(labels[0].find(">.REFDES</text>"), std::string::npos);
    EXPECT_EQ(elements(svg, "nomes", "text").size(), 4u);
    EXPECT_EQ(elements(svg, "placa", "rect").size(), 2u);
}

TEST(Svg, SquarePadsAndFractionsWithAPointInAnyLocale)
{
    const char* old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old ? old : "C";
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // may be missing; "." is the point regardless
    // The odd length of 81 is deliberate: its half, 40.5, forces a fraction into the coordinates.
    const std::string soj = svgOf(job(Family::Soj, false, entries("4", "200", "81", "50", "24")));
    const std::string grid = svgOf(job(Family::Bga, false, entries("3", "2", "0", "50", "25.5")));
    std::setlocale(LC_ALL, saved.c_str());

    const auto pads = elements(soj, "cobre", "rect");
    ASSERT_EQ(pads.size(), 4u);
    // Pad 1 at (1975, 1900), 24 along x and 81 across: corner (1963, 1859.5).
    EXPECT_NE(pads[0].find("x=\"1963\" y=\"-1940.5\" width=\"24\" height=\"81\""),
              std::string::npos)
        << pads[0];
    const auto balls = elements(grid, "cobre", "circle");
    ASSERT_EQ(balls.size(), 6u);
    // The radius is half of 25.5, so an entry with a fraction survives as far as the picture.
    EXPECT_NE(balls[0].find("r=\"12.75\""), std::string::npos) << balls[0];
    // Searches the whole document, so coordinate pairs must not be joined by a comma either.
    EXPECT_FALSE(std::regex_search(grid, std::regex("[0-9],[0-9]")));
}
