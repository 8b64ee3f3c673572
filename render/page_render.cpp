/*
 * Draws a check page through QPainter, or returns it as PDF bytes, and picks the paper size for a
 * locale. The painter walks the page's marks in the order forEachMark gives them, scales their
 * millimetres by one factor and sets pen, brush and font for each kind. The PDF path uses no
 * painter: the core writer fills a string.
 */
#include "page_render.h"

#include "core/picture/page_pdf.h"
#include "core/record/run_error.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace ferrolay::render {

namespace {

QColor colour(Ink ink)
{
    switch (ink) {
    case Ink::Black:
        return QColor(0, 0, 0);
    case Ink::Silk:
        return QColor(0x80, 0x80, 0x80);
    case Ink::Mask:
        return QColor(0xd4, 0xd4, 0xd4);
    case Ink::Rule:
        return QColor(0x90, 0x90, 0x90);
    case Ink::White:
        return QColor(0xff, 0xff, 0xff);
    }
    return QColor(0, 0, 0);
}

} // namespace

PaperSize paperFor(const QLocale& locale)
{
    // Only the US system gets Letter; a locale with the UK imperial system gets A4.
    return locale.measurementSystem() == QLocale::ImperialUSSystem ? letterPaper() : a4Paper();
}

void paintCheckPage(QPainter& p, const CheckPage& page, double k)
{
    // Paired with the restore at the end, so the caller's pen, brush, font and render hints come
    // back unchanged.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    forEachMark(page, [&](const PageItem& i) {
        const QColor c = colour(i.ink);
        const QPointF a(i.x1 * k, i.y1 * k), b(i.x2 * k, i.y2 * k);
        switch (i.kind) {
        case PageItem::Kind::Rect:
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            // drawRect needs a positive width and height, and normalized() gives them whichever
            // two opposite corners the item holds.
            p.drawRect(QRectF(a, b).normalized());
            break;
        case PageItem::Kind::Disc:
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawEllipse(a, i.radius * k, i.radius * k);
            break;
        case PageItem::Kind::Frame:
        case PageItem::Kind::Ring:
        case PageItem::Kind::Line: {
            // Strokes are at least one device unit wide, so thin lines stay visible at low scales:
            // 0.1 mm at k = 5 would be 0.5 and is drawn as 1.
            QPen pen(c, std::max(i.width * k, 1.0));
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            if (i.kind == PageItem::Kind::Frame)
                p.drawRect(QRectF(a, b).normalized());
            else if (i.kind == PageItem::Kind::Ring)
                p.drawEllipse(a, i.radius * k, i.radius * k);
            else
                p.drawLine(a, b);
            break;
        }
        case PageItem::Kind::Text: {
            // Pixel sizes are whole and must be above zero: 3 mm at k = 3.78 is 11.34, set as 11.
            // The font object is shared by all texts, so size and weight are set anew for each.
            font.setPixelSize(std::max(1, static_cast<int>(std::lround(i.size * k))));
            font.setBold(i.bold);
            p.setFont(font);
            p.setPen(c);
            const QString t = QString::fromStdString(i.text);
            QPointF at = a;
            // drawText starts at the left end of the baseline, so centred text moves left by half
            // its width, measured for the device being painted.
            if (i.anchor == Anchor::Middle)
                at.rx() -= QFontMetricsF(font, p.device()).horizontalAdvance(t) / 2;
            p.drawText(at, t);
            break;
        }
        }
    });
    p.restore();
}

std::string checkPagePdf(const CheckPage& page)
{
    StringOutput out;
    writeCheckPagePdf(page, out);
    // A member of a local is not moved by a plain return; std::move spares a copy of the whole
    // PDF.
    return std::move(out.text);
}

} // namespace ferrolay::render
