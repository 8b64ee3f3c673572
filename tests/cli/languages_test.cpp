// ferrolay-gen speaks the locale's language: English under en*, whether
// or not that locale is installed, and today's Portuguese otherwise; the
// files it writes are the same bytes in every language.

#include <gtest/gtest.h>

#include "common/files.h"
#include "gen_call.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sys/wait.h>

namespace fs = std::filesystem;
using ferrolay::test::shellQuote;
using ferrolay::test::slurp;

namespace {

// The name labels failures and becomes part of a folder name, so it must be fit for a path. The
// flag chooses which of a call's two texts is expected.
struct Locale {
    const char* name;
    std::string env; // for env(1), after the caller's language is cleared
    bool english;
};

// The test build's own en_US locale, as if installed; without it the
// English under an installed locale is not shown.
const std::string kInstalled = std::string("LOCPATH=") + FERROLAY_TEST_LOCALES;

// The order matters, because cUtf8 below picks its entry by index. The entry with a LOCPATH that
// does not exist shows that English does not depend on an installed locale, and the LANGUAGE entry
// shows that it can be chosen while LANG stays at C.UTF-8, which alone gives Portuguese.
const Locale kLocales[] = {
    {"en_US_installed", kInstalled + " LANG=en_US.UTF-8", true},
    {"en_US_not_installed", "LOCPATH=/nonexistent LANG=en_US.UTF-8", true},
    {"LANGUAGE_en_with_C_UTF8", "LANGUAGE=en LANG=C.UTF-8", true},
    {"C_UTF8", "LANG=C.UTF-8", false},
    {"pt_BR", "LANG=pt_BR.UTF-8", false},
};

// A command line with its exit status and the opening of its output in both languages. Only the
// opening is compared with these texts, so a long help text or a list of findings need not be
// repeated whole.
struct Call {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* portuguese; // the start of what it prints, stdout then stderr
    const char* english;
};

// What each call prints begins so; the whole Portuguese text is also
// compared with the in-process run, which reads no locale.
const Call kCalls[] = {
    {"usage_error",
     {"--unit", "xyz"},
     2,
     "ferrolay-gen: unidade desconhecida 'xyz' (mils ou mm)\nuso: ferrolay-gen [--family",
     "ferrolay-gen: unknown unit 'xyz' (mils or mm)\nusage: ferrolay-gen [--family"},
    {"usage_error_of_a_combination",
     {"--family", "bga", "--lead-span", "1:2"},
     2,
     "ferrolay-gen: --lead-span, --lead-length, --lead-inner-span, --lead-width e "
     "--fine-pitch-fillets são de fileiras de pinos; em bga e xbga use --ball\n",
     "ferrolay-gen: --lead-span, --lead-length, --lead-inner-span, --lead-width and "
     "--fine-pitch-fillets belong to rows of pins; in bga and xbga use --ball\n"},
    {"run_error_naming_a_caption",
     {"--family", "soj", "--n", "8", "--d", "-1", "--kicad", "K.kicad_mod"},
     1,
     "ferrolay-gen: O KiCad não aceita pads de tamanho zero ou negativo: \"Largura  D\" vale "
     "-1 mils. Corrija a entrada para exportar.\n",
     "ferrolay-gen: KiCad does not accept pads of zero or negative size: \"Width  D\" is -1 "
     "mils. Correct the entry to export.\n"},
    {"calculator_error",
     {"--family", "qfp", "--n", "44", "--c", "0.8", "--unit", "mm", "--lead-span", "12,2:12.4",
      "--lead-length", "0.45:0.75", "--lead-width", "0.3:0.45", "--output", "Q.PCB"},
     1,
     "ferrolay-gen: Largura total L: “12,2” não é um número; use o ponto como separador "
     "decimal.\n",
     "ferrolay-gen: Lead span L: “12,2” is not a number; use the point as the decimal "
     "separator.\n"},
    {"findings_counted",
     {"--family", "soj", "--n", "8", "--a", "0", "--output", "S.PCB"},
     0,
     "ferrolay-gen: aviso: 4 pares de pads se tocam ou se sobrepõem (curto); o pior: pads 1 e "
     "8, sobrepostos em 24 mils.\n",
     "ferrolay-gen: warning: 4 pairs of pads touch or overlap (short); the worst: pads 1 and "
     "8, overlapping by 24 mils.\n"},
    {"findings_listed",
     {"--family", "soj", "--n", "1000", "--output", "L.PCB"},
     0,
     "ferrolay-gen: aviso: Partes do footprint ficam fora da placa de 4000 × 4000 mils: 840 "
     "pads (o primeiro é 1), 86 linhas, o marcador do pino 1 e 2 rótulos.\n",
     "ferrolay-gen: warning: Parts of the footprint lie outside the board of 4000 × 4000 mils: "
     "840 pads (the first is 1), 86 lines, the pin 1 marker and 2 labels.\n"},
    {"batch_summary",
     {"--parts", "parts.yaml", "--report", "report.html"},
     0,
     "ferrolay-gen: peça 2 (parts.yaml, linha 3):\n  ferrolay-gen: aviso: ",
     "ferrolay-gen: part 2 (parts.yaml, line 3):\n  ferrolay-gen: warning: "},
    {"help", {"--help"}, 0, "uso: ferrolay-gen [--family", "usage: ferrolay-gen [--family"},
};

constexpr const char* kParts = "parts:\n"
                               "  - {family: soj, n: 8, output: a.PCB, svg: a.svg}\n"
                               "  - {family: qfp, n: 44, a: 0, output: b.PCB}\n"
                               "  - {family: soj, n: 14, kicad: c.kicad_mod, svg: c.svg}\n";

// Returns a reference into the static table. An unknown name throws, so a misspelt one fails the
// test instead of going on with another call.
const Call& callNamed(std::string_view name)
{
    for (const Call& c : kCalls)
        if (c.name == name)
            return c;
    throw std::logic_error("no such call");
}

// The baseline for the Portuguese texts and for the files. It is the fourth entry by position, so
// inserting or moving a locale above it changes the baseline.
const Locale& cUtf8 = kLocales[3];

// What one run left behind. The files are keyed by name with their contents as values, so
// comparing two maps compares both the set of names and the bytes.
struct GenRun {
    int status = -1;
    std::string text; // stdout, then stderr
    std::map<std::string, std::string> files;
};

// Each test gets its own root folder, and each run a numbered folder below it. TearDown removes
// them all together.
class Languages : public ::testing::Test {
protected:
    void SetUp() override { root = ferrolay::test::freshTestFolder("ferrolay-languages-"); }
    void TearDown() override { fs::remove_all(root); }

    // The real program in a fresh folder, the caller's language cleared.
    GenRun run(const Locale& locale, const Call& call)
    {
        // A folder of its own, so that no run finds another's files.
        const fs::path dir
            = root / (std::string(locale.name) + "-" + call.name + "-" + std::to_string(++runs));
        fs::create_directories(dir);
        // The temporary stream closes at the end of the statement, so the parts are on disk before
        // the program starts. The file is written for every call, also those that do not read it.
        std::ofstream(dir / "parts.yaml") << kParts;
        // The cd makes relative output names land in this run's folder. locale.env stays unquoted
        // on purpose, so that the shell splits it into separate assignments for env, which come
        // after the -u options have cleared the caller's values. Paths and arguments are quoted.
        std::string cmd = "cd " + shellQuote(dir.string())
            + " && env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG " + locale.env + " "
            + shellQuote(FERROLAY_GEN);
        for (const auto& a : call.args)
            cmd += " " + shellQuote(a);
        cmd += " >out 2>err";
        GenRun r;
        const int st = std::system(cmd.c_str());
        // std::system returns a wait status, not an exit code. Anything but a normal exit becomes
        // -1, which no call in the table expects.
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        r.text = slurp(dir / "out") + slurp(dir / "err");
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            // Leaves out the two captured streams, the input and the report, whose text changes
            // with the language. What remains must be the same in each locale.
            if (name != "out" && name != "err" && name != "parts.yaml" && name != "report.html")
                r.files[name] = slurp(e.path());
        }
        return r;
    }

    fs::path root;
    // Raised once per run and used as the folder's suffix. Right after a run it still names that
    // run's folder, which the report test relies on.
    int runs = 0;
};

TEST_F(Languages, EachCallSpeaksTheLocalesLanguageAndWritesTheSameFiles)
{
    for (const Call& call : kCalls) {
        SCOPED_TRACE(call.name);
        std::optional<GenRun> portuguese;
        for (const Locale& locale : kLocales) {
            SCOPED_TRACE(locale.name);
            const GenRun r = run(locale, call);
            EXPECT_EQ(r.status, call.status);
            EXPECT_TRUE(r.text.starts_with(locale.english ? call.english : call.portuguese))
                << r.text;
            // The baseline is run once per call, at the first locale, and kept for the rest. It is
            // a run of its own, so the C.UTF-8 locale is also compared with a second run of
            // itself. The check for empty text keeps two silent runs from passing as equal.
            if (!portuguese) {
                portuguese = run(cUtf8, call);
                ASSERT_FALSE(portuguese->text.empty());
            }
            EXPECT_EQ(r.files, portuguese->files);
            // Portuguese must match the baseline in full, beyond the opening checked above.
            // English need only differ from it.
            if (!locale.english)
                EXPECT_EQ(r.text, portuguese->text);
            else
                EXPECT_NE(r.text, portuguese->text);
        }
    }
}

TEST_F(Languages, ThePortugueseIsTodaysTextByteForByte)
{
    // In process nothing binds a catalogue: the texts are the sources'.
    for (const Call& call : kCalls) {
        if (call.args.front() == "--parts")
            continue; // the batch writes files relative to the folder
        SCOPED_TRACE(call.name);
        // The calls name their outputs by relative paths, so the in-process run must work inside
        // root. The old folder is restored before run() starts the program and before TearDown
        // removes root.
        const fs::path was = fs::current_path();
        fs::current_path(root);
        const ferrolay::test::GenResult inProcess = ferrolay::test::genCall(call.args);
        fs::current_path(was);
        for (const Locale& locale : kLocales) {
            if (!locale.english) {
                // The program's text was read as stdout and then stderr, so the in-process streams
                // are joined in the same order.
                EXPECT_EQ(run(locale, call).text, inProcess.out + inProcess.err) << locale.name;
            }
        }
    }
}

// The report is left out of the file comparison in run(), so its language is checked here: the
// lang attribute, the table headings and the warning count.
TEST_F(Languages, TheReportSaysItsLanguage)
{
    const Call& batch = callNamed("batch_summary");
    for (const Locale& locale : kLocales) {
        SCOPED_TRACE(locale.name);
        // The result is not needed, only the folder. Its path is rebuilt below from the locale,
        // the call and the current counter, such as en_US_installed-batch_summary-1 for the first
        // run.
        run(locale, batch);
        const std::string html = slurp(
            root / (std::string(locale.name) + "-" + batch.name + "-" + std::to_string(runs))
            / "report.html");
        EXPECT_NE(html.find(locale.english ? "<html lang=\"en\">" : "<html lang=\"pt-BR\">"),
                  std::string::npos);
        EXPECT_NE(html.find(locale.english ? "<th>Part</th><th>Name</th><th>Line</th>"
                                           : "<th>Peça</th><th>Nome</th><th>Linha</th>"),
                  std::string::npos);
        EXPECT_NE(html.find(locale.english ? "1 warning" : "1 aviso(s)"), std::string::npos);
    }
}

// The other tests match only the beginning of the batch's English text, and this one matches its
// end. Five outputs are named in kParts and the folder is new, so all five count as written and
// none as unchanged.
TEST_F(Languages, TheBatchSummaryIsTranslatedWhole)
{
    for (const Locale& locale : kLocales) {
        const std::string text = run(locale, callNamed("batch_summary")).text;
        EXPECT_TRUE(text.ends_with(locale.english
                                       ? "ferrolay-gen: 5 written, 0 unchanged, 0 failed\n"
                                       : "ferrolay-gen: 5 gravados, 0 sem mudança, 0 com erro\n"))
            << locale.name << ": " << text;
    }
}

} // namespace
