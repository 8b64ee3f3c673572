/*
 * Turns a drawing back into its record stream. The header goes out first, then one record for each
 * entry of the drawing's order list, and the flush comes last. The order list holds only kinds, so
 * the data of each record comes from the vector of that kind.
 */
#pragma once

#include "core/save/output.h"
#include "core/tango/drawing.h"
#include "core/tango/record_writer.h"

#include <charconv>
#include <string_view>

namespace ferrolay {

// Writes the records back with the program's record writer.
inline void writeDrawing(const Drawing& d, Output& out)
{
    RecordWriter w(out);
    w.header();
    // One cursor per kind, each moved on only by its own case: an order of Pad, Line, Pad writes
    // pads[0], lines[0], pads[1].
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
                // A grid pad's name is split at its first digit, since the record takes the row
                // letters and the column number apart: "B12" gives "B" and 12.
                const std::size_t digits = name.find_first_of("0123456789");
                int column = 0;
                std::from_chars(name.data() + digits, name.data() + name.size(), column);
                w.padElGrid(p.sx, name.substr(0, digits), static_cast<i16>(column), p.x, p.y);
            }
            break;
        }
        case RecordKind::Line: {
            const Line& l = d.lines[line++];
            // Ticks and outlines have record forms of their own that take only the end points;
            // other lines carry their width and layer.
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
