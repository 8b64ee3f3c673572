#include "drawing.h"

#include "header_lines.h"
#include "record_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace ferrolay {

void Box::add(double x, double y)
{
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
}

void Box::add(const Box& b)
{
    if (b.empty())
        return;
    add(b.x0, b.y0);
    add(b.x1, b.y1);
}

Box Pad::extent() const
{
    const double hx = std::fabs(sx) / 2, hy = std::fabs(sy) / 2;
    return {x - hx, y - hy, x + hx, y + hy};
}

int Line::layer() const
{
    switch (kind) {
    case LineKind::Copper:
        return 0;
    case LineKind::Mask:
        return 10;
    default:
        return 8;
    }
}

Box Line::extent() const
{
    const double r = std::fabs(width) / 2;
    return {std::min(x1, x2) - r, std::min(y1, y2) - r, std::max(x1, x2) + r, std::max(y1, y2) + r};
}

Box Marker::extent() const
{
    const double r = kRadius + kWidth / 2;
    return {x - r, y - r, x + r, y + r};
}

Box Label::frame() const
{
    return {static_cast<double>(std::min(v[2], v[4])), static_cast<double>(std::min(v[3], v[5])),
            static_cast<double>(std::max(v[2], v[4])), static_cast<double>(std::max(v[3], v[5]))};
}

Box Drawing::extent() const
{
    Box b;
    for (const Pad& p : pads)
        b.add(p.extent());
    for (const Line& l : lines)
        b.add(l.extent());
    for (const Marker& m : markers)
        b.add(m.extent());
    for (const Label& t : labels)
        b.add(t.frame());
    return b;
}

void writeDrawing(const Drawing& d, Output& out)
{
    RecordWriter w(out);
    w.header();
    std::size_t pad = 0, line = 0, marker = 0, label = 0;
    for (RecordKind k : d.order) {
        switch (k) {
        case RecordKind::Pad: {
            const Pad& p = d.pads[pad++];
            const std::string_view name = p.name();
            if (p.form == PadForm::Square) {
                w.padSq(p.sx, p.sy, name, p.x, p.y);
            } else if (p.form == PadForm::RoundRow) {
                w.padElRow(static_cast<i16>(p.sx), name, p.x, p.y);
            } else {
                const std::size_t digits = name.find_first_of("0123456789");
                int column = 0;
                std::from_chars(name.data() + digits, name.data() + name.size(), column);
                w.padElGrid(p.sx, name.substr(0, digits), static_cast<i16>(column), p.x, p.y);
            }
            break;
        }
        case RecordKind::Line: {
            const Line& l = d.lines[line++];
            if (l.kind == LineKind::Tick)
                w.line12(l.x1, l.y1, l.x2, l.y2);
            else if (l.kind == LineKind::Outline)
                w.line10(l.x1, l.y1, l.x2, l.y2);
            else
                w.line(l.width, static_cast<i16>(l.layer()), l.x1, l.y1, l.x2, l.y2);
            break;
        }
        case RecordKind::Marker: {
            const Marker& m = d.markers[marker++];
            w.arc(static_cast<i16>(m.x), static_cast<i16>(m.y));
            break;
        }
        case RecordKind::Label: {
            const Label& t = d.labels[label++];
            const i16 v[6]
                = {static_cast<i16>(t.v[0]), static_cast<i16>(t.v[1]), static_cast<i16>(t.v[2]),
                   static_cast<i16>(t.v[3]), static_cast<i16>(t.v[4]), static_cast<i16>(t.v[5])};
            w.text(t.text, v);
            break;
        }
        }
    }
    w.flush();
}

} // namespace ferrolay
