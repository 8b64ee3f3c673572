/*
 * Turns the texts of the entry boxes into footprint records: pads in two or four rows, straight or
 * at 45 degrees, or a grid of balls. A run reads the entries into the shared state, checks the
 * limits, opens the output and then writes the rows or the grid. The row procedures take no
 * arguments: the caller first puts a row's centre, direction and base number into the state, and
 * Padplot or bgarow then steps the pin while xypcalc fills in its coordinates.
 */
#include "generator.h"

#include "board.h"
#include "run.h"

#include "conversions.h"
#include "run_error.h"

#include <cmath>
#include <string>

namespace ferrolay {

namespace {

const double kRoot2 = std::sqrt(2.0);
const double kRoot8 = std::sqrt(8.0);

constexpr const char* kMarker = "coordenada do marcador do pino 1";

std::string num(int v) { return std::to_string(v); }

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
        throw RunError("Cada fileira teria " + num(npr) + " pinos; o máximo é "
                       + num(kMaxRowPins) + " por fileira.");
    if (npr < 0)
        throw RunError("O número de pinos é negativo: uma fileira teria " + num(npr) + " pinos.");
}

// One side of the package: (xo, yo) is the row's centre and (ux, uy) the direction in which its
// pin numbers rise, with both parts 1 or -1 at 45 degrees.
struct Row {
    int pinbase; // numerator of N: 0, N/4, N/2, N/2 + N/4
    double xo, yo, ux, uy;
};

// Restores N to the column count when a grid run ends, however it ends:
// the doubling only centres the rows and must not reach the saved settings.
class ColumnCountGuard {
public:
    explicit ColumnCountGuard(FootprintState& s) : s_(s) {}
    ~ColumnCountGuard() { s_.N = s_.nx; }
    ColumnCountGuard(const ColumnCountGuard&) = delete;
    ColumnCountGuard& operator=(const ColumnCountGuard&) = delete;

private:
    FootprintState& s_;
};

double readLength(const std::string& text, double unit, const char* label)
{
    return finite(entryValue(text, label) * unit, label);
}

void readEntries(FootprintState& s, const EntryTexts& e)
{
    const bool grid = s.bga == 1;
    const char* countLabel = grid ? "No. Colunas Nx" : "No. Pinos";
    s.N = toInt16(entryValue(e.Text2, countLabel), countLabel);
    // For a grid this text is the row count, so d gets that count times the unit; bgaplot reads
    // the text again as a plain number.
    s.d = readLength(e.Text3, s.Unit, grid ? "No. Linhas  Ny" : "Dimensão  A");
    s.l = wholeMils(readLength(e.Text4, s.Unit, "Comprimento  B"));
    s.st = readLength(e.Text5, s.Unit, "Passo  C");
    s.w = wholeMils(readLength(e.Text6, s.Unit, "Largura  D"));
    s.wround = toInt16(std::floor(s.w + 0.5) - 2, "Largura  D menos 2");
    if (!grid && s.angle == 1 && e.Text7)
        s.swell = toInt16(wholeMils(readLength(*e.Text7, s.Unit, "Swell Masc. Solda")),
                          "Swell Masc. Solda");
}

// Lays out the sides in numbering order: 24 pins start from bases 0, 6, 12 and 18 on four sides,
// or 0 and 12 on two. In both layouts (uy, -ux) points away from the centre for each row, which
// the ticks, the marker and the outline rely on.
void writeRows(FootprintState& s, Generator& g)
{
    const double n = s.N;
    const double xc = s.xc, yc = s.yc, d = s.d;
    Row rows[4];
    int count = 0;
    const bool four = s.qfp == 1;
    if (s.angle == 1) {
        // Half the straight part of a stroke, measured on each axis; its round ends add w. With l
        // = 80 and w = 24, 56 / 2.83 = 19.8 is floored to 19.
        s.ext = std::floor((s.l - s.w) / kRoot8);
        const double k = d / kRoot8;
        rows[count++] = {0, xc - k, yc - k, 1, -1};
        if (four)
            rows[count++] = {toInt16(n / 4, "pinbase"), xc + k, yc - k, 1, 1};
        rows[count++] = {toInt16(n / 2, "pinbase"), xc + k, yc + k, -1, 1};
        if (four)
            rows[count++] = {toInt16(n / 2 + n / 4, "pinbase"), xc - k, yc + k, -1, -1};
    } else {
        s.ext = (s.l - s.w) / 2;
        rows[count++] = {0, xc, yc - d / 2, 1, 0};
        if (four)
            rows[count++] = {toInt16(n / 4, "pinbase"), xc + d / 2, yc, 0, 1};
        rows[count++] = {toInt16(n / 2, "pinbase"), xc, yc + d / 2, -1, 0};
        if (four)
            rows[count++] = {toInt16(n / 2 + n / 4, "pinbase"), xc - d / 2, yc, 0, -1};
    }
    finite(s.ext, "Comprimento  B menos Largura  D");
    for (int i = 0; i < count; ++i) {
        s.pinbase = static_cast<i16>(rows[i].pinbase);
        s.xo = finite(rows[i].xo, "Dimensão  A");
        s.yo = finite(rows[i].yo, "Dimensão  A");
        s.ux = rows[i].ux;
        s.uy = rows[i].uy;
        g.Padplot();
    }
}

} // namespace

void generate(FootprintState& s, const EntryTexts& e, Output& out)
{
    readEntries(s, e);

    // Refuse what cannot be written before anything is opened.
    const bool grid = s.bga == 1;
    if (grid) {
        checkGridLimits(toInt16(entryValue(e.Text2, "No. Colunas Nx"), "No. Colunas Nx"),
                        toInt16(entryValue(e.Text3, "No. Linhas  Ny"), "No. Linhas  Ny"));
    } else {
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
        writeRows(s, g);
    writer.flush();
    out.commit();
}

void generateFile(FootprintState& s, const EntryTexts& e)
{
    AtomicFileOutput out(s.filename);
    generate(s, e, out);
}

// Places the current pin relative to its row's centre. The constant c is the middle position: N =
// 24 gives 26 / 4 = 6.5 with qfp = 0, the middle of 12 pins, and 28 / 8 = 3.5 with qfp = 1, the
// middle of 6.
void Generator::xypcalc()
{
    FootprintState& s = s_;
    // A 45-degree direction has length root 2, so a pitch of 50 becomes 35.36 per axis and the
    // pins stay 50 apart.
    const double a = s.angle == 1 ? s.st / kRoot2 : s.st;
    const i16 rows = add16(s.qfp, 1, "qfp + 1");
    const i16 numer = add16(mul16(rows, 2, "(qfp + 1) × 2"), s.N, "(qfp + 1) × 2 + N");
    const i16 denom = mul16(rows, 4, "(qfp + 1) × 4");
    if (denom == 0)
        throw RunError("Divisão por zero no cálculo da posição dos pinos (qfp = " + num(s.qfp) + ").");
    const double c = static_cast<double>(numer) / static_cast<double>(denom);
    if (s.pin < 0 || s.pin > kMaxRowPins)
        checkRowPins(s.pin);
    s.X[s.pin] = finite((s.pin - c) * (a * s.ux) + s.xo, "posição dos pinos");
    s.Y[s.pin] = finite((s.pin - c) * (a * s.uy) + s.yo, "posição dos pinos");
}

void Generator::Padplot()
{
    FootprintState& s = s_;
    const i16 end = s.npr;
    if (end > kMaxRowPins || end < 0)
        checkRowPins(end);
    std::string name;
    // The counter is the state's own pin because xypcalc reads it; after the loop it is one past
    // the last pin.
    for (s.pin = 1; s.pin <= end; s.pin = add16(s.pin, 1, "pin")) {
        xypcalc();
        const double px = s.X[s.pin];
        const double py = s.Y[s.pin];
        const i16 number = add16(s.pin, s.pinbase, "pin + pinbase");
        name = num(number);
        // Outward across the row, from reach + 30 to reach + 50.
        auto tick = [&](double reach) {
            if (number % 10 == 0)
                w_.line12(std::floor(px + (reach + 30) * s.uy), std::floor(py - (reach + 30) * s.ux),
                          std::floor(px + (reach + 50) * s.uy), std::floor(py - (reach + 50) * s.ux));
        };
        auto marker = [&](double outX, double outY) {
            if (s.pin != 1 || s.pinbase != 0)
                return;
            i16 x = toInt16(std::floor(s.X[1] + outX * s.uy), kMarker);
            i16 y = toInt16(std::floor(s.Y[1] - outY * s.ux), kMarker);
            i16 dx = 0, dy = 0;
            Put_bola(x, y, dx, dy);
        };
        if (s.angle == 1) {
            const double ext = s.ext;
            // The stroke runs across the row, since (-ux, uy) is at right angles to (ux, uy) here.
            // The second line follows the same path with the swell added on both sides: 24 and 4
            // give 32.
            const double x1 = std::floor(px - s.ux * ext), y1 = std::floor(py + s.uy * ext);
            const double x2 = std::floor(px + s.ux * ext), y2 = std::floor(py - s.uy * ext);
            w_.padElRow(s.wround, name, std::floor(px), std::floor(py));
            w_.line(s.w, 0, x1, y1, x2, y2);
            w_.line(mul16(2, s.swell, "2 × swell") + s.w, 10, x1, y1, x2, y2);
            tick(ext);
            marker(ext + 30, ext + 60);
        } else {
            const double h = s.l / 2;
            if (s.ux != 0)
                w_.padSq(s.w, s.l, name, std::floor(px), std::floor(py));
            else
                w_.padSq(s.l, s.w, name, std::floor(px), std::floor(py));
            tick(h);
            marker(h + 50, h + 50);
        }
    }
    // An empty row has no pins to draw an outline along.
    if (end == 0)
        return;
    // The outline lies on the inner side, opposite the ticks. Straight rows with l = 80 and w = 24
    // have ext = 28, so it runs 48 from the pad centres, past pad ends at 40.
    const double k = s.ext + 20;
    w_.line10(std::floor(s.X[1] - k * s.uy), std::floor(s.Y[1] + k * s.ux),
              std::floor(s.X[end] - k * s.uy), std::floor(s.Y[end] + k * s.ux));
}

void Generator::Put_bola(i16& x, i16& y, i16& dx, i16& dy)
{
    // The arc is drawn before the shift, so dx and dy move only the texts; the caller's x and y
    // keep the shifted values.
    w_.arc(x, y);
    x = add16(x, dx, kMarker);
    y = add16(y, dy, kMarker);
    const i16 refdes[6] = {sub16(x, 119, kMarker), sub16(y, 139, kMarker),
                           sub16(x, 123, kMarker), sub16(y, 143, kMarker),
                           add16(x, 45, kMarker),  sub16(y, 95, kMarker)};
    w_.text(".REFDES", refdes);
    const i16 type[6] = {sub16(x, 169, kMarker), sub16(y, 79, kMarker),
                         sub16(x, 173, kMarker), sub16(y, 83, kMarker),
                         sub16(x, 79, kMarker),  sub16(y, 35, kMarker)};
    w_.text(".TYPE", type);
}

// Turns a point 45 degrees about (xc, yc): 100 to the right becomes +70.7 in x and -70.7 in y.
// Both results are computed before either argument is overwritten, as each needs both old values.
void Generator::rotang(double& x, double& y)
{
    if (s_.angle != 1)
        return;
    const double xc = s_.xc, yc = s_.yc;
    const double nx = (xc + (x - xc) / kRoot2) + (y - yc) / kRoot2;
    const double ny = (yc + (y - yc) / kRoot2) - (x - xc) / kRoot2;
    y = ny;
    x = nx;
}

void Generator::bgaplot(const EntryTexts& e)
{
    FootprintState& s = s_;
    s.nx = toInt16(entryValue(e.Text2, "No. Colunas Nx"), "No. Colunas Nx");
    s.ny = toInt16(entryValue(e.Text3, "No. Linhas  Ny"), "No. Linhas  Ny");
    s.st = readLength(e.Text5, s.Unit, "Passo  C");
    s.w = readLength(e.Text6, s.Unit, "Largura  D");
    checkGridLimits(s.nx, s.ny);

    ColumnCountGuard restoreN(s);
    s.npr = s.nx;
    // With qfp at 0, xypcalc centres a row of N / 2 pins, hence the doubling: 5 columns give N =
    // 10 and a middle of 12 / 4 = 3.
    s.N = mul16(2, s.nx, "2 × No. Colunas Nx");
    s.qfp = 0;

    const i16 lastRow = sub16(s.ny, 1, "No. Linhas  Ny menos 1");
    for (s.pinbase = 0; s.pinbase <= lastRow; ++s.pinbase) {
        // The letters are indexed from 1: rows 0 to 19 take entries 1 to 20, row 20 takes entry 1
        // twice, row 41 entry 2 twice.
        if (s.pinbase < 20)
            s.rowname = s.rowletters[s.pinbase + 1];
        else
            s.rowname = s.rowletters[s.pinbase / 20] + s.rowletters[s.pinbase % 20 + 1];
        s.ext = -s.st;
        s.xo = s.xc;
        s.ux = 1;
        s.uy = 0;
        // Row 0 has the highest y: 5 rows at pitch 50 lie at +100, +50, 0, -50 and -100 from yc.
        s.yo = (lastRow / 2.0 - s.pinbase) * s.st + s.yc;
        if (s.angle == 1) {
            const double xo = s.xo;
            s.xo = (s.xc + (xo - s.xc) / kRoot2) + (s.yo - s.yc) / kRoot2;
            s.yo = (s.yc + (s.yo - s.yc) / kRoot2) - (xo - s.xc) / kRoot2;
            s.ux = 1;
            s.uy = -1;
            s.ext = s.ext / kRoot2;
        }
        bgarow();
    }

    // The outline runs one pitch beyond the outer balls: with 5 columns at pitch 50 they end at
    // 100 and the edge is at 150.
    const double hx = add16(s.nx, 1, "No. Colunas Nx + 1") / 2.0 * s.st;
    const double hy = add16(s.ny, 1, "No. Linhas  Ny + 1") / 2.0 * s.st;
    const double xl = s.xc - hx, xr = s.xc + hx, yb = s.yc - hy, yt = s.yc + hy;
    const double edges[4][4] = {
        {xl, yb, xl, yt}, {xl, yt, xr, yt}, {xr, yt, xr, yb}, {xr, yb, xl, yb}};
    for (const auto& edge : edges) {
        double x1 = edge[0], y1 = edge[1], x2 = edge[2], y2 = edge[3];
        rotang(x1, y1);
        rotang(x2, y2);
        w_.line10(std::floor(x1), std::floor(y1), std::floor(x2), std::floor(y2));
    }

    double mx = s.xc - add16(s.nx, 2, "No. Colunas Nx + 2") / 2.0 * s.st;
    double my = s.yc + add16(s.ny, 2, "No. Linhas  Ny + 2") / 2.0 * s.st;
    rotang(mx, my);
    i16 x = toInt16(std::floor(mx), kMarker);
    i16 y = toInt16(std::floor(my), kMarker);
    i16 dx = 150, dy = 150;
    Put_bola(x, y, dx, dy);
}

void Generator::bgarow()
{
    FootprintState& s = s_;
    const i16 end = s.nx;
    if (end > kMaxGridColumns)
        checkGridLimits(end, 0);
    const bool firstRow = s.rowname == "A";
    for (s.pin = 1; s.pin <= end; ++s.pin) {
        xypcalc();
        const double px = s.X[s.pin];
        const double py = s.Y[s.pin];
        // Unless xbga is 0, only odd sums get a pad: columns 1, 3, 5 in row 0 and 2, 4 in row 1.
        // The ticks below do not depend on a pad being there.
        if (s.xbga == 0 || add16(s.pinbase, s.pin, "pinbase + pin") % 2 != 0)
            w_.padElGrid(s.w, s.rowname, s.pin, std::floor(px), std::floor(py));
        if (firstRow && std::floor(s.pin / 10.0) * 10 == s.pin)
            w_.line12(std::floor(px + s.uy * s.ext), std::floor(py - s.ux * s.ext),
                      std::floor(px + 1.5 * s.ext * s.uy), std::floor(py - 1.5 * s.ext * s.ux));
    }
}

} // namespace ferrolay
