/*
 * Carries out one generation run: turns the entry texts into record fields, refuses counts beyond
 * the limits, then sends the header and the pads through a RecordWriter to the output. The order
 * matters, since Generator works on the record filled here and the output is opened only after the
 * checks and committed only after the last flush.
 */
#include "run.h"

#include "conversions.h"
#include "generation_limits.h"
#include "generator.h"
#include "record_writer.h"
#include "run_error.h"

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

double readLength(const std::string& text, double unit, const char* label)
{
    // The product is what gets checked, since a finite entry can overflow once multiplied by the
    // unit.
    return finite(entryValue(text, label) * unit, label);
}

namespace {

void readEntries(FootprintState& s, const EntryTexts& e)
{
    const bool grid = s.bga == 1;
    const char* countLabel = grid ? "No. Colunas Nx" : "No. Pinos";
    s.N = toInt16(entryValue(e.Text2, countLabel), countLabel);
    s.d = readLength(e.Text3, s.Unit, grid ? "No. Linhas  Ny" : "Dimensão  A");
    s.l = wholeMils(readLength(e.Text4, s.Unit, "Comprimento  B"));
    s.st = readLength(e.Text5, s.Unit, "Passo  C");
    s.w = wholeMils(readLength(e.Text6, s.Unit, "Largura  D"));
    // Two mils less than the rounded width: 24 gives 22.
    s.wround = toInt16(std::floor(s.w + 0.5) - 2, "Largura  D menos 2");
    // Otherwise the swell already in the record stays.
    if (!grid && s.angle == 1 && e.Text7)
        s.swell = toInt16(wholeMils(readLength(*e.Text7, s.Unit, "Swell Masc. Solda")),
                          "Swell Masc. Solda");
}

} // namespace

void generate(FootprintState& s, const EntryTexts& e, Output& out)
{
    readEntries(s, e);

    // Refuse what cannot be written before anything is opened.
    const bool grid = s.bga == 1;
    if (grid) {
        // Text3 is read again because s.d holds it multiplied by the unit: 10 rows in millimetres
        // are 393.7 there.
        checkGridLimits(toInt16(entryValue(e.Text2, "No. Colunas Nx"), "No. Colunas Nx"),
                        toInt16(entryValue(e.Text3, "No. Linhas  Ny"), "No. Linhas  Ny"));
    } else {
        // The real divisor keeps the fraction for toInt16 to deal with: 50 QFP pins arrive as
        // 12.5.
        s.npr = toInt16(s.qfp == 1 ? s.N / 4.0 : s.N / 2.0, "pinos por fileira");
        checkRowPins(s.npr);
    }

    out.open();
    RecordWriter writer(out);
    writer.header();
    Generator g(s, writer);
    if (grid)
        g.bgaplot(e);
    else
        g.padRows();
    // The writer flushes by itself only when a block fills, so the remainder must go out before
    // the commit.
    writer.flush();
    out.commit();
}

void generateFile(FootprintState& s, const EntryTexts& e)
{
    // If generate throws, this object's destructor discards the temporary file.
    AtomicFileOutput out(s.filename);
    generate(s, e, out);
}

} // namespace ferrolay
