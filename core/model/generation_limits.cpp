#include "generation_limits.h"

#include "core/record/number_text.h"
#include "core/record/run_error.h"

#include <algorithm>
#include <cmath>

namespace ferrolay {

void checkGridLimits(int nx, int ny)
{
    if (nx > kMaxGridColumns || ny > kMaxGridRows)
        throw RunError("A grade de " + num(nx) + " colunas por " + num(ny)
                       + " linhas excede o limite de " + num(kMaxGridColumns) + " colunas e "
                       + num(kMaxGridRows) + " linhas.");
}

void checkRowPins(int npr)
{
    if (npr > kMaxRowPins)
        throw RunError("Cada fileira teria " + num(npr) + " pinos; o máximo é " + num(kMaxRowPins)
                       + " por fileira.");
    if (npr < 0)
        throw RunError("O número de pinos é negativo: uma fileira teria " + num(npr) + " pinos.");
}

namespace {

constexpr const char* kSwell = caption(Caption::Swell);
// The outline around a turned pad is its width plus twice the swell.
constexpr int kMaxSwell = 16383, kMinSwell = -16384;

[[noreturn]] void failSwell(double mils, double unit)
{
    throw RunError("\"" + std::string(kSwell) + "\" (" + inUnit(mils, unit)
                   + ") está além do que o arquivo Tango comporta: o swell vai de "
                   + inUnit(kMinSwell, unit) + " a " + inUnit(kMaxSwell, unit) + ".");
}

} // namespace

i16 readSwell(const EntryValue& swell)
{
    const double mils = swell.fileMils();
    if (!(mils >= -32768 && mils <= 32767))
        failSwell(swell.value() * swell.unit, swell.unit);
    return static_cast<i16>(mils);
}

i16 doubledSwell(i16 swellMils, double unit)
{
    if (swellMils < kMinSwell || swellMils > kMaxSwell)
        failSwell(swellMils, unit);
    return static_cast<i16>(2 * swellMils);
}

std::string inUnit(double mils, double unit)
{
    if (!std::isfinite(mils))
        return "infinito";
    if (unit == 1)
        return plainReal(mils) + " mils";
    // Three decimals are as fine as anyone types millimetres.
    return plainReal(std::round(mils / unit * 1000) / 1000) + " mm";
}

std::string typedLength(const char* label, double mils, double unit)
{
    return "\"" + std::string(label) + "\" (" + inUnit(mils, unit) + ")";
}

std::string typedCount(const char* label, int n)
{
    return "\"" + std::string(label) + "\" (" + num(n) + ")";
}

double markerSpill(double v, int move, bool xAxis)
{
    // The labels' corners lie from x - 173 to x + 45 and from y - 143 to
    // y - 35 of the moved point; the arc stays at the first.
    const int least = xAxis ? -173 : -143, most = xAxis ? 45 : -35;
    const double f = std::floor(v);
    const double low = f + std::min({0, move, move + least});
    const double high = f + std::max({0, move, move + most});
    if (!(low >= -32768))
        return low + 32768;
    if (!(high <= 32767))
        return high - 32767;
    return 0;
}

void failBeyondFile(const std::string& entries, const std::string& largest, double centre,
                    double unit)
{
    std::string text = entries + " põe o footprint além do que o arquivo Tango comporta: de "
        + inUnit(-32768 - centre, unit) + " a " + inUnit(32767 - centre, unit)
        + " a partir do centro.";
    text += largest.empty() ? " Reduza as entradas para que o footprint caiba nessa faixa."
                            : " " + largest;
    throw RunError(text);
}

void failTooLargeToCompute(const std::string& entries)
{
    throw RunError(entries + " dão um footprint grande demais para ser calculado.");
}

void failPadWidth(double mils, double unit)
{
    // The turned pads are written two mils narrower, in 16 bits.
    throw RunError(typedLength(caption(Caption::WidthD), mils, unit)
                   + " está além do que o arquivo Tango comporta: a largura vai de "
                   + inUnit(-32766, unit) + " a " + inUnit(32769, unit) + ".");
}

void failStoredFamily(int qfp)
{
    throw RunError("A família gravada nas configurações (qfp = " + num(qfp)
                   + ") não é SOJ nem QFP. Escolha a família na janela e gere de novo.");
}

void failCountOutside(const char* label, int n, int least, int most)
{
    throw RunError(typedCount(label, n) + " está fora do que o cálculo comporta: use de "
                   + num(least) + " a " + num(most) + ".");
}

} // namespace ferrolay
