/*
 * Runs ferrolay-gen with one command line after another and checks the exit status, both output
 * streams and the files left behind. Most tests go through gen(), while those that need a real
 * process, its environment or its exit code use binary(). For Tango output the reference is
 * expected(), which generates the text straight from a Job, so a test builds by hand the Job that
 * its options should mean and compares bytes. Status 0 is a run that succeeded, perhaps with
 * warnings, 1 a run that failed, and 2 a slip in the command line. Later parts feed tables of
 * cases to fixtures derived from Cli, so they share its folder and helpers.
 */
#include "cli/ferrolay_gen.h"
#include "cli/gen_options.h"
#include "core/record/job.h"
#include "core/save/output.h"
#include "core/tango/run.h"

#include <gtest/gtest.h>

#include "common/files.h"
#include "gen_call.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace ferrolay;
namespace fs = std::filesystem;
using ferrolay::test::shellQuote;
using ferrolay::test::slurp;

namespace {

using Result = ferrolay::test::GenResult;

// GoogleTest makes a new fixture object for each test and each parameter, so every one starts with
// an empty folder. The checks on files() rely on that: whatever is listed was put there by the
// test itself or by the runs it made.
class Cli : public ::testing::Test {
protected:
    // The folder must exist before at(), files() or binary() is used, as all three build on dir.
    void SetUp() override { dir = ferrolay::test::freshTestFolder("ferrolay-cli-"); }
    void TearDown() override { fs::remove_all(dir); }

    static Result gen(const std::vector<std::string>& args) { return test::genCall(args); }

    // Through the real binary, for what only a process shows.
    // `env` is put before the command as `env` itself reads it.
    Result binary(const std::vector<std::string>& args, const std::string& env = "")
    {
        // Each argument is quoted for the shell, but env goes in as it stands, since it may hold
        // several words such as "-u NAME X=y". A caller that puts a path into env has to quote
        // that path itself.
        std::string cmd = (env.empty() ? "" : "env " + env + " ") + shellQuote(FERROLAY_GEN);
        for (const auto& a : args)
            cmd += " " + shellQuote(a);
        // popen gives back standard output alone, so standard error takes a detour through a file
        // in the test folder and is read once the process has ended.
        cmd += " 2>" + shellQuote((dir / "stderr").string());
        Result r;
        FILE* p = ::popen(cmd.c_str(), "r");
        char buf[65536];
        std::size_t n;
        // Reads to the end of the stream before pclose, so a long output cannot block the child on
        // a full pipe. append takes the byte count, which keeps zero bytes in the output.
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            r.out.append(buf, n);
        // Waits for the command to end; before this the stderr file may still be incomplete.
        int st = ::pclose(p);
        // The wait status is not the exit code itself: WEXITSTATUS means something only after a
        // normal exit. Any other end gives -1, which equals none of the statuses the tests expect.
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        r.err = slurp(dir / "stderr");
        // Removed before returning, or files() would list "stderr" among the files the run wrote.
        fs::remove(dir / "stderr");
        return r;
    }

    // The Tango text a job must give, made without any option parsing. A wrong mapping from option
    // to entry therefore shows as a difference in bytes, while a change in generate() itself
    // alters both sides alike and has to be caught elsewhere.
    static std::string expected(Job j)
    {
        FootprintState s = stateFor(j);
        StringOutput out;
        generate(s, j.entries, out);
        return out.text;
    }

    // Names only, one level deep, folders included. The empty list is how a test states that a run
    // left nothing, not even a temporary file.
    std::vector<std::string> files() const
    {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir))
            out.push_back(e.path().filename().string());
        // A directory is iterated in no set order, so the names are sorted to compare with a fixed
        // list. The order is by byte, with capitals first: "b.PCB" comes before "b.pdf", and
        // "QFP100.kicad_mod" before "q.PCB".
        std::sort(out.begin(), out.end());
        return out;
    }

    // An absolute place for a file that need not exist yet, as the string an argument list takes.
    std::string at(const char* name) const { return (dir / name).string(); }

    fs::path dir;
};

} // namespace

TEST_F(Cli, NoOptionsWriteTheDefaultFootprint)
{
    // An empty standard error also says that the default footprint passes its design checks
    // without a warning.
    auto r = gen({"--output", at("soj.pcb")});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(slurp(dir / "soj.pcb"), expected(Job{}));
}

TEST_F(Cli, OptionsReachTheRun)
{
    // Every option here differs from its default, so one that got lost on the way would change the
    // bytes.
    Job qfp;
    qfp.family = Family::Qfp;
    qfp.turned = true;
    qfp.millimetres = true;
    qfp.swell = 4;
    // In the order of --n, --a, --b, --c and --d, with the sixth entry left unset. The values are
    // the typed texts, not numbers: "12,5" has to arrive with its comma, and how it is read is
    // then the same on both sides.
    qfp.entries = {"48", "12,5", "2", "0.5", "0.3", std::nullopt};
    // Written both as "--angle=45" and as "--unit mm", so the two ways of giving a value are
    // covered in one call.
    EXPECT_EQ(gen({"--family", "qfp", "--angle=45", "--unit", "mm", "--swell", "4", "--n", "48",
                   "--a", "12,5", "--b", "2", "--c", "0.5", "--d", "0.3", "--output", "-"})
                  .out,
              expected(qfp));

    // The entries are shared between families: --nx fills Text2 as --n does, and --ny fills Text3,
    // which holds --a for a QFP. Setting the fields one by one leaves the others at their
    // defaults, as leaving out the options does.
    Job xbga;
    xbga.family = Family::Xbga;
    xbga.entries.Text2 = "7";
    xbga.entries.Text3 = "5";
    xbga.entries.Text5 = "40";
    xbga.entries.Text6 = "25.5";
    auto r = gen({"--family", "xbga", "--nx", "7", "--ny", "5", "--c", "40", "--d", "25.5",
                  "--output", "-"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, expected(xbga));
}

TEST_F(Cli, TheBinaryWritesTheSameBytesToStandardOutputAndToAFile)
{
    Job qfp;
    qfp.family = Family::Qfp;
    qfp.entries.Text2 = "8";
    qfp.entries.Text3 = "300";
    // Done through the process because standard output and a file are different ways out of the
    // program; the same bytes must come from both.
    auto r = binary({"--family", "qfp", "--n", "8", "--a", "300", "--output", "-"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, expected(qfp));
    EXPECT_EQ(binary({"--family", "qfp", "--n", "8", "--a", "300", "--output", at("q.pcb")}).status,
              0);
    EXPECT_EQ(slurp(dir / "q.pcb"), r.out);
}

TEST_F(Cli, TheBinaryExitsWithEachStatus)
{
    EXPECT_EQ(binary({"--version"}).status, 0);
    auto usage = binary({"--colour", "red"});
    EXPECT_EQ(usage.status, 2);
    // The message is matched from the very first byte and on into the usage line, so nothing may
    // be printed before it and the usage must follow directly.
    EXPECT_TRUE(usage.err.starts_with("ferrolay-gen: opção desconhecida '--colour'\nuso: "))
        << usage.err;
    // A count the run refuses, not a badly written option, hence 1 instead of 2. Standard output
    // must stay empty, so a pipe never receives the start of a footprint.
    auto failed = binary({"--n", "40000", "--output", "-"});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.out, "");
    EXPECT_NE(failed.err.find("No. Pinos"), std::string::npos) << failed.err;
}

struct UsageCase {
    std::vector<std::string> args;
    // A piece of the message that tells this error from the others. It is searched for anywhere in
    // standard error, so the words around it may change freely.
    const char* mention;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// UsageCase. It makes a failing case show its command line instead of a dump of bytes.
void PrintTo(const UsageCase& c, std::ostream* os)
{
    for (const auto& a : c.args)
        *os << a << ' ';
}

// A case is run with Cli's folder and gen(), and the table of cases comes from the INSTANTIATE
// blocks. There are several of these for this one fixture, each with its own prefix, which must be
// unique.
class CliUsage : public Cli, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(CliUsage, ExitsWith2AndAUsageLine)
{
    // A copy, because the parameter is const and shared. The tables are built before any test
    // folder exists, so they write "x.pcb" as a placeholder and it becomes a path in the folder
    // here. Two equal placeholders become two equal paths, which the \"mesmo arquivo\" cases
    // depend on. Other names are passed as written.
    auto args = GetParam().args;
    for (auto& a : args)
        if (a == "x.pcb")
            a = at("x.pcb");
    auto r = gen(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(GetParam().mention), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("uso: ferrolay-gen"), std::string::npos) << r.err;
    // The usage text belongs on standard error even here, so that a script reading the output
    // never takes it for data.
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(files().empty());
}

// One broken rule to a case where possible, with the other arguments valid, so that the expected
// message is the one that comes. The name with the byte \xff is split into two literals because a
// hex escape takes in every hex digit that follows: written in one piece, the "b" would become
// part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Errors, CliUsage,
    ::testing::Values(
        UsageCase{{"--family", "dip", "--output", "x.pcb"}, "família desconhecida 'dip'"},
        UsageCase{{"--unit", "inch", "--output", "x.pcb"}, "'inch'"},
        UsageCase{{"--angle", "90", "--output", "x.pcb"}, "'90'"},
        UsageCase{{"--swell", "6.5", "--output", "x.pcb"}, "'6.5'"},
        UsageCase{{"--swell", "40000", "--output", "x.pcb"}, "'40000'"},
        UsageCase{{"--colour", "red", "--output", "x.pcb"}, "'--colour'"},
        UsageCase{{"--help=yes"}, "--help não leva valor"},
        UsageCase{{"--n", "8"}, "--output, --svg, --kicad, --kicad-lib, --pdf ou --show-entries"},
        // Names KiCad's library could not link or load, with the
        // name that would do.
        UsageCase{{"--kicad", "a\"b.kicad_mod"}, "Sugestão: \"a_b\""},
        UsageCase{{"--kicad",
                   "a\xff"
                   "b.kicad_mod"},
                  "não é UTF-8 válido"},
        UsageCase{{"--kicad-lib", "L.pretty", "--name", "Q:1"}, "Sugestão: \"Q_1\""},
        UsageCase{{"--kicad-lib", "L"}, "terminada em .pretty"},
        UsageCase{{"--name", "Q", "--kicad", "Q.kicad_mod"}, "--name é o nome"},
        UsageCase{{"--body", "14", "--kicad", "Q.kicad_mod"}, "--body deve ser"},
        UsageCase{{"--body", "0x3", "--kicad", "Q.kicad_mod"}, "'0x3'"},
        UsageCase{{"--kicad-orientation", "up", "--kicad", "Q.kicad_mod"}, "'up'"},
        UsageCase{{"--output"}, "--output precisa de um valor"},
        UsageCase{{"--svg"}, "--svg precisa de um valor"},
        UsageCase{{"--output", "x.pcb", "--svg", "x.pcb"}, "mesmo arquivo"},
        UsageCase{{"--output", "-", "--svg", "-"}, "saída padrão"},
        UsageCase{{"--paper", "a3", "--pdf", "x.pdf"}, "papel desconhecido 'a3'"},
        UsageCase{{"--pdf", "x.pcb", "--output", "x.pcb"}, "mesmo arquivo"},
        // The 3D body: a height to make it, and one model, beside a footprint.
        UsageCase{{"--kicad", "Q.kicad_mod", "--3d"}, "--3d precisa de --height"},
        UsageCase{{"--kicad", "Q.kicad_mod", "--3d", "--height", "1", "--model", "m.step"},
                  "--model liga um modelo feito fora"},
        UsageCase{{"--output", "x.pcb", "--3d", "--height", "1"}, "indique --kicad ou --kicad-lib"},
        UsageCase{{"--kicad", "Q.kicad_mod", "--standoff", "0.1"}, "indique --3d"},
        UsageCase{{"--kicad", "Q.kicad_mod", "--3d", "--height", "0"}, "--height deve ser"},
        UsageCase{{"--kicad", "Q.kicad_mod", "--3d", "--height", "1", "--standoff", "a:1"},
                  "'a:1'"}));

// The model's two files go beside the library (or the lone footprint),
// linked by absolute path or through a path variable; a model that cannot
// be written leaves every file, the footprint included, as it was.
TEST_F(Cli, ThreeDModelBesideTheFootprintLinkedAndAllOrNothing)
{
    // A complete SOIC-8 in datasheet form, short of a destination. Each run below appends its own,
    // and -q keeps warnings out of the way so that only errors are left to look at.
    const std::vector<std::string> soic
        = {"--family",      "soj",      "--unit",       "mm",        "--n",         "8",
           "--c",           "1.27",     "--lead-form",  "gull-wing", "--lead-span", "5.8:6.2",
           "--lead-length", "0.4:1.27", "--lead-width", "0.31:0.51", "--body",      "3.9x4.9",
           "--3d",          "--height", "1.75",         "-q"};
    // Works on a copy, so no run sees the options of an earlier one. The additions come last,
    // which lets them give again an option the list already has.
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> a = soic;
        a.insert(a.end(), more.begin(), more.end());
        return a;
    };
    const std::string lib = at("Minha.pretty");
    auto r = gen(with({"--kicad-lib", lib, "--name", "Soic"}));
    ASSERT_EQ(r.status, 0) << r.err;
    // The folder for models takes the library's name with another ending: Minha.pretty gives
    // Minha.3dshapes beside it, not inside it.
    const fs::path shapes = dir / "Minha.3dshapes";
    EXPECT_TRUE(slurp(shapes / "Soic.step").starts_with("ISO-10303-21;"));
    EXPECT_TRUE(slurp(shapes / "Soic.wrl").starts_with("#VRML V2.0 utf8"));
    // Made absolute and normal in the same way the link should be, since the two are compared as
    // text.
    const std::string link = fs::absolute(shapes / "Soic.step").lexically_normal().string();
    EXPECT_NE(slurp(fs::path(lib) / "Soic.kicad_mod").find("(model \"" + link + "\""),
              std::string::npos);

    // The same part again into the same library, now with a variable for the root. The variable
    // must reach the footprint unexpanded, followed by the folder and file names alone, so the
    // library can be moved.
    r = gen(with({"--kicad-lib", lib, "--name", "Soic", "--model-root", "${MINHA_3D}"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(slurp(fs::path(lib) / "Soic.kicad_mod")
                  .find("(model \"${MINHA_3D}/Minha.3dshapes/Soic.step\""),
              std::string::npos);

    // A lone footprint has no .3dshapes folder: its models take the footprint's name and lie next
    // to it.
    r = gen(with({"--kicad", at("Solto.kicad_mod")}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir / "Solto.step"));
    EXPECT_TRUE(fs::exists(dir / "Solto.wrl"));

    // A STEP that cannot be saved: nothing of the run is.
    const std::string before = slurp(fs::path(lib) / "Soic.kicad_mod");
    // Both files are read before the run that has to fail. The footprint still holds the
    // ${MINHA_3D} link from the second run, whereas the next run has no --model-root; had it been
    // written, the link would now be absolute and the comparison would show it.
    const std::string wrl = slurp(shapes / "Soic.wrl");
    fs::remove(shapes / "Soic.step");
    // A folder in the place of the file stops the save whatever rights the user has, which taking
    // away write permission would not do for root.
    fs::create_directory(shapes / "Soic.step");
    r = gen(with({"--kicad-lib", lib, "--name", "Soic", "--height", "2"}));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Soic.step"), std::string::npos) << r.err;
    EXPECT_EQ(slurp(fs::path(lib) / "Soic.kicad_mod"), before);
    EXPECT_EQ(slurp(shapes / "Soic.wrl"), wrl);

    // A model folder that cannot be made: neither it nor a new library.
    std::ofstream(dir / "Outra.3dshapes") << "a file";
    // Outra.3dshapes is a plain file here, so no folder of that name can be made. The library is
    // new as well, and must not be left behind empty by a run that got no further.
    r = gen(with({"--kicad-lib", at("Outra.pretty")}));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Não foi possível criar a pasta dos modelos 3D"), std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(dir / "Outra.pretty"));

    // Heights the part cannot have are the run's failure, named.
    r = gen(with({"--kicad", at("Alto.kicad_mod"), "--standoff", "2"}));
    // The part is 1.75 mm high from the shared options, so a standoff of 2 mm would lift its
    // underside above its top. The option is well formed, which is why this is status 1 and not a
    // usage error.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("afastamento A1 (2 mm)"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "Alto.kicad_mod"));
}

// A library folder is made when needed and a footprint of the same name
// replaced; a failing run makes no folder.
TEST_F(Cli, KicadLibWritesUnderTheNameIntoTheFolder)
{
    const std::string lib = at("Minha.pretty");
    auto r = gen({"--family", "qfp", "--unit", "mm", "--n", "44", "--a", "11.4", "--b", "1.5",
                  "--c", "0.8", "--d", "0.45", "--body", "10x10", "--kicad-lib", lib, "-q"});
    // ASSERT rather than EXPECT: the lines after this read the file, and would only add confusing
    // failures if the run had not succeeded.
    ASSERT_EQ(r.status, 0) << r.err;
    // Without --name the name is put together from the entries: family and pin count, then the
    // 10x10 body, then the 0.8 mm pitch. The same text has to be both the file name and the name
    // inside the footprint.
    const fs::path named = fs::path(lib) / "QFP-44_10x10mm_P0.8mm.kicad_mod";
    EXPECT_TRUE(slurp(named).starts_with("(footprint \"QFP-44_10x10mm_P0.8mm\""));
    // The stream is a temporary and closes at the end of the statement, so the old text is on disk
    // before the run begins.
    std::ofstream(fs::path(lib) / "Meu.kicad_mod") << "old";
    // The trailing slash must lead to the same folder as without it. The run uses the default
    // family, which is why the description below says SOJ with 24 pins.
    r = gen({"--kicad-lib", lib + "/", "--name", "Meu", "--datasheet", "https://x.org/a.pdf",
             "--model", "${KICAD9_3DMODEL_DIR}/m.wrl", "-q"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string mine = slurp(fs::path(lib) / "Meu.kicad_mod");
    EXPECT_TRUE(mine.starts_with("(footprint \"Meu\"")) << mine.substr(0, 40);
    EXPECT_NE(mine.find("(descr \"SOJ, 24 Pin (https://x.org/a.pdf), "), std::string::npos) << mine;
    EXPECT_NE(mine.find("(model \"${KICAD9_3DMODEL_DIR}/m.wrl\"\n    (offset (xyz 0 0 0))"),
              std::string::npos);

    // The pin count is refused before the folder is made, so the failure leaves no empty library.
    r = gen({"--n", "40000", "--kicad-lib", at("Nova.pretty")});
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(fs::exists(at("Nova.pretty")));
}

TEST_F(Cli, AFailedRunExitsWith1AndWritesNothing)
{
    auto target = dir / "a.pcb";
    // An older file with known content, to tell "left alone" apart from "written again" and from
    // "deleted".
    std::ofstream(target) << "keep me";
    auto r = gen({"--n", "40000", "--output", target.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("No. Pinos"), std::string::npos) << r.err;
    // One newline means one line: a failed run gives its reason without the usage text that a slip
    // in the options brings.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
    EXPECT_EQ(slurp(target), "keep me");
    // Besides the content, the list shows that no half-written or temporary file stays next to the
    // target.
    EXPECT_EQ(files(), std::vector<std::string>{"a.pcb"});

    // On standard output a failing run prints no partial file either.
    r = gen({"--a", "70000", "--output", "-"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // The label has two spaces before the letter, as in the program's own message, and the match
    // is exact. The same holds for the other labels, such as "Passo  C" and "Largura  D".
    EXPECT_NE(r.err.find("\"Dimensão  A\" (70000 mils)"), std::string::npos) << r.err;

    // One column over the limit of 1000 with a row count well inside it, so the columns alone must
    // be enough to refuse the grid.
    r = gen({"--family", "bga", "--nx", "1001", "--ny", "2", "--output", target.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("1000 colunas e 420 linhas"), std::string::npos) << r.err;
    EXPECT_EQ(slurp(target), "keep me");
}

TEST_F(Cli, HelpListsEveryOptionWithItsDefault)
{
    auto help = gen({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    // Each text is looked for on its own anywhere in the help, so the order of this list does not
    // matter. A new option needs its line added here to be covered.
    for (const char* line : {"  --family soj|qfp|bga|xbga",
                             "(padrão: soj)",
                             "  --unit mils|mm",
                             "(padrão: mils)",
                             "  --angle 0|45",
                             "  --n, --nx TEXTO",
                             "(padrão: 24)",
                             "  --a TEXTO",
                             "(padrão: 200)",
                             "  --ny TEXTO",
                             "  --b TEXTO",
                             "(padrão: 80)",
                             "  --c TEXTO",
                             "(padrão: 50)",
                             "  --d TEXTO",
                             "  --swell N",
                             "(padrão: 6)",
                             "  --output, -o CAMINHO|-",
                             "  --svg CAMINHO",
                             "  --kicad CAMINHO",
                             "  --pdf CAMINHO",
                             "  --paper a4|letter",
                             "  --quiet, -q",
                             "  --min-gap COMPR",
                             "(padrão: 0.2 mm)",
                             "  --min-web COMPR",
                             "  --lead-span MIN:MAX",
                             "  --ball D",
                             "  --density A|B|C",
                             "(padrão: B)",
                             "  --show-entries",
                             "  --help, -h",
                             "  --version"})
        EXPECT_NE(help.out.find(line), std::string::npos) << line;
    auto version = gen({"--version"});
    EXPECT_EQ(version.status, 0);
    // Only the start is compared, so a new version number does not break the test.
    EXPECT_TRUE(version.out.starts_with("ferrolay-gen ")) << version.out;
}

TEST_F(Cli, SvgAloneOrBesideTheFile)
{
    auto r
        = gen({"--family", "bga", "--nx", "3", "--ny", "2", "--d", "25.5", "--svg", at("b.svg")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(files(), std::vector<std::string>{"b.svg"});
    const std::string svg = slurp(dir / "b.svg");
    EXPECT_TRUE(svg.starts_with("<?xml"));
    // The radius is half of D: 25.5 / 2 = 12.75. Finding it shows that the drawing keeps the
    // fraction instead of working from whole mils.
    EXPECT_NE(svg.find("r=\"12.75\""), std::string::npos);

    // With --output the file is byte for byte what it is without --svg.
    Job qfp;
    qfp.family = Family::Qfp;
    qfp.turned = true;
    qfp.entries.Text2 = "48";
    r = gen({"--family", "qfp", "--angle", "45", "--n", "48", "--output", at("q.pcb"), "--svg",
             at("q.svg")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(slurp(dir / "q.pcb"), expected(qfp));
    // The id of the solder mask group in the drawing, taken as a sign that the layer is there when
    // the SVG is written along with the other file.
    EXPECT_NE(slurp(dir / "q.svg").find("id=\"mascara\""), std::string::npos);

    // With the footprint on standard output, nothing of the SVG or of any report may be mixed into
    // it, so the text must equal the reference exactly.
    r = gen({"--n", "8", "--output", "-", "--svg", at("s.svg")});
    EXPECT_EQ(r.status, 0) << r.err;
    Job soj;
    soj.entries.Text2 = "8";
    EXPECT_EQ(r.out, expected(soj));
}

TEST_F(Cli, SvgRunsPrintWarningsButSucceed)
{
    // The default width D is 24 mils, so a pitch of 20 makes neighbours overlap by 24 - 20 = 4
    // mils. The 24 pins stand in two rows of 12 with 11 neighbouring pairs each, which gives the
    // 22 pairs in the message.
    auto r = gen({"--c", "20", "--svg", at("w.svg")});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              "ferrolay-gen: aviso: 22 pares de pads se tocam ou se sobrepõem (curto); o pior: "
              "pads 1 e 2, sobrepostos em 4 mils.\n");
}

TEST_F(Cli, AFailedSvgRunLeavesNeitherFile)
{
    auto r = gen({"--n", "40000", "--output", at("a.pcb"), "--svg", at("a.svg")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("No. Pinos"), std::string::npos) << r.err;
    EXPECT_TRUE(files().empty());

    // An SVG that cannot be written keeps the footprint file from appearing too.
    r = gen({"--output", at("b.pcb"), "--svg", (dir / "missing" / "b.svg").string()});
    // The footprint could have been written, since its folder exists. It must still be absent, so
    // the outputs of a run succeed or fail together.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("missing"), std::string::npos) << r.err;
    EXPECT_TRUE(files().empty());
}

TEST_F(Cli, PdfBesideTheFileWithoutADisplay)
{
    // The binary, with no display and no platform chosen, as a batch job runs.
    auto r = binary({"--family", "bga", "--nx", "3", "--ny", "2", "--c", "200", "--d", "100",
                     "--paper", "letter", "--output", at("b.PCB"), "--pdf", at("b.pdf")});
    // Run as a process of its own, because the test program's state could otherwise hide something
    // the PDF needs at start-up.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(files(), (std::vector<std::string>{"b.PCB", "b.pdf"}));
    EXPECT_TRUE(slurp(dir / "b.pdf").starts_with("%PDF-")) << slurp(dir / "b.pdf").substr(0, 20);
}

// The page needs nothing of a desktop session: no runtime folder is made
// or asked for, and nothing but the program's own words reaches stderr.
TEST_F(Cli, PdfTouchesNoRuntimeFolder)
{
    // tmp exists and is empty, while the other folder is never created. Both are looked at after
    // each run: the first for leftovers, the second for having been made.
    const fs::path tmp = dir / "tmp", missing = dir / "no-such-runtime";
    fs::create_directory(tmp);
    // Quoted here, since binary() passes the environment text on unquoted.
    const std::string quietTmp = "TMPDIR=" + shellQuote(tmp.string());
    const std::vector<std::string> page
        = {"--family", "qfp", "--n", "16", "--a", "600", "--pdf", at("q.pdf"), "--quiet"};
    // Once with XDG_RUNTIME_DIR removed and once with it naming a folder that does not exist. In
    // the first text -u stands ahead of the assignment because env reads its options before its
    // variables.
    for (const std::string& env :
         {"-u XDG_RUNTIME_DIR " + quietTmp,
          "XDG_RUNTIME_DIR=" + shellQuote(missing.string()) + " " + quietTmp}) {
        SCOPED_TRACE(env);
        auto r = binary(page, env);
        EXPECT_EQ(r.status, 0);
        // --quiet silences the program's own warnings, so anything still found here was printed by
        // a library.
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(slurp(dir / "q.pdf").starts_with("%PDF-"));
        // Removed so that the next round has to make its own file and cannot pass on this one.
        fs::remove(dir / "q.pdf");
        // The error path is tried too: an empty path is a usage error, and its message has to be
        // the first thing on standard error, with no library text ahead of it.
        r = binary({"--pdf", ""}, env);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.err.starts_with("ferrolay-gen: --pdf precisa de um caminho")) << r.err;
        EXPECT_FALSE(fs::exists(missing));
        EXPECT_TRUE(fs::is_empty(tmp));
    }
}

TEST_F(Cli, APageTooBigForThePaperWritesNothing)
{
    std::ofstream(dir / "big.pdf") << "keep me";
    // A of 9000 mils is 228.6 mm, more than the width of an A4 sheet (210 mm) or a letter sheet
    // (215.9 mm). Only the PDF has a problem with that, yet the footprint and the SVG must not
    // appear either.
    auto r = gen({"--family", "qfp", "--n", "400", "--a", "9000", "--output", at("big.PCB"),
                  "--svg", at("big.svg"), "--pdf", at("big.pdf")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("não cabe na folha"), std::string::npos) << r.err;
    EXPECT_EQ(files(), std::vector<std::string>{"big.pdf"});
    EXPECT_EQ(slurp(dir / "big.pdf"), "keep me");
}

TEST_F(Cli, SvgToStandardOutputBesideAFile)
{
    // The roles of the two outputs the other way round: the drawing goes to the stream and the
    // footprint to its file.
    auto r = gen({"--n", "8", "--output", at("s.PCB"), "--svg", "-"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with("<?xml")) << r.out.substr(0, 40);
    EXPECT_EQ(files(), std::vector<std::string>{"s.PCB"});
}

// The QFP-100 at 0.5 mm with 0.3 mm pads: whole-mil centres leave 28 of the
// neighbour gaps at 0.178 mm.
const std::vector<std::string> kTightQfp
    = {"--family", "qfp", "--unit", "mm",  "--n", "100", "--a",
       "15.4",     "--b", "1.5",    "--c", "0.5", "--d", "0.3"};

// The first list is taken by value, so the shared constants stay as they are. The second goes at
// the end, and a case can therefore replace an option of the first by giving it again.
std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(Cli, EveryRunThatWritesAFileTellsItsDesignChecks)
{
    // A pitch of 0.5 mm is 19.685 mils, so whole-mil centres lie 19 or 20 apart, and the 0.3 mm
    // pads become 12 mils wide. That leaves gaps of 7 mils (0.178 mm) or 8 mils (0.203 mm), and
    // only the first kind is below the default limit of 0.2 mm.
    auto r = gen(with(kTightQfp, {"--output", at("q.PCB")}));
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("ferrolay-gen: aviso: 28 pares de pads a menos de 0.2 mm; o menor: pads 3 "
                         "e 4, 0.178 mm."),
              std::string::npos)
        << r.err;
    // Warnings are only told: the file must be the same as if nobody had looked at the gaps.
    Job same;
    same.family = Family::Qfp;
    same.millimetres = true;
    same.entries = {"100", "15.4", "1.5", "0.5", "0.3", std::nullopt};
    EXPECT_EQ(slurp(dir / "q.PCB"), expected(same));

    EXPECT_EQ(gen(with(kTightQfp, {"--output", at("q.PCB"), "--quiet"})).err, "");
    // A limit below the narrowest gap, in the run's unit, silences that check.
    r = gen(with(kTightQfp, {"--output", at("q.PCB"), "--min-gap", "0.15"}));
    EXPECT_EQ(r.err.find("pares de pads a menos"), std::string::npos) << r.err;
    // No unit is given, so both the pitch and the limit are in mils: 30 - 24 = 6 is below 7. The
    // message must quote the limit as it was given, not the default in millimetres.
    r = gen({"--n", "8", "--c", "30", "--output", at("s.PCB"), "--min-gap", "7"});
    EXPECT_NE(r.err.find("a menos de 7 mils"), std::string::npos) << r.err;
}

TEST_F(Cli, AMirroredPartIsToldAndWrittenAsTyped)
{
    // Negative A swaps the rows, negative C reverses each row: the file is
    // still what the entries say, with the finding beside it.
    const struct {
        // The option to make negative, its value, and the start of the warning that names the
        // entry by its label.
        const char* option;
        const char* value;
        const char* told;
    } cases[] = {
        {"--a", "-300",
         "Dimensão  A negativa: as fileiras trocam de lado e a ordem dos pinos muda."},
        {"--c", "-50",
         "Passo  C negativo: cada fileira é percorrida ao contrário e a ordem dos pinos muda."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        const auto r
            = gen({"--family", "qfp", "--n", "8", c.option, c.value, "--output", at("x.PCB")});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find(std::string("ferrolay-gen: aviso: ") + c.told), std::string::npos)
            << r.err;
        // The reference takes the negative value as it is. Only the entry differs between the
        // cases: Text3 for --a, Text5 for --c. The comparison goes through string_view because ==
        // on two char pointers would compare addresses and not text.
        Job j;
        j.family = Family::Qfp;
        j.entries.Text2 = "8";
        (std::string_view(c.option) == "--a" ? j.entries.Text3 : j.entries.Text5) = c.value;
        EXPECT_EQ(slurp(dir / "x.PCB"), expected(j));
    }
    // A grid's negative pitch mirrors it too.
    const auto r = gen({"--family", "bga", "--unit", "mm", "--n", "12", "--ny", "12", "--c", "-0.8",
                        "--d", "0.4", "--output", at("g.PCB")});
    // Still a success: a mirrored grid can be meant, so it is reported and written instead of
    // refused.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("Passo  C negativo: a grade sai espelhada e a bola A1 muda de canto."),
              std::string::npos)
        << r.err;
}

TEST_F(Cli, KicadBesideTangoTellsEachFilesChecksUnderItsName)
{
    // With two files in a run, each warning starts with the name of the file it is about.
    // Single-file runs leave the name out, as the messages in the tests above show.
    auto r = gen(with(kTightQfp, {"--output", at("q.PCB"), "--kicad", at("QFP100.kicad_mod")}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(files(), (std::vector<std::string>{"QFP100.kicad_mod", "q.PCB"}));
    const std::string mod = slurp(dir / "QFP100.kicad_mod");
    EXPECT_TRUE(mod.starts_with("(footprint \"QFP100\"")) << mod.substr(0, 40);
    // The Tango file's whole mils crowd the pads; the exact model does not.
    EXPECT_NE(r.err.find("aviso: q.PCB: 28 pares de pads"), std::string::npos) << r.err;
    // The remark in brackets tells the user that the gap comes from rounding in this format and
    // not from the entries.
    EXPECT_NE(r.err.find("0.178 mm (só no arquivo Tango, pelo arredondamento para mils "
                         "inteiros).\n"),
              std::string::npos)
        << r.err;
    // In exact sizes the gap is 0.5 - 0.3 = 0.2 mm. That equals the limit and is not below it, so
    // the KiCad file has nothing to report.
    EXPECT_EQ(r.err.find("aviso: QFP100.kicad_mod: 28 pares"), std::string::npos) << r.err;
    // Whole-mil rounding is no finding of a file that holds the exact size.
    EXPECT_EQ(r.err.find("QFP100.kicad_mod: Largura  D"), std::string::npos) << r.err;

    r = gen({"--d", "0", "--kicad", at("bad.kicad_mod")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Largura  D"), std::string::npos) << r.err;
    // The list is the one from the first run: bad.kicad_mod is not there, and the earlier files
    // have not been touched.
    EXPECT_EQ(files(), (std::vector<std::string>{"QFP100.kicad_mod", "q.PCB"}));
}

TEST_F(Cli, TheCalculatorGivesTheEntriesTypingThemWouldGive)
{
    const std::vector<std::string> datasheet
        = {"--family",      "qfp",       "--unit",       "mm",          "--n",
           "100",           "--c",       "0.5",          "--lead-span", "15.8:16.2",
           "--lead-length", "0.45:0.75", "--lead-width", "0.17:0.27"};
    // Tolerance ranges go in and the entries to type come out. This option only prints, so the
    // folder must stay empty.
    auto r = gen(with(datasheet, {"--show-entries"}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "A=15.35 B=1.55 C=0.5 D=0.3\n");
    EXPECT_TRUE(files().empty());

    // The second half of the promise: the printed figures, typed by hand, must give the same file
    // as the calculator's own run. If the run used unrounded values that differ from the printed
    // ones, the bytes could differ.
    r = gen(with(datasheet, {"--output", at("calc.PCB"), "--quiet"}));
    EXPECT_EQ(r.status, 0) << r.err;
    Job byHand;
    byHand.family = Family::Qfp;
    byHand.millimetres = true;
    byHand.entries = {"100", "15.35", "1.55", "0.5", "0.3", std::nullopt};
    EXPECT_EQ(slurp(dir / "calc.PCB"), expected(byHand));

    // For a grid only pitch and pad are shown, as the ball gives no A or B. Here a 0.5 mm ball
    // gives a 0.4 mm pad.
    r = gen({"--family", "bga", "--unit", "mm", "--c", "0.8", "--ball", "0.5", "--show-entries"});
    EXPECT_EQ(r.out, "C=0.8 D=0.4\n") << r.err;

    // A datasheet figure the method refuses is a failed run, naming the field.
    r = gen(with(datasheet, {"--lead-width", "0.27:0.17", "--output", at("x.PCB")}));
    // The list already had --lead-width 0.17:0.27, and the reversed range added after it is the
    // one that must count. A minimum above its maximum is a matter for the calculation, hence 1
    // and not 2.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Largura do terminal W"), std::string::npos) << r.err;
    EXPECT_EQ(files(), std::vector<std::string>{"calc.PCB"});
}

TEST_F(Cli, ShowEntriesWithoutTheCalculatorShowsWhatTheRunReads)
{
    // A and C were given, B and D are defaults. "12,5" shows as 12 because reading stops at the
    // comma, so the user sees the number the run will really use and not the text that was typed.
    auto r = gen({"--a", "300", "--c", "12,5", "--show-entries"});
    EXPECT_EQ(r.out, "A=300 B=80 C=12 D=24\n");
}

// Mostly options that do not go together. Each case also names an output or --show-entries where
// it can, so the run is not refused merely for having nothing to do.
INSTANTIATE_TEST_SUITE_P(
    NewOptions, CliUsage,
    ::testing::Values(
        UsageCase{{"--kicad", "-"}, "--kicad precisa de um arquivo"},
        UsageCase{{"--kicad", "x.pcb", "--output", "x.pcb"}, "mesmo arquivo"},
        UsageCase{{"--min-gap", "-1", "--output", "x.pcb"}, "--min-gap deve ser"},
        UsageCase{{"--min-web", "abc", "--output", "x.pcb"}, "--min-web deve ser"},
        UsageCase{{"--density", "D", "--show-entries"}, "nível de densidade desconhecido 'D'"},
        UsageCase{{"--ball-kind", "soft", "--show-entries"}, "tipo de esfera desconhecido"},
        UsageCase{{"--lead-span", "1:2", "--a", "200", "--show-entries"},
                  "substituem --a, --b e --d"},
        UsageCase{{"--lead-span", "1:2", "--show-entries"},
                  "precisa de --lead-span, --lead-length"},
        UsageCase{{"--family", "bga", "--lead-span", "1:2", "--show-entries"},
                  "em bga e xbga use --ball"},
        UsageCase{{"--ball", "0.5", "--show-entries"}, "--ball e --ball-kind são de bga e xbga"},
        UsageCase{{"--show-entries", "--output", "-"}, "iriam ambos para a saída padrão"},
        UsageCase{{"--parts", "p.yaml", "--n", "8"}, "com --parts, --n vai no arquivo de peças"},
        UsageCase{{"--jobs", "4", "--output", "x.pcb"}, "só valem com --parts"},
        UsageCase{{"--parts", "p.yaml", "--jobs", "0"}, "--jobs deve ser um número inteiro"}));

// Every slip in the command line is a usage error, whatever it concerns.
INSTANTIATE_TEST_SUITE_P(
    OneKind, CliUsage,
    ::testing::Values(
        UsageCase{{"-o", ""}, "--output precisa de um caminho de arquivo"},
        UsageCase{{"--svg", ""}, "--svg precisa de um caminho de arquivo"},
        UsageCase{{"--pdf", ""}, "--pdf precisa de um caminho de arquivo"},
        UsageCase{{"--kicad", ""}, "--kicad precisa de um caminho de arquivo"},
        UsageCase{{"--family", "bga", "--ball", "0.5", "--fab-tol", "-1", "--show-entries"},
                  "--fab-tol e --place-tol são de fileiras de pinos"},
        UsageCase{{"--family", "xbga", "--ball", "0.5", "--place-tol", "0.1", "--show-entries"},
                  "--fab-tol e --place-tol são de fileiras de pinos"}));

TEST_F(Cli, AWholeNumberMayCarryAPlusSign)
{
    Job j;
    j.swell = 5;
    // "+5" and 5 must lead to the same job. The default is 6, so an ignored option would show in
    // the bytes.
    auto r = gen({"--swell", "+5", "--quiet", "--output", at("s.PCB")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(slurp(dir / "s.PCB"), expected(j));
    // Only one sign is accepted; a second one makes the text no number at all and so a usage
    // error.
    EXPECT_EQ(gen({"--swell", "+-5", "--output", at("s.PCB")}).status, 2);
}

// A bad value is shown short and harmless, and a number too large for its
// field is called that.
struct MessageCase {
    // Becomes the end of the test's name, so it must be unique in the table and made of letters,
    // digits and underscores.
    const char* name;
    std::vector<std::string> args;
    // Differs between cases: 2 where the command line itself is refused, 1 where the run finds the
    // value impossible or cannot use the path.
    int status;
    // A std::string, not a pointer as in UsageCase, because some of the expected texts are put
    // together at run time.
    std::string told;
};

// Shows the name alone. The arguments hold a value of 100001 characters and raw control bytes,
// which would flood or upset the terminal if a case failed.
void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

class CliMessages : public Cli, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(CliMessages, QuoteTheValueSafely)
{
    const auto r = gen(GetParam().args);
    EXPECT_EQ(r.status, GetParam().status) << r.err;
    // Only the first line counts as the message, since usage errors go on with their usage text.
    // With no newline at all, find gives npos and substr keeps everything.
    const std::string firstLine = r.err.substr(0, r.err.find('\n'));
    EXPECT_NE(firstLine.find(GetParam().told), std::string::npos) << firstLine;
    // Counted in bytes. It is what fails if a long value is echoed whole instead of being cut
    // after 40 characters with an ellipsis.
    EXPECT_LT(firstLine.size(), 200u) << firstLine.substr(0, 300);
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
    // The raw Latin-1 byte must not come through. The messages' own "ç" cannot set this off,
    // because in UTF-8 it is the two bytes C3 A7.
    EXPECT_EQ(r.err.find("\xe7"), std::string::npos);
    // 1e308 and 1e999 are written correctly as numbers, so calling them "not a number" would
    // mislead; they have to be called too large.
    EXPECT_EQ(r.err.find("não é um número"), std::string::npos) << r.err;
    EXPECT_TRUE(files().empty());
}

// Incomplete on purpose: the case adds the ball and --show-entries.
const std::vector<std::string> kGridBall = {"--family", "bga", "--c", "0.8", "--unit", "mm"};
// Everything the lead calculation needs except --lead-span. Each case adds the span, so it can be
// the oversized value itself or a sound one beside an oversized tolerance.
const std::vector<std::string> kQfpLeads
    = {"--family",      "qfp",       "--unit",       "mm",        "--c",           "0.5",
       "--lead-length", "0.45:0.75", "--lead-width", "0.17:0.27", "--show-entries"};

// 1e308 still fits a double, whose largest value is about 1.8e308, but can overflow in later
// arithmetic; 1e999 does not fit at all. Both need the same answer. The datasheet text is built
// with its length of 22 because it contains a zero byte, at which a plain literal would end. Where
// the folder does not exist and the text is bad as well, the first line has to be about the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliMessages,
    ::testing::Values(
        MessageCase{"HugeValue",
                    {"--min-gap", std::string(100000, '7') + "x", "--show-entries"},
                    2,
                    "'" + std::string(40, '7') + "…'"},
        MessageCase{"Escape", {"--family", "q\x1b[2Jfp", "--show-entries"}, 2, "'q\\x1b[2Jfp'"},
        MessageCase{"Latin1", {"--unit", "polegada\xe7", "--show-entries"}, 2, "polegada\\xe7"},
        MessageCase{"EscapeInAPath",
                    {"--output", "/sem-pasta-\x1b[2J/x.PCB"},
                    1,
                    "/sem-pasta-\\x1b[2J/x.PCB"},
        MessageCase{"HugeLimit", {"--min-gap", "1e308", "--show-entries"}, 2, "grande demais"},
        MessageCase{"HugeLeadSpan", with(kQfpLeads, {"--lead-span", "1e308:1e308"}), 1,
                    "grande demais"},
        MessageCase{"BeyondDouble", with(kQfpLeads, {"--lead-span", "1:1e999"}), 1,
                    "grande demais"},
        MessageCase{"HugeBall", with(kGridBall, {"--ball", "1e308", "--show-entries"}), 1,
                    "grande demais"},
        MessageCase{"HugeFabTol",
                    with(kQfpLeads, {"--lead-span", "15.8:16.2", "--fab-tol", "1e308"}), 1,
                    "grande demais"},
        MessageCase{"HugePlaceTol",
                    with(kQfpLeads, {"--lead-span", "15.8:16.2", "--place-tol", "1e308"}), 1,
                    "grande demais"},
        MessageCase{"ControlByteInTheDatasheet",
                    {"--datasheet", std::string("https://x.org/a\x01\0b.pdf", 22), "--kicad",
                     "/sem-pasta/X.kicad_mod"},
                    1,
                    "O datasheet \"https://x.org/a\\x01\\x00b.pdf\" tem um caractere de controle"},
        MessageCase{"NewlineInTheModel",
                    {"--model", "a\nb.step", "--kicad", "/sem-pasta/X.kicad_mod"},
                    1,
                    "O caminho do modelo 3D \"a\\x0ab.step\""}),
    [](const auto& test) { return std::string(test.param.name); });

// The window's status panel tells the same (tests/ui/status_panel_test.cpp).
struct MisreadEntry {
    const char* name;
    std::vector<std::string> args;
    // Compared directly after "aviso: ", so the warning must open with the label of the entry it
    // is about.
    const char* told;
};

void PrintTo(const MisreadEntry& c, std::ostream* os) { *os << c.name; }

// A fixture of its own, as each parameterised fixture takes one type of case and this one expects
// success.
class CliMisreadEntries : public Cli, public ::testing::WithParamInterface<MisreadEntry> {};

TEST_P(CliMisreadEntries, AreToldNamingTheEntry)
{
    auto args = GetParam().args;
    // The output path is added here because the test folder is not known when the table is built.
    args.insert(args.end(), {"--output", at("e.PCB")});
    auto r = gen(args);
    // A misread entry does not stop the run. The file is written with the number that was read,
    // and the warning is the only sign of it.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find(std::string("ferrolay-gen: aviso: ") + GetParam().told), std::string::npos)
        << r.err;
}

// For the rounded width: 0.3 mm is 11.81 mils and is written as 12, which is 0.3048 mm, or 1.6 %
// more than asked. The other cases are texts whose number ends early or is absent; an empty one
// counts as 0 and is told in words of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliMisreadEntries,
    ::testing::Values(
        MisreadEntry{
            "CommaInThePitch",
            {"--unit", "mm", "--c", "0,5"},
            "Passo  C: \"0,5\" foi lido como 0; o texto \",5\" depois do número foi ignorado."},
        MisreadEntry{"LettersAfterTheCount",
                     {"--n", "12abc"},
                     "No. Pinos: \"12abc\" foi lido como 12; o texto \"abc\" depois do número foi "
                     "ignorado."},
        MisreadEntry{"EmptyWidth", {"--d", ""}, "Largura  D está vazio e foi lido como 0."},
        MisreadEntry{"RoundedWidth",
                     {"--unit", "mm", "--d", "0.3"},
                     "Largura  D: 0.3 mm foi escrito como 12 mils (0.305 mm), 1.6 % a mais"}),
    [](const auto& test) { return std::string(test.param.name); });

// A single call replaces a file and says so only when its bytes change; a
// file that holds them already, and a new one, are not mentioned.
TEST_F(Cli, SaysWhichFilesItReplaced)
{
    const std::string tango = at("r.PCB"), kicad = at("r.kicad_mod");
    // The whole path as given on the command line, then a newline, so the line must end there with
    // nothing more.
    const std::string replaced = "ferrolay-gen: " + tango + ": substituído\n";
    auto r = gen({"--output", tango, "--kicad", kicad});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("substituído"), std::string::npos) << r.err;
    // The same command again gives the same bytes, so no replacement is reported although both
    // files already exist.
    r = gen({"--output", tango, "--kicad", kicad});
    EXPECT_EQ(r.err.find("substituído"), std::string::npos) << r.err;
    // 28 pins instead of the default 24 change both files, and each must get a line of its own.
    r = gen({"--n", "28", "--output", tango, "--kicad", kicad});
    EXPECT_NE(r.err.find(replaced), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("ferrolay-gen: " + kicad + ": substituído\n"), std::string::npos) << r.err;
    // The bytes change once more, but -q also silences the report of a replacement.
    r = gen({"--n", "32", "--output", tango, "-q"});
    EXPECT_EQ(r.err, "");
}
