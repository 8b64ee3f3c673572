/*
 * Checks what ferrolay-gen writes, prints and returns when it is given a YAML list of parts
 * instead of one set of options. The fixture gives each of its tests a fresh folder; a test
 * typically writes a list there, runs the generator through gen, and compares status, messages and
 * file tree with those of single calls or of an earlier run. Rewrites are found by ageing the
 * files first and looking for times that moved. Environment variables set for a run belong to the
 * whole test process, so they are removed again before the results are checked.
 */
#include "cli/ferrolay_gen.h"
#include "cli/gen_options.h"
#include "cli/parts_batch.h"
#include "cli/parts_file.h"
#include "core/save/output.h"

#include <gtest/gtest.h>

#include "common/files.h"
#include "gen_call.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ferrolay;
namespace fs = std::filesystem;
using ferrolay::test::shellQuote;
using ferrolay::test::slurp;

namespace {

using Result = ferrolay::test::GenResult;
using ferrolay::test::genCall;
// Takes the arguments after the program name and gives back status, out and err. The tests read
// the two streams apart: entries come on out, the summary and the warnings on err.
const auto gen = genCall;

// Every file under `root`, by its path below it.
std::map<std::string, std::string> tree(const fs::path& root)
{
    // Keys are relative to the root, so trees under two different folders compare equal when names
    // and bytes match. Empty folders leave no trace in the map, while hidden files are listed,
    // which is how a leftover temporary would show.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file())
            files[fs::relative(e.path(), root).string()] = slurp(e.path());
    return files;
}

// Modification times in whole seconds, keyed like tree(). A second is too coarse to tell two quick
// runs apart, so call ageFiles() before the run under test: a file written afterwards then carries
// the current time instead of the old one.
std::map<std::string, long> mtimes(const fs::path& root)
{
    std::map<std::string, long> times;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        struct stat st {};
        if (e.is_regular_file() && ::stat(e.path().c_str(), &st) == 0)
            times[fs::relative(e.path(), root).string()] = st.st_mtim.tv_sec;
    }
    return times;
}

// Puts every file under `root` back in time, so a rewrite shows.
void ageFiles(const fs::path& root)
{
    // Access and modification time both become second 1000000000. The rerun test compares against
    // the same number, so the two must change together.
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file())
            ::utimensat(AT_FDCWD, e.path().c_str(), old, 0);
}

// One folder per test, so files left by one test can't count as unchanged outputs in another.
// TearDown also runs after a failed ASSERT, which only returns from the test body.
class Parts : public ::testing::Test {
protected:
    void SetUp() override { dir = ferrolay::test::freshTestFolder("ferrolay-parts-"); }
    void TearDown() override { fs::remove_all(dir); }

    std::string write(const std::string& name, const std::string& text)
    {
        // The stream is a temporary and closes at the end of this statement, so the text is
        // complete before the generator opens it. Opening truncates, so writing the same name
        // again replaces the file.
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    }

    fs::path dir;
};

// Read in place from the source tree, so the tests that use it direct their outputs below dir.
const std::string kExample = std::string(FERROLAY_SOURCE_DIR) + "/examples/parts.yaml";

// Three small parts, each writing its Tango file, picture and footprint
// under paths relative to the parts file.
constexpr const char* kThreeParts = R"(defaults:
  unit: mm
parts:
  - name: SO8
    family: soj
    n: 8
    c: 1.27
    output: so8.pcb
    svg: so8.svg
    kicad: so8.kicad_mod
  - name: QFP32
    family: qfp
    n: 32
    c: 0.8
    angle: 45
    output: qfp32.pcb
    kicad: qfp32.kicad_mod
  - name: BGA16
    family: bga
    nx: 4
    ny: 4
    c: 0.8
    ball: 0.4
    output: bga16.pcb
)";

} // namespace

// The promise of the batch: each file is what the same options on the
// command line give, whatever the number of jobs.
TEST_F(Parts, TheExampleGivesTheBytesOfSingleCallsOnAnyNumberOfJobs)
{
    const bool kicadLib = cli::optionNamed("--kicad-lib") != nullptr;
    std::map<std::string, std::string> first;
    for (const char* jobs : {"1", "8"}) {
        SCOPED_TRACE(std::string("--jobs ") + jobs);
        // Each job count gets its own folder, so the second run finds nothing from the first that
        // it could leave alone as unchanged. Paths in tree() start below this folder, which lets
        // the two maps be compared directly.
        const fs::path out = dir / jobs;
        std::vector<std::string> args{"--parts", kExample, "--tango-dir", (out / "tango").string(),
                                      "--jobs",  jobs,     "--quiet"};
        if (kicadLib)
            args.insert(args.end(), {"--kicad-lib", (out / "Ferrolay.pretty").string()});
        const Result r = gen(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const auto files = tree(out);
        if (first.empty())
            first = files;
        else
            EXPECT_EQ(files, first);
    }

    // Each part again, by hand, as one call with its keys as options.
    const cli::PartsFile file = cli::readPartsFile(kExample);
    // A floor on the size of the example, so that eight jobs have parts to share and the
    // comparison can't pass on a nearly empty list.
    ASSERT_GE(file.parts.size(), 12u);
    std::set<std::string> tangoNames;
    for (const auto& [path, bytes] : first)
        if (path.starts_with("tango/"))
            tangoNames.insert(path);
    EXPECT_EQ(tangoNames.size(), file.parts.size());
    // Has to live across the whole loop and see the parts in file order: the suffix that makes a
    // name unique depends on the names handed out before it, and the files are looked up in the
    // batch under these names.
    cli::TangoNames taken;
    for (const cli::PartEntry& part : file.parts) {
        SCOPED_TRACE(part.name);
        std::vector<std::string> args;
        // Keys without an option of the same name are left out, as a single call has no such
        // option to take them. The rest go over as --key=value.
        for (const cli::PartKey* k : part.keys())
            if (cli::optionNamed("--" + k->key))
                args.push_back("--" + k->key + "=" + k->value);
        const fs::path single = dir / "single" / part.name;
        fs::create_directories(single);
        const std::string tangoName = cli::tangoFileName(part.name, taken);
        args.push_back("--output=" + (single / tangoName).string());
        if (kicadLib)
            args.push_back("--kicad-lib=" + (single / "Ferrolay.pretty").string());
        args.push_back("--quiet");
        ASSERT_EQ(gen(args).status, 0);
        // Each file of the single call must be in the batch with the same bytes. Library paths
        // read the same on both sides; a Tango file gains its folder, so X.PCB here is looked up
        // as tango/X.PCB.
        for (const auto& [path, bytes] : tree(single)) {
            const std::string inBatch
                = path.starts_with("Ferrolay.pretty") ? path : "tango/" + path;
            ASSERT_TRUE(first.count(inBatch)) << inBatch;
            EXPECT_EQ(first.at(inBatch), bytes) << path;
        }
    }
    // The comparisons have run by now, and a failure among them still fails the test. The skip
    // only marks that footprints were not covered.
    if (!kicadLib)
        GTEST_SKIP() << "--kicad-lib is not in the option table yet: only the Tango files compared";
}

TEST_F(Parts, RelativePathsFollowTheFileAndEveryOutputMatchesASingleCall)
{
    // The list sits in a folder of its own, so outputs resolved against the working directory
    // would be missing from lib.
    fs::create_directories(dir / "lib");
    const std::string yaml = (dir / "lib" / "parts.yaml").string();
    std::ofstream(yaml) << kThreeParts;
    const Result r = gen({"--parts", yaml, "--quiet"});
    ASSERT_EQ(r.status, 0) << r.err;
    // SO8 writes three files, QFP32 two and BGA16 one, which makes six. The summary is printed
    // even under --quiet.
    EXPECT_EQ(r.err, "ferrolay-gen: 6 gravados, 0 sem mudança, 0 com erro\n");

    const fs::path lib = dir / "lib";
    fs::create_directories(dir / "single");
    const auto at = [&](const char* f) { return (dir / "single" / f).string(); };
    // The unit comes from defaults in the list, so the single calls have to spell it out.
    ASSERT_EQ(gen({"--unit=mm", "--family=soj", "--n=8", "--c=1.27", "--output", at("so8.pcb"),
                   "--svg", at("so8.svg"), "--kicad", at("so8.kicad_mod")})
                  .status,
              0);
    ASSERT_EQ(gen({"--unit=mm", "--family=qfp", "--n=32", "--c=0.8", "--angle=45", "--output",
                   at("qfp32.pcb"), "--kicad", at("qfp32.kicad_mod")})
                  .status,
              0);
    ASSERT_EQ(gen({"--unit=mm", "--family=bga", "--nx=4", "--ny=4", "--c=0.8", "--ball=0.4",
                   "--output", at("bga16.pcb")})
                  .status,
              0);
    auto batch = tree(lib);
    batch.erase("parts.yaml");
    EXPECT_EQ(batch, tree(dir / "single"));
}

TEST_F(Parts, ABadPartIsNamedWithItsLineAndTheOthersAreWritten)
{
    std::string text = kThreeParts;
    text.replace(text.find("n: 32"), 5, "n: 32\n    family: heptagon");
    text.erase(text.find("    family: qfp\n"), 16);
    const std::string yaml = write("parts.yaml", text);
    const Result r = gen({"--parts", yaml, "--quiet"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("peça 2 \"QFP32\" (" + yaml
                         + ", linha 11) falhou:\n  ferrolay-gen: "
                           "família desconhecida 'heptagon'"),
              std::string::npos)
        << r.err;
    // Three files of SO8 and one of BGA16 make four. The failed part counts as one error although
    // it names two outputs.
    EXPECT_NE(r.err.find("4 gravados, 0 sem mudança, 1 com erro"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(dir / "so8.kicad_mod"));
    EXPECT_TRUE(fs::exists(dir / "bga16.pcb"));
    EXPECT_FALSE(fs::exists(dir / "qfp32.pcb"));
    EXPECT_FALSE(fs::exists(dir / "qfp32.kicad_mod"));
}

// Mistakes in the file itself stop the batch before anything is written.
TEST_F(Parts, FileMistakesAreUsageErrorsWithTheirPlaceAndWriteNothing)
{
    struct Case {
        const char* what;
        std::string text;
        const char* place;
        const char* message;
    };
    const std::string three = kThreeParts;
    // Changes the first match only, and there must be one: otherwise find gives npos and replace
    // throws. Two parts have c: 0.8, so the cases include the start of the angle line after it to
    // reach the one in QFP32.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = three;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    const Case cases[] = {
        {"YAML syntax", replaced("    c: 0.8\n    angle", "    c: [0.8\n    angle"),
         ":15:", "sintaxe"},
        {"unknown key", replaced("    c: 0.8\n    angle", "    pich: 0.8\n    angle"),
         ":14:5: ", "chave desconhecida 'pich'"},
        {"a batch option", replaced("    angle: 45", "    jobs: 4"), ":15:5: ", "'jobs'"},
        {"help", replaced("    angle: 45", "    help: true"), ":15:5: ", "'help'"},
        {"a flag with a value", replaced("    angle: 45", "    quiet: yes please"),
         ":15:12: ", "true ou false"},
        {"a key twice", replaced("    angle: 45", "    c: 0.5"), ":15:5: ", "duas vezes"},
        {"two parts, one file", replaced("output: bga16.pcb", "output: ./so8.pcb"),
         ":24:13: ", "a peça 3 gravaria o mesmo arquivo que a peça 1"},
        {"one file through a linked folder", replaced("output: bga16.pcb", "output: same/so8.pcb"),
         ":24:13: ", "a peça 3 gravaria o mesmo arquivo que a peça 1"},
        {"one file through a gone folder", replaced("output: bga16.pcb", "output: gone/../so8.pcb"),
         ":24:13: ", "a peça 3 gravaria o mesmo arquivo que a peça 1"},
        {"no parts", "defaults:\n  unit: mm\n", ":1:1: ", "parts:"},
    };
    // The link leads back to dir, so same/so8.pcb and so8.pcb are one file under two spellings.
    // The folder gone is never created, so that spelling must be matched without the folder being
    // there. tree() doesn't descend into the link, so it adds nothing to the count of one file
    // below.
    fs::create_directory_symlink(".", dir / "same");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string yaml = write("parts.yaml", c.text);
        const Result r = gen({"--parts", yaml, "--tango-dir", (dir / "tango").string()});
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("ferrolay-gen: " + yaml + c.place), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(tree(dir).size(), 1u) << "only the parts file";
    }
}

// A library footprint is named by the part (or after it), so two parts can
// meet in one file of the .pretty folder without any path in the file.
TEST_F(Parts, TwoPartsOnOneLibraryFootprintAreAUsageError)
{
    const struct {
        const char* what;
        const char* text;
        const char* place;
    } cases[] = {
        {"one name twice",
         "parts:\n  - name: U1\n    family: qfp\n    n: 8\n  - name: U1\n    family: soj\n",
         ":5:11: "},
        {"the same part unnamed twice",
         "parts:\n  - family: qfp\n    n: 12\n  - family: qfp\n    n: 12\n", ":4:1: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string yaml = write("parts.yaml", c.text);
        const Result r = gen({"--parts", yaml, "--kicad-lib", (dir / "L.pretty").string()});
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(yaml + c.place), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("a peça 2 gravaria o mesmo arquivo que a peça 1"), std::string::npos)
            << r.err;
        EXPECT_EQ(tree(dir).size(), 1u) << "only the parts file";
    }
}

TEST_F(Parts, ASecondRunWritesNothingAndAChangedPartOnlyItsFiles)
{
    const std::string yaml = write("parts.yaml", kThreeParts);
    ASSERT_EQ(gen({"--parts", yaml, "--quiet"}).status, 0);
    // Without this, the first run's files would be only moments old, and a rewrite within the same
    // second would leave mtimes() equal and go unseen.
    ageFiles(dir);
    const auto before = mtimes(dir);

    Result r = gen({"--parts", yaml, "--quiet"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "ferrolay-gen: 0 gravados, 6 sem mudança, 0 com erro\n");
    EXPECT_EQ(mtimes(dir), before);

    std::string changed = kThreeParts;
    // Of the two parts with c: 0.8, only QFP32 has angle on the next line. The six characters
    // replaced are c: 0.8 itself, so the part's two outputs change and the other four files stay.
    changed.replace(changed.find("c: 0.8\n    angle"), 6, "c: 0.65");
    write("parts.yaml", changed);
    // Ages the new list as well, so it can't turn up among the rewritten files.
    ageFiles(dir);
    r = gen({"--parts", yaml, "--quiet"});
    EXPECT_EQ(r.err, "ferrolay-gen: 2 gravados, 4 sem mudança, 0 com erro\n");
    std::vector<std::string> rewritten;
    for (const auto& [path, time] : mtimes(dir))
        if (time != 1000000000)
            rewritten.push_back(path);
    // The map is sorted by path, so .kicad_mod comes before .pcb whatever order they were written
    // in.
    EXPECT_EQ(rewritten, (std::vector<std::string>{"qfp32.kicad_mod", "qfp32.pcb"}));
}

TEST_F(Parts, FindingsAndEntriesComeOutWholePartByPartInTheFilesOrder)
{
    std::string text = kThreeParts;
    // Set in defaults, both keys reach all three parts, so each one has entries and warnings to
    // keep apart. Warnings alone leave the status at 0.
    text.replace(text.find("defaults:\n"), 10, "defaults:\n  show-entries: true\n  min-gap: 5\n");
    const std::string yaml = write("parts.yaml", text);
    const Result r = gen({"--parts", yaml, "--jobs", "3"});
    EXPECT_EQ(r.status, 0) << r.err;
    const auto so8 = r.err.find("peça 1 \"SO8\"");
    const auto qfp = r.err.find("peça 2 \"QFP32\"");
    const auto bga = r.err.find("peça 3 \"BGA16\"");
    // Checking the last position is enough: npos is the largest value, so a missing header for
    // part 1 or 2 makes one of the two comparisons below fail.
    ASSERT_NE(bga, std::string::npos) << r.err;
    EXPECT_LT(so8, qfp);
    EXPECT_LT(qfp, bga);
    // Each header is followed by its own findings, indented.
    EXPECT_EQ(r.err.substr(so8).find("\n  ferrolay-gen: aviso: "), r.err.substr(so8).find('\n'));
    // One line of entries for each of the three parts and nothing else on this stream; the headers
    // and findings are on err.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 3) << r.out;
    EXPECT_TRUE(r.out.starts_with("A=")) << r.out;
    EXPECT_NE(r.out.find("\nC="), std::string::npos) << r.out;
}

TEST_F(Parts, TangoNamesAreDosNamesMadeUnique)
{
    struct Case {
        const char* name;
        const char* file;
    };
    // In order, into one folder.
    const Case cases[] = {
        {"QFP100", "QFP100.PCB"},
        {"qfp100", "QFP100_1.PCB"},
        {"QFP100", "QFP100_2.PCB"},
        {"LQFP-100_14x14", "LQFP-100.PCB"},
        {"LQFP-100_x", "LQFP-1_1.PCB"},
        {"Ω µ.+", "PART.PCB"},
        {"a.b/c d", "ABCD.PCB"},
        // DOS devices are never made up, in whatever case.
        {"con", "CON_1.PCB"},
        {"Lpt1", "LPT1_1.PCB"},
        {"NUL-8", "NUL-8.PCB"},
        {"aux", "AUX_1.PCB"},
    };
    // Shared by all the cases, so their order matters. LQFP-100_14x14 is cut to eight characters,
    // LQFP-100; LQFP-100_x would give the same name, so its stem shrinks to six to make room for
    // _1. A name with no usable character becomes PART, and the device name CON gets a suffix even
    // on its first use.
    cli::TangoNames taken;
    for (const Case& c : cases)
        EXPECT_EQ(cli::tangoFileName(c.name, taken), c.file) << c.name;
}

TEST_F(Parts, AGivenTangoNameIsKeptAndALongOneIsWarnedAbout)
{
    // Part 1 gives a name without extension and gets QFP.PCB. Part 2 has neither name nor
    // tango-name, so one is made for it. Part 3 asks for a name longer than eight characters, in
    // lower case, which is used as it stands and draws a warning without failing the run.
    const std::string yaml = write("parts.yaml", R"(parts:
  - {name: QFP, family: qfp, tango-name: QFP}
  - {family: qfp}
  - {name: long, tango-name: a-long-name.pcb}
)");
    const Result r = gen({"--parts", yaml, "--tango-dir", (dir / "t").string(), "--quiet"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir / "t" / "QFP.PCB"));
    EXPECT_TRUE(fs::exists(dir / "t" / "QFP24_1.PCB") || fs::exists(dir / "t" / "QFP24.PCB"));
    EXPECT_TRUE(fs::exists(dir / "t" / "a-long-name.pcb"));
    EXPECT_NE(r.err.find("peça 3 \"long\""), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("\"a-long-name.pcb\" não é um nome 8.3"), std::string::npos) << r.err;
}

TEST_F(Parts, TheReportIsWellFormedHtmlWithOnePicturePerPart)
{
    const Result r = gen({"--parts", kExample, "--tango-dir", (dir / "tango").string(), "--report",
                          (dir / "report.html").string(), "--quiet"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string html = slurp(dir / "report.html");
    std::size_t svgs = 0;
    for (auto at = html.find("<svg "); at != std::string::npos; at = html.find("<svg ", at + 1))
        ++svgs;
    EXPECT_EQ(svgs, cli::readPartsFile(kExample).parts.size());
    EXPECT_EQ(html.find("<script"), std::string::npos);
    // The text xmlns= and its opening quote take seven characters, so the first such URL must be
    // the value of the first xmlns attribute. If both were absent, npos + 7 would wrap round to 6
    // and the check would still fail.
    EXPECT_EQ(html.find("http://www.w3.org/2000/svg\""), html.find("xmlns=") + 7)
        << "the only URL is the SVG namespace";

    // A real HTML parser: every element closed in order (void ones aside).
    const char* check = R"(
import sys, html.parser
VOID = {"meta", "br", "img", "hr", "link", "input"}
class P(html.parser.HTMLParser):
    def __init__(s):
        super().__init__(); s.stack = []
        s.ids = set()
    def handle_starttag(s, tag, attrs):
        for k, v in attrs:
            if k == "id":
                if v in s.ids: sys.exit("id %s twice" % v)
                s.ids.add(v)
        if tag not in VOID: s.stack.append(tag)
    def handle_startendtag(s, tag, attrs): pass
    def handle_endtag(s, tag):
        if not s.stack or s.stack.pop() != tag: sys.exit("unbalanced </%s> at %s" % (tag, s.getpos()))
p = P(); p.feed(open(sys.argv[1], encoding="utf-8").read()); p.close()
if p.stack: sys.exit("unclosed: %s" % p.stack)
)";
    // In the script, sys.exit with a text ends Python with status 1, so a repeated id or an
    // element closed out of order makes the call below return non-zero. Self-closed elements are
    // passed over and never reach the stack.
    std::ofstream(dir / "check.py") << check;
    EXPECT_EQ(std::system(("python3 " + shellQuote((dir / "check.py").string()) + " "
                           + shellQuote((dir / "report.html").string()))
                              .c_str()),
              0);
    // Parts with findings lead the summary table.
    const auto table = html.substr(0, html.find("</table>"));
    // Compares the first part with warnings to the first without. A table lacking warnings fails,
    // as npos is less than nothing; a table without any ok row passes.
    EXPECT_LT(table.find("aviso(s)"), table.find(">ok<"));
}

// The updating line shows only on a terminal, and --quiet hides it there.
TEST_F(Parts, ProgressShowsOnATerminalOnly)
{
    if (std::system("command -v script >/dev/null") != 0)
        GTEST_SKIP() << "script(1) is not installed";
    const std::string yaml = write("parts.yaml", kThreeParts);
    const std::string call = shellQuote(FERROLAY_GEN) + " --parts " + shellQuote(yaml) + " --quiet";
    // Both streams go to one log, which each call overwrites. Sent to a file, the generator sees
    // no terminal; under script it runs on a pseudo-terminal, and the log catches what script
    // passes on.
    auto captured = [&](const std::string& command) {
        const std::string log = (dir / "log").string();
        std::system((command + " >" + shellQuote(log) + " 2>&1").c_str());
        return slurp(log);
    };
    const std::string plain = captured(call);
    EXPECT_EQ(plain.find('\r'), std::string::npos) << plain;
    EXPECT_EQ(plain.find("peças/s"), std::string::npos) << plain;

    // Cuts the eight characters of the trailing option, its leading space included, so --quiet has
    // to stay last in call.
    std::string noQuiet = call.substr(0, call.size() - 8);
    // The command is quoted a second time because -c takes it as a single argument. The recording
    // that script makes goes to /dev/null; the test reads the log instead.
    const std::string terminal = captured("script -q -e -c " + shellQuote(noQuiet) + " /dev/null");
    EXPECT_NE(terminal.find("\r\033[Kferrolay-gen: 0/3 peças"), std::string::npos) << terminal;
    EXPECT_NE(terminal.find("3/3 peças"), std::string::npos) << terminal;
    EXPECT_NE(terminal.find("sem mudança"), std::string::npos) << terminal;

    const std::string quiet = captured("script -q -e -c " + shellQuote(call) + " /dev/null");
    EXPECT_EQ(quiet.find("peças/s"), std::string::npos) << quiet;
}

// With SOURCE_DATE_EPOCH set, a batch's pages are the same file each time.
TEST_F(Parts, PagesUnderSourceDateEpochAreLeftAloneOnARerun)
{
    // A trial run with a single page tells whether PDF output is available. Its file is removed
    // afterwards, so dir holds only what the batch makes.
    if (gen({"--pdf", (dir / "probe.pdf").string(), "--quiet"}).status != 0)
        GTEST_SKIP() << "this build writes no PDF";
    fs::remove(dir / "probe.pdf");
    const std::string yaml = write("parts.yaml", R"(parts:
  - {name: A, family: qfp, pdf: a.pdf}
  - {name: B, family: bga, nx: 6, ny: 6, pdf: b.pdf}
)");
    ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
    const Result first = gen({"--parts", yaml, "--quiet", "--jobs", "4"});
    const std::string pdf = slurp(dir / "a.pdf");
    ageFiles(dir);
    const Result second = gen({"--parts", yaml, "--quiet", "--jobs", "4"});
    ::unsetenv("SOURCE_DATE_EPOCH");
    // The results are checked only after the variable is gone, so a failure here can't leave it
    // set for later tests.
    EXPECT_EQ(first.err, "ferrolay-gen: 2 gravados, 0 sem mudança, 0 com erro\n");
    EXPECT_EQ(second.err, "ferrolay-gen: 0 gravados, 2 sem mudança, 0 com erro\n");
    // The stamp is 1700000000 seconds after the Unix epoch, written in UTC from year to second. It
    // shows that the page takes its time from the variable and not from the clock.
    EXPECT_NE(pdf.find("/CreationDate (D:20231114221320Z)"), std::string::npos);
}

// A signal in the middle of a batch, with far more parts done and waiting
// for their names than any fixed table would hold: every file is its old
// self and no hidden temporary is left.
TEST_F(Parts, AnInterruptedBatchLeavesTheOldFilesAndNoTemporary)
{
#ifndef FERROLAY_TEST_HOOKS
    GTEST_SKIP() << "built without FERROLAY_TEST_HOOKS";
#endif
    // Writes a list of 101 parts at one pitch and returns its path, the same on each call. The
    // hundred small parts have a Tango file and a footprint each; BIG, with 40 by 40 balls, has
    // only a Tango file.
    auto library = [&](double pitch) {
        std::ostringstream yaml;
        yaml << "defaults: {unit: mm, quiet: true}\nparts:\n";
        for (int i = 0; i < 100; ++i)
            yaml << "  - {name: P" << i << ", family: soj, n: 8, c: " << pitch << ", kicad: p" << i
                 << ".kicad_mod}\n";
        // Last and alone above the hook's byte count.
        yaml << "  - {name: BIG, family: bga, nx: 40, ny: 40, c: " << pitch << "}\n";
        return write("parts.yaml", yaml.str());
    };
    const fs::path lib = dir / "lib";
    const std::string yaml = library(1.27);
    ASSERT_EQ(gen({"--parts", yaml, "--tango-dir", lib.string()}).status, 0);
    // The list itself changes between the runs, so it must not be part of the tree that has to
    // stay the same.
    fs::remove(dir / "parts.yaml");
    const auto old = tree(dir);
    // Same parts and output names at another pitch, so an output replaced by an interrupted run
    // would differ from its old bytes.
    library(1.0);

    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        for (const char* jobs : {"1", "4"}) {
            SCOPED_TRACE(std::to_string(sig) + " on " + jobs + " jobs");
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::setenv("FERROLAY_TEST_HOOK_SIGNAL_AFTER_BYTES",
                         (std::to_string(sig) + ":60000").c_str(), 1);
                // Ignored signals stay ignored across exec, for instance SIGHUP when the tests run
                // under nohup. Restoring the defaults makes sure the generator starts out able to
                // be ended by each of them.
                for (int s : {SIGINT, SIGTERM, SIGHUP})
                    ::signal(s, SIG_DFL);
                ::execl(FERROLAY_GEN, FERROLAY_GEN, "--parts", yaml.c_str(), "--tango-dir",
                        lib.c_str(), "--jobs", jobs, static_cast<char*>(nullptr));
                ::_exit(127);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            // The process has to die of the signal itself; an ordinary exit, even with an error
            // status, fails here. That includes the 127 the child returns if the program can't be
            // started.
            ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
            EXPECT_EQ(WTERMSIG(status), sig);
            auto now = tree(dir);
            now.erase("parts.yaml");
            // Collects the names of files that were not there before, so a failure lists the
            // leftovers by name. The full comparison below also catches files lost or changed.
            std::vector<std::string> stray;
            for (const auto& [name, bytes] : now)
                if (!old.count(name))
                    stray.push_back(name);
            EXPECT_EQ(stray, std::vector<std::string>{});
            // Compared as a plain bool, so a failure prints the short message and not the bytes of
            // every file.
            EXPECT_TRUE(now == old) << "a file was replaced";
        }
}

// A run on fewer threads than it was given is not the run asked for: a
// thread the system refuses, whether it would read the list, name the
// footprints or run parts, ends the batch before anything is written.
TEST_F(Parts, AThreadThatCannotStartEndsTheRunWithNothingWritten)
{
#ifndef FERROLAY_TEST_HOOKS
    GTEST_SKIP() << "built without FERROLAY_TEST_HOOKS";
#endif
    // Here yaml holds the text of the list and parts its path.
    std::string yaml = "defaults: {unit: mm, quiet: true}\nparts:\n";
    for (int i = 0; i < 5000; ++i) // long enough to be read in pieces
        yaml += "  - name: P" + std::to_string(i) + "\n    family: soj\n    n: 8\n";
    const std::string parts = write("parts.yaml", yaml);
    struct Case {
        const char* allowed; // threads the system starts
        const char* jobs;
    };
    // The allowance is below the number of jobs in each case, from no thread at all to three for
    // four jobs.
    for (const Case c : {Case{"0", "2"}, Case{"1", "4"}, Case{"3", "4"}}) {
        SCOPED_TRACE(std::string(c.allowed) + " threads of " + c.jobs + " jobs");
        ::setenv("FERROLAY_TEST_HOOK_THREADS", c.allowed, 1);
        const Result r = gen({"--parts", parts, "--tango-dir", (dir / "tango").string(),
                              "--kicad-lib", (dir / "lib.pretty").string(), "--jobs", c.jobs});
        ::unsetenv("FERROLAY_TEST_HOOK_THREADS");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err,
                  "ferrolay-gen: o sistema não deixou começar as tarefas da execução "
                  "(limite de processos ou de memória); nada foi gravado\n");
        // The library folder must not even have been created, while the Tango folder may exist as
        // long as it is empty.
        EXPECT_FALSE(fs::exists(dir / "lib.pretty"));
        EXPECT_TRUE(!fs::exists(dir / "tango") || fs::is_empty(dir / "tango"));
    }
}

// A long list is read in pieces side by side: what it reads, and the place
// of its first mistake, are those of the whole file read at once.
TEST(PartsFileReading, ALongListReadsAsOneWhateverItHolds)
{
    const int count = 3000; // 9000 lines, several pieces
    // Builds a list of 3000 parts, three lines each, with item in place of part number at, counted
    // from one. Passing 0 replaces none.
    const auto list = [&](const std::string& head, int at, const std::string& item) {
        std::string t = head + "parts:\n";
        for (int i = 1; i <= count; ++i)
            t += i == at ? item
                         : "  - name: P" + std::to_string(i) + "\n    family: soj\n    n: 8\n";
        return t;
    };
    // Four lines in place of three, so the parts after this one start a line later. Its *u refers
    // to the anchor in defaults, thousands of lines earlier, and has to resolve even when the list
    // is read in pieces.
    const std::string late = "  - name: late\n    family: soj\n    n: 8\n    unit: *u\n";
    // With error null the text must be read without complaint; otherwise error is a piece of the
    // message the UsageError has to carry.
    struct Case {
        const char* what;
        std::string text;
        const char* error; // or the unit the late part reads
    };
    const Case cases[] = {
        {"plain", list("", 0, ""), nullptr},
        {"an alias of the defaults' anchor", list("defaults:\n  unit: &u mil\n", 2900, late),
         nullptr},
        {"a key after the list", list("", 0, "") + "defaults:\n  unit: mil\n", nullptr},
        {"a late syntax error before an early unknown key",
         list("", 2900, "  - name: [late\n") + "x", "sintaxe YAML"},
        {"an unknown key late", list("", 2900, "  - name: late\n    pich: 1\n"),
         "f.yaml:8700:5: chave desconhecida 'pich'"},
    };
    // On one thread the list is read at once; on two, in pieces.
    for (const unsigned threads : {1u, 2u, 4u})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " on " + std::to_string(threads) + " threads");
            std::string std_err;
            try {
                const cli::PartsFile file = cli::parsePartsFile("f.yaml", c.text, threads);
                ASSERT_EQ(c.error, nullptr);
                ASSERT_EQ(file.parts.size(), static_cast<std::size_t>(count));
                const std::size_t first = c.text.starts_with("defaults") ? 4 : 2;
                for (std::size_t i = 0; i < 2900; ++i) // up to the late part
                    ASSERT_EQ(file.parts[i].line, static_cast<int>(first + 3 * i)) << i;
                EXPECT_EQ(file.parts[0].name, "P1");
                // In the alias case this part has its own unit key. Where defaults comes after the
                // list, the part has none, so the value found must come from those later defaults.
                const cli::PartKey* unit = file.parts[2899].find("unit");
                if (c.text.find("unit:") != std::string::npos) {
                    ASSERT_NE(unit, nullptr);
                    EXPECT_EQ(unit->value, "mil");
                }
                EXPECT_EQ(file.parts[count - 1].name, "P" + std::to_string(count));
            } catch (const cli::UsageError& e) {
                // The counterpart of the check after parsing: an error is only right for a case
                // that names one, and it must match on one, two and four threads alike.
                ASSERT_NE(c.error, nullptr) << e.message;
                EXPECT_NE(e.message.find(c.error), std::string::npos) << e.message;
            }
        }
}
