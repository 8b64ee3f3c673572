/*
 * Shows a footprint as the Tango or the KiCad file would have it, with zoom, measuring, dimensions
 * and the list of what the checks found. PreviewWindow sends state, entries and limits to
 * LiveEvaluation and returns at once; the answer comes back through a signal to showResult, which
 * fills the view, the failure page and the list. PreviewView holds both pictures and paints the
 * one file_ names, using a single centre and scale for painting and mouse alike. Highlights and
 * list rows hold pad indices of the picture on show, so they have to be renewed whenever the file
 * or the result changes.
 */
#include "preview_window.h"

#include "core/checks/drawn_footprint.h"

#include "live_evaluation.h"
#include "painter_canvas.h"
#include "preview_measure.h"

#include "ui/core_texts.h"
#include "ui/frame_watch.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace ferrolay::ui {

namespace {

// Zoom limits: a board-and-more overview to a few mils across the view.
constexpr double kMinPixelsPerMil = 1e-5;
constexpr double kMaxPixelsPerMil = 200;
// How near a pad centre or edge a measured point is held to it.
constexpr double kSnapPixels = 8;
constexpr QRgb kDimensionColour = 0xffe8e8e8;
constexpr QRgb kMeasureColour = 0xff40e0ff;

QString qs(const std::string& s) { return QString::fromStdString(s); }

QString unitName(LengthUnit u)
{
    return u == LengthUnit::Mils ? QStringLiteral("mils") : QStringLiteral("mm");
}

// A limit as typed: a number with "." as the point, like the entries, and
// not negative. The error names what is wrong with the text.
std::optional<double> typedLimit(const QString& text, QString& error)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        error = PreviewWindow::tr("está vazio");
        return std::nullopt;
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    // Text such as "inf" or "nan" can parse as a double, so being finite is asked for separately.
    if (!ok || !std::isfinite(v)) {
        error = PreviewWindow::tr("\"%1\" não é um número").arg(t);
        if (t.contains(QLatin1Char(',')))
            error += PreviewWindow::tr(" (use \".\" como ponto decimal)");
        return std::nullopt;
    }
    if (v < 0) {
        error = PreviewWindow::tr("não pode ser negativo");
        return std::nullopt;
    }
    return v;
}

} // namespace

PreviewView::PreviewView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("previewView"));
    setMinimumSize(240, 200);
    setCursor(Qt::OpenHandCursor);
    // Without tracking, moves would arrive only while a button is held, and the cursor and pad
    // readouts would stand still.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(
        tr("Arraste com o botão direito para medir; + e - aproximam, 0 enquadra, Esc fecha"));
}

void PreviewView::setPictures(std::shared_ptr<const Drawing> tango,
                              std::shared_ptr<const KicadPicture> kicad)
{
    // The old extent has to be read before the pointers are replaced, since shownChanged compares
    // it with the new one. If nothing was on show, an empty box is passed and the comparison is
    // skipped.
    const Box was = shownFitBox();
    const bool had = shown() != nullptr;
    drawing_ = std::move(tango);
    kicad_ = std::move(kicad);
    shownChanged(had ? was : Box{});
}

void PreviewView::setFile(PreviewFile file)
{
    if (file == file_)
        return;
    const Box was = shown() ? shownFitBox() : Box{};
    file_ = file;
    // The indices count the pads of the picture being left; in the other one they could mean
    // different pads.
    highlight_.clear();
    shownChanged(was);
}

const Drawing* PreviewView::shown() const
{
    if (file_ == PreviewFile::Kicad)
        return kicad_ ? &kicad_->copper : nullptr;
    return drawing_.get();
}

// The area that fit() frames. A chosen file without a picture gives the whole board, never the
// other file's footprint.
Box PreviewView::shownFitBox() const
{
    if (file_ == PreviewFile::Kicad && kicad_)
        return kicadFitBox(*kicad_);
    if (file_ == PreviewFile::Tango && drawing_)
        return fitBox(*drawing_);
    return Box{0, 0, kBoardSize, kBoardSize};
}

void PreviewView::shownChanged(const Box& was)
{
    // A footprint much larger or smaller than the one zoomed into gets a
    // fresh view: the old one would show a corner of it, or a speck.
    if (!fitting_ && !was.empty() && shown()) {
        const Box now = shownFitBox();
        const double a = std::max(was.x1 - was.x0, was.y1 - was.y0);
        const double b = std::max(now.x1 - now.x0, now.y1 - now.y0);
        // Going from 500 to 1200 mils across fits the view anew; going from 500 to 900 keeps the
        // user's zoom and position.
        if (b > 2 * a || a > 2 * b)
            fitting_ = true;
    }
    // The measured points were taken on the earlier picture and may touch nothing in the new one.
    measureFrom_.reset();
    measureTo_.reset();
    measureText_.clear();
    if (fitting_)
        fit();
    // The mouse may be at rest while the picture under it changes, so the readouts are worked out
    // again. This comes after fit(), because track() converts the position with the current centre
    // and scale.
    if (hasFocus() || underMouse())
        track(mapFromGlobal(QCursor::pos()));
    update();
}

double PreviewView::readY(double boardY) const
{
    // KiCad's y runs downward; the Tango file's upward.
    return file_ == PreviewFile::Kicad ? kBoardCentre - boardY : boardY - kBoardCentre;
}

void PreviewView::setPart(LengthUnit unit, bool grid)
{
    unit_ = unit;
    grid_ = grid;
    update();
}

// Highlights the pads and moves the view to them. Indices past the last pad add nothing to the
// box, and if the box stays empty the view does not move.
void PreviewView::showPads(std::vector<std::uint32_t> pads)
{
    setHighlight(std::move(pads));
    const Drawing* d = shown();
    if (!d)
        return;
    Box b;
    for (std::uint32_t i : highlight_)
        if (i < d->pads.size())
            b.add(d->pads[i].extent());
    // A turned pad's copper lies in its lines, so their extent has to count as well or the view
    // could cut it off.
    for (const Line& l : d->lines)
        if (l.kind == LineKind::Copper
            && std::find(highlight_.begin(), highlight_.end(), l.pad) != highlight_.end())
            b.add(l.extent());
    if (b.empty())
        return;
    // The pads with some of their neighbours around them.
    const double side = std::max({b.x1 - b.x0, b.y1 - b.y0, 1.0}) * 3;
    // The side is three times the larger extent, and at least 3 mils, so the division is sound
    // even for a pad of no size. A 60 mil pad in a 600 by 400 widget gives 400 / 180, about 2.2
    // pixels per mil.
    const double ppm = std::min(width(), height()) / side;
    ppm_ = std::clamp(std::min(ppm, kMaxPixelsPerMil), kMinPixelsPerMil, kMaxPixelsPerMil);
    centre_ = {(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
    // Otherwise the next resize would fit the whole footprint again and lose the pads.
    fitting_ = false;
    update();
}

// Zooms about the middle of the view, since centre_ is left alone; the wheel zooms about the
// cursor instead.
void PreviewView::zoomBy(double factor)
{
    ppm_ = std::clamp(ppm_ * factor, kMinPixelsPerMil, kMaxPixelsPerMil);
    fitting_ = false;
    update();
}

void PreviewView::setDimensionsShown(bool on)
{
    dimensionsShown_ = on;
    update();
}

// The labels paintDimensions draws, in the same order; empty while dimensions are off or there is
// no picture.
QStringList PreviewView::dimensionTexts() const
{
    QStringList out;
    if (!shown() || !dimensionsShown_)
        return out;
    for (const Dimension& d : dimensionsOf(*shown(), grid_))
        out << QString(QLatin1Char(d.letter)) + QLatin1Char(' ') + lengthText(d.mils, unit_);
    return out;
}

QString PreviewView::scaleText() const
{
    // The 120 pixels must equal those in paintOverlay, or the text would name another length than
    // the bar shows.
    const double len = scaleBarLength(ppm_, 120, unit_);
    return qs(plainNumber(len, 6)) + QLatin1Char(' ') + unitName(unit_);
}

void PreviewView::setHighlight(std::vector<std::uint32_t> pads)
{
    highlight_ = std::move(pads);
    update();
}

void PreviewView::fit()
{
    // Stays set until the user zooms, pans or goes to a finding; while it is set, resizing and new
    // pictures fit the view again.
    fitting_ = true;
    const Box b = shownFitBox();
    // At least 1 mil each way, so an extent of zero does not divide by zero.
    const double w = std::max(b.x1 - b.x0, 1.0), h = std::max(b.y1 - b.y0, 1.0);
    // The smaller ratio lets both sides fit: 1000 by 500 mils in 600 by 400 pixels gives 0.6
    // rather than 0.8.
    ppm_ = std::clamp(std::min(width() / w, height() / h), kMinPixelsPerMil, kMaxPixelsPerMil);
    centre_ = {(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
    update();
}

// The inverse of toWidget. Board y grows upward and widget y downward, hence the minus: with
// centre (500,500), 2 pixels per mil and a 600 by 400 widget, pixel (400,100) is board point
// (550,550).
QPointF PreviewView::toBoard(QPointF q) const
{
    return {centre_.x() + (q.x() - width() / 2.0) / ppm_,
            centre_.y() - (q.y() - height() / 2.0) / ppm_};
}

// Has to stay the same mapping as PainterCanvas::map and the one in renderHighlight, or
// highlights, dimensions and measurements would drift off the picture.
QPointF PreviewView::toWidget(QPointF b) const
{
    return {(b.x() - centre_.x()) * ppm_ + width() / 2.0,
            height() / 2.0 - (b.y() - centre_.y()) * ppm_};
}

// Takes all it needs as arguments and uses no member of the view, so size, scale and centre need
// not be those on screen.
void PreviewView::render(QPainter& p, QSize size, const Drawing& d, double ppm, QPointF centre)
{
    p.fillRect(QRect(QPoint(0, 0), size), QColor(kBackground.r, kBackground.g, kBackground.b));
    PainterCanvas canvas(p, size, ppm, centre.x(), centre.y());
    drawPicture(d, canvas);
}

// Paints the picked pads over a finished picture in three steps: pad shapes, then the copper lines
// of turned pads, then a frame around each pad. Indices the drawing does not have are skipped in
// each step.
void PreviewView::renderHighlight(QPainter& p, QSize size, const Drawing& d, double ppm,
                                  QPointF centre, const std::vector<std::uint32_t>& pads)
{
    if (pads.empty())
        return;
    const double w = size.width(), h = size.height();
    const auto map = [&](double x, double y) {
        return QPointF((x - centre.x()) * ppm + w / 2, h / 2 - (y - centre.y()) * ppm);
    };
    const QColor colour = QColor::fromRgba(kHighlightColour);
    QPainterPath copper;
    for (std::uint32_t i : pads) {
        if (i >= d.pads.size())
            continue;
        const Pad& pad = d.pads[i];
        const QPointF c = map(pad.x, pad.y);
        const double sx = std::abs(pad.sx) * ppm,
                     sy = std::abs(pad.round() ? pad.sx : pad.sy) * ppm;
        if (pad.round())
            copper.addEllipse(c, sx / 2, sy / 2);
        else
            copper.addRect(QRectF(c.x() - sx / 2, c.y() - sy / 2, sx, sy));
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillPath(copper, colour);
    // The copper lines a 45-degree pad is drawn with.
    std::vector<bool> picked(d.pads.size(), false);
    // A flag for each pad spares searching the list again for every line of the drawing.
    for (std::uint32_t i : pads)
        if (i < picked.size())
            picked[i] = true;
    QPen thick(colour);
    thick.setCapStyle(Qt::RoundCap);
    for (const Line& l : d.lines) {
        if (l.kind != LineKind::Copper || l.pad >= picked.size() || !picked[l.pad])
            continue;
        // At least one pixel wide, so a thin line still shows when zoomed far out.
        thick.setWidthF(std::max(1.0, l.width * ppm));
        p.setPen(thick);
        p.drawLine(map(l.x1, l.y1), map(l.x2, l.y2));
    }
    QPen ring(colour, 2);
    // A cosmetic pen keeps its two pixels whatever transform the painter carries.
    ring.setCosmetic(true);
    p.setPen(ring);
    p.setBrush(Qt::NoBrush);
    for (std::uint32_t i : pads) {
        if (i >= d.pads.size())
            continue;
        const Pad& pad = d.pads[i];
        // The frame stands 3 pixels clear of the pad on each side, so even a pad of 0.4 pixels is
        // marked by a frame of 6.4.
        const double sx = std::abs(pad.sx) * ppm / 2 + 3;
        const double sy = std::abs(pad.round() ? pad.sx : pad.sy) * ppm / 2 + 3;
        const QPointF c = map(pad.x, pad.y);
        p.drawRect(QRectF(c.x() - sx, c.y() - sy, 2 * sx, 2 * sy));
    }
    p.restore();
}

// The order matters: the highlight covers the picture, the dimensions cover the highlight, and the
// measurement, scale bar and readouts go on top. Without a picture, just the background and the
// overlay are drawn.
void PreviewView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (file_ == PreviewFile::Kicad && kicad_)
        drawKicadPicture(p, size(), *kicad_, ppm_, centre_);
    else if (file_ == PreviewFile::Tango && drawing_)
        render(p, size(), *drawing_, ppm_, centre_);
    else
        p.fillRect(rect(), QColor(kBackground.r, kBackground.g, kBackground.b));
    if (const Drawing* d = shown()) {
        renderHighlight(p, size(), *d, ppm_, centre_, highlight_);
        if (dimensionsShown_)
            paintDimensions(p);
    }
    paintOverlay(p);
}

// Needs a picture on show, which paintEvent makes sure of before calling.
void PreviewView::paintDimensions(QPainter& p)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor colour(kDimensionColour);
    QPen pen(colour, 1);
    pen.setCosmetic(true);
    p.setPen(pen);
    QFont f = font();
    f.setPixelSize(12);
    p.setFont(f);
    for (const Dimension& d : dimensionsOf(*shown(), grid_)) {
        // The normal in widget axes: y runs downward there.
        const QPointF away(d.away.x(), -d.away.y());
        // The offset is added after mapping, so a dimension line keeps the same pixel distance
        // from the pads at any zoom.
        const QPointF a = toWidget(d.from) + away * d.offsetPixels;
        const QPointF b = toWidget(d.to) + away * d.offsetPixels;
        p.drawLine(toWidget(d.from), a);
        p.drawLine(toWidget(d.to), b);
        p.drawLine(a, b);
        for (const QPointF& end : {a, b}) // small ticks across the ends
            p.drawLine(end - away * 4, end + away * 4);
        const QString label
            = QString(QLatin1Char(d.letter)) + QLatin1Char(' ') + lengthText(d.mils, unit_);
        // The label beside its line, on the side away from the pads.
        const QPointF mid = (a + b) / 2 + away * 6;
        const QFontMetricsF m(p.font());
        const double w = m.horizontalAdvance(label), h = m.ascent();
        // When the normal is mainly horizontal, the label begins at the line, or ends there if the
        // normal points left; otherwise it is centred on the line.
        const double x = std::abs(away.x()) >= std::abs(away.y())
            ? (away.x() < 0 ? mid.x() - w : mid.x())
            : mid.x() - w / 2;
        // drawText takes the baseline, so a label below its line is moved down by the ascent,
        // while one above can rest on mid.
        const double y = std::abs(away.x()) >= std::abs(away.y())
            ? mid.y() + h / 2
            : (away.y() < 0 ? mid.y() : mid.y() + h);
        // On a patch of the background, so that pads and silk under it do
        // not garble it.
        p.fillRect(QRectF(x - 2, y - h - 1, w + 4, h + m.descent() + 2),
                   QColor(kBackground.r, kBackground.g, kBackground.b, 200));
        p.drawText(QPointF(x, y), label);
    }
    p.restore();
}

void PreviewView::paintOverlay(QPainter& p)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QFont f = font();
    f.setPixelSize(12);
    p.setFont(f);
    const QColor ink(kDimensionColour);
    // Texts sit on a patch of the background, readable over pads and silk.
    const auto text = [&p](QPointF at, const QString& t) {
        const QFontMetricsF m(p.font());
        p.fillRect(
            QRectF(at.x() - 2, at.y() - m.ascent() - 1, m.horizontalAdvance(t) + 4, m.height() + 2),
            QColor(kBackground.r, kBackground.g, kBackground.b, 200));
        p.drawText(at, t);
    };
    if (measureFrom_ && measureTo_) {
        QPen pen(QColor(kMeasureColour), 1.5);
        pen.setCosmetic(true);
        p.setPen(pen);
        const QPointF a = toWidget(*measureFrom_), b = toWidget(*measureTo_);
        p.drawLine(a, b);
        for (const QPointF& end : {a, b})
            p.drawEllipse(end, 3, 3);
        text((a + b) / 2 + QPointF(6, -6), measureText_);
    }
    // The scale bar at the bottom right, the readouts at the bottom left.
    const double len = scaleBarLength(ppm_, 120, unit_);
    // The bar's length is in the shown unit and has to become mils before it is scaled. At 0.5
    // pixels per mil in millimetres, 5 mm is about 196.9 mils, which makes a bar of about 98
    // pixels.
    const double mils = unit_ == LengthUnit::Mils
        ? len
        : convertLength(len, LengthUnit::Millimetres, LengthUnit::Mils);
    const double px = mils * ppm_;
    const double right = width() - 12, base = height() - 10;
    QPen bar(ink, 2);
    p.setPen(bar);
    p.drawLine(QPointF(right - px, base), QPointF(right, base));
    p.drawLine(QPointF(right - px, base - 5), QPointF(right - px, base));
    p.drawLine(QPointF(right, base - 5), QPointF(right, base));
    const QString scale = scaleText();
    p.drawText(QPointF(right - px / 2 - p.fontMetrics().horizontalAdvance(scale) / 2.0, base - 6),
               scale);
    QStringList lines;
    for (const QString& t : {padText_, cursorText_})
        if (!t.isEmpty())
            lines << t;
    // Counts up from the bottom so that the last line always sits 8 pixels above the edge: two
    // lines have their baselines at 23 and 8, with the pad's text above the cursor's.
    double y = height() - 8 - (lines.size() - 1) * 15.0;
    for (const QString& t : lines) {
        text(QPointF(8, y), t);
        y += 15;
    }
    p.restore();
}

// Dividing by the scale turns the pixel reach into mils, so snapping feels alike at every zoom: at
// 0.5 pixels per mil, 8 pixels are 16 mils. Without a picture the point is returned unsnapped.
QPointF PreviewView::snappedAt(QPointF widgetPoint) const
{
    const QPointF b = toBoard(widgetPoint);
    return shown() ? snapped(*shown(), b, kSnapPixels / ppm_) : b;
}

void PreviewView::track(QPointF q)
{
    // shownChanged can pass a position outside the view when it has focus but the mouse is
    // elsewhere, and moves during a drag can leave it too.
    if (!rect().contains(q.toPoint())) {
        cursorText_.clear();
        padText_.clear();
        update();
        return;
    }
    const QPointF b = toBoard(q);
    // Coordinates count from the board's centre, and readY turns y over for KiCad, so that the
    // numbers match the file on show.
    cursorText_ = QStringLiteral("x %1  y %2 %3")
                      .arg(numberText(b.x() - kBoardCentre, unit_), numberText(readY(b.y()), unit_),
                           unitName(unit_));
    padText_.clear();
    if (const Drawing* d = shown())
        if (const std::optional<std::size_t> at = padAt(*d, b)) {
            const Pad& pad = d->pads[*at];
            const PadSize size = padSizeOf(*d, *at);
            const QString shape = size.round ? QStringLiteral("⌀ ") + lengthText(size.width, unit_)
                                             : numberText(size.width, unit_) + QStringLiteral(" × ")
                    + lengthText(size.height, unit_) + (size.turned ? tr(" a 45°") : QString());
            padText_ = tr("Pad %1: centro x %2  y %3 %4, %5")
                           .arg(QString::fromUtf8(pad.name().data(), int(pad.name().size())),
                                numberText(pad.x - kBoardCentre, unit_),
                                numberText(readY(pad.y), unit_), unitName(unit_), shape);
        }
    update();
}

void PreviewView::measureTo(QPointF q)
{
    measureTo_ = snappedAt(q);
    const QPointF d = *measureTo_ - *measureFrom_;
    // The straight distance first, then both parts without sign: 300 across and 400 up read as 500
    // (x 300, y 400), in the shown unit.
    measureText_
        = QStringLiteral("%1 (x %2, y %3)")
              .arg(lengthText(std::hypot(d.x(), d.y()), unit_), numberText(std::fabs(d.x()), unit_),
                   numberText(std::fabs(d.y()), unit_));
    update();
}

void PreviewView::leaveEvent(QEvent*)
{
    // Only the readouts go; a finished measurement stays on the picture.
    cursorText_.clear();
    padText_.clear();
    update();
}

void PreviewView::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Plus:
    // On many keyboards plus shares its key with the equals sign, so zooming in works without
    // Shift.
    case Qt::Key_Equal:
        zoomBy(1.25);
        break;
    case Qt::Key_Minus:
        zoomBy(1 / 1.25);
        break;
    case Qt::Key_0:
        fit();
        break;
    default:
        // The base class ignores keys it does not use, which lets Escape travel on to
        // PreviewWindow and close it.
        QWidget::keyPressEvent(e);
    }
}

void PreviewView::wheelEvent(QWheelEvent* e)
{
    const QPointF at = e->position();
    // Has to be read before the scale changes; the new centre is then solved so that this board
    // point maps back to the same pixel.
    const QPointF under = toBoard(at);
    // A usual wheel notch reports 120, which gives about 1.2. As a power, equal turns up and down
    // cancel out, and many small steps add up to the same zoom as one large one.
    const double factor = std::pow(1.0015, e->angleDelta().y());
    ppm_ = std::clamp(ppm_ * factor, kMinPixelsPerMil, kMaxPixelsPerMil);
    // Keep the point under the cursor where it was.
    centre_ = {under.x() - (at.x() - width() / 2.0) / ppm_,
               under.y() + (at.y() - height() / 2.0) / ppm_};
    fitting_ = false;
    update();
    e->accept();
}

void PreviewView::mousePressEvent(QMouseEvent* e)
{
    setFocus(Qt::MouseFocusReason);
    if (e->button() == Qt::RightButton && shown()) {
        measuring_ = true;
        // Both ends start from the same press, so the measurement begins with length zero and
        // grows as the mouse moves.
        measureFrom_ = snappedAt(e->position());
        measureTo(e->position());
        setCursor(Qt::CrossCursor);
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    dragging_ = true;
    last_ = e->position();
    setCursor(Qt::ClosedHandCursor);
}

void PreviewView::mouseMoveEvent(QMouseEvent* e)
{
    track(e->position());
    if (measuring_) {
        measureTo(e->position());
        return;
    }
    if (!dragging_)
        return;
    const QPointF d = e->position() - last_;
    last_ = e->position();
    // The centre moves against the mouse so that the board follows it: 20 pixels to the right at 2
    // pixels per mil takes the centre 10 mils left. The sign of y differs because widget y runs
    // downward.
    centre_ += QPointF(-d.x() / ppm_, d.y() / ppm_);
    fitting_ = false;
    update();
}

void PreviewView::mouseReleaseEvent(QMouseEvent* e)
{
    // Takes the last point and ends the tracking, but leaves the measured line on show.
    if (measuring_ && e->button() == Qt::RightButton) {
        measureTo(e->position());
        measuring_ = false;
    }
    dragging_ = false;
    setCursor(Qt::OpenHandCursor);
}

void PreviewView::mouseDoubleClickEvent(QMouseEvent*) { fit(); }

void PreviewView::resizeEvent(QResizeEvent*)
{
    // A view the user has zoomed or moved keeps its scale and centre when the window changes size.
    if (fitting_)
        fit();
}

// Uses the LiveEvaluation it is given, or makes one as its own child that is deleted along with
// the window.
PreviewWindow::PreviewWindow(QWidget* owner, LiveEvaluation* live)
    : QWidget(owner, Qt::Window), live_(live ? live : new LiveEvaluation(this))
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(tr("Pré-visualização"));
    // Closing only hides the window, so showFor can open it again with its limits, chosen file and
    // zoom.
    setAttribute(Qt::WA_DeleteOnClose, false);

    view_ = new PreviewView;
    failure_ = new QLabel;
    failure_->setObjectName(QStringLiteral("previewFailure"));
    failure_->setWordWrap(true);
    failure_->setAlignment(Qt::AlignCenter);
    failure_->setMargin(16);
    stack_ = new QStackedWidget;
    stack_->addWidget(view_);
    stack_->addWidget(failure_);

    const auto limitBox = [this](const char* name, const QString& tip) {
        auto* box = new QLineEdit;
        box->setObjectName(QString::fromLatin1(name));
        box->setToolTip(tip);
        box->setMaximumWidth(90);
        // textEdited is emitted for the user's typing and not for setText, so showLimits can
        // refill the boxes without starting the pause timer.
        connect(box, &QLineEdit::textEdited, this, [this, box] { limitEdited(box); });
        // Enter or leaving the box takes the limit at once, without waiting for the pause.
        connect(box, &QLineEdit::editingFinished, this, [this] { takeTypedLimits(); });
        return box;
    };
    gapBox_
        = limitBox("previewMinGap", tr("Menor distância aceita entre o cobre de pads diferentes"));
    webBox_ = limitBox("previewMinWeb",
                       tr("Menor faixa de máscara de solda aceita entre duas aberturas"));
    gapUnit_ = new QLabel;
    webUnit_ = new QLabel;
    limitProblem_ = new QLabel;
    limitProblem_->setObjectName(QStringLiteral("previewLimitProblem"));
    limitProblem_->setStyleSheet(QStringLiteral("color: #c00000"));
    limitProblem_->setWordWrap(true);
    limitProblem_->hide();

    auto* limitsRow = new QGridLayout;
    limitsRow->addWidget(new QLabel(tr("Folga mínima de cobre:")), 0, 0);
    limitsRow->addWidget(gapBox_, 0, 1);
    limitsRow->addWidget(gapUnit_, 0, 2);
    limitsRow->addWidget(new QLabel(tr("Ponte mínima de máscara:")), 0, 3);
    limitsRow->addWidget(webBox_, 0, 4);
    limitsRow->addWidget(webUnit_, 0, 5);
    dimensions_ = new QCheckBox(tr("Cotas"));
    dimensions_->setObjectName(QStringLiteral("previewDimensions"));
    dimensions_->setToolTip(tr("Mostra as dimensões A, B, C e D no desenho"));
    connect(dimensions_, &QCheckBox::toggled, view_, &PreviewView::setDimensionsShown);
    limitsRow->addWidget(dimensions_, 0, 6);
    limitsRow->setColumnStretch(2, 1);
    limitsRow->setColumnStretch(5, 1);

    list_ = new QListWidget;
    list_->setObjectName(QStringLiteral("previewFindings"));
    list_->setWordWrap(true);
    list_->setMaximumHeight(140);
    list_->setToolTip(tr("Selecione um aviso para ver os seus pads no desenho"));
    connect(list_, &QListWidget::currentRowChanged, this, &PreviewWindow::selectFinding);

    // Which file the picture is of: the Tango file as written, or the
    // footprint the KiCad export writes, in KiCad's colours.
    auto* fileRow = new QHBoxLayout;
    files_ = new QButtonGroup(this);
    for (const auto& [file, name, text, tip] :
         {std::tuple{PreviewFile::Tango, "previewTango", tangoFileHeading(),
                     tr("O arquivo que \"Cria Arquivo\" grava, em mils inteiros")},
          std::tuple{PreviewFile::Kicad, "previewKicad", kicadFileHeading(),
                     tr("O footprint que a exportação KiCad grava: cobre, pasta, silk, fab e "
                        "courtyard, na orientação escolhida")}}) {
        auto* button = new QRadioButton(text);
        button->setObjectName(QString::fromLatin1(name));
        button->setToolTip(tip);
        // The button's id is the PreviewFile value itself, which the idClicked handler below casts
        // back.
        files_->addButton(button, int(file));
        fileRow->addWidget(button);
    }
    files_->button(int(PreviewFile::Tango))->setChecked(true);
    fileRow->addStretch(1);
    // idClicked comes from the user's clicks and not from setChecked, so setFile can set the
    // button without calling itself again, and fileChosen reports only choices made here.
    connect(files_, &QButtonGroup::idClicked, this, [this](int id) {
        setFile(PreviewFile(id));
        emit fileChosen(PreviewFile(id));
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addWidget(stack_, 1);
    layout->addLayout(limitsRow);
    layout->addWidget(limitProblem_);
    layout->addWidget(list_);
    resize(640, 600);

    // A limit is taken once the typing pauses: on the way to "0,15" the box
    // passes through "0", which would switch the gap check off meanwhile.
    limitPause_ = new QTimer(this);
    limitPause_->setSingleShot(true);
    limitPause_->setInterval(700);
    connect(limitPause_, &QTimer::timeout, this, &PreviewWindow::takeTypedLimits);

    connect(live_, &LiveEvaluation::evaluated, this, &PreviewWindow::showResult);
    // Has to come after the boxes, unit labels, problem line and timer are made, because it uses
    // all of them.
    showLimits();
}

QRect keptOnScreen(const QRect& frame, const QRect& available)
{
    // The size is cut down first; otherwise a frame larger than the screen would give clamp an
    // upper bound below its lower one.
    QRect r(frame.topLeft(), frame.size().boundedTo(available.size()));
    // QRect::right() is the last pixel inside, hence the 1. On a screen from 0 to 1919, a frame
    // 640 wide at 1500 is moved to 1280.
    r.moveLeft(std::clamp(r.left(), available.left(), available.right() + 1 - r.width()));
    r.moveTop(std::clamp(r.top(), available.top(), available.bottom() + 1 - r.height()));
    return r;
}

void keepOnScreenOnceFramed(QWidget* window)
{
    // One watch a window, asked again at each show: the manager frames
    // the window anew each time.
    if (auto* watch = window->findChild<FrameWatch*>(QString(), Qt::FindDirectChildrenOnly)) {
        watch->restart();
        return;
    }
    new FrameWatch(window, [window](const QRect& frame) {
        const QScreen* on = window->screen();
        return on ? keptOnScreen(frame, on->availableGeometry()) : frame;
    });
}

void PreviewWindow::showFor(const FootprintState& state, const EntryTexts& entries,
                            const std::optional<PartDescription>& part)
{
    const bool opening = !isVisible();
    // The request goes out before the window shows; its result arrives later through showResult,
    // so opening does not wait for the evaluation.
    setFootprint(state, entries, part);
    if (opening) {
        QScreen* screen = this->screen();
        // Before the first show the window has no frame of its own; the
        // owner's is the best guess of what the window manager will add.
        QMargins frame;
        if (QWidget* owner = parentWidget()) {
            const QRect f = owner->frameGeometry();
            const QRect g = owner->geometry();
            frame = QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
                             f.bottom() - g.bottom());
            move(f.right() + 8, f.top());
            screen = owner->screen();
        }
        // The frame has to be counted because move() places the outer frame while resize() sets
        // the inner size; the margins are added here for fitting and taken off again below.
        const QRect wanted = QRect(
            pos(), size() + QSize(frame.left() + frame.right(), frame.top() + frame.bottom()));
        const QRect fitted = keptOnScreen(wanted, screen->availableGeometry());
        resize(fitted.size() - QSize(frame.left() + frame.right(), frame.top() + frame.bottom()));
        move(fitted.topLeft());
        show();
        // Once the window manager has framed the window, the real frame replaces the guess made
        // above.
        keepOnScreenOnceFramed(this);
        // Only after show() does the view have its laid-out size to fit the picture to.
        view_->fit();
        view_->setFocus();
    }
    raise();
    activateWindow();
}

void PreviewWindow::setFootprint(const FootprintState& state, const EntryTexts& entries,
                                 const std::optional<PartDescription>& part)
{
    state_ = state;
    entries_ = entries;
    part_ = part;
    view_->setPart(lengthUnitOf(state), isGrid(state));
    // The boxes are rewritten only when the unit changes; doing it for each new footprint would
    // wipe out a limit being typed.
    if (lengthUnitOf(state) != unit_) {
        unit_ = lengthUnitOf(state);
        showLimits();
    }
    reevaluate();
}

void PreviewWindow::reevaluate()
{
    // Before the first setFootprint there is nothing to evaluate, so changed limits are just kept
    // for the first request.
    if (state_)
        live_->request(*state_, entries_, limits_, part_);
}

// True once the result on show answers the newest request; until then picture and findings belong
// to earlier entries.
bool PreviewWindow::upToDate() const { return shown_ == live_->latestRequest(); }

void PreviewWindow::showResult(const LiveResult& r)
{
    shown_ = r.serial;
    findings_ = r.findings;
    kicadFindings_ = r.kicadFindings;
    kicadPadsInDrawing_ = r.kicadPadsInDrawing;
    failureMessage_ = r.failure;
    kicadFailure_ = r.kicadFailure;
    hasDrawing_ = r.drawing != nullptr;
    warnings_.clear();
    for (const Finding& f : findings_)
        warnings_ << coreText(f.message);
    // Cleared before the pictures change, since its indices belong to the old ones.
    view_->setHighlight({});
    view_->setPictures(r.drawing, r.kicad);
    showShown();
}

void PreviewWindow::setFile(PreviewFile file)
{
    // The button is set even when the view already shows this file, so that the two cannot
    // disagree.
    files_->button(int(file))->setChecked(true);
    if (file == view_->file())
        return;
    view_->setFile(file);
    showShown();
}

void PreviewWindow::showShown()
{
    if (view_->shown()) {
        stack_->setCurrentWidget(view_);
    } else {
        const bool kicad = view_->file() == PreviewFile::Kicad;
        // When the whole run fails, the KiCad message is empty and the run's own message gives the
        // reason for both files.
        const std::string& why = kicad && !kicadFailure_.empty() ? kicadFailure_ : failureMessage_;
        failure_->setText((kicad ? tr("O footprint não seria gerado:\n\n%1")
                                 : tr("O arquivo não seria gerado:\n\n%1"))
                              .arg(qs(why)));
        stack_->setCurrentWidget(failure_);
    }
    listFindings();
}

void PreviewWindow::listFindings()
{
    // Clearing and filling the list would otherwise emit currentRowChanged and call selectFinding
    // while rowPads_ is half built.
    const QSignalBlocker quiet(list_);
    list_->clear();
    // rowPads_ has one entry for each row, headings and notes included, because selectFinding
    // looks it up by row number. Whoever adds a row must add an entry too.
    rowPads_.clear();
    const auto heading = [this](const QString& file) {
        auto* item = new QListWidgetItem(file, list_);
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
        // Enabled but not selectable, so a heading keeps its normal look without acting as a
        // finding.
        item->setFlags(Qt::ItemIsEnabled);
        rowPads_.emplace_back();
    };
    const auto none = [this](const QString& text) {
        auto* item = new QListWidgetItem(text, list_);
        item->setFlags(Qt::NoItemFlags);
        rowPads_.emplace_back();
    };
    const bool kicadView = view_->file() == PreviewFile::Kicad;
    // Tango findings carry indices into the Tango drawing, so they are listed only while that
    // drawing is on show.
    if (!kicadView) {
        heading(tangoFileHeading());
        if (!hasDrawing_)
            none(tr("Não seria gerado."));
        for (const Finding& f : findings_) {
            list_->addItem(coreText(f.message));
            rowPads_.push_back(f.pads);
        }
        if (findings_.empty() && hasDrawing_)
            none(tr("Nenhum aviso."));
    }
    heading(kicadFileHeading());
    if (!kicadFailure_.empty())
        none(tr("Não seria gerado: %1").arg(qs(kicadFailure_)));
    // The same finding needs other indices in each view: its own for the KiCad picture, those
    // matched by name for the Tango drawing. Without a match the row has no pads and selecting it
    // highlights nothing.
    for (std::size_t i = 0; i < kicadFindings_.size(); ++i) {
        list_->addItem(coreText(kicadFindings_[i].message));
        // The pads as the picture on show numbers them.
        rowPads_.push_back(kicadView                            ? kicadFindings_[i].pads
                               : i < kicadPadsInDrawing_.size() ? kicadPadsInDrawing_[i]
                                                                : std::vector<std::uint32_t>{});
    }
    if (kicadFindings_.empty() && kicadFailure_.empty())
        none(tr("Nenhum aviso."));
    list_->scrollToTop(); // the heading in view, whatever the last list showed
}

// Compares the displayed text, so of several findings with the same message the first row is
// returned, and -1 when there is none.
int PreviewWindow::rowOf(const Finding& f) const
{
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->text() == coreText(f.message))
            return i;
    return -1;
}

void PreviewWindow::selectFinding(int row)
{
    // Row -1 means no current row. Headings, notes and findings without pads clear the highlight
    // and leave the view where it is.
    if (row >= 0 && static_cast<std::size_t>(row) < rowPads_.size() && !rowPads_[row].empty())
        view_->showPads(rowPads_[row]);
    else
        view_->setHighlight({});
}

// Does not emit limitsChanged, which is kept for limits the user types.
void PreviewWindow::setLimits(const CheckLimits& limits)
{
    limits_ = limits;
    showLimits();
    reevaluate();
}

void PreviewWindow::showLimits()
{
    // Stored in millimetres; shown in the unit the user works in.
    const auto shown = [this](double mm) {
        return qs(plainNumber(convertLength(mm, LengthUnit::Millimetres, unit_)));
    };
    gapBox_->setText(shown(limits_.minGapMm));
    webBox_->setText(shown(limits_.minWebMm));
    gapUnit_->setText(unitName(unit_));
    webUnit_->setText(unitName(unit_));
    for (QLineEdit* box : {gapBox_, webBox_})
        box->setStyleSheet(QString());
    // A pause still running belongs to text that has just been overwritten.
    limitPause_->stop();
    limitProblem_->clear();
    limitProblem_->hide();
}

void PreviewWindow::limitEdited(QLineEdit* box)
{
    // Has to run first: the style sheet it sets on the box is what tells the next line whether the
    // text is valid.
    showLimitProblems();
    if (!box->styleSheet().isEmpty())
        limitPause_->stop(); // nothing to take; the last good limit stays
    else
        limitPause_->start();
}

void PreviewWindow::showLimitProblems()
{
    QStringList problems;
    for (QLineEdit* box : {gapBox_, webBox_}) {
        const bool gap = box == gapBox_;
        QString error;
        if (typedLimit(box->text(), error)) {
            box->setStyleSheet(QString());
            continue;
        }
        box->setStyleSheet(QStringLiteral("background: #ffd0d0"));
        // The limit in use, which is what the checks go on working with while the text is wrong.
        const double limit = gap ? limits_.minGapMm : limits_.minWebMm;
        const QString shown = qs(plainNumber(convertLength(limit, LengthUnit::Millimetres, unit_)));
        problems << (gap ? tr("Folga mínima de cobre: %1; vale o último limite válido, %2 %3.")
                         : tr("Ponte mínima de máscara: %1; vale o último limite válido, %2 %3."))
                        .arg(error, shown, unitName(unit_));
    }
    limitProblem_->setText(problems.join(QLatin1Char('\n')));
    limitProblem_->setVisible(!problems.isEmpty());
}

void PreviewWindow::takeTypedLimits()
{
    limitPause_->stop();
    CheckLimits taken = limits_;
    QString error;
    // Each box is taken on its own, so a mistake in one keeps that limit and does not hold back
    // the other. In mils, a typed 6 is stored as 0.1524 mm.
    if (const auto gap = typedLimit(gapBox_->text(), error))
        taken.minGapMm = convertLength(*gap, unit_, LengthUnit::Millimetres);
    if (const auto web = typedLimit(webBox_->text(), error))
        taken.minWebMm = convertLength(*web, unit_, LengthUnit::Millimetres);
    // The pause and editingFinished can both bring the same text; the second call ends here
    // without another signal or request.
    if (taken.minGapMm == limits_.minGapMm && taken.minWebMm == limits_.minWebMm)
        return;
    limits_ = taken;
    showLimitProblems(); // the messages name the limit in use
    emit limitsChanged(limits_);
    reevaluate();
}

void PreviewWindow::keyPressEvent(QKeyEvent* e)
{
    // Also reached from the view, which passes on the keys it does not handle.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

QString PreviewWindow::limitProblem() const { return limitProblem_->text(); }

bool PreviewWindow::showsFailure() const { return stack_->currentWidget() == failure_; }

QString PreviewWindow::failureText() const { return failure_->text(); }

} // namespace ferrolay::ui
