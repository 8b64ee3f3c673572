#pragma once

#include "core/picture/picture.h"

#include <QPainter>
#include <QPoint>
#include <QSize>

#include <vector>

namespace ferrolay::ui {

// The picture on a QPainter: `centre` (mils) lands in the middle of an area
// of `size` pixels, at `pixelsPerMil`.
class PainterCanvas : public Canvas {
public:
    PainterCanvas(QPainter& p, QSize size, double pixelsPerMil, double centreX, double centreY);

    Box view() const override { return view_; }
    double pixelsPerMil() const override { return ppm_; }
    void beginLayer(Layer layer) override;
    // Draws in a colour of its own, for layers the picture has not (KiCad's).
    void beginColour(QColor colour);
    void endLayer() override;
    void rect(const Box& b) override;
    void roundRect(const Box& b, double radius);
    // A filled outline, its corners in the picture's units.
    void polygon(const std::vector<QPointF>& corners);
    void frame(const Box& b, double width) override;
    void disc(double cx, double cy, double r) override;
    void ring(double cx, double cy, double r, double width) override;
    void line(double x1, double y1, double x2, double y2, double width) override;
    void dot(double x, double y) override;
    void text(double x, double y, double size, std::string_view s, Anchor a) override;

private:
    QPointF map(double x, double y) const
    {
        return {(x - cx_) * ppm_ + w_ / 2, h_ / 2 - (y - cy_) * ppm_};
    }
    QPen pen(double width) const;

    QPainter& p_;
    double w_, h_, ppm_, cx_, cy_;
    Box view_;
    QColor fill_, stroke_;
    // Dots land on whole pixels; each pixel is drawn once.
    std::vector<unsigned char> hit_;
    std::vector<QPoint> dots_;
};

} // namespace ferrolay::ui
