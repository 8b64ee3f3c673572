/*
 * Turns canvas calls into SVG text, gathered in buf_ and passed to the output in blocks. The
 * constructor writes the header and background, each layer becomes a group whose colours its
 * shapes inherit, and finish closes the document. Mils are written unscaled, with y negated
 * because SVG counts downward. Calls must keep that order, and without finish the tail of the text
 * never reaches the output.
 */
#include "svg_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace ferrolay {

namespace {

// Indexed by the value of Layer: the order must match the enum, and a new layer needs an entry
// here.
constexpr const char* kLayerIds[] = {"placa", "mascara", "cobre", "serigrafia", "nomes"};
constexpr std::size_t kBlock = 1 << 18;

std::string hex(Rgb c)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
    return buf;
}

} // namespace

SvgCanvas::SvgCanvas(Output& out, const Box& view, double pixels) : out_(out), view_(view)
{
    const double w = view.x1 - view.x0, h = view.y1 - view.y0;
    // The longer side must be above zero. A view of 4000 by 2000 mils at 1000 pixels has scale
    // 0.25 and becomes 1000 by 500.
    const double scale = pixels / std::max(w, h);
    put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"");
    attr("width", std::round(w * scale));
    attr("height", std::round(h * scale));
    put(" viewBox=\"");
    num(view.x0);
    put(" ");
    // Negated, the top edge is the smallest y: the whole board gives "0 -4000 4000 4000".
    num(-view.y1);
    put(" ");
    num(w);
    put(" ");
    num(h);
    put("\" font-family=\"DejaVu Sans Mono, monospace\">\n<rect");
    attr("x", view.x0);
    attr("y", -view.y1);
    attr("width", w);
    attr("height", h);
    put(" fill=\"" + hex(kBackground) + "\"/>\n");
}

void SvgCanvas::num(double v)
{
    v = std::round(v * 1000) / 1000;
    if (v == 0)
        v = 0; // no "-0"
    char buf[40];
    // to_chars ignores the locale, and its shortest form of a double fits well within the buffer.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    buf_.append(buf, r.ptr);
}

void SvgCanvas::attr(const char* name, double v)
{
    put(" ");
    put(name);
    put("=\"");
    num(v);
    put("\"");
}

void SvgCanvas::spill()
{
    // Shapes call this once they are complete, so a block does not end in the middle of one.
    if (buf_.size() >= kBlock) {
        out_.write(buf_);
        buf_.clear();
    }
}

void SvgCanvas::beginLayer(Layer layer)
{
    const LayerPaint p = paintOf(layer);
    fill_ = p.fill;
    put("<g id=\"");
    put(kLayerIds[static_cast<int>(layer)]);
    // Stroke width 0 leaves filled shapes without an outline; lines, frames and rings set their
    // own width.
    put("\" fill=\"" + hex(p.fill) + "\" stroke=\"" + hex(p.stroke)
        + "\" stroke-width=\"0\" stroke-linecap=\"round\">\n");
}

void SvgCanvas::endLayer() { put("</g>\n"); }

void SvgCanvas::rect(const Box& b)
{
    put("<rect");
    attr("x", b.x0);
    attr("y", -b.y1);
    attr("width", b.x1 - b.x0);
    attr("height", b.y1 - b.y0);
    put("/>\n");
    spill();
}

void SvgCanvas::frame(const Box& b, double width)
{
    put("<rect");
    attr("x", b.x0);
    attr("y", -b.y1);
    attr("width", b.x1 - b.x0);
    attr("height", b.y1 - b.y0);
    attr("stroke-width", width);
    put(" fill=\"none\"/>\n");
    spill();
}

void SvgCanvas::disc(double cx, double cy, double r)
{
    put("<circle");
    attr("cx", cx);
    attr("cy", -cy);
    attr("r", r);
    put("/>\n");
    spill();
}

void SvgCanvas::ring(double cx, double cy, double r, double width)
{
    put("<circle");
    attr("cx", cx);
    attr("cy", -cy);
    attr("r", r);
    attr("stroke-width", width);
    put(" fill=\"none\"/>\n");
    spill();
}

void SvgCanvas::line(double x1, double y1, double x2, double y2, double width)
{
    put("<line");
    attr("x1", x1);
    attr("y1", -y1);
    attr("x2", x2);
    attr("y2", -y2);
    attr("stroke-width", width);
    put("/>\n");
    spill();
}

void SvgCanvas::dot(double x, double y) { disc(x, y, 0.5); }

void SvgCanvas::text(double x, double y, double size, std::string_view s, Anchor a)
{
    put("<text");
    attr("x", x);
    attr("y", -y);
    attr("font-size", size);
    if (a == Anchor::Middle)
        put(" text-anchor=\"middle\"");
    put(">");
    // Escapes what would be read as markup between tags. Other bytes are copied unchanged, so the
    // text must already be in the UTF-8 the header declares.
    for (char c : s) {
        if (c == '<')
            put("&lt;");
        else if (c == '>')
            put("&gt;");
        else if (c == '&')
            put("&amp;");
        else
            buf_ += c;
    }
    put("</text>\n");
    spill();
}

void SvgCanvas::finish()
{
    put("</svg>\n");
    out_.write(buf_);
    buf_.clear();
}

void writeSvg(const Drawing& d, Output& out)
{
    SvgCanvas c(out, fitBox(d));
    drawPicture(d, c);
    c.finish();
}

} // namespace ferrolay
