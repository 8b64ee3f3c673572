#pragma once

#include "core/board.h"
#include "core/design_warnings.h"
#include "core/drawing.h"
#include "core/entry_texts.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QLabel;
class QStackedWidget;

namespace ferrolay::ui {

// The footprint drawn to fit on first show; the wheel zooms about the
// cursor, a drag pans, a double click fits again. Until the user zooms or
// pans, every new footprint is fitted.
class PreviewView : public QWidget {
    Q_OBJECT
public:
    explicit PreviewView(QWidget* parent = nullptr);

    void setDrawing(std::shared_ptr<const ferrolay::Drawing> d);
    const ferrolay::Drawing* drawing() const { return drawing_.get(); }
    void fit();

    // Board mils under a widget point, and back.
    QPointF toBoard(QPointF widgetPoint) const;
    QPointF toWidget(QPointF boardPoint) const;
    double pixelsPerMil() const { return ppm_; }

    // Draws the picture as the view shows it (used by paintEvent and the
    // benchmark).
    static void render(QPainter& p, QSize size, const ferrolay::Drawing& d, double ppm,
                       QPointF centre);

protected:
    void paintEvent(QPaintEvent*) override;
    void wheelEvent(QWheelEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    std::shared_ptr<const ferrolay::Drawing> drawing_;
    double ppm_ = 0.1;
    QPointF centre_{kBoardCentre, kBoardCentre};
    bool fitting_ = true;
    bool dragging_ = false;
    QPointF last_;
};

// What a run of the current entries would write, without writing it: the
// window "Pré-visualização", modeless, beside its owner.
class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    explicit PreviewWindow(QWidget* owner = nullptr);

    // Shows the window beside its owner, fitted to the footprint.
    void showFor(const FootprintState& state, const EntryTexts& entries);
    // Draws the footprint of these choices and entries. The state is copied:
    // the caller's record is never changed.
    void setFootprint(const FootprintState& state, const EntryTexts& entries);

    PreviewView* view() const { return view_; }
    bool showsFailure() const;
    QString failureText() const;
    QStringList warnings() const { return warnings_; }

private:
    PreviewView* view_;
    QLabel* failure_;
    QLabel* warningsLabel_;
    QStackedWidget* stack_;
    QStringList warnings_;
};

// The frame moved, and shrunk if it must, to lie within the available
// part of a screen, so that the warnings under the drawing are never off it.
QRect keptOnScreen(const QRect& frame, const QRect& available);

// One footprint as the preview sees it: the run's drawing and its
// warnings. Throws RunError when the run fails.
struct Preview {
    std::shared_ptr<const ferrolay::Drawing> drawing;
    std::vector<std::string> warnings;
};
Preview previewOf(const FootprintState& state, const EntryTexts& entries);

} // namespace ferrolay::ui
