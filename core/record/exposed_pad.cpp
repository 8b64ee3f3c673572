#include "exposed_pad.h"

#include "conversions.h"
#include "record_meaning.h"
#include "run_error.h"

#include <string>
#include <string_view>

namespace ferrolay {

namespace {

double side(const EntryValue& v)
{
    if (v.empty())
        throw RunError("\"" + std::string(v.caption)
                       + "\" está vazio: o pad exposto precisa dos dois lados.");
    const double mils = v.mils();
    if (!(mils > 0))
        throw RunError("\"" + std::string(v.caption)
                       + "\" deve ser maior que zero; deixe os dois lados vazios para não ter "
                         "pad exposto.");
    return mils;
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

std::optional<ExposedPadSize> readExposedPad(const FootprintState& s, const EntryValues& e)
{
    if (!e.exposedW || !e.exposedL)
        return std::nullopt;
    if (const char* why = exposedPadRefusal(isGrid(s), isTurned(s)))
        throw RunError(why);
    const double w = side(*e.exposedW);
    const double l = side(*e.exposedL);
    // Two rows run along x: W is across them, along y.
    if (inFourRows(s))
        return ExposedPadSize{w, l};
    return ExposedPadSize{l, w};
}

int exposedPadNumber(int pins, bool fourRows)
{
    const double n = pins;
    const char* label = caption(Caption::Pins);
    if (fourRows)
        return toInt16(n / 2 + n / 4, label) + toInt16(n / 4, label) + 1;
    return toInt16(n / 2, label) * 2 + 1;
}

} // namespace ferrolay
