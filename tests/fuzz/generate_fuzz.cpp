// Fuzz target over one whole generation run. The input is text:
//   line 1: family unit angle swell   e.g. "qfp mm 45 6"
//   lines 2 to 6: the entry texts Text2 to Text6; an optional line 7: Text7.
// A run must end in a well-formed file or a RunError; anything else aborts.

#include "core/record/job.h"
#include "core/record/run_error.h"
#include "core/save/output.h"
#include "core/tango/run.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

using namespace ferrolay;

namespace {

[[noreturn]] void fault(const char* what)
{
    std::fprintf(stderr, "generate_fuzz: %s\n", what);
    std::abort();
}

// Checks the file as it streams past, so the largest grids cost no memory:
// printable ASCII only, every line ended by CR LF, and the calls in order.
class CheckingOutput : public Output {
public:
    void open() override
    {
        if (opened)
            fault("open() called twice");
        opened = true;
    }
    void write(std::string_view bytes) override
    {
        if (!opened || committed)
            fault("write() outside open() and commit()");
        for (char ch : bytes) {
            auto c = static_cast<unsigned char>(ch);
            if (afterCr && c != '\n')
                fault("CR not followed by LF");
            if (c == '\n' && !afterCr)
                fault("LF without CR");
            if (c != '\r' && c != '\n' && (c < 0x20 || c > 0x7e))
                fault("byte outside printable ASCII");
            afterCr = c == '\r';
            last = c;
        }
        size += bytes.size();
    }
    void commit() override
    {
        if (!opened || committed)
            fault("commit() without open() or twice");
        if (size == 0 || last != '\n')
            fault("file does not end with CR LF");
        committed = true;
    }

    bool opened = false;
    bool committed = false;
    bool afterCr = false;
    unsigned char last = 0;
    std::size_t size = 0;
};

std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> out;
    while (true) {
        auto nl = text.find('\n');
        out.push_back(text.substr(0, nl));
        if (nl == std::string_view::npos)
            return out;
        text.remove_prefix(nl + 1);
    }
}

std::vector<std::string_view> splitWords(std::string_view line)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ')
            ++i;
        if (i > start)
            out.push_back(line.substr(start, i - start));
    }
    return out;
}

Job jobFrom(std::string_view input)
{
    Job job;
    auto lines = splitLines(input);
    auto words = splitWords(lines[0]);
    auto word = [&](std::size_t i) { return i < words.size() ? words[i] : std::string_view{}; };
    if (auto f = familyNamed(word(0)))
        job.family = *f;
    else if (!word(0).empty())
        job.family = static_cast<Family>(static_cast<unsigned char>(word(0)[0]) % 4);
    job.millimetres = word(1) == "mm";
    job.turned = word(2) == "45";
    // Any 16-bit swell, wrapped, so the 16-bit sums around it are reached.
    long long swell = 0;
    std::string_view sw = word(3);
    if (std::from_chars(sw.data(), sw.data() + sw.size(), swell).ec == std::errc())
        job.swell = static_cast<i16>(static_cast<std::uint16_t>(swell));

    std::string* texts[] = {&job.entries.Text2, &job.entries.Text3, &job.entries.Text4,
                            &job.entries.Text5, &job.entries.Text6};
    for (std::size_t i = 0; i < 5; ++i)
        *texts[i] = i + 1 < lines.size() ? std::string(lines[i + 1]) : std::string();
    if (lines.size() > 6)
        job.entries.Text7 = std::string(lines[6]);
    return job;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Job job = jobFrom({reinterpret_cast<const char*>(data), size});
    FootprintState s = stateFor(job);
    CheckingOutput out;
    try {
        generate(s, job.entries, out);
    } catch (const RunError& e) {
        if (out.committed)
            fault("RunError after commit()");
        if (std::string_view(e.what()).empty())
            fault("RunError without a message");
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "generate_fuzz: unexpected exception: %s\n", e.what());
        std::abort();
    } catch (...) {
        fault("unexpected exception of unknown type");
    }
    if (!out.committed)
        fault("a run returned without commit()");
    return 0;
}
