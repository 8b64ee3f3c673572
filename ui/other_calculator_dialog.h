#pragma once

#include "settings/typed_texts.h"

#include <QDialog>
#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ferrolay::ui {

// What the calculator shows for the part as typed: its lands and its name.
// Throws RunError naming the input that cannot make the part.
using PartSummary = std::function<QString(const NamedTexts& part)>;

// A standard size of the list, with the figures its table gives.
struct SizeChoice {
    QString imperial; // as --size takes it, 0603
    QString metric;   // 1608
    NamedTexts figures;
};
// The sizes a part's word has (a C comes in fewer than an R).
using SizeList = std::function<std::vector<SizeChoice>(const QString& package)>;

// "Calculadora IPC-7351B" for a family of the "Outros" list: the part's
// datasheet figures in, under ferrolay-gen's option names, the same texts
// out for the window's boxes; the lands the family's builder makes from
// them are shown at every keystroke. A size chosen in the list shows its
// table's figures in the boxes it leaves empty: a figure typed overrides it.
class OtherCalculatorDialog : public QDialog {
    Q_OBJECT
public:
    OtherCalculatorDialog(std::size_t row, bool millimetres, const NamedTexts& part,
                          PartSummary summary, SizeList sizes, QWidget* owner = nullptr);

    // The part as "Aplicar" hands it back; nothing while an input is bad.
    const std::optional<NamedTexts>& calculation() const { return calculation_; }
    // The message of the bad input, empty when all is well.
    QString problem() const;

private:
    // One figure: a span's two boxes, or one box.
    struct Field {
        const char* option;
        QLineEdit* edits[2] = {};
    };
    void addFields(const NamedTexts& part);
    void sizeChosen();
    void packageChanged();
    NamedTexts typed() const;
    void recalculate();

    std::size_t row_;
    bool millimetres_;
    PartSummary summary_;
    SizeList sizes_;
    NamedTexts kept_; // what the dialog has no box for goes back as it came
    std::vector<Field> fields_;
    QComboBox* package_ = nullptr;
    QComboBox* size_ = nullptr; // chips only
    QRadioButton* levels_[3] = {};
    QLabel* result_ = nullptr;
    QLabel* message_ = nullptr;
    QPushButton* apply_ = nullptr;
    std::optional<NamedTexts> calculation_;
};

// Opens the dialog modally; nothing when the user cancels.
std::optional<NamedTexts> runOtherCalculator(QWidget* owner, std::size_t row, bool millimetres,
                                             const NamedTexts& part, const PartSummary& summary,
                                             const SizeList& sizes);

} // namespace ferrolay::ui
