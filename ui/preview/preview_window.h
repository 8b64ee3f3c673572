#pragma once

#include "core/checks/design_checks.h"
#include "core/checks/tango_findings.h"
#include "core/model/part_description.h"
#include "core/record/board.h"
#include "core/record/entry_texts.h"
#include "core/tango/drawing.h"
#include "kicad_picture.h"

#include <QColor>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QStackedWidget;
class QTimer;

namespace ferrolay::ui {

class LiveEvaluation;
struct LiveResult;

// Which file the preview draws.
enum class PreviewFile : std::uint8_t { Tango, Kicad };

// Painted over the copper of the pads a selected finding names.
inline constexpr QRgb kHighlightColour = 0xffff00ff;

// The footprint drawn to fit on first show; the wheel and the keys + and -
// zoom, a drag pans, a double click or 0 fits again. Until the user zooms
// or pans, and whenever the footprint's size changes a lot, each new
// footprint is fitted. The cursor's place and the pad under it are always
// shown; a drag with the right button measures, held to pad centres and
// edges.
class PreviewView : public QWidget {
    Q_OBJECT
public:
    explicit PreviewView(QWidget* parent = nullptr);

    // The Tango file's picture and the KiCad footprint of the same entries
    // (either may be missing).
    void setPictures(std::shared_ptr<const ferrolay::Drawing> tango,
                     std::shared_ptr<const KicadPicture> kicad);
    const ferrolay::Drawing* drawing() const { return drawing_.get(); }
    const KicadPicture* kicad() const { return kicad_.get(); }
    // Draws, reads and measures this file; pad indices (highlights) are
    // into its pads. The zoom stays unless the sizes differ much.
    void setFile(PreviewFile file);
    PreviewFile file() const { return file_; }
    // The pads of the file shown: the Tango drawing, or the KiCad copper.
    const ferrolay::Drawing* shown() const;
    // The unit of what the view tells, and whether the footprint is a grid
    // (whose dimensions are C and D alone).
    void setPart(ferrolay::LengthUnit unit, bool grid);
    // Pads to pick out, as indices into the drawing's pads; indices past
    // its end are ignored.
    void setHighlight(std::vector<std::uint32_t> pads);
    const std::vector<std::uint32_t>& highlighted() const { return highlight_; }
    // Picks out these pads and zooms to them.
    void showPads(std::vector<std::uint32_t> pads);
    void fit();
    // Zooms about the middle of the view by `factor`.
    void zoomBy(double factor);

    void setDimensionsShown(bool on);
    bool dimensionsShown() const { return dimensionsShown_; }
    // The dimension lines as they are labelled: "A 300 mils", ...
    QStringList dimensionTexts() const;

    // What the view tells beneath the picture: the cursor's place from the
    // part's centre (y upward as in the Tango file, downward as in KiCad),
    // the pad under it, the last measurement and the scale.
    QString cursorText() const { return cursorText_; }
    QString padText() const { return padText_; }
    QString measureText() const { return measureText_; }
    QString scaleText() const;

    // Board mils under a widget point, and back.
    QPointF toBoard(QPointF widgetPoint) const;
    QPointF toWidget(QPointF boardPoint) const;
    double pixelsPerMil() const { return ppm_; }

    // Draws the picture as the view shows it (used by paintEvent and the
    // benchmark).
    static void render(QPainter& p, QSize size, const ferrolay::Drawing& d, double ppm,
                       QPointF centre);
    // The selected pads' copper over the picture, with a frame a few
    // pixels out so that a pad too small to see at this scale still shows.
    static void renderHighlight(QPainter& p, QSize size, const ferrolay::Drawing& d, double ppm,
                                QPointF centre, const std::vector<std::uint32_t>& pads);

protected:
    void paintEvent(QPaintEvent*) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void track(QPointF widgetPoint);
    void measureTo(QPointF widgetPoint);
    void paintOverlay(QPainter& p);
    void paintDimensions(QPainter& p);
    QPointF snappedAt(QPointF widgetPoint) const;
    Box shownFitBox() const;
    void shownChanged(const Box& was);
    double readY(double boardY) const;

    std::shared_ptr<const ferrolay::Drawing> drawing_;
    std::shared_ptr<const KicadPicture> kicad_;
    PreviewFile file_ = PreviewFile::Tango;
    std::vector<std::uint32_t> highlight_;
    double ppm_ = 0.1;
    QPointF centre_{kBoardCentre, kBoardCentre};
    bool fitting_ = true;
    bool dragging_ = false;
    QPointF last_;
    ferrolay::LengthUnit unit_ = ferrolay::LengthUnit::Mils;
    bool grid_ = false;
    bool dimensionsShown_ = false;
    bool measuring_ = false;
    std::optional<QPointF> measureFrom_, measureTo_; // board mils
    QString cursorText_, padText_, measureText_;
};

// What a run of the current entries would write, without writing it: the
// window "Pré-visualização", modeless, beside its owner. The run is
// evaluated off the GUI thread; the window shows the latest answer, lists
// what the checks found and picks out the pads of the selected finding.
class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    // Evaluates through `live` when given (the main window shares its own),
    // otherwise through one of its own.
    explicit PreviewWindow(QWidget* owner = nullptr, LiveEvaluation* live = nullptr);

    // Shows the window beside its owner, fitted to the footprint. A part
    // made from its figures comes with its family's fresh record.
    void showFor(const FootprintState& state, const EntryTexts& entries,
                 const std::optional<PartDescription>& part = std::nullopt);
    // Asks for the footprint of these choices and entries; returns at once,
    // the picture follows when the evaluation answers. The state is copied:
    // the caller's record is never changed.
    void setFootprint(const FootprintState& state, const EntryTexts& entries,
                      const std::optional<PartDescription>& part = std::nullopt);

    // The limits the checks use, in millimetres as they are stored.
    ferrolay::CheckLimits limits() const { return limits_; }
    void setLimits(const ferrolay::CheckLimits& limits);

    PreviewView* view() const { return view_; }
    LiveEvaluation* evaluation() const { return live_; }
    // Whether what the window shows answers the latest request.
    bool upToDate() const;
    bool showsFailure() const;
    QString failureText() const;
    QStringList warnings() const { return warnings_; }
    const std::vector<ferrolay::Finding>& findings() const { return findings_; }
    const std::vector<ferrolay::Finding>& kicadFindings() const { return kicadFindings_; }
    // The file drawn and whose findings are listed; "Arquivo Tango" lists
    // the KiCad footprint's too, under their heading.
    void setFile(PreviewFile file);
    PreviewFile file() const { return view_->file(); }
    // The list's row that shows a finding, -1 for none.
    int rowOf(const ferrolay::Finding& f) const;
    // The text under the limit boxes telling what is wrong with one; empty
    // when both are good.
    QString limitProblem() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;

signals:
    // A limit box took a new good value.
    void limitsChanged(const ferrolay::CheckLimits& limits);
    // The user switched the file shown.
    void fileChosen(ferrolay::ui::PreviewFile file);

private:
    void showResult(const LiveResult& r);
    void showShown();
    void listFindings();
    void selectFinding(int row);
    void showLimits();
    void limitEdited(QLineEdit* box);
    void showLimitProblems();
    void takeTypedLimits();
    void reevaluate();

    LiveEvaluation* live_;
    PreviewView* view_;
    QLabel* failure_;
    QListWidget* list_;
    QStackedWidget* stack_;
    QLineEdit* gapBox_;
    QLineEdit* webBox_;
    QLabel* gapUnit_;
    QLabel* webUnit_;
    QLabel* limitProblem_;
    QCheckBox* dimensions_;
    QButtonGroup* files_;
    QTimer* limitPause_;
    QStringList warnings_;
    std::vector<ferrolay::Finding> findings_;
    std::vector<ferrolay::Finding> kicadFindings_;
    std::vector<std::vector<std::uint32_t>> kicadPadsInDrawing_;
    std::string failureMessage_, kicadFailure_;
    bool hasDrawing_ = false;
    std::vector<std::vector<std::uint32_t>> rowPads_; // the pads each list row picks out
    std::uint64_t shown_ = 0;                         // serial of the answer on show
    ferrolay::CheckLimits limits_;
    ferrolay::LengthUnit unit_ = ferrolay::LengthUnit::Mils;
    // What was last asked for, so a limit change asks again.
    std::optional<FootprintState> state_;
    EntryTexts entries_;
    std::optional<PartDescription> part_;
};

// The frame moved, and shrunk if it must, to lie within the available
// part of a screen, so that the warnings under the drawing are never off it.
QRect keptOnScreen(const QRect& frame, const QRect& available);

// Once the window manager has framed a shown window, moves and shrinks it
// as keptOnScreen says: its frame is known only then, and differs from any
// guess at a scale factor other than 1.
void keepOnScreenOnceFramed(QWidget* window);

} // namespace ferrolay::ui
