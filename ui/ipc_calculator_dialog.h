#pragma once

#include "core/ipc/ipc7351.h"
#include "core/record/job.h"

#include <QDialog>
#include <QString>

#include <optional>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace ferrolay::ui {

// The part's terminal count as the main window's boxes hold it: the pins of
// a pad row, or the columns and rows of a grid.
struct PartCounts {
    std::string pins; // No. Pinos, or No. Colunas Nx
    std::string rows; // No. Linhas Ny; grids only
};

// What "Aplicar" hands back: the entries for the main window's boxes and
// the inputs to remember for the family, in millimetres.
struct IpcCalculation {
    ipc::CalculatedEntries entries;
    ipc::CalculatorInputs remembered;
    // The exposed pad's land W and L for the "Pad exposto" boxes, in the
    // window's unit; nothing when the datasheet's pad was left empty.
    std::optional<std::pair<std::string, std::string>> exposedPad = {};
    std::optional<PartCounts> counts = {}; // none: the boxes are left as they are
    // The body for the KiCad export, "WxL" in the window's unit; nothing
    // when its boxes were left empty.
    std::optional<std::string> body = {};
    // The 3D model's seated height A and standoff A1 as typed, "MIN:MAX" or
    // one value in the window's unit; nothing when left empty.
    std::optional<std::string> height = {}, standoff = {};
};

// "Calculadora IPC-7351B": the datasheet's dimensions of one part in, the
// window's entries out, recomputed at every keystroke. It neither reads nor
// writes the settings store; its owner passes in what was remembered.
class IpcCalculatorDialog : public QDialog {
    Q_OBJECT
public:
    IpcCalculatorDialog(Family family, bool millimetres, const ipc::CalculatorInputs& rememberedMm,
                        QWidget* owner = nullptr, const PartCounts& counts = {});

    // The last computation; nothing while an input is bad.
    const std::optional<IpcCalculation>& calculation() const { return calculation_; }
    // The message of the bad input, empty when all is well.
    QString problem() const;

private:
    // A number box that gives back the exact value it was filled with until
    // the user changes its text, so that remembered millimetres shown in
    // mils (0.1 mm as "3.937") are not rounded on the way back.
    struct NumberBox {
        QLineEdit* edit = nullptr;
        const char* caption = nullptr;
        double exact = 0;
        QString shown;
        double value() const;
    };

    NumberBox& addNumber(const char* name, const char* caption, double value);
    void recalculate();
    ipc::CalculatorInputs typedInputs() const; // in the window's unit
    std::optional<PartCounts> typedCounts() const;

    Family family_;
    bool millimetres_;
    bool grid_;
    ipc::CalculatorInputs base_;   // the remembered inputs in the window's unit
    std::vector<NumberBox> boxes_; // reserved up front: the pointers below stay valid
    NumberBox* spanMin_[3] = {};
    NumberBox* spanMax_[3] = {};
    NumberBox* ball_ = nullptr;
    NumberBox* pitch_ = nullptr;
    NumberBox* fabrication_ = nullptr;
    NumberBox* placement_ = nullptr;
    QCheckBox* collapsible_ = nullptr;
    // Pad rows: the lead form, the span's caption that follows it, the
    // pull-back and the datasheet's exposed pad (W, L; min, max).
    QComboBox* leadForm_ = nullptr;
    QLabel* spanCaption_ = nullptr;
    NumberBox* pullback_ = nullptr;
    QLineEdit* exposed_[2][2] = {};
    QLineEdit* innerSpan_[2] = {}; // S, min and max: empty for none
    QCheckBox* finePitch_ = nullptr;
    void leadFormChanged();
    std::optional<ipc::Span> exposedSpan(int side) const;
    QLineEdit* body_[2] = {}; // W, L
    void addBody(QGridLayout* grid, int row, const ipc::CalculatorInputs& in);
    struct PairedBox {
        const char* name;
        const char* caption;
        const char* toolTip;
        QString text;
    };
    // No caption: the row's boxes stand alone under their group's title.
    void addPairRow(QGridLayout* grid, int row, const QString& caption, const QString& toolTip,
                    const PairedBox (&boxes)[2], QLineEdit* (&edits)[2]);
    std::optional<std::pair<QString, QString>> typedBody() const;
    // The 3D model's heights, A and A1: what each box showed when made, so
    // an untouched box gives back the remembered millimetres exactly.
    struct HeightBox {
        QLineEdit* edit = nullptr;
        QString shown;
    };
    HeightBox heights_[2];
    void addHeights(QVBoxLayout* side, const ipc::CalculatorInputs& in);
    std::optional<ipc::Span> typedHeight(int which) const;
    QRadioButton* levels_[3] = {};
    QLabel* table_ = nullptr;
    QLabel* results_[7] = {}; // Z, G, X, A, B, C, D
    QLabel* message_ = nullptr;
    QPushButton* apply_ = nullptr;
    QLineEdit* pins_ = nullptr; // or the columns of a grid
    QLineEdit* rows_ = nullptr; // grids only
    std::optional<IpcCalculation> calculation_;
};

// The foot of a calculator: the bad input's message, then "Aplicar" and
// "Cancelar" (named "message", "apply" and "cancel").
struct CalculatorFoot {
    QLabel* message = nullptr;
    QPushButton* apply = nullptr;
};
CalculatorFoot addCalculatorFoot(QDialog* dialog, QVBoxLayout* layout);

// Opens the dialog modally; nothing when the user cancels.
std::optional<IpcCalculation> runIpcCalculator(QWidget* owner, Family family, bool millimetres,
                                               const ipc::CalculatorInputs& rememberedMm,
                                               const PartCounts& counts = {});

} // namespace ferrolay::ui
