#include "drawings.h"

#include "fonts.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace ferrolay::ui {

namespace {

const QColor kGround(192, 192, 192);

class Sketch {
public:
    explicit Sketch(QPainter& p) : p_(p)
    {
        p_.setRenderHint(QPainter::Antialiasing);
        QFont f = arialFont();
        f.setPixelSize(11);
        f.setBold(true);
        p_.setFont(f);
    }

    void pad(double cx, double cy, double w, double h)
    {
        p_.setPen(QPen(Qt::black, 1));
        p_.setBrush(Qt::white);
        p_.drawRect(QRectF(cx - w / 2, cy - h / 2, w, h));
    }

    void ball(double cx, double cy, double r)
    {
        p_.setPen(QPen(Qt::black, 1));
        p_.setBrush(Qt::white);
        p_.drawEllipse(QPointF(cx, cy), r, r);
    }

    void thin(QPointF a, QPointF b)
    {
        p_.setPen(QPen(Qt::black, 0.6));
        p_.drawLine(a, b);
    }

    // A dimension between a and b. Wide spans carry their arrows inside;
    // narrow ones get them from outside, pointing in.
    void dimension(QPointF a, QPointF b)
    {
        const QPointF d = b - a;
        const double len = std::hypot(d.x(), d.y());
        const QPointF u = d / len;
        p_.setPen(QPen(Qt::black, 1));
        if (len >= 14) {
            p_.drawLine(a, b);
            arrow(a, -u);
            arrow(b, u);
        } else {
            p_.drawLine(a - u * 8, b + u * 8);
            arrow(a, u);
            arrow(b, -u);
        }
    }

    // A part's outline, where the drawing shows the part rather than its lands.
    void body(const QRectF& r)
    {
        p_.setPen(QPen(Qt::black, 1));
        p_.setBrush(Qt::NoBrush);
        p_.drawRect(r);
    }

    void band(double x, double top, double bottom)
    {
        p_.setPen(QPen(Qt::black, 3));
        p_.drawLine(QPointF(x, top), QPointF(x, bottom));
    }

    void text(double cx, double cy, const QString& s)
    {
        p_.setPen(Qt::black);
        p_.drawText(QRectF(cx - 14, cy - 7, 28, 14), Qt::AlignCenter, s);
    }

private:
    // Tip at `tip`, pointing along `u`.
    void arrow(QPointF tip, QPointF u)
    {
        // n is u turned by a quarter, which makes the head 5 units long and 4 wide. The pen is
        // left off, so dimension has to draw its line before its arrows.
        const QPointF n(-u.y(), u.x());
        const QPolygonF head{tip, tip - u * 5 + n * 2, tip - u * 5 - n * 2};
        p_.setPen(Qt::NoPen);
        p_.setBrush(Qt::black);
        p_.drawPolygon(head);
    }

    QPainter& p_;
};

// Two facing rows of horizontal pads; QFP adds the rows above and below.
void padRows(Sketch& k, bool fourRows)
{
    // Rows are centred on y 84, half the design height: five pads run from 60 to 108, seven from
    // 48 to 120. Columns at 40 and 149 lie evenly about 94.5, half the width.
    const int perRow = fourRows ? 5 : 7;
    const double pitch = 12;
    const double first = 84 - pitch * (perRow - 1) / 2;
    const double last = first + pitch * (perRow - 1);
    const double length = 24; // B
    const double width = 7;   // D
    const double left = 40;
    const double right = 149;

    for (int i = 0; i < perRow; ++i) {
        k.pad(left, first + i * pitch, length, width);
        k.pad(right, first + i * pitch, length, width);
    }
    if (fourRows) {
        for (int i = 0; i < 5; ++i) {
            const double x = 94.5 + (i - 2) * pitch;
            k.pad(x, 34, width, length);
            k.pad(x, 134, width, length);
        }
    }

    // A, centre to centre of the side rows, below everything.
    const double below = last + width / 2 + 2;
    k.thin({left, below}, {left, 158});
    k.thin({right, below}, {right, 158});
    k.dimension({left, 155}, {right, 155});
    k.text(94.5, 162, QStringLiteral("A"));

    // B, across the first pad of the left row.
    const double top = first - width / 2;
    k.thin({left - length / 2, top - 2}, {left - length / 2, top - 11});
    k.thin({left + length / 2, top - 2}, {left + length / 2, top - 11});
    k.dimension({left - length / 2, top - 8}, {left + length / 2, top - 8});
    k.text(left, top - 17, QStringLiteral("B"));

    // C, between the first two pads of the right row.
    const double outer = right + length / 2;
    k.thin({outer + 2, first}, {outer + 15, first});
    k.thin({outer + 2, first + pitch}, {outer + 15, first + pitch});
    k.dimension({outer + 12, first}, {outer + 12, first + pitch});
    k.text(outer + 22, first + pitch / 2, QStringLiteral("C"));

    // D, the width of the last pad of the left row.
    const double edge = left - length / 2;
    k.thin({edge - 2, last - width / 2}, {edge - 15, last - width / 2});
    k.thin({edge - 2, last + width / 2}, {edge - 15, last + width / 2});
    k.dimension({edge - 11, last - width / 2}, {edge - 11, last + width / 2});
    k.text(edge - 20, last + 11, QStringLiteral("D"));
}

// Four columns by five rows; the checkerboard shifts rows 2 and 4.
void grid(Sketch& k, bool checkerboard)
{
    const double pitch = 24;
    const double r = 7.5;
    // Both layouts centre on x 94: plain balls run from 58 to 130, while the checkerboard runs
    // from 52 to 136, because its shifted rows reach half a pitch, 12 units, further right.
    const double x0 = checkerboard ? 52 : 58;
    const double y0 = 24;
    auto x = [&](int col, int row) {
        return x0 + col * pitch + ((checkerboard && row % 2 == 1) ? pitch / 2 : 0);
    };
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 4; ++col)
            k.ball(x(col, row), y0 + row * pitch, r);

    const double bottom = y0 + 4 * pitch;
    const double lastRowRight = x(3, 4);
    // With the checkerboard the second row reaches furthest, to 52 + 72 + 12 + 7.5 = 143.5. The
    // lines for C start beyond this edge, so they do not cross a ball.
    const double rightmost = x(3, checkerboard ? 1 : 0) + r;

    // Nx under the columns.
    k.thin({x0, bottom + r + 2}, {x0, bottom + 27});
    k.thin({lastRowRight, bottom + r + 2}, {lastRowRight, bottom + 27});
    k.dimension({x0, bottom + 24}, {lastRowRight, bottom + 24});
    k.text((x0 + lastRowRight) / 2, bottom + 36, QStringLiteral("Nx"));

    // Ny beside the rows.
    const double side = x0 - r - 2;
    k.thin({side, y0}, {side - 22, y0});
    k.thin({side, bottom}, {side - 22, bottom});
    k.dimension({side - 18, y0}, {side - 18, bottom});
    k.text(side - 30, (y0 + bottom) / 2, QStringLiteral("Ny"));

    // C between the first two rows, at the right.
    k.thin({rightmost + 2, y0}, {rightmost + 20, y0});
    k.thin({rightmost + 2, y0 + pitch}, {rightmost + 20, y0 + pitch});
    k.dimension({rightmost + 16, y0}, {rightmost + 16, y0 + pitch});
    k.text(rightmost + 27, y0 + pitch / 2, QStringLiteral("C"));

    // D across the last ball of the first row.
    const double bx = x(3, 0);
    k.thin({bx - r, y0 - 2}, {bx - r, y0 - 19});
    k.thin({bx + r, y0 - 2}, {bx + r, y0 - 19});
    k.dimension({bx - r, y0 - 16}, {bx + r, y0 - 16});
    k.text(bx + r + 18, y0 - 16, QStringLiteral("D"));
}

// Marks across x1..x2 at height y, the extension lines reaching from `from`.
void across(Sketch& k, double x1, double x2, double from, double y, const QString& name,
            double textY)
{
    k.thin({x1, from}, {x1, y + (y > from ? 3 : -3)});
    k.thin({x2, from}, {x2, y + (y > from ? 3 : -3)});
    k.dimension({x1, y}, {x2, y});
    k.text((x1 + x2) / 2, textY, name);
}

// Marks along y1..y2 at x, the extension lines reaching from `from`.
void along(Sketch& k, double y1, double y2, double from, double x, const QString& name,
           double textX)
{
    k.thin({from, y1}, {x + (x > from ? 3 : -3), y1});
    k.thin({from, y2}, {x + (x > from ? 3 : -3), y2});
    k.dimension({x, y1}, {x, y2});
    k.text(textX, (y1 + y2) / 2, name);
}

// A two-terminal chip seen from above: L end to end, T of one terminal,
// S between them, W the body's width.
void chipPart(Sketch& k)
{
    const double left = 40, right = 149, top = 64, bottom = 104, t = 22;
    k.body(QRectF(left, top, right - left, bottom - top));
    k.pad(left + t / 2, (top + bottom) / 2, t, bottom - top);
    k.pad(right - t / 2, (top + bottom) / 2, t, bottom - top);
    across(k, left, right, bottom + 2, 134, QStringLiteral("L"), 143);
    across(k, left, left + t, top - 2, 46, QStringLiteral("T"), 36);
    across(k, left + t, right - t, top - 2, 46, QStringLiteral("S"), 36);
    along(k, top, bottom, right + 2, 166, QStringLiteral("W"), 178);
}

// A molded body with its terminals folded under at each end, the anode's
// band at the left: W is the terminal's width.
void moldedPart(Sketch& k)
{
    const double left = 40, right = 149, top = 58, bottom = 110, t = 24, w = 28;
    const double mid = (top + bottom) / 2;
    k.pad(left + t / 2, mid, t, w);
    k.pad(right - t / 2, mid, t, w);
    k.body(QRectF(left + 10, top, right - left - 20, bottom - top));
    k.band(left + 20, top + 4, bottom - 4);
    across(k, left, right, mid + w / 2 + 2, 134, QStringLiteral("L"), 143);
    across(k, left, left + t, mid - w / 2 - 2, 40, QStringLiteral("T"), 30);
    across(k, left + t, right - t, mid - w / 2 - 2, 40, QStringLiteral("S"), 30);
    along(k, mid - w / 2, mid + w / 2, right + 2, 166, QStringLiteral("W"), 178);
}

// A SOT-23-5: three leads down the left, two on the right with the middle
// place empty; L tip to tip, T the foot, C the pitch, W a lead's width.
void sotPart(Sketch& k)
{
    const double left = 44, right = 145, body = 30, lead = 9, pitch = 32, y0 = 52, t = 14;
    k.body(QRectF(left + body, y0 - 20, right - left - 2 * body, 2 * pitch + 40));
    for (int i = 0; i < 3; ++i) {
        k.pad(left + body / 2, y0 + i * pitch, body, lead);
        if (i != 1)
            k.pad(right - body / 2, y0 + i * pitch, body, lead);
    }
    k.thin({left + t, y0 - lead / 2}, {left + t, y0 + lead / 2});
    across(k, left, right, y0 + 2 * pitch + lead / 2 + 2, 142, QStringLiteral("L"), 152);
    across(k, left, left + t, y0 - lead / 2 - 2, 30, QStringLiteral("T"), 20);
    along(k, y0, y0 + pitch, left - 2, 26, QStringLiteral("C"), 14);
    along(k, y0 + 2 * pitch - lead / 2, y0 + 2 * pitch + lead / 2, right + 2, 164,
          QStringLiteral("W"), 176);
}

// A tab package (TO-252): the leads on the left, the tab passing the body
// on the right; L over everything, T a lead's foot, C the pitch.
void tabPart(Sketch& k)
{
    const double tip = 34, bodyLeft = 66, bodyRight = 140, tabRight = 156, lead = 9, t = 14;
    const double y0 = 56, pitch = 28, top = 32, bottom = 136;
    k.pad((bodyRight + tabRight) / 2 - 12, (top + bottom) / 2, tabRight - bodyRight + 24,
          bottom - top - 12);
    k.body(QRectF(bodyLeft, top, bodyRight - bodyLeft, bottom - top));
    for (int i = 0; i < 3; ++i)
        k.pad((tip + bodyLeft) / 2, y0 + i * pitch, bodyLeft - tip, lead);
    k.thin({tip + t, y0 - lead / 2}, {tip + t, y0 + lead / 2});
    across(k, tip, tabRight, bottom + 2, 150, QStringLiteral("L"), 160);
    across(k, tip, tip + t, y0 - lead / 2 - 2, 22, QStringLiteral("T"), 12);
    along(k, y0, y0 + pitch, tip - 2, 18, QStringLiteral("C"), 8);
    along(k, y0 + 2 * pitch - lead / 2, y0 + 2 * pitch + lead / 2, tip - 2, 18, QStringLiteral("W"),
          8);
}

// One drawing per family picture; a new family adds its row and its sketch.
struct FamilyDrawing {
    FamilyPicture which;
    void (*paint)(Sketch&);
};

constexpr FamilyDrawing kFamilyDrawings[] = {
    {FamilyPicture::Qfp, [](Sketch& k) { padRows(k, true); }},
    {FamilyPicture::Soj, [](Sketch& k) { padRows(k, false); }},
    {FamilyPicture::Bga, [](Sketch& k) { grid(k, false); }},
    {FamilyPicture::Xbga, [](Sketch& k) { grid(k, true); }},
    {FamilyPicture::Chip, chipPart},
    {FamilyPicture::Molded, moldedPart},
    {FamilyPicture::Sot, sotPart},
    {FamilyPicture::Tab, tabPart},
};

} // namespace

void paintFamilyPicture(QPainter& p, FamilyPicture which, const QSizeF& size)
{
    p.save();
    p.fillRect(QRectF(QPointF(0, 0), size), kGround);
    p.scale(size.width() / kFamilyPictureDesign.width(),
            size.height() / kFamilyPictureDesign.height());
    Sketch k(p);
    for (const FamilyDrawing& d : kFamilyDrawings)
        if (d.which == which)
            d.paint(k);
    p.restore();
}

QImage renderFamilyPicture(FamilyPicture which, QSize size, qreal devicePixelRatio)
{
    // The pixel count follows the ratio while painting stays in logical units: 189 by 168 at ratio
    // 2 makes 378 by 336 pixels. The ratio must be set before the painter opens. The new image's
    // pixels are undefined until the ground fill covers them.
    QImage image(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    QPainter p(&image);
    paintFamilyPicture(p, which, size);
    return image;
}

FamilyPictureBox::FamilyPictureBox(FamilyPicture which, QWidget* parent)
    : QWidget(parent), which_(which)
{
}

void FamilyPictureBox::setPicture(FamilyPicture which)
{
    if (which == which_)
        return;
    which_ = which;
    update();
}

void FamilyPictureBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintFamilyPicture(p, which_, size());
}

namespace {

// Spaces the leads at along / (leadsPerSide + 1), so seven on a 60-unit side stand 7.5 apart and
// none sits on a corner. With fourSides the shorter side sets the pitch for both directions, so
// the spacing is even only on a square body. Leads reach 0.16 of along past the body, 9.6 units
// here, and the caller must leave that room. The body is painted last, over the lead ends.
void chip(QPainter& p, const QRectF& body, int leadsPerSide, bool fourSides)
{
    const QColor lead(200, 200, 205);
    const QColor foot(235, 235, 240);
    const double along = fourSides ? std::min(body.width(), body.height()) : body.width();
    const double pitch = along / (leadsPerSide + 1);
    const double leadW = pitch * 0.45;
    const double reach = along * 0.16;
    p.setPen(QPen(QColor(90, 90, 95), 0.5));

    // A gull-wing lead seen from above: the shoulder leaving the body and
    // the lighter foot lying on its land.
    auto leadAt = [&](QPointF root, QPointF out) {
        // out must have length 1, since reach and leadW are measured along it and its
        // perpendicular n.
        const QPointF n(-out.y(), out.x());
        auto quad = [&](double from, double to, const QColor& c) {
            const QPointF a = root + out * (reach * from);
            const QPointF b = root + out * (reach * to);
            p.setBrush(c);
            p.drawPolygon(QPolygonF{a + n * leadW / 2, b + n * leadW / 2, b - n * leadW / 2,
                                    a - n * leadW / 2});
        };
        quad(0, 0.5, lead);
        quad(0.5, 1.0, foot);
    };
    for (int i = 1; i <= leadsPerSide; ++i) {
        const double t = pitch * i;
        leadAt({body.left() + t, body.top()}, {0, -1});
        leadAt({body.left() + t, body.bottom()}, {0, 1});
        if (fourSides) {
            leadAt({body.left(), body.top() + t}, {-1, 0});
            leadAt({body.right(), body.top() + t}, {1, 0});
        }
    }
    p.setPen(QPen(QColor(20, 20, 20), 0.5));
    p.setBrush(QColor(40, 40, 45));
    p.drawRoundedRect(body, along * 0.03, along * 0.03);
    p.setBrush(QColor(90, 90, 95));
    const double dot = along * 0.08;
    p.drawEllipse(QPointF(body.left() + dot * 1.6, body.top() + dot * 1.6), dot / 2, dot / 2);
}

} // namespace

void paintLogo(QPainter& p, const QSizeF& size)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size.width() / 124.0, size.height() / 170.0);
    const QRectF board(2, 2, 120, 166);
    p.setPen(QPen(QColor(10, 60, 30), 1));
    p.setBrush(QColor(25, 110, 60));
    p.drawRoundedRect(board, 5, 5);

    p.setPen(QPen(QColor(200, 160, 80), 1.6));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 5; ++i) {
        const double x = 22 + i * 20;
        p.drawLine(QPointF(x, 78), QPointF(x, 100));
        p.drawLine(QPointF(x, 100), QPointF(x - 8, 108));
    }
    p.drawLine(QPointF(10, 30), QPointF(20, 30));
    p.drawLine(QPointF(104, 60), QPointF(114, 60));
    p.setBrush(QColor(200, 160, 80));
    // The first three close the first, third and fifth bent traces, which end at 22 - 8, 62 - 8
    // and 102 - 8.
    for (QPointF via : {QPointF(14, 108), QPointF(54, 108), QPointF(94, 108), QPointF(108, 150)})
        p.drawEllipse(via, 2.5, 2.5);

    chip(p, QRectF(32, 18, 60, 60), 7, true);
    chip(p, QRectF(26, 122, 72, 26), 6, false);
    p.restore();
}

void paintChipIcon(QPainter& p, const QRectF& r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Moving comes before scaling, so that the corner of r counts in the caller's units, not in
    // 32nds of the icon.
    p.translate(r.topLeft());
    p.scale(r.width() / 32.0, r.height() / 32.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(25, 110, 60));
    p.drawRoundedRect(QRectF(0, 0, 32, 32), 4, 4);
    chip(p, QRectF(8, 8, 16, 16), 4, true);
    p.restore();
}

QIcon appIcon()
{
    QIcon icon;
    for (int side : {16, 24, 32, 48, 64, 128, 256}) {
        // Each size is painted anew, not resampled from another. Clearing matters because the
        // rounded corners leave pixels untouched, and the painter ends before the icon takes the
        // pixmap.
        QPixmap pm(side, side);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paintChipIcon(p, QRectF(0, 0, side, side));
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

PaintedBox::PaintedBox(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {}

void PaintedBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (kind_ == Logo)
        paintLogo(p, size());
    else
        paintChipIcon(p, rect());
}

} // namespace ferrolay::ui
