// Parts files as a hostile or careless user writes them: each is refused
// (exit 2) before anything is written, or told once in the program's own
// words, and no message line carries a control byte or runs on.

#include "cli/parts_batch.h"
#include "core/record/message_quote.h"

#include <gtest/gtest.h>

#include "common/files.h"
#include "gen_call.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

using namespace ferrolay;
namespace fs = std::filesystem;
using ferrolay::test::slurp;

namespace {

using ferrolay::test::genCall;

// Everything under `root` that a run could have written or replaced.
std::map<std::string, std::string> snapshot(const fs::path& root)
{
    // Keyed by path relative to root, so the order in which the directory is walked does not
    // matter and two snapshots compare with a plain ==. A file added, removed or changed makes
    // them differ, and so does an empty folder, because folders get an entry too.
    std::map<std::string, std::string> files;
    // The iterator does not follow links to directories by default, so a link in the folder cannot
    // lead the walk out of root.
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        const std::string name = fs::relative(it->path(), root).string();
        // The link test has to come first: is_regular_file follows links, so a link to parts.yaml
        // would otherwise be recorded as a copy of its text, and replacing the link with a real
        // file of the same bytes would go unnoticed. Files over 1 MiB are noted by size alone,
        // which keeps the 100 MiB sparse file out of memory.
        if (it->is_symlink())
            files[name] = "-> " + fs::read_symlink(it->path()).string();
        else if (it->is_regular_file() && it->file_size() > (1u << 20))
            files[name] = "<" + std::to_string(it->file_size()) + " bytes>";
        else if (it->is_regular_file())
            files[name] = slurp(it->path());
        else
            files[name] = it->is_directory() ? "<folder>" : "<other>";
    }
    return files;
}

// Every line short and shown safely on any terminal.
void expectCleanLines(const std::string& err)
{
    std::size_t at = 0;
    // Splits by hand so that a last line without a newline is checked like the others. In that
    // case end becomes err.size(), and stepping past it ends the loop.
    while (at < err.size()) {
        std::size_t end = err.find('\n', at);
        if (end == std::string::npos)
            end = err.size();
        const std::string line = err.substr(at, end - at);
        // The bound is in bytes, not characters: an accented letter counts as two and the ellipsis
        // as three.
        EXPECT_LT(line.size(), 200u) << line.substr(0, 300);
        EXPECT_EQ(invalidUtf8At(line), std::string::npos) << messageExcerpt(line, 300);
        for (std::size_t i = 0; i < line.size(); ++i) {
            // Without the cast, a byte from 0x80 up would be negative where char is signed, and
            // would pass for a control byte below 0x20.
            const auto b = static_cast<unsigned char>(line[i]);
            // Tab and carriage return fail here as well; the newline cannot occur, since the lines
            // were cut at it. The C1 controls U+0080 to U+009F are valid UTF-8 (c2 80 to c2 9f),
            // so the UTF-8 check above lets them through and they need the test below. The
            // no-break space, c2 a0, passes.
            EXPECT_FALSE(b < 0x20 || b == 0x7f) << messageExcerpt(line, 300);
            // A C1 control as UTF-8.
            EXPECT_FALSE(b == 0xc2 && i + 1 < line.size()
                         && static_cast<unsigned char>(line[i + 1]) < 0xa0)
                << messageExcerpt(line, 300);
        }
        at = end + 1;
    }
}

// Gives each test an empty folder of its own. The process id in its name keeps test processes that
// run at once apart; tests within one process reuse the name one after another.
class HostileParts : public ::testing::Test {
protected:
    // A short folder, so the lines measure the messages, not the folder.
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("fh-" + std::to_string(::getpid()));
        // A run that was killed before TearDown may have left a folder under the same process id,
        // and its files would show up in the snapshots.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        // Removing the entries needs read, write and search rights on the folder, so the owner's
        // rights are put back before the removal, whatever mode a test left.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    // Gives the full path as text, the form the command line and the expected messages use.
    std::string at(const std::string& name) const { return (dir / name).string(); }
    void write(const std::string& name, const std::string& bytes) const
    {
        // Binary mode keeps NUL, CR and invalid UTF-8 bytes exactly as given. The stream is a
        // temporary, closed at the end of the statement, so the file is complete before the
        // program is started.
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    fs::path dir;
};

// One list entry on one line, to go below a "parts:" line. The indentation is part of the YAML and
// must match the other entries used with it.
constexpr const char* kOk = "  - {name: OK1, family: soj, n: 8}\n";

struct Case {
    const char* what;
    // A std::string and not a C string, because one case holds a raw NUL byte.
    std::string text;              // the parts file, parts.yaml
    std::vector<std::string> args; // "@x" is the file x in the test's folder
    std::string message;           // in the messages
    std::string place;             // ":LINE:" after the parts file, when the file has it
    // Runs after parts.yaml is written and before the snapshot, so what it makes counts as already
    // there. The empty default lets a case leave it out.
    std::function<void(const fs::path&)> setup = {};
};

std::string parts(const std::string& body) { return "parts:\n" + body; }

std::string big(char c, std::size_t n) { return std::string(n, c); }

TEST_F(HostileParts, EveryFaultIsAUsageErrorThatWritesNothing)
{
    const std::string lib = "--kicad-lib=@L.pretty";
    const std::string tango = "--tango-dir=@tango";
    const Case cases[] = {
        // One plan of outputs.
        {"the report over the parts file",
         parts(kOk),
         {tango, "--report=@parts.yaml"},
         "o relatório --report gravaria o arquivo de peças",
         ""},
        {"a part's output as the report",
         parts("  - {family: soj, output: r.html}\n"),
         {"--report=@r.html"},
         "a peça 1 gravaria o relatório --report",
         ":2:"},
        {"a part's output over the parts file",
         parts("  - {family: soj, output: parts.yaml}\n"),
         {},
         "a peça 1 gravaria o arquivo de peças",
         ":2:"},
        {"a part's picture through a link to the parts file",
         parts("  - {family: soj, svg: link.svg}\n"),
         {},
         "a peça 1 gravaria o arquivo de peças",
         ":2:",
         [](const fs::path& d) { fs::create_symlink("parts.yaml", d / "link.svg"); }},
        {"two parts through hard links",
         parts("  - {family: soj, output: a.pcb}\n  - {family: qfp, output: b.pcb}\n"),
         {},
         "a peça 2 gravaria o mesmo arquivo que a peça 1",
         ":3:",
         [](const fs::path& d) {
             // The two names differ as text and neither is a link to the other, so only the
             // identity of the file on disk tells that they are one. The old content lets the
             // snapshot show that it was left alone.
             std::ofstream(d / "a.pcb") << "old";
             fs::create_hard_link(d / "a.pcb", d / "b.pcb");
         }},
        {"a part over the Tango folder",
         parts("  - {family: soj, output: tango}\n"),
         {tango},
         "a peça 1 gravaria a pasta --tango-dir",
         ":2:"},
        {"the report into the library",
         parts(kOk),
         {lib, "--report=@L.pretty"},
         "é uma pasta",
         "",
         [](const fs::path& d) { fs::create_directory(d / "L.pretty"); }},
        // Strings that files cannot hold.
        {"a NUL in a path",
         parts("  - {family: soj, output: \"A\\0x.PCB\"}\n"),
         {},
         "byte nulo",
         ":2:"},
        {"a NUL in a name",
         parts("  - {family: soj, name: \"keep\\0.bak\"}\n"),
         {lib},
         "\"keep\\x00.bak\"",
         ":2:"},
        {"a newline in a path",
         parts("  - {family: soj, svg: \"a\\nb.svg\"}\n"),
         {},
         "'svg' tem caracteres de controle: \"a\\x0ab.svg\"",
         ":2:"},
        {"a title sequence in a name",
         parts("  - {name: \"\\e]0;owned\\a\"}\n"),
         {tango},
         "'name' tem caracteres de controle: \"\\x1b]0;owned\\x07\"",
         ":2:"},
        {"a raw NUL byte",
         parts(std::string("  - {family: soj, datasheet: a\0b}\n", 34)),
         {lib},
         "byte nulo",
         ":2:31:"},
        {"a file in Latin-1",
         parts("  - {family: soj, datasheet: ma\xe7\xe3o}\n"),
         {lib},
         "não é UTF-8: \"atasheet: ma\\xe7\\xe3o}\"; grave-o em UTF-8",
         ":2:32:"},
        // The file's shape.
        {"a second parts:",
         parts(kOk) + "parts:\n" + kOk,
         {tango},
         "parts: aparece de novo",
         ":3:"},
        {"a second defaults:",
         "defaults: {unit: mm}\n" + parts(kOk) + "defaults: {unit: mils}\n",
         {tango},
         "defaults: aparece de novo (a primeira está na linha 1)",
         ":4:"},
        {"a second document",
         parts(kOk) + "---\n" + parts(kOk),
         {tango},
         "um segundo documento YAML",
         ":3:1:"},
        {"content after the end of the document",
         parts(kOk) + "...\n" + parts(kOk),
         {tango},
         "um segundo documento YAML",
         ":4:1:"},
        {"an alias repeated past the bound",
         parts("  - {name: A, datasheet: &d \"" + big('d', 1u << 20) + "\"}\n" +
               [] {
                   // Each alias stands for the 1 MiB datasheet of the first part. The file itself
                   // stays little more than 1 MiB, well under the size limit, while the 70 aliases
                   // and the original come to 71 MiB once expanded.
                   std::string t;
                   for (int i = 0; i < 70; ++i)
                       t += "  - {name: B" + std::to_string(i) + ", datasheet: *d}\n";
                   return t;
               }()),
         {lib},
         "use defaults: para o que todas repetem",
         ""},
        // tango-name is a file name.
        {"a tango-name outside the folder",
         parts("  - {tango-name: ../escaped}\n"),
         {tango},
         "sem / nem \\",
         ":2:"},
        {"an absolute tango-name",
         parts("  - {tango-name: /tmp/x}\n"),
         {tango},
         "sem / nem",
         ":2:"},
        {"a backslash", parts("  - {tango-name: 'a\\b'}\n"), {tango}, "sem / nem", ":2:"},
        {"an empty tango-name",
         parts("  - {tango-name: ''}\n"),
         {tango},
         "não pode ser vazio",
         ":2:"},
        {"a dot", parts("  - {tango-name: ..}\n"), {tango}, "não é um nome de arquivo", ":2:"},
        {"a hidden tango-name",
         parts("  - {tango-name: .PCB}\n"),
         {tango},
         "começar com ponto",
         ":2:"},
        {"a control byte",
         parts("  - {tango-name: \"a\\eb\"}\n"),
         {tango},
         "'tango-name' tem caracteres de controle: \"a\\x1bb\"",
         ":2:"},
        {"CON", parts("  - {tango-name: CON}\n"), {tango}, "dispositivo do DOS", ":2:"},
        {"nul.pcb", parts("  - {tango-name: nul.pcb}\n"), {tango}, "dispositivo do DOS", ":2:"},
        {"Lpt9.txt", parts("  - {tango-name: Lpt9.txt}\n"), {tango}, "dispositivo do DOS", ":2:"},
        {"com1", parts("  - {tango-name: com1}\n"), {tango}, "dispositivo do DOS", ":2:"},
        {"a tango-name no file system takes",
         parts("  - {tango-name: \"" + big('T', 100000) + "\"}\n"),
         {tango},
         "longo demais",
         ":2:"},
        {"names one on DOS",
         parts("  - {tango-name: abc, family: soj}\n  - {tango-name: ABC, family: qfp}\n"),
         {tango},
         "só diferem em maiúsculas",
         ":3:"},
        // Report mistakes.
        {"an empty report", parts(kOk), {tango, "--report="}, "--report precisa de um caminho", ""},
        {"a report in a folder that is not there",
         parts(kOk),
         {tango, "--report=@no/r.html"},
         "não existe",
         ""},
        // Messages of the file, quoted and short.
        {"an escape sequence as a key",
         parts("  - {\"\\e]0;owned\\a\": 1}\n"),
         {tango},
         "chave desconhecida '\\x1b]0;owned\\x07'",
         ":2:"},
        // The library takes no implicit key over 1024 characters.
        {"a long unknown key",
         parts("  - {" + big('k', 1000) + ": 1}\n"),
         {tango},
         "chave desconhecida '" + big('k', 40) + "…'",
         ":2:"},
        {"a flag with a long value",
         parts("  - {quiet: \"\\e[31m" + big('x', 5000) + "\"}\n"),
         {tango},
         "leva true ou false, não '\\x1b[31m",
         ":2:"},
        {"a long top key",
         big('t', 1000) + ": 1\n" + parts(kOk),
         {tango},
         "chave desconhecida '" + big('t', 40) + "…' (o arquivo tem",
         ":1:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case, so that links, folders and files made by one setup cannot
        // change the result of the next.
        fs::remove_all(dir);
        fs::create_directories(dir);
        write("parts.yaml", c.text);
        if (c.setup)
            c.setup(dir);
        std::vector<std::string> args = {"--parts", at("parts.yaml")};
        // Taken by value because the argument is rewritten below while the table stays const.
        for (std::string a : c.args) {
            // Splits at the first '@' and puts the folder in its place: "--kicad-lib=@L.pretty"
            // becomes "--kicad-lib=" followed by the full path of L.pretty. An argument without
            // '@', such as "--report=", goes through unchanged.
            if (const auto p = a.find('@'); p != std::string::npos)
                a = a.substr(0, p) + at(a.substr(p + 1));
            args.push_back(a);
        }
        // Has to come after the setup and before the call, or the setup's own files would look
        // like output of the program.
        const auto before = snapshot(dir);
        const auto r = genCall(args);
        EXPECT_EQ(r.status, 2) << r.err.substr(0, 400);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err.substr(0, 400);
        if (!c.place.empty()) {
            // Matches the program name, the full path and the place as one string, so a right line
            // number elsewhere in the output does not count.
            EXPECT_NE(r.err.find("ferrolay-gen: " + at("parts.yaml") + c.place), std::string::npos)
                << r.err.substr(0, 400);
        }
        expectCleanLines(r.err);
        EXPECT_EQ(snapshot(dir), before) << "nothing written, the parts file as it was";
    }
}

// The markers of a single document are no second one.
TEST_F(HostileParts, OneDocumentWithItsMarkersIsRead)
{
    // In turn: a directive with both markers and a trailing comment, content on the same line as
    // the opening marker, and CRLF line ends after a comment.
    const std::string texts[] = {
        "%YAML 1.2\n---\nparts:\n  - {family: soj, output: a.pcb}\n...\n# the end\n",
        "--- {parts: [{family: soj, output: a.pcb}]}\n",
        "# a comment\n---\r\nparts:\r\n  - {family: soj, output: a.pcb}\r\n",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        write("parts.yaml", text);
        const auto r = genCall({"--parts", at("parts.yaml"), "--quiet"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(fs::exists(at("a.pcb")));
        // Without the removal, the file from one text would satisfy the existence check for the
        // next.
        fs::remove(at("a.pcb"));
    }
}

// --parts on anything but a readable file: its kind or the cause, at once
// (a FIFO without a writer does not hang the run), and nothing is read
// past the limit.
TEST_F(HostileParts, APartsFileThatCannotBeReadIsNamedWithItsCause)
{
    const std::string fifo = at("fifo");
    // ASSERT and not EXPECT: the table below needs the FIFO to be there.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // Zeroed, so the path copied in below stays terminated; string::copy adds no terminator of its
    // own.
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string socketPath = at("sock");
    // Strictly less, to leave room for the terminating zero. The short folder name helps to stay
    // inside this small array.
    ASSERT_LT(socketPath.size(), sizeof addr.sun_path);
    socketPath.copy(addr.sun_path, socketPath.size());
    // Binding is what creates the socket's entry in the file system; nothing needs to listen on
    // it.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    {
        std::ofstream(at("huge.yaml")) << "parts:\n";
    }
    fs::resize_file(at("huge.yaml"), 100u << 20); // sparse: nothing to read
    write("locked.yaml", parts(kOk));
    fs::permissions(at("locked.yaml"), fs::perms::none);
    // Permission bits do not stop root from reading, so the locked file cannot produce its error
    // there. Its message is then left empty, which makes the loop skip the case.
    const bool root = ::geteuid() == 0;

    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {dir.string(), "é uma pasta, não um arquivo"},
        {fifo, "é um FIFO (pipe nomeado), não um arquivo"},
        {"/dev/zero", "é um dispositivo de caracteres, não um arquivo"},
        {socketPath, "é um soquete, não um arquivo"},
        {at("none.yaml"), "não existe"},
        {at("huge.yaml"), "tem 100.0 MB, mais que o limite de 16.0 MB"},
        {at("locked.yaml"), root ? "" : "não pode ser lido: sem permissão de leitura"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        if (c.message.empty())
            continue; // root reads whatever the mode says
        const auto before = snapshot(dir);
        const auto r = genCall({"--parts", c.path, "--tango-dir", at("tango")});
        EXPECT_EQ(r.status, 2);
        // Compares the whole error output, so a second line or a usage text after the message
        // fails the test too.
        EXPECT_EQ(r.err, "ferrolay-gen: o arquivo de peças \"" + c.path + "\" " + c.message + "\n");
        // The folder given to --tango-dir does not exist beforehand, so this also shows that a
        // refused run does not create it.
        EXPECT_EQ(snapshot(dir), before);
    }
    ::close(sock);
}

// A part's own failure and its name come out bounded and escaped too.
TEST_F(HostileParts, APartsMessagesAreQuotedShort)
{
    // Quoted text is cut at 40 characters and followed by an ellipsis. In the name case the "<" is
    // one of the 40, which leaves 39 of the letter n.
    const struct {
        const char* what;
        std::string text;
        std::string message;
    } cases[] = {
        {"a 100 kB family", parts("  - {family: " + big('x', 100000) + "}\n"),
         "família desconhecida '" + big('x', 40) + "…'"},
        {"a 100 kB name", parts("  - {name: \"<" + big('n', 100000) + "\", n: x8}\n"),
         "peça 1 \"<" + big('n', 39) + "…\""},
        {"a long tango-name",
         parts("  - {tango-name: \"" + big('T', 200) + "\", family: qfp, n: 2}\n"),
         "o nome \"" + big('T', 40) + "…\" não é um nome 8.3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write("parts.yaml", c.text);
        const auto r = genCall({"--parts", at("parts.yaml"), "--tango-dir", at("tango")});
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err.substr(0, 400);
        expectCleanLines(r.err);
    }
}

// A cause that stops every part is told once, with the number of parts it
// stopped; a link that leads nowhere is called so.
TEST_F(HostileParts, OneCauseForEveryPartIsToldOnce)
{
    std::string text = "parts:\n";
    for (int i = 0; i < 30; ++i)
        text += "  - {name: P" + std::to_string(i) + ", family: soj, n: 8}\n";
    write("parts.yaml", text);
    const struct {
        const char* what;
        std::function<void()> setup;
        std::string cause;
    } cases[] = {
        {"a .pretty that is a file", [&] { write("L.pretty", "x"); },
         "já existe um arquivo com este nome"},
        {"a .pretty link to nowhere", [&] { fs::create_symlink("gone", dir / "L.pretty"); },
         "é uma ligação simbólica que não leva a uma pasta"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes a link itself and not its target, and does nothing on the first pass, when there
        // is no such entry yet.
        fs::remove(dir / "L.pretty");
        c.setup();
        const auto r = genCall({"--parts", at("parts.yaml"), "--kicad-lib", at("L.pretty")});
        // Status 1 stands for parts that failed during the run, unlike the 2 of a refused command
        // line or parts file.
        EXPECT_EQ(r.status, 1);
        std::size_t told = 0;
        // Counts the occurrences by searching on from one past the last hit. A plain find would
        // not tell one report from thirty.
        for (auto p = r.err.find(c.cause); p != std::string::npos; p = r.err.find(c.cause, p + 1))
            ++told;
        EXPECT_EQ(told, 1u) << r.err;
        EXPECT_NE(r.err.find("o erro da peça 1 parou 30 peças ao todo, pela mesma causa"),
                  std::string::npos)
            << r.err;
        // Telling the cause once must not shorten the count: all 30 parts are still in the summary
        // as failed.
        EXPECT_NE(r.err.find("0 gravados, 0 sem mudança, 30 com erro"), std::string::npos) << r.err;
        expectCleanLines(r.err);
    }
}

// A folder the user may not write to stops every part for one cause.
TEST_F(HostileParts, AFolderTheUserMayNotWriteIsToldOnce)
{
    // Root itself would be able to write to the folder, so the program has to run as another user,
    // and only root can switch to one. The shell's "command -v" gives 0 when setpriv is installed.
    if (::geteuid() != 0 || std::system("command -v setpriv >/dev/null") != 0)
        GTEST_SKIP() << "needs root to become another user with setpriv";
    std::string text = "parts:\n";
    for (int i = 0; i < 20; ++i)
        text += "  - {name: P" + std::to_string(i) + ", family: soj, n: 8}\n";
    write("parts.yaml", text);
    // Made here by root, so the folder exists but the other user has no right to create files in
    // it.
    fs::create_directory(dir / "tango");
    // Set outright because the umask may have taken these rights away. The other user must be able
    // to enter the folder and read parts.yaml; otherwise the run would fail for a different cause
    // than the one tested.
    fs::permissions(dir,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                        | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(dir / "parts.yaml",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read
                        | fs::perms::others_read);
    // Kept outside the test's folder. The shell opens it for the redirection while still root, so
    // the unprivileged program can write its errors there.
    const std::string log = "/tmp/fh-log-" + std::to_string(::getpid());
    // Clearing the supplementary groups matters as well: a group kept from root could still give
    // access.
    const std::string call = "setpriv --reuid=65534 --regid=65534 --clear-groups "
        + ferrolay::test::shellQuote(FERROLAY_GEN) + " --parts "
        + ferrolay::test::shellQuote(at("parts.yaml")) + " --tango-dir "
        + ferrolay::test::shellQuote(at("tango")) + " --quiet 2>" + log;
    // std::system returns a wait status and not the bare exit code, so it is only compared with
    // zero.
    EXPECT_NE(std::system(call.c_str()), 0);
    const std::string err = slurp(log);
    fs::remove(log);
    // The second part must not be named, since its cause is the same as the first one's. The names
    // P10 to P19 cannot match by accident, because the dot follows the 1 directly.
    EXPECT_EQ(err.find("P1.PCB"), std::string::npos) << err;
    EXPECT_NE(err.find("/tango/P0.PCB\": permissão negada"), std::string::npos) << err;
    EXPECT_NE(err.find("o erro da peça 1 parou 20 peças ao todo"), std::string::npos) << err;
    expectCleanLines(err);
}

// A Tango file replaced before a later file of the same part failed is in
// the summary all the same.
TEST_F(HostileParts, TheSummaryCountsAFileAFailedPartReplaced)
{
    // Writing to this Linux device fails as if the disk were full, which gives a failure at the
    // second file of the part, after the first has been written.
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    write("parts.yaml", parts("  - {family: soj, output: a.pcb, svg: /dev/full}\n"));
    const auto r = genCall({"--parts", at("parts.yaml"), "--quiet"});
    EXPECT_EQ(r.status, 1);
    ASSERT_TRUE(fs::exists(at("a.pcb"))) << r.err;
    EXPECT_NE(r.err.find("Já gravado: o arquivo .PCB"), std::string::npos) << r.err;
    // The same part appears on both sides: its .PCB counts as written and the part itself as
    // failed.
    EXPECT_NE(r.err.find("1 gravados, 0 sem mudança, 1 com erro"), std::string::npos) << r.err;
}

// Text KiCad would drop without a word is refused where it is typed.
TEST(KicadText, TextThatIsNotUtf8IsRefusedWithItsBytesEscaped)
{
    // The bytes e7 and e3 are Latin-1 letters and not valid UTF-8 in this order. The message must
    // show them as the text \xe7\xe3 and not pass them on raw.
    for (const char* option : {"--datasheet", "--model"}) {
        SCOPED_TRACE(option);
        const auto r = genCall({option, "ma\xe7\xe3o", "--kicad", "/sem-pasta/X.kicad_mod"});
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(std::string(option) + " não é texto UTF-8: 'ma\\xe7\\xe3o'"),
                  std::string::npos)
            << r.err;
    }
    const auto name = genCall({"--name", "U\xe9" + big('x', 500), "--kicad-lib", "/sem/L.pretty"});
    EXPECT_EQ(name.status, 2);
    EXPECT_NE(name.err.find("não é UTF-8"), std::string::npos) << name.err;
    // Only the error itself is held to the line rules, so the usage text that starts at "uso:" is
    // cut off. If there is none, find returns npos and the whole output is checked.
    expectCleanLines(name.err.substr(0, name.err.find("\nuso:")));
}

} // namespace
