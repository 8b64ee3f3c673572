// Fuzz target over a library batch's parts file: any bytes as the file,
// through the reader and the plan of the batch's outputs, then the first
// parts through the option parser and their runs, with the files kept in
// memory. Properties: the file ends in one usage error, or in parts whose
// argument lists are options the parser knows, each of which it accepts or
// refuses with a usage error; no path, name or message carries a NUL, a
// control byte or text that is not UTF-8, and no message line runs on.

#include "cli/ferrolay_gen.h"
#include "cli/gen_options.h"
#include "cli/parts_batch.h"
#include "cli/parts_file.h"
#include "core/record/message_quote.h"
#include "core/save/output.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

using namespace ferrolay;

namespace {

[[noreturn]] void fault(const char* what, std::string_view detail = {})
{
    const std::string shown = messageExcerpt(detail, 400);
    std::fprintf(stderr, "parts_fuzz: %s\n%s\n", what, shown.c_str());
    std::abort();
}

bool hasControl(std::string_view s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return true;
    return false;
}

// A path, a name, an argument: one line of UTF-8 text.
void checkText(const char* what, std::string_view s)
{
    if (s.find('\0') != std::string_view::npos)
        fault(what, s);
    if (invalidUtf8At(s) != std::string_view::npos)
        fault(what, s);
}

void checkPlain(const char* what, std::string_view s)
{
    checkText(what, s);
    if (hasControl(s))
        fault(what, s);
}

// Messages: lines of text, each bounded (a path may be long, a value not).
void checkMessages(std::string_view text)
{
    checkText("message not UTF-8 or with a NUL", text);
    while (!text.empty()) {
        const auto nl = text.find('\n');
        const std::string_view line = text.substr(0, nl);
        if (hasControl(line))
            fault("control byte in a message", line);
        if (line.size() > 9000)
            fault("message line runs on", line);
        if (nl == std::string_view::npos)
            break;
        text.remove_prefix(nl + 1);
    }
}

struct MemoryFile : Output {
    void open() override {}
    void write(std::string_view bytes) override { size += bytes.size(); }
    void commit() override {}
    std::size_t size = 0;
};

// What the run reads as a count: the number at the start, blanks between
// its digits passed over.
double countIn(const std::string& text)
{
    std::string packed;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\v' && c != '\f')
            packed += c;
    return std::fabs(std::strtod(packed.c_str(), nullptr));
}

// One execution stays short: a few hundred pads at most, and no page.
bool worthRunning(const cli::GenRequest& r)
{
    if (r.pdf)
        return false;
    const double n = countIn(r.job.entries.Text2);
    const bool grid = r.job.family == Family::Bga || r.job.family == Family::Xbga;
    if (!(n <= 400))
        return false;
    return !grid
        || (countIn(r.job.entries.Text3) <= 400 && n * countIn(r.job.entries.Text3) <= 600);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 64 * 1024)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string batchArgs[] = {"--parts",    "fuzz/parts.yaml", "--tango-dir",
                                     "fuzz/tango", "--kicad-lib",     "fuzz/L.pretty"};
    const cli::GenRequest batch = cli::parseArguments(batchArgs);

    cli::PartsFile file;
    std::vector<cli::PartCall> calls;
    try {
        file = cli::parsePartsFile(*batch.parts, text);
        calls = cli::partCalls(file, batch);
    } catch (const cli::UsageError& e) {
        if (e.message.empty())
            fault("usage error without words");
        checkMessages(e.message);
        return 0;
    }
    if (calls.size() != file.parts.size())
        fault("a part without its call");

    const std::size_t kRun = 3;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const cli::PartCall& c = calls[i];
        checkPlain("part name", c.name);
        for (const std::string& f : c.files)
            checkPlain("file of a part", f);
        for (const std::string& w : c.warnings)
            checkMessages(w);
        const std::vector<std::string> args = cli::partArguments(c);
        for (const std::string& a : args) {
            checkText("argument", a);
            const auto eq = a.find('=');
            if (!a.starts_with("--") || !cli::optionNamed(a.substr(0, eq)))
                fault("argument the parser does not know", a);
        }
        cli::GenRequest request;
        try {
            request = cli::parseArguments(args);
        } catch (const cli::UsageError& e) {
            checkMessages(e.message);
            continue;
        }
        if (request.parts || request.tangoDir || request.report || request.jobs)
            fault("a part steers the batch");
        if (i >= kRun || !worthRunning(request))
            continue;
        StringOutput out;
        std::ostringstream err;
        const int status = cli::runFerrolayGen(args, out, err, false, [](const std::string&) {
            return std::unique_ptr<Output>(new MemoryFile);
        });
        if (status < 0 || status > 2)
            fault("exit status");
        if (status != 0 && err.str().empty())
            fault("a failed part without a message");
        checkMessages(err.str());
    }
    return 0;
}
