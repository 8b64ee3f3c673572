/*
 * Plans and writes KiCad footprint exports, and checks both the result and what is left on disk. A
 * request carries the part's state, its read entries and the KiCad options; planExport turns it
 * into a footprint, a list of files, folders to make and outputs to write, and writeExport carries
 * the plan out. Refusals are expected at planning, before anything exists, and failures at writing
 * must undo the folders made for that run. Tests that touch the disk work in a temporary folder of
 * their own; the others render the output into a string.
 */
#include "core/export/export_flow.h"

#include "../test_support.h"

#include "core/record/run_error.h"
#include "core/save/output.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace ferrolay {
namespace {

namespace fs = std::filesystem;

// A fresh folder, gone with the test.
struct Folder {
    Folder()
    {
        // mkdtemp replaces the trailing X's in the buffer it is given, so the template has to be a
        // writable string and not a literal.
        std::string t = (fs::temp_directory_path() / "ferrolay-flow-XXXXXX").string();
        path = ::mkdtemp(t.data());
    }
    ~Folder()
    {
        // The overload with an error code reports failure without throwing a filesystem error; an
        // exception leaving a destructor would end the whole test program.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    // Everything below it, relative, in order.
    std::vector<std::string> contents() const
    {
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(path))
            out.push_back(fs::relative(e.path(), path).string());
        // Directory iteration has no fixed order, so the names are sorted to make them comparable
        // with a written list.
        std::sort(out.begin(), out.end());
        return out;
    }
    // Gives a string rather than a path, as the request's fields and the expected file lists are
    // compared as strings. The name may reach into a subfolder.
    std::string operator/(const std::string& name) const { return (path / name).string(); }
    fs::path path;
};

// Reads in binary so that the bytes come back unchanged. A file that cannot be opened yields an
// empty string, not an error.
std::string read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The README's QFN-24 with its exposed pad, in millimetres.
ExportRequest qfn24()
{
    Job j = test::job(Family::Qfp, false, test::entries("24", "3.9", "0.85", "0.5", "0.25"), true);
    // The exposed pad has to be typed in before the state and the values are derived from the job
    // below, or the plan would be for a part without it.
    j.entries.TextEpW = "2.65";
    j.entries.TextEpL = "2.65";
    ExportRequest r;
    r.choices = stateFor(j);
    r.read = readEntries(r.choices, j.entries);
    r.kicad.body = BodySize{4, 4};
    r.kicad.leadForm = ipc::LeadForm::NoLead;
    return r;
}

TEST(ExportFlow, ProposesTheLibrarysNameUnlessOneIsGiven)
{
    Folder dir;
    ExportRequest r = qfn24();
    r.library = dir / "Nova.pretty";
    EXPECT_EQ(planExport(r).files,
              std::vector<std::string>{
                  dir / "Nova.pretty/QFN-24-1EP_4x4mm_P0.5mm_EP2.65x2.65mm.kicad_mod"});
    EXPECT_EQ(proposedFootprintName(planExport(r).footprint->model),
              "QFN-24-1EP_4x4mm_P0.5mm_EP2.65x2.65mm");

    // The given name applies to the copy in the library only; the single file keeps the name in
    // its own path. The single file comes first in the plan.
    r.name = "Meu_QFN";
    r.file = dir / "solto.kicad_mod";
    const ExportPlan plan = planExport(r);
    EXPECT_EQ(
        plan.files,
        (std::vector<std::string>{dir / "solto.kicad_mod", dir / "Nova.pretty/Meu_QFN.kicad_mod"}));
    ASSERT_EQ(plan.outputs.size(), 2u);
    // Outputs and files run in step, so an index into one serves for the other.
    EXPECT_EQ(plan.outputs[1].path, plan.files[1]);
    EXPECT_EQ(plan.outputs[1].label, "o footprint KiCad");
    // A plan is only a plan.
    EXPECT_TRUE(dir.contents().empty());
}

// One way to spoil a good request, with a piece of text the error must contain. The change also
// receives the test's folder, for cases that need a path in it.
struct Refusal {
    const char* name;
    std::function<void(ExportRequest&, const Folder&)> change;
    const char* cause;
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

// Holds no state; each case makes its own folder inside the test.
class RefusedPlan : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedPlan, NamesTheCauseAndTouchesNothing)
{
    Folder dir;
    ExportRequest r = qfn24();
    r.library = dir / "Nova.pretty";
    // Applied last, so a case can override what was set above, the library included.
    GetParam().change(r, dir);
    try {
        planExport(r);
        FAIL() << "planned";
    } catch (const RunError& e) {
        // Searches for the cause anywhere in the message, leaving the rest of the wording free.
        EXPECT_NE(std::string(e.what()).find(GetParam().cause), std::string::npos) << e.what();
    }
    EXPECT_TRUE(dir.contents().empty());
}

// For the two illegal names the expected text is the name with the offending character turned into
// an underscore: "a b" gives "a_b" and "QFN:24" gives "QFN_24". The last case reads a width of 0
// and expects the message to name that entry.
const Refusal kRefusals[] = {
    {"illegal_file_name", [](ExportRequest& r, const Folder& d) { r.file = d / "a b.kicad_mod"; },
     "\"a_b\""},
    {"illegal_library_name", [](ExportRequest& r, const Folder&) { r.name = "QFN:24"; },
     "\"QFN_24\""},
    {"pads_too_small_for_kicad",
     [](ExportRequest& r, const Folder&) {
         r.read = readEntries(r.choices, test::entries("24", "3.9", "0.85", "0.5", "0"));
     },
     "Largura  D"},
};

INSTANTIATE_TEST_SUITE_P(Refusals, RefusedPlan, ::testing::ValuesIn(kRefusals),
                         [](const auto& test) { return std::string(test.param.name); });

// An output of the caller's that fails after the footprint is ready.
PlannedOutput failing(const std::string& path)
{
    // Opens the output before throwing, so the failure comes when writing has begun and there is
    // something to clean up.
    return {path, "a figura SVG", [](Output& out) {
                out.open();
                throw RunError("o disco recusou");
            }};
}

TEST(ExportFlow, FoldersMadeForAFailedWritingAreTakenAway)
{
    Folder dir;
    ExportRequest r = qfn24();
    r.library = dir / "Nova.pretty";
    ExportPlan plan = planExport(r);
    bool askedAgain = false;
    // A planned folder is a path and a function that makes it and returns whether it did;
    // create_directory returns false for a folder that already exists. The lambda holds references
    // to this test's locals, so the plan must not outlive them.
    plan.folders.push_back({dir / "Nova.3dshapes", [&] {
                                askedAgain = true;
                                return fs::create_directory(dir / "Nova.3dshapes");
                            }});
    plan.outputs.push_back(failing(dir / "qfn.svg"));
    EXPECT_THROW(writeExport(plan), RunError);
    EXPECT_TRUE(askedAgain);
    EXPECT_TRUE(dir.contents().empty()) << ::testing::PrintToString(dir.contents());

    // A folder that was there stays, with what it held.
    fs::create_directory(dir / "Nova.pretty");
    std::ofstream(dir / "Nova.pretty/outro.kicad_mod") << "(footprint \"outro\")\n";
    // The same plan is run again, now with the library folder already present. The folder made by
    // the lambda must vanish once more, while the library and its other footprint remain.
    EXPECT_THROW(writeExport(plan), RunError);
    EXPECT_EQ(dir.contents(),
              (std::vector<std::string>{"Nova.pretty", "Nova.pretty/outro.kicad_mod"}));

    // Written, the footprint bears its file's name.
    plan.outputs.pop_back();
    // With the failing output removed, the third run succeeds and both folders stay.
    writeExport(plan);
    // Searching backwards from position 0 can match only at the start, so this checks how the file
    // begins.
    EXPECT_EQ(read(plan.files[0]).rfind("(footprint \"QFN-24-1EP_4x4mm_P0.5mm_EP2.65x2.65mm\"", 0),
              0u);
    EXPECT_TRUE(fs::is_directory(dir / "Nova.3dshapes"));
}

TEST(ExportFlow, ALibraryFolderThatCannotBeMadeIsToldWithItsCause)
{
    Folder dir;
    // A plain file takes the name the library folder needs. The temporary stream closes at the end
    // of the statement, so the text is on disk before the export runs.
    std::ofstream(dir / "Nova.pretty") << "não é pasta";
    ExportRequest r = qfn24();
    r.library = dir / "Nova.pretty";
    // Planning succeeds here; the clash is reported only when the folder has to be made.
    const ExportPlan plan = planExport(r);
    try {
        writeExport(plan);
        FAIL() << "written";
    } catch (const RunError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Não foi possível criar a pasta da biblioteca \"" + (dir / "Nova.pretty")
                      + "\": já existe um arquivo com este nome.");
    }
    EXPECT_EQ(read(dir / "Nova.pretty"), "não é pasta");
}

// The paste apertures of the exposed pad: pads on F.Paste alone.
std::size_t pasteApertures(const std::string& file)
{
    // Matches the complete layer list, closing bracket included, so a pad that has paste along
    // with other layers is not counted. Moving on by one character after a match keeps the search
    // from finding the same place again.
    std::size_t n = 0;
    for (std::size_t at = 0; (at = file.find("(layers \"F.Paste\")", at)) != std::string::npos;
         ++at)
        ++n;
    return n;
}

// Renders the first output into memory, so the relative file name in the request creates nothing
// on disk. The plan must hold at least one output, or at() throws.
std::string written(const ExportPlan& plan)
{
    StringOutput out;
    plan.outputs.at(0).write(out);
    return out.text;
}

// What the request says of the library reaches the file: the paste plan
// and the density level's courtyard.
TEST(ExportFlow, ThePastePlanAndTheDensityLevelReachTheFile)
{
    ExportRequest r = qfn24();
    r.file = "QFN.kicad_mod";
    EXPECT_EQ(pasteApertures(written(planExport(r))), 4u); // one more every 1.5 mm of side
    for (const auto& [columns, rows] : {std::pair{1, 1}, std::pair{3, 2}}) {
        // A grid set here replaces the one worked out from the pad's size, so the count is exactly
        // columns times rows, 6 for the second pair.
        r.kicad.paste.grid = std::pair{columns, rows};
        EXPECT_EQ(pasteApertures(written(planExport(r))), std::size_t(columns * rows));
    }
    // Indexed by the numeric value of the density level, which must therefore run from 0 to 2.
    std::vector<Point> courtyards[3];
    for (const auto level : {ipc::DensityLevel::A, ipc::DensityLevel::B, ipc::DensityLevel::C}) {
        r.kicad.density = level;
        courtyards[static_cast<int>(level)] = planExport(r).footprint->model.courtyard;
    }
    // Distance between the leftmost and rightmost points of an outline. The outline must not be
    // empty, as both iterators are dereferenced.
    const auto width = [](const std::vector<Point>& c) {
        const auto [lo, hi]
            = std::minmax_element(c.begin(), c.end(), [](Point a, Point b) { return a.x < b.x; });
        return hi->x - lo->x;
    };
    EXPECT_GT(width(courtyards[0]), width(courtyards[1]));
    EXPECT_GT(width(courtyards[1]), width(courtyards[2]));
}

TEST(ExportFlow, CornersCutToKeepTheRowsApartAreTold)
{
    ExportRequest r = qfn24();
    r.file = "QFN.kicad_mod";
    r.kicad.minGap = 0.5;
    const ExportPlan plan = planExport(r);
    // Stops the test if no pad was shortened, since the message checked below exists to report
    // that number.
    ASSERT_GT(plan.footprint->model.shortenedPads, 0);
    const auto& f = plan.footprint->findings;
    ASSERT_FALSE(f.empty());
    // The note about cut corners is expected at the end of the list, after whatever else was
    // found, so only the last finding is examined.
    EXPECT_EQ(f.back().kind, CheckKind::Library);
    EXPECT_EQ(f.back().message,
              std::to_string(plan.footprint->model.shortenedPads)
                  + " pads dos cantos foram encurtados na ponta interna "
                    "para manter 0.5 mm entre as fileiras vizinhas.");
}

} // namespace
} // namespace ferrolay
