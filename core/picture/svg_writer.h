#pragma once

#include "core/save/output.h"
#include "picture.h"

#include <string>

namespace ferrolay {

// Writes the picture as an SVG document to an output, in blocks. Mils map
// to SVG user units with y turned upward; numbers always use ".".
class SvgCanvas : public Canvas {
public:
    // `view` is the box shown; the longer side gets `pixels` device pixels.
    SvgCanvas(Output& out, const Box& view, double pixels = 1000);
    // Closes the document and hands the rest to the output (not committed).
    void finish();

    Box view() const override { return view_; }
    double pixelsPerMil() const override { return 0; }
    void beginLayer(Layer layer) override;
    void endLayer() override;
    void rect(const Box& b) override;
    void frame(const Box& b, double width) override;
    void disc(double cx, double cy, double r) override;
    void ring(double cx, double cy, double r, double width) override;
    void line(double x1, double y1, double x2, double y2, double width) override;
    void dot(double x, double y) override;
    void text(double x, double y, double size, std::string_view s, Anchor a) override;

private:
    void num(double v);
    void attr(const char* name, double v);
    void put(std::string_view s) { buf_.append(s); }
    void spill();

    Output& out_;
    Box view_;
    Rgb fill_{};
    std::string buf_;
};

// The whole picture of `d` as an SVG document; the caller opens and
// commits `out`.
void writeSvg(const Drawing& d, Output& out);

} // namespace ferrolay
