/*
 * Draws the picture's shapes on a QPainter, taking coordinates and widths in mils and turning them
 * into pixels through map, which also turns y over. beginLayer or beginColour sets the colours
 * that the shape methods then use. Dots are gathered while a layer is drawn and painted together
 * by endLayer, so a layer must be ended before the next one begins.
 */
#include "painter_canvas.h"
#include <QFont>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace ferrolay::ui {

namespace {

QColor colour(Rgb c) { return QColor(c.r, c.g, c.b); }

} // namespace

PainterCanvas::PainterCanvas(QPainter& p, QSize size, double pixelsPerMil, double centreX,
                             double centreY)
    : p_(p), w_(size.width()), h_(size.height()), ppm_(pixelsPerMil), cx_(centreX), cy_(centreY)
{
    // Half the area in mils: 800 pixels at 2 per mil show 200 mils to either side of the centre.
    // The scale must not be zero.
    const double hw = w_ / 2 / ppm_, hh = h_ / 2 / ppm_;
    view_ = {cx_ - hw, cy_ - hh, cx_ + hw, cy_ + hh};
    p_.setRenderHint(QPainter::Antialiasing, true);
}

QPen PainterCanvas::pen(double width) const
{
    // Never thinner than a pixel, so that thin silk stays visible.
    QPen pen(stroke_, std::max(1.0, width * ppm_));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void PainterCanvas::beginLayer(Layer layer)
{
    const LayerPaint paint = paintOf(layer);
    fill_ = colour(paint.fill);
    stroke_ = colour(paint.stroke);
    p_.setPen(Qt::NoPen);
    p_.setBrush(fill_);
}

// Fill and stroke get the same colour, so filled shapes and lines of the layer match.
void PainterCanvas::beginColour(QColor c)
{
    fill_ = stroke_ = c;
    p_.setPen(Qt::NoPen);
    p_.setBrush(fill_);
}

void PainterCanvas::endLayer()
{
    if (dots_.empty())
        return;
    // Saved and restored so that the crisp one-pixel pen does not carry over to later shapes.
    p_.save();
    p_.setRenderHint(QPainter::Antialiasing, false);
    p_.setPen(QPen(fill_, 1));
    p_.drawPoints(dots_.data(), static_cast<int>(dots_.size()));
    p_.restore();
    dots_.clear();
    // An empty `hit_` tells dot() to start a fresh map, so the next layer can mark the same pixels
    // again.
    hit_.clear();
}

void PainterCanvas::rect(const Box& b)
{
    p_.setPen(Qt::NoPen);
    p_.setBrush(fill_);
    // The box's y1 is its upper edge, so (x0, y1) is the top left corner on the screen.
    p_.drawRect(QRectF(map(b.x0, b.y1), map(b.x1, b.y0)));
}

void PainterCanvas::roundRect(const Box& b, double radius)
{
    p_.setPen(Qt::NoPen);
    p_.setBrush(fill_);
    const double r = radius * ppm_;
    p_.drawRoundedRect(QRectF(map(b.x0, b.y1), map(b.x1, b.y0)), r, r);
}

void PainterCanvas::polygon(const std::vector<QPointF>& corners)
{
    p_.setPen(Qt::NoPen);
    p_.setBrush(fill_);
    QPolygonF mapped;
    for (const QPointF& c : corners)
        mapped << map(c.x(), c.y());
    p_.drawPolygon(mapped);
}

// The stroke is centred on the box's edge, so half its width falls outside the box.
void PainterCanvas::frame(const Box& b, double width)
{
    p_.setPen(pen(width));
    p_.setBrush(Qt::NoBrush);
    p_.drawRect(QRectF(map(b.x0, b.y1), map(b.x1, b.y0)));
}

void PainterCanvas::disc(double cx, double cy, double r)
{
    p_.setPen(Qt::NoPen);
    p_.setBrush(fill_);
    const double rp = r * ppm_;
    p_.drawEllipse(map(cx, cy), rp, rp);
}

void PainterCanvas::ring(double cx, double cy, double r, double width)
{
    p_.setPen(pen(width));
    p_.setBrush(Qt::NoBrush);
    const double rp = r * ppm_;
    p_.drawEllipse(map(cx, cy), rp, rp);
}

void PainterCanvas::line(double x1, double y1, double x2, double y2, double width)
{
    p_.setPen(pen(width));
    p_.drawLine(map(x1, y1), map(x2, y2));
}

void PainterCanvas::dot(double x, double y)
{
    const QPointF q = map(x, y);
    // Floor rather than a plain cast: -0.4 must become -1 and be dropped, while a cast would make
    // it 0 and mark the first column.
    const int ix = static_cast<int>(std::floor(q.x())), iy = static_cast<int>(std::floor(q.y()));
    const int w = static_cast<int>(w_), h = static_cast<int>(h_);
    if (ix < 0 || iy < 0 || ix >= w || iy >= h)
        return;
    if (hit_.empty())
        hit_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    // One byte for each pixel, row after row.
    unsigned char& seen = hit_[static_cast<std::size_t>(iy) * static_cast<std::size_t>(w)
                               + static_cast<std::size_t>(ix)];
    if (!seen) {
        seen = 1;
        dots_.emplace_back(ix, iy);
    }
}

void PainterCanvas::text(double x, double y, double size, std::string_view s, Anchor a)
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    // Font sizes are whole pixels and must be above zero, hence the rounding and the lower bound
    // of 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size * ppm_))));
    p_.setFont(font);
    p_.setPen(fill_);
    const QString t = QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    // y is the baseline, not the middle of the text; callers lower it themselves to centre a text
    // vertically.
    QPointF at = map(x, y);
    if (a == Anchor::Middle)
        at.rx() -= p_.fontMetrics().horizontalAdvance(t) / 2.0;
    p_.drawText(at, t);
    p_.setPen(Qt::NoPen);
}

} // namespace ferrolay::ui
