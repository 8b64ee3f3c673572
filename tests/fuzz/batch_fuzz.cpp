// Fuzz target over the batch tool as a whole, in process: the option
// parser, the calculator, the Tango run, the KiCad model and writer, the
// SVG, the 1:1 page and every design check, with the files kept in memory.
// The input is the command line, one argument a line. Properties: a run
// ends in its files or in one error message; a .kicad_mod is a balanced
// S-expression of well-formed strings with a legal name; an SVG is
// well-formed XML; the Tango file, the KiCad footprint and the checks'
// drawing agree on the pad count.

#include "cli/ferrolay_gen.h"
#include "cli/gen_options.h"
#include "core/checks/drawn_footprint.h"
#include "core/model/land_pattern.h"
#include "core/save/output.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

using namespace ferrolay;

namespace {

[[noreturn]] void fault(const char* what, std::string_view detail = {})
{
    std::fprintf(stderr, "batch_fuzz: %s\n%.*s\n", what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

struct MemoryFile : Output {
    void open() override { opened = true; }
    void write(std::string_view bytes) override
    {
        if (!opened && mustOpen)
            fault("write() before open()");
        text.append(bytes);
    }
    void commit() override { committed = true; }
    bool mustOpen = true; // standard output is open from the start
    bool opened = false;
    bool committed = false;
    std::string text;
};

// Each kept by its path; a path given twice is the run's own refusal.
struct MemoryDisk {
    std::map<std::string, MemoryFile*> files;
    std::vector<std::unique_ptr<MemoryFile>> all;
    FileOutputMaker maker()
    {
        return [this](const std::string& path) {
            auto f = std::make_unique<MemoryFile>();
            files[path] = f.get();
            all.push_back(std::move(f));
            return std::unique_ptr<Output>(new Forward(*all.back()));
        };
    }
    struct Forward : Output {
        explicit Forward(MemoryFile& f) : f_(f) {}
        void open() override { f_.open(); }
        void write(std::string_view b) override { f_.write(b); }
        void commit() override { f_.commit(); }
        MemoryFile& f_;
    };
};

std::vector<std::string> argumentsOf(std::string_view input)
{
    std::vector<std::string> out;
    while (!input.empty()) {
        const auto nl = input.find('\n');
        out.emplace_back(input.substr(0, nl));
        if (nl == std::string_view::npos)
            break;
        input.remove_prefix(nl + 1);
    }
    return out;
}

// Each option's last value, read as the parser reads the arguments: every
// option but the switches takes the next argument, whatever it looks like,
// or what follows its "=".
std::map<std::string, std::string> valuesOf(const std::vector<std::string>& args)
{
    static const std::string_view kSwitches[]
        = {"--quiet", "-q", "--show-entries", "--help", "-h", "--version"};
    std::map<std::string, std::string> out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        if (const auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
            out[name.substr(0, eq)] = name.substr(eq + 1);
            continue;
        }
        bool isSwitch = false;
        for (std::string_view sw : kSwitches)
            isSwitch = isSwitch || name == sw;
        if (isSwitch || i + 1 >= args.size())
            continue;
        out[name == "-o" ? std::string("--output") : name] = args[++i];
    }
    return out;
}

const std::string* valueOf(const std::map<std::string, std::string>& values,
                           const std::string& option)
{
    const auto it = values.find(option);
    return it == values.end() ? nullptr : &it->second;
}

// An upper bound of what the run reads: it passes over blanks between the
// digits ("24\t40" is 2440), so they are dropped before reading.
double leadingNumber(const std::string* text)
{
    if (!text)
        return 0;
    std::string packed;
    for (char c : *text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\v' && c != '\f')
            packed += c;
    return std::strtod(packed.c_str(), nullptr);
}

// Keeps one execution short: at most a few hundred pads, the counts a run
// may take being read from the start of their text as the run reads them.
// --n and --nx fill one box, as do --a and --ny: the larger of each counts.
bool smallEnough(const std::map<std::string, std::string>& values)
{
    const std::string* family = valueOf(values, "--family");
    const bool grid = family && (*family == "bga" || *family == "xbga");
    auto larger = [&](const char* one, const char* other, double fallback) {
        const std::string* a = valueOf(values, one);
        const std::string* b = valueOf(values, other);
        if (!a && !b)
            return fallback;
        return std::max(std::fabs(leadingNumber(a)), std::fabs(leadingNumber(b)));
    };
    const double nx = larger("--n", "--nx", 24);
    if (!(nx <= 400))
        return false;
    if (!grid)
        return true;
    const double ny = larger("--ny", "--a", 300); // the default A, read as rows
    return ny <= 400 && nx * ny <= 600;
}

// The library's characters only, as KiCad's own libraries name footprints.
bool legalName(std::string_view name)
{
    if (name.empty())
        return false;
    for (char ch : name)
        if (!((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9')
              || ch == '_' || ch == '-' || ch == '.' || ch == ',' || ch == '+'))
            return false;
    return true;
}

// Balanced lists of atoms and strings; strings hold no raw control byte and
// escape only '"' and '\'. Returns the first string (the footprint's name).
std::string checkSExpression(std::string_view t)
{
    int depth = 0;
    bool opened = false;
    std::string firstString;
    bool haveFirst = false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char ch = t[i];
        if (ch == '(') {
            ++depth;
            opened = true;
        } else if (ch == ')') {
            if (--depth < 0)
                fault("kicad: ')' without '('", t.substr(0, 200));
            if (depth == 0 && t.find_first_not_of(" \n", i + 1) != std::string_view::npos)
                fault("kicad: text after the footprint");
        } else if (ch == '"') {
            std::string s;
            for (++i;; ++i) {
                if (i >= t.size())
                    fault("kicad: string not closed");
                const char c = t[i];
                if (c == '"')
                    break;
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                    fault("kicad: control byte in a string");
                if (c == '\\') {
                    if (++i >= t.size() || (t[i] != '"' && t[i] != '\\'))
                        fault("kicad: unknown escape in a string");
                }
                s += t[i];
            }
            if (!haveFirst) {
                firstString = s;
                haveFirst = true;
            }
        } else if (depth == 0 && ch != ' ' && ch != '\n') {
            fault("kicad: atom outside the footprint");
        }
    }
    if (!opened || depth != 0)
        fault("kicad: unbalanced", t.substr(0, 200));
    return firstString;
}

std::size_t countOf(std::string_view text, std::string_view what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos;
         at = text.find(what, at + 1))
        ++n;
    return n;
}

bool isNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
        || c == '_' || c == ':' || c == '.';
}

// Well-formed XML as far as a writer can get it wrong: nested elements,
// quoted attributes, known entities, no raw '<' or '&' or control byte.
void checkXml(std::string_view t)
{
    std::vector<std::string_view> open;
    std::size_t i = 0;
    bool root = false;
    auto entity = [&](std::size_t at) {
        const auto end = t.find(';', at);
        if (end == std::string_view::npos || end - at > 10)
            fault("svg: '&' not an entity");
        const std::string_view e = t.substr(at + 1, end - at - 1);
        if (e != "amp" && e != "lt" && e != "gt" && e != "quot" && e != "apos"
            && !(e.size() > 1 && e[0] == '#'))
            fault("svg: unknown entity", e);
        return end;
    };
    while (i < t.size()) {
        const char c = t[i];
        if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t' && c != '\r')
            fault("svg: control byte");
        if (c == '&') {
            i = entity(i) + 1;
            continue;
        }
        if (c != '<') {
            ++i;
            continue;
        }
        if (t.substr(i, 5) == "<?xml") {
            const auto end = t.find("?>", i);
            if (end == std::string_view::npos)
                fault("svg: declaration not closed");
            i = end + 2;
            continue;
        }
        if (t.substr(i, 4) == "<!--") {
            const auto end = t.find("-->", i);
            if (end == std::string_view::npos)
                fault("svg: comment not closed");
            i = end + 3;
            continue;
        }
        const bool closing = i + 1 < t.size() && t[i + 1] == '/';
        std::size_t j = i + (closing ? 2 : 1);
        const std::size_t nameStart = j;
        while (j < t.size() && isNameChar(t[j]))
            ++j;
        const std::string_view name = t.substr(nameStart, j - nameStart);
        if (name.empty())
            fault("svg: '<' without a name");
        if (closing) {
            if (open.empty() || open.back() != name)
                fault("svg: closing tag does not match", name);
            open.pop_back();
            if (j >= t.size() || t[j] != '>')
                fault("svg: closing tag not ended");
            i = j + 1;
            continue;
        }
        if (open.empty() && root)
            fault("svg: a second root element");
        root = true;
        // Attributes: name="value" with entities inside.
        while (true) {
            while (j < t.size() && (t[j] == ' ' || t[j] == '\n'))
                ++j;
            if (j >= t.size())
                fault("svg: tag not ended");
            if (t[j] == '>') {
                open.push_back(name);
                i = j + 1;
                break;
            }
            if (t.substr(j, 2) == "/>") {
                i = j + 2;
                break;
            }
            const std::size_t a = j;
            while (j < t.size() && isNameChar(t[j]))
                ++j;
            if (j == a || j + 1 >= t.size() || t[j] != '=' || t[j + 1] != '"')
                fault("svg: attribute not name=\"value\"", t.substr(a, 40));
            for (j += 2; j < t.size() && t[j] != '"'; ++j) {
                if (t[j] == '<')
                    fault("svg: '<' in an attribute");
                if (t[j] == '&')
                    j = entity(j);
                else if (static_cast<unsigned char>(t[j]) < 0x20)
                    fault("svg: control byte in an attribute");
            }
            if (j >= t.size())
                fault("svg: attribute not closed");
            ++j;
        }
    }
    if (!open.empty() || !root)
        fault("svg: elements not closed");
}

// One message: the first line is the program's, and with status 2 only the
// usage text follows.
void checkOneMessage(const std::string& err, int status)
{
    if (!err.starts_with("ferrolay-gen: "))
        fault("a failed run without its message", err);
    const auto nl = err.find('\n');
    if (nl == std::string::npos)
        fault("message not ended");
    const std::string rest = err.substr(nl + 1);
    if (status == 1 && !rest.empty())
        fault("more than one message", err);
    if (status == 2 && !rest.starts_with("uso: ferrolay-gen"))
        fault("a usage error without the usage", err);
    for (char c : err.substr(0, nl))
        if (static_cast<unsigned char>(c) < 0x20)
            fault("a raw control byte in the message", err);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 4096)
        return 0;
    const std::vector<std::string> args = argumentsOf({reinterpret_cast<const char*>(data), size});
    const std::map<std::string, std::string> values = valuesOf(args);
    if (!smallEnough(values))
        return 0;
    for (const std::string& a : args)
        if (a == "--help" || a == "-h" || a == "--version")
            return 0;
    // A parts file is read from the disk and its parts write there: outside
    // what this harness keeps in memory (the parts tests cover it).
    try {
        if (cli::parseArguments(args).parts)
            return 0;
    } catch (const cli::UsageError&) {
    }

    MemoryDisk disk;
    MemoryFile standard;
    standard.mustOpen = false;
    std::ostringstream err;
    const int status = cli::runFerrolayGen(args, standard, err, false, disk.maker());
    if (status != 0 && status != 1 && status != 2)
        fault("an exit status other than 0, 1 and 2");
    if (status != 0) {
        checkOneMessage(err.str(), status);
        for (const auto& f : disk.all)
            if (f->committed)
                fault("a failed run committed a file");
        return 0;
    }

    std::size_t tangoPads = 0, kicadPads = 0;
    bool haveTango = false, haveKicad = false;
    auto textAt = [&](const std::string& path) -> const std::string& {
        if (path == "-")
            return standard.text;
        const auto it = disk.files.find(path);
        if (it == disk.files.end())
            fault("an output that was asked for is missing", path);
        return it->second->text;
    };
    if (const std::string* o = valueOf(values, "--output")) {
        const std::string& text = textAt(*o);
        tangoPads = countOf(text, "\nPAD ");
        haveTango = true;
    }
    if (const std::string* k = valueOf(values, "--kicad")) {
        const std::string& text = textAt(*k);
        const std::string name = checkSExpression(text);
        if (!legalName(name))
            fault("kicad: an illegal footprint name", name);
        kicadPads = countOf(text, "\n  (pad ");
        haveKicad = true;
    }
    if (const std::string* s = valueOf(values, "--svg"))
        checkXml(textAt(*s));
    if (const std::string* p = valueOf(values, "--pdf")) {
        const std::string& text = textAt(*p);
        if (!text.starts_with("%PDF-") || !text.ends_with("%%EOF\n"))
            fault("pdf: not a whole file");
    }
    if (haveTango && haveKicad && tangoPads != kicadPads)
        fault("the Tango file and the KiCad footprint differ in pads");
    // The checks' drawing and the KiCad model, made from the same request.
    const cli::GenRequest request = cli::parseArguments(args);
    if (haveTango && !request.usesCalculator()) {
        const DrawnFootprint drawn = drawFootprint(stateFor(request.job), request.job.entries, {});
        if (drawn.drawing.pads.size() != tangoPads)
            fault("the checks' drawing and the Tango file differ in pads");
        if (haveKicad) {
            const LandPattern model = buildLandPattern(describePart(
                stateFor(request.job), readEntries(stateFor(request.job), request.job.entries)));
            if (model.pads.size() != kicadPads)
                fault("the KiCad model and its footprint differ in pads");
        }
    }
    for (const auto& f : disk.all)
        if (!f->committed)
            fault("a written file was not committed");
    return 0;
}
