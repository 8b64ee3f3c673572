#include "preview_window.h"

#include "core/checks/drawn_footprint.h"

#include "live_evaluation.h"
#include "painter_canvas.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace ferrolay::ui {

namespace {

// Zoom limits: a board-and-more overview to a few mils across the view.
constexpr double kMinPixelsPerMil = 1e-5;
constexpr double kMaxPixelsPerMil = 200;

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
        error = QStringLiteral("está vazio");
        return std::nullopt;
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v)) {
        error = QStringLiteral("\"%1\" não é um número").arg(t);
        if (t.contains(QLatin1Char(',')))
            error += QStringLiteral(" (use \".\" como ponto decimal)");
        return std::nullopt;
    }
    if (v < 0) {
        error = QStringLiteral("não pode ser negativo");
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
}

void PreviewView::setDrawing(std::shared_ptr<const Drawing> d)
{
    drawing_ = std::move(d);
    if (fitting_)
        fit();
    update();
}

void PreviewView::setHighlight(std::vector<std::uint32_t> pads)
{
    highlight_ = std::move(pads);
    update();
}

void PreviewView::fit()
{
    fitting_ = true;
    const Box b = drawing_ ? fitBox(*drawing_) : Box{0, 0, kBoardSize, kBoardSize};
    const double w = std::max(b.x1 - b.x0, 1.0), h = std::max(b.y1 - b.y0, 1.0);
    ppm_ = std::clamp(std::min(width() / w, height() / h), kMinPixelsPerMil, kMaxPixelsPerMil);
    centre_ = {(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
    update();
}

QPointF PreviewView::toBoard(QPointF q) const
{
    return {centre_.x() + (q.x() - width() / 2.0) / ppm_,
            centre_.y() - (q.y() - height() / 2.0) / ppm_};
}

QPointF PreviewView::toWidget(QPointF b) const
{
    return {(b.x() - centre_.x()) * ppm_ + width() / 2.0,
            height() / 2.0 - (b.y() - centre_.y()) * ppm_};
}

void PreviewView::render(QPainter& p, QSize size, const Drawing& d, double ppm, QPointF centre)
{
    p.fillRect(QRect(QPoint(0, 0), size), QColor(kBackground.r, kBackground.g, kBackground.b));
    PainterCanvas canvas(p, size, ppm, centre.x(), centre.y());
    drawPicture(d, canvas);
}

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
    for (std::uint32_t i : pads)
        if (i < picked.size())
            picked[i] = true;
    QPen thick(colour);
    thick.setCapStyle(Qt::RoundCap);
    for (const Line& l : d.lines) {
        if (l.kind != LineKind::Copper || l.pad >= picked.size() || !picked[l.pad])
            continue;
        thick.setWidthF(std::max(1.0, l.width * ppm));
        p.setPen(thick);
        p.drawLine(map(l.x1, l.y1), map(l.x2, l.y2));
    }
    QPen ring(colour, 2);
    ring.setCosmetic(true);
    p.setPen(ring);
    p.setBrush(Qt::NoBrush);
    for (std::uint32_t i : pads) {
        if (i >= d.pads.size())
            continue;
        const Pad& pad = d.pads[i];
        const double sx = std::abs(pad.sx) * ppm / 2 + 3;
        const double sy = std::abs(pad.round() ? pad.sx : pad.sy) * ppm / 2 + 3;
        const QPointF c = map(pad.x, pad.y);
        p.drawRect(QRectF(c.x() - sx, c.y() - sy, 2 * sx, 2 * sy));
    }
    p.restore();
}

void PreviewView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (drawing_) {
        render(p, size(), *drawing_, ppm_, centre_);
        renderHighlight(p, size(), *drawing_, ppm_, centre_, highlight_);
    } else
        p.fillRect(rect(), QColor(kBackground.r, kBackground.g, kBackground.b));
}

void PreviewView::wheelEvent(QWheelEvent* e)
{
    const QPointF at = e->position();
    const QPointF under = toBoard(at);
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
    if (e->button() != Qt::LeftButton)
        return;
    dragging_ = true;
    last_ = e->position();
    setCursor(Qt::ClosedHandCursor);
}

void PreviewView::mouseMoveEvent(QMouseEvent* e)
{
    if (!dragging_)
        return;
    const QPointF d = e->position() - last_;
    last_ = e->position();
    centre_ += QPointF(-d.x() / ppm_, d.y() / ppm_);
    fitting_ = false;
    update();
}

void PreviewView::mouseReleaseEvent(QMouseEvent*)
{
    dragging_ = false;
    setCursor(Qt::OpenHandCursor);
}

void PreviewView::mouseDoubleClickEvent(QMouseEvent*) { fit(); }

void PreviewView::resizeEvent(QResizeEvent*)
{
    if (fitting_)
        fit();
}

PreviewWindow::PreviewWindow(QWidget* owner, LiveEvaluation* live)
    : QWidget(owner, Qt::Window), live_(live ? live : new LiveEvaluation(this))
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(QStringLiteral("Pré-visualização"));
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
        connect(box, &QLineEdit::textEdited, this, [this, box] { limitEdited(box); });
        return box;
    };
    gapBox_ = limitBox("previewMinGap",
                       QStringLiteral("Menor distância aceita entre o cobre de pads diferentes"));
    webBox_
        = limitBox("previewMinWeb",
                   QStringLiteral("Menor faixa de máscara de solda aceita entre duas aberturas"));
    gapUnit_ = new QLabel;
    webUnit_ = new QLabel;
    limitProblem_ = new QLabel;
    limitProblem_->setObjectName(QStringLiteral("previewLimitProblem"));
    limitProblem_->setStyleSheet(QStringLiteral("color: #c00000"));
    limitProblem_->setWordWrap(true);
    limitProblem_->hide();

    auto* limitsRow = new QGridLayout;
    limitsRow->addWidget(new QLabel(QStringLiteral("Folga mínima de cobre:")), 0, 0);
    limitsRow->addWidget(gapBox_, 0, 1);
    limitsRow->addWidget(gapUnit_, 0, 2);
    limitsRow->addWidget(new QLabel(QStringLiteral("Ponte mínima de máscara:")), 0, 3);
    limitsRow->addWidget(webBox_, 0, 4);
    limitsRow->addWidget(webUnit_, 0, 5);
    limitsRow->setColumnStretch(2, 1);
    limitsRow->setColumnStretch(5, 1);

    list_ = new QListWidget;
    list_->setObjectName(QStringLiteral("previewFindings"));
    list_->setWordWrap(true);
    list_->setMaximumHeight(140);
    list_->setToolTip(QStringLiteral("Selecione um aviso para ver os seus pads no desenho"));
    connect(list_, &QListWidget::currentRowChanged, this, &PreviewWindow::selectFinding);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(stack_, 1);
    layout->addLayout(limitsRow);
    layout->addWidget(limitProblem_);
    layout->addWidget(list_);
    resize(640, 600);

    connect(live_, &LiveEvaluation::evaluated, this, &PreviewWindow::showResult);
    showLimits();
}

QRect keptOnScreen(const QRect& frame, const QRect& available)
{
    QRect r(frame.topLeft(), frame.size().boundedTo(available.size()));
    r.moveLeft(std::clamp(r.left(), available.left(), available.right() + 1 - r.width()));
    r.moveTop(std::clamp(r.top(), available.top(), available.bottom() + 1 - r.height()));
    return r;
}

void PreviewWindow::showFor(const FootprintState& state, const EntryTexts& entries)
{
    const bool opening = !isVisible();
    setFootprint(state, entries);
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
        const QRect wanted = QRect(
            pos(), size() + QSize(frame.left() + frame.right(), frame.top() + frame.bottom()));
        const QRect fitted = keptOnScreen(wanted, screen->availableGeometry());
        resize(fitted.size() - QSize(frame.left() + frame.right(), frame.top() + frame.bottom()));
        move(fitted.topLeft());
        show();
        view_->fit();
    }
    raise();
    activateWindow();
}

void PreviewWindow::setFootprint(const FootprintState& state, const EntryTexts& entries)
{
    state_ = state;
    entries_ = entries;
    if (lengthUnitOf(state) != unit_) {
        unit_ = lengthUnitOf(state);
        showLimits();
    }
    reevaluate();
}

void PreviewWindow::reevaluate()
{
    if (state_)
        live_->request(*state_, entries_, limits_);
}

bool PreviewWindow::upToDate() const { return shown_ == live_->latestRequest(); }

void PreviewWindow::showResult(const LiveResult& r)
{
    shown_ = r.serial;
    findings_ = r.findings;
    warnings_.clear();
    for (const Finding& f : findings_)
        warnings_ << qs(f.message);
    if (r.drawing) {
        view_->setHighlight({});
        view_->setDrawing(r.drawing);
        stack_->setCurrentWidget(view_);
    } else {
        failure_->setText(QStringLiteral("O arquivo não seria gerado:\n\n") + qs(r.failure));
        stack_->setCurrentWidget(failure_);
    }
    const QSignalBlocker quiet(list_);
    list_->clear();
    if (warnings_.isEmpty()) {
        list_->addItem(QStringLiteral("Nenhum aviso."));
        list_->item(0)->setFlags(Qt::NoItemFlags);
    } else {
        list_->addItems(warnings_);
    }
}

void PreviewWindow::selectFinding(int row)
{
    if (row >= 0 && static_cast<std::size_t>(row) < findings_.size())
        view_->setHighlight(findings_[row].pads);
    else
        view_->setHighlight({});
}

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
    limitProblem_->clear();
    limitProblem_->hide();
}

void PreviewWindow::limitEdited(QLineEdit* box)
{
    const bool gap = box == gapBox_;
    double& limit = gap ? limits_.minGapMm : limits_.minWebMm;
    QString error;
    const std::optional<double> typed = typedLimit(box->text(), error);
    if (!typed) {
        box->setStyleSheet(QStringLiteral("background: #ffd0d0"));
        limitProblem_->setText(
            (gap ? QStringLiteral("Folga mínima de cobre: ")
                 : QStringLiteral("Ponte mínima de máscara: "))
            + error + QStringLiteral("; vale o último limite válido, ")
            + qs(plainNumber(convertLength(limit, LengthUnit::Millimetres, unit_)))
            + QLatin1Char(' ') + unitName(unit_) + QLatin1Char('.'));
        limitProblem_->show();
        return;
    }
    box->setStyleSheet(QString());
    QLineEdit* other = gap ? webBox_ : gapBox_;
    if (other->styleSheet().isEmpty()) {
        limitProblem_->clear();
        limitProblem_->hide();
    }
    limit = convertLength(*typed, unit_, LengthUnit::Millimetres);
    emit limitsChanged(limits_);
    reevaluate();
}

QString PreviewWindow::limitProblem() const { return limitProblem_->text(); }

bool PreviewWindow::showsFailure() const { return stack_->currentWidget() == failure_; }

QString PreviewWindow::failureText() const { return failure_->text(); }

} // namespace ferrolay::ui
