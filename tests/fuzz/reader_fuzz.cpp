// Fuzz target over the reader of the program's own Tango files. Any bytes
// must end in a drawing or in a RunError that names a line of the input;
// anything else aborts. A drawing must also write back to a file that reads
// as the same drawing, or the reader accepts what the writer cannot say.

#include "core/record/run_error.h"
#include "core/save/output.h"
#include "core/tango/drawing_reader.h"
#include "tests/common/drawing_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

using namespace ferrolay;

namespace {

[[noreturn]] void fault(const char* what, std::string_view detail = {})
{
    std::fprintf(stderr, "reader_fuzz: %s%s%.*s\n", what, detail.empty() ? "" : ": ",
                 static_cast<int>(detail.size()), detail.data());
    std::abort();
}

// The outcome of one read: the drawing written back, or the error message.
struct Outcome {
    std::optional<std::string> written;
    std::string error;
};

Outcome readInPieces(std::string_view input, std::size_t piece)
{
    Outcome o;
    try {
        DrawingReader r;
        for (std::size_t at = 0; at < input.size(); at += piece)
            r.feed(input.substr(at, piece));
        const Drawing d = r.finish();
        StringOutput out;
        writeDrawing(d, out);
        o.written = std::move(out.text);
    } catch (const RunError& e) {
        o.error = e.what();
    } catch (const std::exception& e) {
        fault("unexpected exception", e.what());
    } catch (...) {
        fault("unexpected exception of unknown type");
    }
    return o;
}

// "Linha N, coluna M: ..." with N a line of the input: at most one past the
// last line end, for a cut last line or a missing header line.
void checkNamesALine(const std::string& m, std::string_view input)
{
    constexpr std::string_view kLine = "Linha ";
    if (m.compare(0, kLine.size(), kLine) != 0)
        fault("RunError without \"Linha \"", m);
    std::size_t i = kLine.size();
    long n = 0;
    while (i < m.size() && m[i] >= '0' && m[i] <= '9' && n < 1'000'000'000)
        n = n * 10 + (m[i++] - '0');
    const auto lines = static_cast<long>(std::count(input.begin(), input.end(), '\n')) + 1;
    if (i == kLine.size() || n < 1 || n > lines || m.compare(i, 9, ", coluna ") != 0)
        fault("RunError that names no line of the input", m);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const Outcome whole = readInPieces(input, std::max<std::size_t>(size, 1));
    // Lines cut across feeds must read exactly as whole ones.
    const Outcome cut = readInPieces(input, size % 13 + 1);
    if (whole.written != cut.written || whole.error != cut.error)
        fault("fed in pieces, the input reads otherwise");
    if (!whole.written) {
        checkNamesALine(whole.error, input);
        return 0;
    }
    const Outcome again = readInPieces(*whole.written, whole.written->size());
    if (!again.written)
        fault("the drawing written back is refused", again.error);
    if (*again.written != *whole.written)
        fault("the drawing written back reads as another drawing");
    return 0;
}
