#include "page_render.h"

#include "core/record/run_error.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHashSeed>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>
#include <cstring>
#include <ctime>
#include <memory>

namespace ferrolay::render {

namespace {

// Fine enough that a 1 inch bar lands within a thousandth of a millimetre.
constexpr int kPdfDpi = 1200;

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

void ensureGuiApplication()
{
    if (QCoreApplication::instance())
        return;
    // Kept for the life of the program: Qt's fonts belong to it.
    static int argc = 3;
    static char name[] = "ferrolay", platform[] = "-platform", offscreen[] = "offscreen";
    static char* argv[] = {name, platform, offscreen, nullptr};
    // Qt's hashes otherwise change the order of the PDF's fonts run to run.
    QHashSeed::setDeterministicGlobalSeed();
    static std::unique_ptr<QGuiApplication> app(new QGuiApplication(argc, argv));
}

// Qt stamps the PDF with the time it is made; SOURCE_DATE_EPOCH's moment
// takes its place, in the same number of bytes, so the offsets still hold.
void stampCreationDate(QByteArray& pdf)
{
    const auto epoch = sourceDateEpoch();
    if (!epoch)
        return;
    const QByteArray key = "/CreationDate (D:";
    const qsizetype at = pdf.indexOf(key);
    const qsizetype end = at < 0 ? -1 : pdf.indexOf(')', at);
    if (end < 0)
        return;
    std::tm utc{};
    gmtime_r(&*epoch, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%SZ", &utc);
    const qsizetype from = at + key.size();
    if (end - from == static_cast<qsizetype>(std::strlen(stamp)))
        pdf.replace(from, end - from, stamp);
}

QPageSize pageSizeOf(const PaperSize& paper)
{
    return QPageSize(QSizeF(paper.width, paper.height), QPageSize::Millimeter,
                     QString::fromStdString(paper.name));
}

} // namespace

PaperSize paperFor(const QLocale& locale)
{
    return locale.measurementSystem() == QLocale::ImperialUSSystem ? letterPaper() : a4Paper();
}

void paintCheckPage(QPainter& p, const CheckPage& page, double k)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    for (const PageItem& i : page.items) {
        const QColor c = colour(i.ink);
        const QPointF a(i.x1 * k, i.y1 * k), b(i.x2 * k, i.y2 * k);
        switch (i.kind) {
        case PageItem::Kind::Rect:
            p.setPen(Qt::NoPen);
            p.setBrush(c);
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
            font.setPixelSize(std::max(1, static_cast<int>(std::lround(i.size * k))));
            font.setBold(i.bold);
            p.setFont(font);
            p.setPen(c);
            const QString t = QString::fromStdString(i.text);
            QPointF at = a;
            if (i.anchor == Anchor::Middle)
                at.rx() -= QFontMetricsF(font, p.device()).horizontalAdvance(t) / 2;
            p.drawText(at, t);
            break;
        }
        }
    }
    p.restore();
}

std::string checkPagePdf(const CheckPage& page)
{
    ensureGuiApplication();
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(QStringLiteral("Ferrolay - conferência 1:1"));
        writer.setCreator(QStringLiteral("Ferrolay"));
        writer.setResolution(kPdfDpi);
        if (!writer.setPageLayout(
                QPageLayout(pageSizeOf(page.paper), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0))))
            throw RunError("O PDF não aceitou a folha " + page.paper.name + ".");
        QPainter p;
        if (!p.begin(&writer))
            throw RunError("O PDF da página não pôde ser criado.");
        paintCheckPage(p, page, kPdfDpi / 25.4);
        p.end();
    }
    if (bytes.isEmpty())
        throw RunError("O PDF da página saiu vazio.");
    stampCreationDate(bytes);
    return bytes.toStdString();
}

} // namespace ferrolay::render
