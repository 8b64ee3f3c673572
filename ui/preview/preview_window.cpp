#include "preview_window.h"

#include "core/drawn_footprint.h"

#include "painter_canvas.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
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

} // namespace

Preview previewOf(const FootprintState& state, const EntryTexts& entries)
{
    DrawnFootprint d = drawFootprint(state, entries);
    Preview p;
    p.warnings = messagesOf(d.findings);
    p.drawing = std::make_shared<const Drawing>(std::move(d.drawing));
    return p;
}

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

void PreviewView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (drawing_)
        render(p, size(), *drawing_, ppm_, centre_);
    else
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

PreviewWindow::PreviewWindow(QWidget* owner) : QWidget(owner, Qt::Window)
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

    warningsLabel_ = new QLabel;
    warningsLabel_->setObjectName(QStringLiteral("previewWarnings"));
    warningsLabel_->setWordWrap(true);
    warningsLabel_->setTextFormat(Qt::PlainText);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(stack_, 1);
    layout->addWidget(warningsLabel_);
    resize(640, 600);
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
        const QRect wanted = QRect(pos(), size() + QSize(frame.left() + frame.right(),
                                                          frame.top() + frame.bottom()));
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
    try {
        Preview p = previewOf(state, entries);
        warnings_.clear();
        for (const std::string& w : p.warnings)
            warnings_ << QString::fromStdString(w);
        view_->setDrawing(std::move(p.drawing));
        stack_->setCurrentWidget(view_);
    } catch (const std::exception& e) {
        warnings_.clear();
        failure_->setText(QStringLiteral("O arquivo não seria gerado:\n\n")
                          + QString::fromStdString(e.what()));
        stack_->setCurrentWidget(failure_);
    }
    warningsLabel_->setText(warnings_.isEmpty() ? QStringLiteral("Nenhum aviso.")
                                                : QStringLiteral("Avisos:\n• ")
                                                      + warnings_.join(QStringLiteral("\n• ")));
}

bool PreviewWindow::showsFailure() const { return stack_->currentWidget() == failure_; }

QString PreviewWindow::failureText() const { return failure_->text(); }

} // namespace ferrolay::ui
