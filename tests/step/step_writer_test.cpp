/*
 * Writes the 3D bodies of sample packages as STEP text and has Open CASCADE read them back, so the
 * writer is judged by an independent reader. Each Part goes through modelOf, which builds the land
 * pattern, the library footprint and then the body, and through stepOf, which renders the body in
 * memory. The test saves that text to a temporary file for readStepSolids and compares the solid
 * count and the overall box with the model.
 */
#include "step/step_writer.h"

#include "step_read.h"

#include "core/body3d/mesh.h"
#include "core/body3d/package_body.h"
#include "core/model/land_pattern.h"

#include "core/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>

using namespace ferrolay;
using namespace ferrolay::body3d;
using namespace ferrolay::test;

namespace {

struct Part {
    const char* name;
    Job job;
    ipc::LeadForm form;
    BodySize body;
    double height;
};

const Part kParts[] = {
    {"Soic8",
     job(Family::Soj, false, entries("8", "4.95", "1.95", "1.27", "0.6"), true),
     ipc::LeadForm::GullWing,
     {3.9, 4.9},
     1.75},
    {"Plcc44",
     job(Family::Qfp, false, entries("44", "16.3", "1.4", "1.27", "0.6"), true),
     ipc::LeadForm::JLead,
     {16.6, 16.6},
     4.4},
    {"Dfn8",
     job(Family::Soj, false, entries("8", "2.6", "0.9", "0.65", "0.35"), true),
     ipc::LeadForm::NoLead,
     {3, 3},
     0.8},
    {"Bga64",
     job(Family::Bga, false, entries("8", "8", "0", "0.8", "0.4"), true),
     ipc::LeadForm::GullWing,
     {9, 9},
     1.2},
};

BodyModel modelOf(const Part& p)
{
    KicadChoices k;
    // The body size travels with the footprint choices, while height and lead form go straight to
    // packageBody. The form comes from the Part, not from the family: Soic8 and Dfn8 share
    // Family::Soj but have different leads.
    k.body = p.body;
    const LibraryFootprint f
        = libraryFootprint(buildLandPattern(describePart(
                               stateFor(p.job), readEntries(stateFor(p.job), p.job.entries), k)),
                           k);
    BodyInputs in;
    in.height = p.height;
    in.leadForm = p.form;
    return packageBody(f, in);
}

std::string stepOf(const BodyModel& m)
{
    StringOutput out;
    step::writeStep(m, "PART", out);
    return out.text;
}

class StepWriter : public ::testing::TestWithParam<Part> {};

// Read back by the kernel: one solid per shape at every place, and
// together the box of the description.
TEST_P(StepWriter, ReadsBackAsTheModelsSolidsAndBox)
{
    const BodyModel m = modelOf(GetParam());
    const std::string text = stepOf(m);
    EXPECT_TRUE(text == stepOf(m)) << "the same model must give the same bytes";
    const std::string path = ::testing::TempDir() + "step_writer_" + GetParam().name + ".step";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read.
    std::ofstream(path, std::ios::binary) << text;
    const auto solids = readStepSolids(path);
    std::remove(path.c_str());
    std::size_t expected = 0;
    for (const Group& g : m.groups)
        expected += g.count();
    // An unreadable file gives no solids and stops the test here, before the box below could stay
    // infinite.
    ASSERT_EQ(solids.size(), expected);
    // Starts inside out, so the first solid sets all six sides: 0 to 2 take minima, 3 to 5 maxima.
    std::array<double, 6> box{INFINITY, INFINITY, INFINITY, -INFINITY, -INFINITY, -INFINITY};
    for (const ReadSolid& s : solids) {
        EXPECT_GT(s.volume, 0);
        for (int k = 0; k < 3; ++k) {
            box[std::size_t(k)] = std::min(box[std::size_t(k)], s.box[std::size_t(k)]);
            box[std::size_t(k + 3)] = std::max(box[std::size_t(k + 3)], s.box[std::size_t(k + 3)]);
        }
    }
    const auto want = modelBox(m);
    for (std::size_t k = 0; k < 6; ++k)
        EXPECT_NEAR(box[k], want[k], 1e-3) << "side " << k;
    EXPECT_NE(text.find("COLOUR_RGB('',0.14799"), std::string::npos);
    EXPECT_NE(text.find("AUTOMOTIVE_DESIGN"), std::string::npos); // AP214
}

INSTANTIATE_TEST_SUITE_P(Parts, StepWriter, ::testing::ValuesIn(kParts),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
