/*
 * Turns the datasheet figures typed for one component family into option texts, and shows what the
 * summary function handed in makes of them. A constant table decides which rows the constructor
 * builds for the family. Edits lead to recalculate(), which collects the boxes through typed() and
 * calls summary_; a part that computes is kept in calculation_, while a RunError empties it and
 * disables the apply button. Where the family has a size list, packageChanged() refills it and
 * sizeChosen() shows the chosen size's figures as placeholders. The constructor sets apply_ only
 * after the widgets typed() reads exist, and until then recalculate() does nothing.
 */
#include "other_calculator_dialog.h"
#include "core_texts.h"
#include "ipc_calculator_dialog.h"
#include "other_families.h"

#include "core/ipc/ipc7351.h"
#include "core/record/run_error.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <array>
#include <cstring>
#include <string_view>

namespace ferrolay::ui {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// A span is typed as its minimum and maximum, and handed on as MIN:MAX.
enum class FigureKind { Span, Value };

// One row of the form. Caption and tool tip are source texts that QT_TRANSLATE_NOOP merely marks;
// they must go through translated() when shown.
struct Figure {
    // The key in NamedTexts. It must begin with two dashes, which the constructor skips to form
    // object names: --lead-span gives lead-spanMin and lead-spanMax.
    const char* option;
    const char* caption;
    const char* toolTip;
    // Decides between two boxes and one, and with that whether the text is split at the colon.
    FigureKind kind;
};

// clang-format off
constexpr Figure kLeadSpan{"--lead-span", QT_TRANSLATE_NOOP("ferrolay::ui::OtherCalculatorDialog", "Largura total L"),
    QT_TRANSLATE_NOOP("ferrolay::ui::OtherCalculatorDialog", "De ponta a ponta dos terminais de lados opostos.\nNa folha de dados: L, E ou HE."), FigureKind::Span};
// Shares its option with kLeadSpan and kOverall; they differ only in the words shown. A family may
// list just one of the three, since typed() writes by option and a second row would overwrite the
// first.
constexpr Figure kLength{"--lead-span", QT_TRANSLATE_NOOP("ferrolay::ui::OtherCalculatorDialog", "Comprimento L"),
    QT_TRANSLATE_NOOP("ferrolay::ui::OtherCalculatorDialog", "De ponta a ponta dos terminais: o comprimento da peça.\nNa folha de dados: L."), FigureKind::Span};
constexpr Figure kOverall{"--lead-span", QT_TRANSLATE_NOOP("ferrolay::ui::OtherCalculatorDialog", "Comprimento total L"),
    QT_TRANSLATE_NOOP("ferrolay::ui::OtherCalculatorDialog", "Das pontas dos terminais à ponta da aba.\nNa folha de dados: H ou E."), FigureKind::Span};
constexpr Figure kTerminal{"--lead-length", QT_TRANSLATE_NOOP("ferrolay::ui::OtherCalculatorDialog", "Comprimento do terminal T"),
    QT_TRANSLATE_NOOP("ferrolay::ui::OtherCalculatorDialog", "A parte do terminal que assenta na ilha.\nNa folha de dados: T, L ou Lp."), FigureKind::Span};
constexpr Figure kGap{"--lead-inner-span", QT_TRANSLATE_NOOP("ferrolay::ui::OtherCalculatorDialog", "Vão interno S"),
    QT_TRANSLATE_NOOP("ferrolay::ui::OtherCalculatorDialog", "O vão entre os terminais. Quando dado, vale no lugar de T.\nVazio: S sai de L e T."), FigureKind::Span};
constexpr Figure kWidth{"--lead-width", QT_TRANSLATE_NOOP("ferrolay::ui::OtherCalculatorDialog", "Largura do terminal W"),
    QT_TRANSLATE_NOOP("ferrolay::ui::OtherCalculatorDialog", "A largura de um terminal; num chip, a do corpo.\nNa folha de dados: W ou b."), FigureKind::Span};
constexpr Figure kPitch{"--pitch", QT_TRANSLATE_NOOP("ferrolay::ui::OtherCalculatorDialog", "Passo"),
    QT_TRANSLATE_NOOP("ferrolay::ui::OtherCalculatorDialog", "Distância entre os centros de terminais vizinhos.\nNa folha de dados: e."), FigureKind::Value};
constexpr Figure kLeads{"--n", QT_TRANSLATE_NOOP("ferrolay::ui::OtherCalculatorDialog", "Terminais"),
    QT_TRANSLATE_NOOP("ferrolay::ui::OtherCalculatorDialog", "Número de terminais: 3, 5 ou 6."), FigureKind::Value};
// The same option as kLeads under another caption, so again a family lists one or the other.
constexpr Figure kPositions{"--n", QT_TRANSLATE_NOOP("ferrolay::ui::OtherCalculatorDialog", "Posições"),
    QT_TRANSLATE_NOOP("ferrolay::ui::OtherCalculatorDialog", "Posições de terminal da moldura, contando as cortadas (3 num TO-252)."), FigureKind::Value};
constexpr Figure kCutLeads{"--cut-leads", QT_TRANSLATE_NOOP("ferrolay::ui::OtherCalculatorDialog", "Terminais cortados"),
    QT_TRANSLATE_NOOP("ferrolay::ui::OtherCalculatorDialog", "As posições deixadas de fora, como 2 num TO-252-2. Vazio: nenhuma."), FigureKind::Value};
constexpr Figure kTabPin{"--tab-pin", QT_TRANSLATE_NOOP("ferrolay::ui::OtherCalculatorDialog", "Número da aba"),
    QT_TRANSLATE_NOOP("ferrolay::ui::OtherCalculatorDialog", "O número do pad da aba. Vazio: o da posição cortada, ou N + 1."), FigureKind::Value};
constexpr Figure kLeadLand{"--lead-land", QT_TRANSLATE_NOOP("ferrolay::ui::OtherCalculatorDialog", "Ilha dos terminais"),
    QT_TRANSLATE_NOOP("ferrolay::ui::OtherCalculatorDialog", "A ilha recomendada de cada terminal, CxL, como a folha de dados a dá. Vazio: pelo IPC-7351B."), FigureKind::Value};
constexpr Figure kTabLand{"--tab-land", QT_TRANSLATE_NOOP("ferrolay::ui::OtherCalculatorDialog", "Ilha da aba"),
    QT_TRANSLATE_NOOP("ferrolay::ui::OtherCalculatorDialog", "A ilha recomendada da aba, CxL. Vazio: pelo IPC-7351B."), FigureKind::Value};
constexpr Figure kLandLength{"--land-length", QT_TRANSLATE_NOOP("ferrolay::ui::OtherCalculatorDialog", "Extensão Z"),
    QT_TRANSLATE_NOOP("ferrolay::ui::OtherCalculatorDialog", "Da borda externa das ilhas dos terminais à borda externa da ilha da aba."), FigureKind::Value};
constexpr Figure kOverhang{"--tab-overhang", QT_TRANSLATE_NOOP("ferrolay::ui::OtherCalculatorDialog", "Saliência da aba"),
    QT_TRANSLATE_NOOP("ferrolay::ui::OtherCalculatorDialog", "Quanto a aba passa do corpo."), FigureKind::Value};
constexpr Figure kBody{"--body", QT_TRANSLATE_NOOP("ferrolay::ui::OtherCalculatorDialog", "Corpo"),
    QT_TRANSLATE_NOOP("ferrolay::ui::OtherCalculatorDialog", "O corpo, COMPRIMENTOxLARGURA (num chip, de terminal a terminal). Vazio: o da tabela, ou estimado pelas ilhas."), FigureKind::Value};
// A Value although it may hold MIN:MAX: the text stays in one box and is handed on unsplit.
constexpr Figure kHeight{"--height", QT_TRANSLATE_NOOP("ferrolay::ui::OtherCalculatorDialog", "Altura"),
    QT_TRANSLATE_NOOP("ferrolay::ui::OtherCalculatorDialog", "Altura assentada, da placa ao alto do corpo: MIN:MAX ou um valor."), FigureKind::Value};
constexpr Figure kFabrication{"--fab-tol", QT_TRANSLATE_NOOP("ferrolay::ui::OtherCalculatorDialog", "Tolerância de fabricação F"),
    QT_TRANSLATE_NOOP("ferrolay::ui::OtherCalculatorDialog", "Tolerância de fabricação da placa. Vazio: 0.1 mm."), FigureKind::Value};
constexpr Figure kPlacement{"--place-tol", QT_TRANSLATE_NOOP("ferrolay::ui::OtherCalculatorDialog", "Tolerância de montagem P"),
    QT_TRANSLATE_NOOP("ferrolay::ui::OtherCalculatorDialog", "Tolerância de posicionamento na montagem. Vazio: 0.05 mm."), FigureKind::Value};
// clang-format on

// Each family's figures, in the order of kOtherFamilies.
struct FamilyFigures {
    // A null ends the shorter lists. The last family fills all 14 places and has no null, so a
    // loop must also stop at the end of the array, and one more figure there needs a larger array.
    std::array<const Figure*, 14> figures; // null-terminated
    // Decides whether the constructor makes size_. The other methods test that pointer for null
    // instead of asking this table again.
    bool sizes;                            // the chips' size list
};

// Matched to kOtherFamilies by position alone. Its length follows that list, so a family added
// there without a row here still compiles, and gets an empty row: no figures and no size list.
constexpr std::array<FamilyFigures, kOtherFamilies.size()> kFamilyFigures = {{
    {{&kLength, &kTerminal, &kGap, &kWidth, &kBody, &kHeight, &kFabrication, &kPlacement}, true},
    {{&kLength, &kTerminal, &kGap, &kWidth, &kBody, &kHeight, &kFabrication, &kPlacement}, false},
    {{&kLeads, &kLeadSpan, &kTerminal, &kWidth, &kPitch, &kBody, &kHeight, &kFabrication,
      &kPlacement},
     false},
    {{&kPositions, &kCutLeads, &kTabPin, &kOverall, &kTerminal, &kWidth, &kPitch, &kLeadLand,
      &kTabLand, &kLandLength, &kOverhang, &kBody, &kFabrication, &kPlacement},
     false},
}};

// These three options have no row in the table above; the constructor and typed() handle their
// widgets one by one.
constexpr const char* kDensityOption = "--density";
constexpr const char* kPackageOption = "--package";
constexpr const char* kSizeOption = "--size";

// The context must be spelled as in the QT_TRANSLATE_NOOP marks, or the lookup finds nothing and
// returns the source text.
QString translated(const char* text)
{
    return QCoreApplication::translate("ferrolay::ui::OtherCalculatorDialog", text);
}

} // namespace

// The row indexes both kOtherFamilies and kFamilyFigures without a check, so the caller must pass
// one below their size. The part seeds the boxes, and a copy of it stays in kept_ for the options
// that have no widget here.
OtherCalculatorDialog::OtherCalculatorDialog(std::size_t row, bool millimetres,
                                             const NamedTexts& part, PartSummary summary,
                                             SizeList sizes, QWidget* owner)
    : QDialog(owner),
      row_(row),
      millimetres_(millimetres),
      summary_(std::move(summary)),
      sizes_(std::move(sizes)),
      kept_(part)
{
    setObjectName(QStringLiteral("otherCalculator"));
    setWindowTitle(tr("Calculadora IPC-7351B"));
    setModal(true);
    const OtherFamilyView& family = kOtherFamilies[row];
    // The unit is only a label: figures are neither converted nor scaled in this dialog.
    const QString unit = millimetres ? QStringLiteral("mm") : QStringLiteral("mils");

    auto* top = new QVBoxLayout(this);
    auto* heading = new QLabel(
        tr("Componente %1, dimensões da folha de dados em %2.")
            .arg(QCoreApplication::translate("ferrolay::ui::FrmMain", family.listCaption), unit),
        this);
    heading->setObjectName(QStringLiteral("heading"));
    top->addWidget(heading);

    auto* box = new QGroupBox(tr("Componente"), this);
    auto* grid = new QGridLayout(box);
    int r = 0;
    grid->addWidget(new QLabel(tr("Peça"), box), r, 0);
    package_ = new QComboBox(box);
    package_->setObjectName(QStringLiteral("package"));
    package_->setEditable(true);
    package_->lineEdit()->setPlaceholderText(tr("da família"));
    for (const char* word : family.packages)
        if (word)
            package_->addItem(QString::fromLatin1(word));
    const auto word = part.find(kPackageOption);
    // The box is editable, so a given word is shown even when the family's list lacks it. Without
    // one, the family's first word is taken.
    package_->setCurrentText(word != part.end() ? qs(word->second)
                                                : QString::fromLatin1(family.packages[0]));
    grid->addWidget(package_, r++, 1, 1, 2);
    if (kFamilyFigures[row].sizes) {
        grid->addWidget(new QLabel(tr("Tamanho"), box), r, 0);
        size_ = new QComboBox(box);
        size_->setObjectName(QStringLiteral("size"));
        size_->setToolTip(tr("Os tamanhos padrão: as medidas deixadas vazias vêm da tabela."));
        grid->addWidget(size_, r++, 1, 1, 2);
    }
    grid->addWidget(new QLabel(tr("mínimo"), box), r, 1, Qt::AlignCenter);
    grid->addWidget(new QLabel(tr("máximo"), box), r++, 2, Qt::AlignCenter);
    // Each pass makes one grid row: caption, one or two edits, unit. The row counter advances only
    // with the unit label, so everything before it shares the row.
    for (const Figure* f : kFamilyFigures[row].figures) {
        if (!f)
            break;
        auto* caption = new QLabel(translated(f->caption), box);
        caption->setToolTip(translated(f->toolTip));
        grid->addWidget(caption, r, 0);
        Field field{f->option};
        const auto given = part.find(f->option);
        const QString text = given != part.end() ? qs(given->second) : QString();
        const int ends = f->kind == FigureKind::Span ? 2 : 1;
        // A Span gets a box for each end, and a Value one box stretched over both columns.
        for (int end = 0; end < ends; ++end) {
            auto* e = new QLineEdit(box);
            e->setObjectName(
                QString::fromLatin1(f->option + 2)
                + (ends == 2 ? (end ? QStringLiteral("Max") : QStringLiteral("Min")) : QString()));
            e->setAlignment(Qt::AlignRight);
            e->setToolTip(translated(f->toolTip));
            // Seeds each end with its side of the colon: 1.0:1.2 puts 1.0 in the first box and 1.2
            // in the second. An option not given leaves the boxes empty. The signal is connected
            // only afterwards, so seeding triggers nothing.
            e->setText(ends == 2 ? text.section(QLatin1Char(':'), end, end) : text);
            connect(e, &QLineEdit::textChanged, this, &OtherCalculatorDialog::recalculate);
            // edits[1] stays null for a Value; sizeChosen() and typed() tell the two kinds apart
            // by that.
            field.edits[end] = e;
            grid->addWidget(e, r, 1 + end, 1, ends == 2 ? 1 : 2);
        }
        grid->addWidget(new QLabel(unit, box), r++, 3);
        fields_.push_back(field);
    }
    top->addWidget(box);

    auto* density = new QGroupBox(tr("Nível de densidade"), this);
    auto* dl = new QHBoxLayout(density);
    const auto level = part.find(kDensityOption);
    // levels_ has three places, so kDensityLevels must not hold more.
    for (std::size_t i = 0; i < ipc::kDensityLevels.size(); ++i) {
        const auto& l = ipc::kDensityLevels[i];
        levels_[i] = new QRadioButton(coreWord(l.caption), density);
        levels_[i]->setObjectName(QStringLiteral("level") + QString::fromLatin1(l.letter));
        // No option means level B, the counterpart of typed(), which leaves the option out for B.
        // A letter that matches no level checks no button, and typed() then passes the option on
        // as it came.
        levels_[i]->setChecked(level != part.end() ? level->second == l.letter
                                                   : l.level == ipc::DensityLevel::B);
        // A change fires twice, for the button left and for the one taken, so the summary is
        // computed twice.
        connect(levels_[i], &QRadioButton::toggled, this, &OtherCalculatorDialog::recalculate);
        dl->addWidget(levels_[i]);
    }
    top->addWidget(density);

    auto* results = new QGroupBox(tr("Resultado"), this);
    auto* rl = new QVBoxLayout(results);
    result_ = new QLabel(results);
    result_->setObjectName(QStringLiteral("result"));
    result_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Room for four lines is reserved, so the dialog does not jump as the result grows or shrinks
    // to a dash.
    result_->setMinimumHeight(result_->fontMetrics().lineSpacing() * 4);
    result_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    rl->addWidget(result_);
    top->addWidget(results);

    const CalculatorFoot foot = addCalculatorFoot(this, top);
    message_ = foot.message;
    // From here on recalculate() really computes, so whatever it and typed() read must already be
    // set above.
    apply_ = foot.apply;

    connect(package_, &QComboBox::currentTextChanged, this, &OtherCalculatorDialog::packageChanged);
    // The package text was set before its signal was connected, so the size list is first filled
    // by this direct call. It has to precede the choice of the given size, which is looked up in
    // the list.
    if (size_) {
        packageChanged();
        const auto chosen = part.find(kSizeOption);
        // findData() returns -1 for a size the list lacks, and max() turns that into item 0, the
        // entry without a size.
        if (chosen != part.end())
            size_->setCurrentIndex(std::max(0, size_->findData(qs(chosen->second))));
        connect(size_, &QComboBox::currentIndexChanged, this, &OtherCalculatorDialog::sizeChosen);
        // The index was set before the connection, so the placeholders of a given size need this
        // call.
        sizeChosen();
    }
    recalculate();
}

void OtherCalculatorDialog::packageChanged()
{
    if (size_) {
        // The size stays when the new word has it too.
        const QString was = size_->currentData().toString();
        // Clearing and refilling would send currentIndexChanged while the list is incomplete. The
        // signals are held back, and sizeChosen() is called once when the list is ready.
        const QSignalBlocker quiet(size_);
        size_->clear();
        // Item 0 carries an empty code, which typed() turns into no size option at all.
        size_->addItem(tr("(pelas medidas)"), QString());
        for (const SizeChoice& s : sizes_(package_->currentText()))
            size_->addItem(QStringLiteral("%1 (%2)").arg(s.imperial, s.metric), s.imperial);
        // The former size is found by its code, not its position, as another word's list may be
        // shorter. If it is gone, the choice falls back to item 0.
        size_->setCurrentIndex(std::max(0, size_->findData(was)));
        sizeChosen();
    }
    // Families without a size list recompute only through this call; with one, sizeChosen() has
    // already done so.
    recalculate();
}

void OtherCalculatorDialog::sizeChosen()
{
    // The table's figures show where nothing was typed; typed ones win.
    NamedTexts table;
    // Item 0 gives an empty code. With no size of that code the table stays empty, and the loop
    // below then wipes the placeholders of the former size.
    const QString code = size_->currentData().toString();
    for (const SizeChoice& s : sizes_(package_->currentText()))
        if (s.imperial == code)
            table = s.figures;
    // Figures go in as placeholders, never as text, so typed() does not collect them; what goes
    // out is the size option. A table entry 1.5:1.7 shows 1.5 and 1.7 in a span's two boxes, and
    // an option the table lacks clears its boxes' hints.
    for (const Field& f : fields_) {
        const auto given = table.find(f.option);
        const QString text = given != table.end() ? qs(given->second) : QString();
        const bool span = f.edits[1] != nullptr;
        for (int end = 0; end < (span ? 2 : 1); ++end)
            f.edits[end]->setPlaceholderText(span ? text.section(QLatin1Char(':'), end, end)
                                                  : text);
    }
    recalculate();
}

NamedTexts OtherCalculatorDialog::typed() const
{
    // Starts from the part as received, so options without a widget here go back unchanged. The
    // rest are overwritten or erased below.
    NamedTexts part = kept_;
    // An empty text erases the key instead of storing an empty value, so a box the user clears
    // also removes the figure that came in.
    const auto set = [&](const char* option, const QString& text) {
        if (text.isEmpty())
            part.erase(option);
        else
            part[option] = text.toStdString();
    };
    for (const Field& f : fields_) {
        if (!f.edits[1]) {
            set(f.option, f.edits[0]->text().trimmed());
            continue;
        }
        // Only a span with both ends empty counts as not given. One half filled is handed on with
        // its colon, as 1.0: or :1.2, and is left for summary_ to judge.
        const QString lo = f.edits[0]->text().trimmed(), hi = f.edits[1]->text().trimmed();
        set(f.option, lo.isEmpty() && hi.isEmpty() ? QString() : lo + QLatin1Char(':') + hi);
    }
    set(kPackageOption, package_->currentText().trimmed());
    // Without a size box, a size option that came in stays as it was.
    if (size_)
        set(kSizeOption, size_->currentData().toString());
    // Level B is the default and is stored as no option, so choosing it erases a letter that came
    // in.
    for (std::size_t i = 0; i < ipc::kDensityLevels.size(); ++i)
        if (levels_[i]->isChecked())
            set(kDensityOption,
                ipc::kDensityLevels[i].level == ipc::DensityLevel::B
                    ? QString()
                    : QString::fromLatin1(ipc::kDensityLevels[i].letter));
    return part;
}

// The label is the only place the message is kept, so this answers for the latest recalculate().
QString OtherCalculatorDialog::problem() const { return message_->text(); }

void OtherCalculatorDialog::recalculate()
{
    // The boxes are made one by one, each asking for a computation.
    if (!apply_)
        return;
    // One snapshot serves both the summary and calculation_, so the part handed back is exactly
    // the one whose result is on screen.
    const NamedTexts part = typed();
    try {
        // Comes first because it may throw: calculation_ and the button change only once the part
        // has computed.
        result_->setText(summary_(part));
        calculation_ = part;
        message_->clear();
        apply_->setEnabled(true);
    } catch (const RunError& e) {
        // The last good part is dropped too, so calculation() cannot return figures that no longer
        // match the boxes.
        calculation_.reset();
        result_->setText(QStringLiteral("—"));
        message_->setText(errorText(e));
        apply_->setEnabled(false);
    }
}

std::optional<NamedTexts> runOtherCalculator(QWidget* owner, std::size_t row, bool millimetres,
                                             const NamedTexts& part, const PartSummary& summary,
                                             const SizeList& sizes)
{
    OtherCalculatorDialog dialog(row, millimetres, part, summary, sizes, owner);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Returned by value, so the optional is copied out before the dialog on the stack is
    // destroyed.
    return dialog.calculation();
}

} // namespace ferrolay::ui
