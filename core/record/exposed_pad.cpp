#include "exposed_pad.h"

#include "conversions.h"
#include "run_error.h"

#include <string>
#include <string_view>

namespace ferrolay {

namespace {

bool blank(std::string_view t) { return t.find_first_not_of(" \t") == std::string_view::npos; }

double side(const std::string& text, double unit, const char* label)
{
    if (blank(text))
        throw RunError("\"" + std::string(label)
                       + "\" está vazio: o pad exposto precisa dos dois lados.");
    const double v = finite(entryValue(text, label) * unit, label);
    if (!(v > 0))
        throw RunError("\"" + std::string(label)
                       + "\" deve ser maior que zero; deixe os dois lados vazios para não ter "
                         "pad exposto.");
    return v;
}

} // namespace

const char* exposedPadRefusal(bool grid, bool turned)
{
    if (grid)
        return "O pad exposto é de fileiras de pinos (SOJ e QFP): uma grade de esferas não tem "
               "pad central.";
    if (turned)
        return "O pad exposto só existe a 0 graus: a 45 graus as fileiras giram e o pad central "
               "não teria a mesma orientação.";
    return nullptr;
}

std::optional<ExposedPadSize> readExposedPad(const FootprintState& s, const EntryTexts& e)
{
    if (blank(e.TextEpW) && blank(e.TextEpL))
        return std::nullopt;
    if (const char* why = exposedPadRefusal(s.bga == 1, s.angle == 1))
        throw RunError(why);
    const double w = side(e.TextEpW, s.Unit, kExposedPadW);
    const double l = side(e.TextEpL, s.Unit, kExposedPadL);
    // Two rows run along x: W is across them, along y.
    if (s.qfp == 1)
        return ExposedPadSize{w, l};
    return ExposedPadSize{l, w};
}

int exposedPadNumber(int pins, bool fourRows)
{
    const double n = pins;
    if (fourRows)
        return toInt16(n / 2 + n / 4, "No. Pinos") + toInt16(n / 4, "No. Pinos") + 1;
    return toInt16(n / 2, "No. Pinos") * 2 + 1;
}

} // namespace ferrolay
