/*
 * Turns the dimensions of a part's datasheet into land sizes and into the entries of the main
 * window. The constructor converts the remembered millimetres to the window's unit, fills the
 * boxes and connects their changes to recalculate. That method reads everything back through
 * typedInputs, runs ipc::calculate and either stores the calculation and enables "Aplicar", or
 * drops it and shows the message of the RunError. Grids and leaded parts get different boxes, so
 * grid_ guards those that were not made. runIpcCalculator opens the dialog and hands the stored
 * calculation back when it is accepted.
 */
#include "ipc_calculator_dialog.h"

#include "ui/core_texts.h"

#include "core/record/captions.h"
#include "core/record/run_error.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace ferrolay::ui {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }
QString qs(const char* s) { return QString::fromUtf8(s); }

// The usual letters of datasheet drawings, so the user finds the figure.
struct FieldHelp {
    const char* name; // object name of the first box
    const char* toolTip;
};

// The macro only marks the text for translation; tr() looks it up when the dialog is built. The
// context given here must stay the full class name, or that lookup finds nothing and the
// Portuguese text is shown.
constexpr FieldHelp kLeadSpanHelp{
    "leadSpan",
    QT_TRANSLATE_NOOP(
        "ferrolay::ui::IpcCalculatorDialog",
        "Distância de ponta a ponta dos terminais de lados opostos, medida por fora.\n"
        "Na folha de dados: L no IPC; E, HE, D ou HD nos desenhos JEDEC.")};
constexpr const char* kBodyHelp = QT_TRANSLATE_NOOP(
    "ferrolay::ui::IpcCalculatorDialog",
    "Tamanho do corpo através das fileiras: nos componentes sem terminais eles terminam na "
    "borda do corpo.\nNa folha de dados: D ou E.");
constexpr FieldHelp kPullbackHelp{
    "pullback",
    QT_TRANSLATE_NOOP("ferrolay::ui::IpcCalculatorDialog",
                      "Distância da borda do corpo até a ponta de cada terminal "
                      "recuado.\nO método tira 2 × D do corpo.")};
constexpr const char* kExposedHelp = QT_TRANSLATE_NOOP(
    "ferrolay::ui::IpcCalculatorDialog",
    "Tamanho do pad exposto (térmico) na folha de dados, D2 × E2: W através das fileiras e L "
    "ao longo delas (x e y num QFP).\nA ilha é o maior tamanho; as ilhas dos terminais se "
    "afastam dela até o vão mínimo. Vazio: sem pad exposto.");
constexpr const char* kInnerSpanHelp = QT_TRANSLATE_NOOP(
    "ferrolay::ui::IpcCalculatorDialog",
    "S: o vão da folha de dados entre as pontas internas dos terminais (o \"S\" dos PLCC).\n"
    "Quando dado, vale no lugar do comprimento T, com sua própria tolerância.\n"
    "Vazio: S sai de L e T.");
constexpr const char* kBodySizeHelp = QT_TRANSLATE_NOOP(
    "ferrolay::ui::IpcCalculatorDialog",
    "Tamanho do corpo na folha de dados, W × L: W através das fileiras e L ao longo delas "
    "(x e y num QFP e numa grade).\nVai para a exportação KiCad e para o nome da "
    "footprint. Vazio: a exportação estima o corpo pelos pads.");
constexpr FieldHelp kTerminalLengthHelp{
    "terminalLength",
    QT_TRANSLATE_NOOP("ferrolay::ui::IpcCalculatorDialog",
                      "Comprimento da parte do terminal que assenta na ilha.\n"
                      "Na folha de dados: T no IPC; L ou Lp nos desenhos JEDEC.")};
constexpr FieldHelp kLeadWidthHelp{
    "leadWidth",
    QT_TRANSLATE_NOOP("ferrolay::ui::IpcCalculatorDialog",
                      "Largura de um terminal.\n"
                      "Na folha de dados: W no IPC; b nos desenhos JEDEC.")};
constexpr FieldHelp kBallHelp{"ballDiameter",
                              QT_TRANSLATE_NOOP("ferrolay::ui::IpcCalculatorDialog",
                                                "Diâmetro nominal da esfera.\n"
                                                "Na folha de dados: b ou Øb nos desenhos JEDEC.")};
constexpr FieldHelp kPitchHelp{
    "pitch",
    QT_TRANSLATE_NOOP("ferrolay::ui::IpcCalculatorDialog",
                      "Distância entre os centros de terminais ou esferas "
                      "vizinhos.\nNa folha de dados: e.")};
constexpr FieldHelp kFabricationHelp{
    "fabricationTolerance",
    QT_TRANSLATE_NOOP("ferrolay::ui::IpcCalculatorDialog",
                      "Tolerância de fabricação da placa (padrão 0.1 mm).")};
constexpr FieldHelp kPlacementHelp{
    "placementTolerance",
    QT_TRANSLATE_NOOP("ferrolay::ui::IpcCalculatorDialog",
                      "Tolerância de posicionamento na montagem (padrão 0.05 mm).")};

// Runs parallel to ipc::kDensityLevels: the constructor reads kLevelHelp[i] for each level there,
// so both need the same order and length.
constexpr const char* kLevelHelp[3] = {
    QT_TRANSLATE_NOOP(
        "ferrolay::ui::IpcCalculatorDialog",
        "Ilhas maiores e filetes de solda maiores: placas de baixa densidade e uso severo."),
    QT_TRANSLATE_NOOP("ferrolay::ui::IpcCalculatorDialog", "Ilhas nominais: o caso usual."),
    QT_TRANSLATE_NOOP("ferrolay::ui::IpcCalculatorDialog",
                      "Ilhas menores: placas de alta densidade."),
};

// The index is shared with results_, resultCaption and recalculate: 0 to 2 are Z, G and X, 3 to 6
// are the entries A to D. A change of order has to be made in all of them.
constexpr const char* kResultNames[7]
    = {"resultZ", "resultG", "resultX", "resultA", "resultB", "resultC", "resultD"};

// Z, G and X are the method's own; A to D are the window's boxes.
constexpr const char* kMethodCaptions[3]
    = {QT_TRANSLATE_NOOP("ferrolay::ui::IpcCalculatorDialog", "Z (vão externo)"),
       QT_TRANSLATE_NOOP("ferrolay::ui::IpcCalculatorDialog", "G (vão interno)"),
       QT_TRANSLATE_NOOP("ferrolay::ui::IpcCalculatorDialog", "X (largura da ilha)")};
constexpr Caption kEntryCaptions[4]
    = {Caption::DistanceA, Caption::LengthB, Caption::PitchC, Caption::WidthD};

QString resultCaption(int i)
{
    // Index 5, for example, takes kEntryCaptions[2], the pitch C.
    return i < 3 ? IpcCalculatorDialog::tr(kMethodCaptions[i]) : coreCaption(kEntryCaptions[i - 3]);
}

// A field's name as the messages quote it, in the window's language.
std::string fieldName(const char* caption) { return coreWord(caption).toStdString(); }

QLabel* captionLabel(const QString& caption, const QString& toolTip, QWidget* parent)
{
    auto* l = new QLabel(caption, parent);
    l->setToolTip(toolTip);
    return l;
}

} // namespace

// A box whose text is still the one it was filled with returns the exact value behind it, so
// digits that the shown text may have dropped are not lost by opening the dialog and applying.
// Typing the same text again counts as unchanged. Other text is parsed, with the field's name
// passed along for the message.
double IpcCalculatorDialog::NumberBox::value() const
{
    if (edit->text() == shown)
        return exact;
    return ipc::readNumber(edit->text().toStdString(), fieldName(caption));
}

// Makes a box that holds a required number and keeps both its text and its exact value for
// NumberBox::value. The returned reference points into boxes_; callers store its address. The edit
// starts as a child of the dialog and moves to the group whose layout it is added to.
IpcCalculatorDialog::NumberBox& IpcCalculatorDialog::addNumber(const char* name,
                                                               const char* caption, double value)
{
    NumberBox& b = boxes_.emplace_back();
    b.caption = caption;
    b.exact = value;
    b.shown = qs(ipc::inputText(value, millimetres_));
    b.edit = new QLineEdit(b.shown, this);
    b.edit->setObjectName(qs(name));
    b.edit->setAlignment(Qt::AlignRight);
    b.edit->setMinimumWidth(70);
    b.edit->setMaximumWidth(90);
    connect(b.edit, &QLineEdit::textChanged, this, &IpcCalculatorDialog::recalculate);
    return b;
}

IpcCalculatorDialog::IpcCalculatorDialog(Family family, bool millimetres,
                                         const ipc::CalculatorInputs& rememberedMm, QWidget* owner,
                                         const PartCounts& counts)
    : QDialog(owner), family_(family), millimetres_(millimetres), grid_(isGrid(family))
{
    setObjectName(QStringLiteral("ipcCalculator"));
    setWindowTitle(tr("Calculadora IPC-7351B"));
    setModal(true);
    // spanMin_, pitch_ and the like point into boxes_, so it must not reallocate. A leaded part
    // uses all ten places: six for the three spans, then the pull-back, the pitch and the two
    // tolerances. One more addNumber needs a larger number here, or the stored pointers dangle.
    boxes_.reserve(10);

    // From here on the dialog works in the window's unit; recalculate converts back to millimetres
    // for what is remembered.
    const ipc::CalculatorInputs in = ipc::fromMillimetres(rememberedMm, millimetres);
    // typedInputs starts from this copy, and typedHeight returns its spans for boxes that were not
    // edited. It stays as it was when the dialog opened.
    base_ = in;
    const QString unit = millimetres ? QStringLiteral("mm") : QStringLiteral("mils");
    auto unitLabel = [&] { return new QLabel(unit, this); };

    auto* top = new QVBoxLayout(this);
    auto* heading = new QLabel(
        tr("Componente %1, dimensões da folha de dados em %2.").arg(qs(familyName(family)), unit),
        this);
    heading->setObjectName(QStringLiteral("heading"));
    top->addWidget(heading);

    // The part, as its datasheet gives it.
    auto* part = new QGroupBox(tr("Componente"), this);
    auto* pg = new QGridLayout(part);
    int row = 0;
    if (!grid_) {
        pg->addWidget(new QLabel(tr("Tipo de terminal"), part), row, 0);
        leadForm_ = new QComboBox(part);
        leadForm_->setObjectName(QStringLiteral("leadForm"));
        // Without a remembered form the family's default is chosen. A remembered form that the
        // family does not take matches no item below, and the list stays on its first one.
        const ipc::LeadForm chosen = in.leadForm.value_or(ipc::defaultLeadForm(family));
        for (const ipc::LeadFormName& f : ipc::kLeadForms) {
            if (!ipc::takesLeadForm(family, f.form))
                continue;
            // The item shows up to three of the comma-separated names the form covers: "P, Q, R,
            // S" would appear as "P, Q, R". The tool tip has the full list.
            leadForm_->addItem(coreWord(f.caption) + QStringLiteral(" (")
                                   + coreWord(f.covers).section(',', 0, 2) + QStringLiteral(")"),
                               static_cast<int>(f.form));
            leadForm_->setItemData(leadForm_->count() - 1, coreWord(f.covers), Qt::ToolTipRole);
            if (f.form == chosen)
                leadForm_->setCurrentIndex(leadForm_->count() - 1);
        }
        pg->addWidget(leadForm_, row, 1, 1, 3);
        ++row;
        addBody(pg, row++, in);
        pg->addWidget(new QLabel(tr("mínimo"), part), row, 1, Qt::AlignCenter);
        pg->addWidget(new QLabel(tr("máximo"), part), row, 2, Qt::AlignCenter);
        ++row;
        // The three arrays run in step, and typedInputs reads the boxes back by the same index: 0
        // is the lead span, 1 the terminal length and 2 the lead width.
        const ipc::FieldName* fields[3]
            = {&ipc::kLeadSpanField, &ipc::kTerminalLengthField, &ipc::kLeadWidthField};
        const FieldHelp* help[3] = {&kLeadSpanHelp, &kTerminalLengthHelp, &kLeadWidthHelp};
        const ipc::Span spans[3] = {in.leadSpan, in.terminalLength, in.leadWidth};
        for (int i = 0; i < 3; ++i, ++row) {
            // One name serves both boxes: "leadSpan" becomes "leadSpanMin" and "leadSpanMax".
            const std::string name = help[i]->name;
            QLabel* caption
                = captionLabel(coreWord(fields[i]->caption), tr(help[i]->toolTip), part);
            // Kept because leadFormChanged renames this row for parts without leads.
            if (i == 0)
                spanCaption_ = caption;
            pg->addWidget(caption, row, 0);
            spanMin_[i] = &addNumber((name + "Min").c_str(), fields[i]->caption, spans[i].min);
            spanMax_[i] = &addNumber((name + "Max").c_str(), fields[i]->caption, spans[i].max);
            for (NumberBox* b : {spanMin_[i], spanMax_[i]})
                b->edit->setToolTip(tr(help[i]->toolTip));
            pg->addWidget(spanMin_[i]->edit, row, 1);
            pg->addWidget(spanMax_[i]->edit, row, 2);
            pg->addWidget(unitLabel(), row, 3);
        }
        pg->addWidget(
            captionLabel(coreWord(ipc::kPullbackField.caption), tr(kPullbackHelp.toolTip), part),
            row, 0);
        // A pull-back that was never remembered starts at 0.1 mm or at 4 mils, nearly the same
        // length, as 0.1 mm is 3.94 mils. typedInputs reads the box for the PullBack form alone.
        pullback_ = &addNumber(kPullbackHelp.name, ipc::kPullbackField.caption,
                               in.pullback.value_or(millimetres ? 0.1 : 4));
        pullback_->edit->setToolTip(tr(kPullbackHelp.toolTip));
        pg->addWidget(pullback_->edit, row, 1);
        pg->addWidget(unitLabel(), row, 3);
        ++row;
        pg->addWidget(
            captionLabel(coreWord(ipc::kInnerSpanField.caption), tr(kInnerSpanHelp), part), row, 0);
        // Plain edits instead of addNumber boxes, because these two may be empty. They carry no
        // exact value, so optionalSpan parses their text at each computation, even when nobody
        // touched it.
        for (int end = 0; end < 2; ++end) {
            auto* e = new QLineEdit(part);
            e->setObjectName(end ? QStringLiteral("innerSpanMax") : QStringLiteral("innerSpanMin"));
            e->setAlignment(Qt::AlignRight);
            e->setMaximumWidth(90);
            e->setToolTip(tr(kInnerSpanHelp));
            if (in.innerSpan)
                e->setText(
                    qs(ipc::inputText(end ? in.innerSpan->max : in.innerSpan->min, millimetres)));
            connect(e, &QLineEdit::textChanged, this, &IpcCalculatorDialog::recalculate);
            innerSpan_[end] = e;
            pg->addWidget(e, row, 1 + end);
        }
        pg->addWidget(unitLabel(), row++, 3);
        finePitch_ = new QCheckBox(tr("filetes de passo fino"), part);
        finePitch_->setObjectName(QStringLiteral("finePitchFillets"));
        finePitch_->setToolTip(
            tr("Filete lateral da tabela de passo ≤ 0.625 mm também acima dele,\n"
               "como a biblioteca do KiCad faz em peças como o MSOP-8."));
        finePitch_->setChecked(in.finePitchFillets);
        connect(finePitch_, &QCheckBox::toggled, this, &IpcCalculatorDialog::recalculate);
        pg->addWidget(finePitch_, row++, 1, 1, 3);
        const std::optional<ipc::Span> remembered[2] = {in.exposedPadW, in.exposedPadL};
        const char* sides[2] = {"W", "L"};
        // In exposed_ the first index is the side, 0 for W and 1 for L, and the second is the end,
        // 0 for the minimum and 1 for the maximum. exposedSpan relies on this order. The object
        // names follow it, from "exposedWMin" to "exposedLMax".
        for (int side = 0; side < 2; ++side, ++row) {
            pg->addWidget(captionLabel(coreWord(ipc::kExposedPadField.caption) + QLatin1Char(' ')
                                           + QLatin1String(sides[side]),
                                       tr(kExposedHelp), part),
                          row, 0);
            for (int end = 0; end < 2; ++end) {
                auto* e = new QLineEdit(part);
                e->setObjectName(qs(std::string("exposed") + sides[side] + (end ? "Max" : "Min")));
                e->setAlignment(Qt::AlignRight);
                e->setMaximumWidth(90);
                e->setToolTip(tr(kExposedHelp));
                if (remembered[side])
                    e->setText(qs(ipc::inputText(
                        end ? remembered[side]->max : remembered[side]->min, millimetres)));
                connect(e, &QLineEdit::textChanged, this, &IpcCalculatorDialog::recalculate);
                exposed_[side][end] = e;
                pg->addWidget(e, row, 1 + end);
            }
            pg->addWidget(unitLabel(), row, 3);
        }
        // Connected after the list is filled: adding and choosing items changes the index too, and
        // leadFormChanged needs the caption, the span boxes and the pull-back box to exist. The
        // constructor calls it once at its end for the starting form.
        connect(leadForm_, &QComboBox::currentIndexChanged, this,
                &IpcCalculatorDialog::leadFormChanged);
    } else {
        pg->addWidget(captionLabel(coreWord(ipc::kBallField.caption), tr(kBallHelp.toolTip), part),
                      row, 0);
        ball_ = &addNumber(kBallHelp.name, ipc::kBallField.caption, in.ballDiameter);
        ball_->edit->setToolTip(tr(kBallHelp.toolTip));
        pg->addWidget(ball_->edit, row, 1);
        pg->addWidget(unitLabel(), row, 2);
        ++row;
        collapsible_ = new QCheckBox(tr("colapsável"), part);
        collapsible_->setObjectName(QStringLiteral("collapsible"));
        collapsible_->setToolTip(
            tr("Esferas de solda eutética, que se achatam na refusão (o caso usual).\n"
               "Desmarque para esferas de alta temperatura, que não colapsam."));
        collapsible_->setChecked(in.ballKind == ipc::BallKind::Collapsible);
        connect(collapsible_, &QCheckBox::toggled, this, &IpcCalculatorDialog::recalculate);
        pg->addWidget(collapsible_, row, 1, 1, 2);
        ++row;
        addBody(pg, row++, in);
    }
    pg->addWidget(captionLabel(coreWord(ipc::kPitchField.caption), tr(kPitchHelp.toolTip), part),
                  row, 0);
    pitch_ = &addNumber(kPitchHelp.name, ipc::kPitchField.caption, in.pitch);
    pitch_->edit->setToolTip(tr(kPitchHelp.toolTip));
    pg->addWidget(pitch_->edit, row, 1);
    // The ball's row has one number, so its unit sits in column 2 and the pitch lines up with it.
    // Leaded rows use column 2 for the maximum.
    pg->addWidget(unitLabel(), row, grid_ ? 2 : 3);
    // The empty row below takes the spare height and keeps the boxes together at the top.
    pg->setRowStretch(row + 1, 1);
    // Two columns, the part on the left and how to make its land on the
    // right, so the dialog fits a 720-pixel screen.
    auto* columns = new QHBoxLayout;
    columns->addWidget(part, 1);
    auto* side = new QVBoxLayout;
    columns->addLayout(side);
    top->addLayout(columns);

    // How many terminals: "Aplicar" fills these boxes of the window too.
    auto* countGroup = new QGroupBox(grid_ ? tr("Colunas e linhas") : tr("Terminais"), this);
    auto* cl = new QHBoxLayout(countGroup);
    const auto countBox
        = [&](const char* name, Caption caption, const std::string& text, const QString& tip) {
              cl->addWidget(captionLabel(coreCaption(caption), tip, countGroup));
              auto* edit = new QLineEdit(qs(text), countGroup);
              edit->setObjectName(qs(name));
              edit->setAlignment(Qt::AlignRight);
              edit->setMaximumWidth(70);
              edit->setToolTip(tip);
              connect(edit, &QLineEdit::textChanged, this, &IpcCalculatorDialog::recalculate);
              cl->addWidget(edit);
              return edit;
          };
    // For a grid pins_ holds the number of columns and rows_ the number of rows. Other families
    // get no rows_ box, which is why typedCounts tests the pointer before reading it.
    if (grid_) {
        pins_
            = countBox("columns", Caption::Columns, counts.pins, tr("Número de colunas da grade."));
        rows_ = countBox("rows", Caption::Rows, counts.rows, tr("Número de linhas da grade."));
    } else {
        pins_ = countBox("pins", Caption::Pins, counts.pins,
                         tr("Número de terminais do componente."));
    }
    cl->addStretch(1);
    side->addWidget(countGroup);

    auto* density = new QGroupBox(tr("Nível de densidade"), this);
    auto* dl = new QVBoxLayout(density);
    for (std::size_t i = 0; i < ipc::kDensityLevels.size(); ++i) {
        const auto& level = ipc::kDensityLevels[i];
        levels_[i] = new QRadioButton(coreWord(level.caption), density);
        levels_[i]->setObjectName(qs(std::string("level") + level.letter));
        levels_[i]->setToolTip(tr(kLevelHelp[i]));
        // Set before the connection, so the starting level asks for no computation. A later change
        // of level toggles two buttons, the old one off and the new one on, and so runs
        // recalculate twice.
        levels_[i]->setChecked(level.level == in.level);
        connect(levels_[i], &QRadioButton::toggled, this, &IpcCalculatorDialog::recalculate);
        dl->addWidget(levels_[i]);
    }
    side->addWidget(density);

    auto* tolerances = new QGroupBox(tr("Tolerâncias"), this);
    auto* tg = new QGridLayout(tolerances);
    // Falls back to the family's default, converted to the window's unit. The argument of value_or
    // is evaluated even when a tolerance is remembered, so defaultInputs must hold both tolerances
    // for any family: value() throws on an empty optional.
    const double F = in.fabricationTolerance.value_or(
        ipc::fromMillimetres(ipc::defaultInputs(family), millimetres).fabricationTolerance.value());
    const double P = in.placementTolerance.value_or(
        ipc::fromMillimetres(ipc::defaultInputs(family), millimetres).placementTolerance.value());
    fabrication_ = &addNumber(kFabricationHelp.name, ipc::kFabricationField.caption, F);
    placement_ = &addNumber(kPlacementHelp.name, ipc::kPlacementField.caption, P);
    int trow = 0;
    for (auto [box, help] :
         {std::pair{fabrication_, &kFabricationHelp}, std::pair{placement_, &kPlacementHelp}}) {
        tg->addWidget(captionLabel(coreWord(box->caption), tr(help->toolTip), tolerances), trow, 0);
        box->edit->setToolTip(tr(help->toolTip));
        tg->addWidget(box->edit, trow, 1);
        tg->addWidget(new QLabel(unit, tolerances), trow, 2);
        ++trow;
    }
    if (grid_) {
        // A grid's land comes from the ball table alone.
        const QString why
            = tr("Numa grade, a ilha vem só da tabela das esferas: F e P não mudam o resultado.");
        // Disabling the group also stops typing in the two boxes inside it. They still need valid
        // numbers, because typedInputs reads F and P for grids as well.
        tolerances->setEnabled(false);
        for (NumberBox* box : {fabrication_, placement_})
            box->edit->setToolTip(why);
        tolerances->setToolTip(why);
    }
    side->addWidget(tolerances);
    addHeights(side, in);
    side->addStretch(1);

    auto* results = new QGroupBox(tr("Resultado"), this);
    auto* rg = new QGridLayout(results);
    table_ = new QLabel(results);
    table_->setObjectName(QStringLiteral("table"));
    table_->setWordWrap(true);
    table_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for the table, the exposed pad and a note, kept while a bad
    // input clears them, so the boxes below do not move.
    table_->setMinimumHeight(table_->fontMetrics().lineSpacing() * 3);
    rg->addWidget(table_, 0, 0, 1, 4);
    for (int i = 0; i < 7; ++i) {
        // Z, G and X in the left column, the window's entries in the right.
        const bool entry = i >= 3;
        // A grid shows just C and D, the indexes 5 and 6. The other labels are not made, so code
        // that walks results_ has to test for null.
        if (grid_ && i != 5 && i != 6)
            continue;
        // A, index 3, lands in row 1 beside Z, index 0, with its caption in column 2 and its value
        // in column 3. For a grid the entries move to column 0, with C in row 3 and D in row 4.
        const int r = 1 + (entry ? i - 3 : i);
        const int c = entry && !grid_ ? 2 : 0;
        rg->addWidget(new QLabel(resultCaption(i), results), r, c);
        results_[i] = new QLabel(results);
        results_[i]->setObjectName(qs(kResultNames[i]));
        results_[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        if (entry) {
            // What goes into the window stands out from the intermediate spans.
            QFont bold = results_[i]->font();
            bold.setBold(true);
            results_[i]->setFont(bold);
        }
        rg->addWidget(results_[i], r, c + 1);
    }
    rg->setColumnMinimumWidth(1, 110);
    rg->setHorizontalSpacing(16);
    top->addWidget(results);

    const CalculatorFoot foot = addCalculatorFoot(this, top);
    message_ = foot.message;
    // Until this pointer is set, recalculate returns at once. Whatever it reads or writes, from
    // the boxes to the table and the message, must therefore be made above this line.
    apply_ = foot.apply;

    // Gives the first span its caption and the pull-back box its state for the starting form. It
    // ends in recalculate too; the call after it is for grids, which have no list of forms.
    if (leadForm_)
        leadFormChanged();
    recalculate();
}

void IpcCalculatorDialog::leadFormChanged()
{
    const auto form = static_cast<ipc::LeadForm>(leadForm_->currentData().toInt());
    const ipc::LeadFormName& name = ipc::leadFormName(form);
    leadForm_->setToolTip(coreWord(name.covers));
    // The terminals of no-lead parts end at the body's edge.
    spanCaption_->setText(
        coreWord(name.noLead ? ipc::kBodyField.caption : ipc::kLeadSpanField.caption));
    spanCaption_->setToolTip(tr(name.noLead ? kBodyHelp : kLeadSpanHelp.toolTip));
    // Messages about a wrong number quote the caption stored in the box, not the label on screen.
    // Both ends change along with the label, so a bad body size is not reported as a lead span.
    spanMin_[0]->caption = spanMax_[0]->caption
        = name.noLead ? ipc::kBodyField.caption : ipc::kLeadSpanField.caption;
    // typedInputs skips this box for the other forms, so whatever text it holds while disabled
    // cannot cause a message.
    pullback_->edit->setEnabled(form == ipc::LeadForm::PullBack);
    recalculate();
}

namespace {

// A minimum and a maximum that may be left empty together.
std::optional<ipc::Span> optionalSpan(QLineEdit* const (&ends)[2], const QString& caption)
{
    const QString lo = ends[0]->text().trimmed(), hi = ends[1]->text().trimmed();
    // Only two empty boxes mean that the span is not given. With one of them filled, the empty one
    // still goes to readNumber under the field's name. The order of minimum and maximum is not
    // compared here.
    if (lo.isEmpty() && hi.isEmpty())
        return std::nullopt;
    const std::string field = caption.toStdString();
    return ipc::Span{ipc::readNumber(lo.toStdString(), field),
                     ipc::readNumber(hi.toStdString(), field)};
}

} // namespace

std::optional<ipc::Span> IpcCalculatorDialog::exposedSpan(int side) const
{
    return optionalSpan(exposed_[side],
                        coreWord(ipc::kExposedPadField.caption)
                            + QLatin1String(side == 0 ? " W" : " L"));
}

// Lays two boxes with their own captions in one row and hands the edits back through the last
// argument, for the caller to read later. The grid must already belong to a widget, which becomes
// the parent of the labels and boxes. An empty caption leaves column 0 free.
void IpcCalculatorDialog::addPairRow(QGridLayout* grid, int row, const QString& caption,
                                     const QString& toolTip, const PairedBox (&boxes)[2],
                                     QLineEdit* (&edits)[2])
{
    QWidget* part = grid->parentWidget();
    // Its own row, named box by box: the two are not a minimum and a
    // maximum.
    if (!caption.isEmpty())
        grid->addWidget(captionLabel(caption, toolTip, part), row, 0);
    auto* pair = new QHBoxLayout;
    pair->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 2; ++i) {
        // Captions and tool tips arrive untranslated and pass through tr() here, so callers give
        // marked source texts and not the result of tr().
        pair->addWidget(captionLabel(tr(boxes[i].caption), tr(boxes[i].toolTip), part));
        auto* e = new QLineEdit(boxes[i].text, part);
        e->setObjectName(qs(boxes[i].name));
        e->setAlignment(Qt::AlignRight);
        e->setMinimumWidth(60);
        e->setMaximumWidth(120);
        e->setToolTip(tr(boxes[i].toolTip));
        connect(e, &QLineEdit::textChanged, this, &IpcCalculatorDialog::recalculate);
        edits[i] = e;
        pair->addWidget(e, 1);
    }
    // The pair spans columns 1 and 2, where other rows have their minimum and maximum, and the
    // unit goes in column 3.
    grid->addLayout(pair, row, 1, 1, 2);
    grid->addWidget(new QLabel(millimetres_ ? QStringLiteral("mm") : QStringLiteral("mils"), part),
                    row, 3);
}

void IpcCalculatorDialog::addBody(QGridLayout* grid, int row, const ipc::CalculatorInputs& in)
{
    // W and L in the order of the export's LxC.
    QString texts[2];
    // A remembered width without a length, or the reverse, leaves both boxes empty.
    if (in.bodyW && in.bodyL) {
        texts[0] = qs(ipc::inputText(*in.bodyW, millimetres_));
        texts[1] = qs(ipc::inputText(*in.bodyL, millimetres_));
    }
    addPairRow(grid, row, tr("Corpo"), tr(kBodySizeHelp),
               {{"bodyW", QT_TR_NOOP("Largura"), kBodySizeHelp, texts[0]},
                {"bodyL", QT_TR_NOOP("Comprimento"), kBodySizeHelp, texts[1]}},
               body_);
}

namespace {

struct HeightField {
    const char* name;
    const char* caption;
    const char* toolTip;
};

// Index 0 is the height and 1 the standoff, as in heights_ and in the argument of typedHeight.
constexpr HeightField kHeightFields[2] = {
    {"height", QT_TRANSLATE_NOOP("ferrolay::ui::IpcCalculatorDialog", "Altura"),
     QT_TRANSLATE_NOOP(
         "ferrolay::ui::IpcCalculatorDialog",
         "Altura do componente montado, da placa ao alto do corpo: MIN:MAX ou um valor.\n"
         "Na folha de dados: A. Só para o modelo 3D da exportação KiCad; vazio: sem modelo.")},
    {"standoff", QT_TRANSLATE_NOOP("ferrolay::ui::IpcCalculatorDialog", "Afastamento"),
     QT_TRANSLATE_NOOP(
         "ferrolay::ui::IpcCalculatorDialog",
         "Da placa à face de baixo do corpo: MIN:MAX ou um valor.\n"
         "Na folha de dados: A1. Vazio: o do tipo de terminal, ou a altura da esfera fundida.")},
};

constexpr const char* kHeightsHelp = QT_TRANSLATE_NOOP(
    "ferrolay::ui::IpcCalculatorDialog",
    "As alturas do corpo para o modelo 3D da exportação KiCad, MIN:MAX ou um valor.");

// Equal ends are written as one number, others as MIN:MAX. typedHeight accepts both forms, so a
// remembered span can be edited and read back.
QString spanText(const ipc::Span& s, bool millimetres)
{
    if (s.min == s.max)
        return qs(ipc::inputText(s.min, millimetres));
    return qs(ipc::inputText(s.min, millimetres) + ":" + ipc::inputText(s.max, millimetres));
}

} // namespace

void IpcCalculatorDialog::addHeights(QVBoxLayout* side, const ipc::CalculatorInputs& in)
{
    // One row under its own title, so the side column stays shorter than
    // the part's and the dialog fits a 720-pixel screen.
    auto* group = new QGroupBox(tr("Modelo 3D"), this);
    group->setToolTip(tr(kHeightsHelp));
    auto* grid = new QGridLayout(group);
    const std::optional<ipc::Span> remembered[2] = {in.height, in.standoff};
    PairedBox boxes[2];
    for (int i = 0; i < 2; ++i) {
        const HeightField& f = kHeightFields[i];
        // typedHeight compares the box with this text to tell whether it was edited. With nothing
        // remembered it is empty, and an untouched box then yields no span.
        heights_[i].shown = remembered[i] ? spanText(*remembered[i], millimetres_) : QString();
        boxes[i] = {f.name, f.caption, f.toolTip, heights_[i].shown};
    }
    QLineEdit* edits[2] = {};
    addPairRow(grid, 0, QString(), QString(), boxes, edits);
    for (int i = 0; i < 2; ++i) {
        heights_[i].edit = edits[i];
        edits[i]->setPlaceholderText(QStringLiteral("MIN:MAX"));
        // Replaces the smaller minimum that addPairRow set, so that a range of two numbers with
        // three digits and three decimals can be read whole.
        edits[i]->setMinimumWidth(
            edits[i]->fontMetrics().horizontalAdvance(QStringLiteral("000.000:000.000")) + 10);
    }
    side->addWidget(group);
}

// Untouched text returns the remembered span without parsing it, and so without rounding. An
// emptied box returns nothing, even if a span was remembered. Anything else is parsed and has its
// range checked.
std::optional<ipc::Span> IpcCalculatorDialog::typedHeight(int which) const
{
    const HeightBox& b = heights_[which];
    const std::optional<ipc::Span> remembered = which ? base_.standoff : base_.height;
    if (b.edit->text() == b.shown)
        return remembered;
    const std::string text = b.edit->text().trimmed().toStdString();
    if (text.empty())
        return std::nullopt;
    const QString caption = tr(kHeightFields[which].caption);
    const std::string field = caption.toStdString();
    // A lone "1.2" becomes a span with both ends at 1.2, while "1:1.2" goes to readSpan.
    const ipc::Span s = text.find(':') == std::string::npos
        ? ipc::Span{ipc::readNumber(text, field), ipc::readNumber(text, field)}
        : ipc::readSpan(text, field);
    const bool zeroAllowed = which == 1;
    // A standoff may be 0, a height may not: "0:0.1" passes for the standoff and fails for the
    // height. "1.2:1" fails for both, as its maximum is below its minimum. The negated test also
    // turns down a minimum that is not a number.
    if (!(zeroAllowed ? s.min >= 0 : s.min > 0) || s.max < s.min)
        throw RunError((zeroAllowed ? tr("%1: “%2” deve ser MIN:MAX ou um valor de 0 para cima.")
                                    : tr("%1: “%2” deve ser MIN:MAX ou um valor maior que zero."))
                           .arg(caption, qs(text))
                           .toStdString());
    return s;
}

// Returns the texts and not numbers, because recalculate passes the body on as it was typed. With
// one box filled the pair holds an empty text, which typedInputs then gives to readNumber.
std::optional<std::pair<QString, QString>> IpcCalculatorDialog::typedBody() const
{
    const QString w = body_[0]->text().trimmed(), l = body_[1]->text().trimmed();
    if (w.isEmpty() && l.isEmpty())
        return std::nullopt;
    return std::pair{w, l};
}

QString IpcCalculatorDialog::problem() const { return message_->text(); }

// Reads the boxes in the window's unit, except the counts, which typedCounts reads. An exception
// ends the reading at that field, so with several bad entries the order here decides which one the
// message names.
ipc::CalculatorInputs IpcCalculatorDialog::typedInputs() const
{
    // What the dialog has no box for passes through as it was remembered.
    ipc::CalculatorInputs in = base_;
    if (!grid_) {
        in.leadSpan = {spanMin_[0]->value(), spanMax_[0]->value()};
        in.terminalLength = {spanMin_[1]->value(), spanMax_[1]->value()};
        in.leadWidth = {spanMin_[2]->value(), spanMax_[2]->value()};
        const auto form = static_cast<ipc::LeadForm>(leadForm_->currentData().toInt());
        // A default form that was not remembered before stays unset, so merely opening and
        // applying the dialog does not record it as a choice. Once a form has been remembered, the
        // list's form is written even when it is the default.
        if (form != ipc::defaultLeadForm(family_) || base_.leadForm)
            in.leadForm = form;
        // For other forms the remembered pull-back passes through unchanged from base_.
        if (form == ipc::LeadForm::PullBack)
            in.pullback = pullback_->value();
        in.innerSpan = optionalSpan(innerSpan_, coreWord(ipc::kInnerSpanField.caption));
        in.finePitchFillets = finePitch_->isChecked();
        in.exposedPadW = exposedSpan(0);
        in.exposedPadL = exposedSpan(1);
    } else {
        in.ballDiameter = ball_->value();
        in.ballKind = collapsible_->isChecked() ? ipc::BallKind::Collapsible
                                                : ipc::BallKind::NonCollapsible;
    }
    // base_ may bring a remembered body; without the reset, emptying the two boxes could not
    // remove it.
    in.bodyW.reset();
    in.bodyL.reset();
    if (const auto body = typedBody()) {
        in.bodyW = ipc::readNumber(body->first.toStdString(), fieldName(ipc::kBodyWField.caption));
        in.bodyL = ipc::readNumber(body->second.toStdString(), fieldName(ipc::kBodyLField.caption));
    }
    in.height = typedHeight(0);
    in.standoff = typedHeight(1);
    // Comparing the sums of the ends compares the middles of the two spans. A height of 1:1.2 sums
    // to 2.2 and a standoff of 0.05:0.15 to 0.2, which passes. A height of 1 with a standoff of 1
    // gives 2 on both sides and is refused.
    if (in.height && in.standoff
        && !(in.standoff->min + in.standoff->max < in.height->min + in.height->max))
        throw RunError(
            tr("Afastamento: o afastamento A1 precisa ficar abaixo da altura A.").toStdString());
    // C goes to the window as typed, so the pitch is always read from its text.
    in.pitch = ipc::readNumber(pitch_->edit->text().toStdString(), fieldName(pitch_->caption));
    for (std::size_t i = 0; i < 3; ++i)
        if (levels_[i]->isChecked())
            in.level = ipc::kDensityLevels[i].level;
    in.fabricationTolerance = fabrication_->value();
    in.placementTolerance = placement_->value();
    return in;
}

std::optional<PartCounts> IpcCalculatorDialog::typedCounts() const
{
    // A count is a whole number from 1 up; the window's own limits are the
    // run's to tell. Empty boxes leave the window's as they are.
    const auto count = [](const QLineEdit* box, Caption c) {
        const QString caption = coreCaption(c);
        const std::string text = box->text().trimmed().toStdString();
        const double v = ipc::readNumber(text, caption.toStdString());
        // 12.5 fails because its floor is 12; 0 and numbers above a million fail as well. Writing
        // the first test as a negation also catches a value that is not a number.
        if (!(v >= 1) || v != std::floor(v) || v > 1e6)
            throw RunError(tr("%1: \"%2\" não é um número inteiro a partir de 1.")
                               .arg(caption, qs(text))
                               .toStdString());
        // The typed text is returned, not the number, so the window receives what the user wrote.
        return text;
    };
    // For a grid both boxes must be empty to skip the counts. With one filled, the other goes
    // through the same check and can raise its message.
    if (pins_->text().trimmed().isEmpty() && (!rows_ || rows_->text().trimmed().isEmpty()))
        return std::nullopt;
    PartCounts c;
    c.pins = count(pins_, familyRow(family_).count);
    if (grid_)
        c.rows = count(rows_, familyRow(family_).a);
    return c;
}

// Computes from the present texts after a change. calculation_ is replaced once every step has
// succeeded, and a RunError clears it along with the results and disables "Aplicar". The button
// and the stored calculation thus change together, and an older result cannot be applied to newer
// entries.
void IpcCalculatorDialog::recalculate()
{
    // The boxes are made one by one, each asking for a computation.
    if (!apply_)
        return;
    const QString unit = millimetres_ ? QStringLiteral(" mm") : QStringLiteral(" mils");
    try {
        const ipc::CalculatorInputs in = typedInputs();
        const ipc::LandSizes r = ipc::calculate(family_, in, millimetres_);
        // The entries are texts in the window's unit, while the inputs go back to millimetres, the
        // unit in which runIpcCalculator receives them next time.
        IpcCalculation c{ipc::entriesFor(r, in, millimetres_),
                         ipc::toMillimetres(in, millimetres_)};
        c.counts = typedCounts();
        if (const auto body = typedBody())
            c.body = (body->first + QLatin1Char('x') + body->second).toStdString();
        // typedInputs has already checked these two, so their trimmed texts are passed on as
        // typed. Empty boxes leave the fields unset.
        for (int i = 0; i < 2; ++i)
            if (const QString t = heights_[i].edit->text().trimmed(); !t.isEmpty())
                (i ? c.standoff : c.height) = t.toStdString();
        if (grid_) {
            // The ball is given in millimetres here, even when the dialog works in mils. This
            // branch needs r.land, and the other one r.table.
            table_->setText(
                tr("Tabela de %1, esfera de %2 mm")
                    .arg(coreWord(ipc::kBallKinds[static_cast<std::size_t>(in.ballKind)].caption),
                         qs(ipc::displayLength(r.land->ball, true))));
        } else {
            QString note = tr("Tabela de filetes: %1").arg(coreWord(r.table->name));
            // A width of 0 stands for no exposed pad; c.exposedPad then stays unset and the note
            // leaves the line out.
            if (r.exposedW != 0) {
                c.exposedPad = {ipc::displayLength(r.exposedW, millimetres_),
                                ipc::displayLength(r.exposedL, millimetres_)};
                note += tr("\nPad exposto: %1 × %2%3")
                            .arg(qs(c.exposedPad->first), qs(c.exposedPad->second), unit);
            }
            if (r.clearedForExposedPad)
                note += tr("\nNota: %1").arg(coreText(ipc::clearanceNote(r, millimetres_)));
            table_->setText(note);
            table_->setWordWrap(true);
            const ipc::Nanometres zgx[3] = {r.Z, r.G, r.X};
            for (int i = 0; i < 3; ++i)
                results_[i]->setText(qs(ipc::displayLength(zgx[i], millimetres_)) + unit);
            results_[3]->setText(qs(c.entries.A) + unit);
            results_[4]->setText(qs(c.entries.B) + unit);
        }
        results_[5]->setText(qs(c.entries.C) + unit);
        results_[6]->setText(qs(c.entries.D) + unit);
        // Comes after the labels, since c gives up its contents here and must not be read below.
        calculation_ = std::move(c);
        message_->clear();
        apply_->setEnabled(true);
    } catch (const RunError& e) {
        calculation_.reset();
        // Dashes replace the earlier numbers, so no result stays on screen beside a message that
        // contradicts it.
        for (QLabel* l : results_)
            if (l)
                l->setText(QStringLiteral("—"));
        table_->clear();
        message_->setText(errorText(e));
        apply_->setEnabled(false);
    }
}

// Adds the message label and the button row to the end of a dialog's layout and returns the parts
// that the caller updates. It takes any QDialog, but the captions are translated in the context of
// IpcCalculatorDialog, so they need no entries for another class.
CalculatorFoot addCalculatorFoot(QDialog* dialog, QVBoxLayout* layout)
{
    CalculatorFoot foot;
    foot.message = new QLabel(dialog);
    foot.message->setObjectName(QStringLiteral("message"));
    foot.message->setWordWrap(true);
    foot.message->setStyleSheet(QStringLiteral("color: #b00000;"));
    // Room for a long message, so the dialog does not jump as one comes and goes.
    foot.message->setMinimumHeight(foot.message->fontMetrics().lineSpacing() * 3);
    foot.message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(foot.message);

    auto* buttons = new QDialogButtonBox(dialog);
    foot.apply
        = buttons->addButton(IpcCalculatorDialog::tr("Aplicar"), QDialogButtonBox::AcceptRole);
    foot.apply->setObjectName(QStringLiteral("apply"));
    // Enter in a text box presses the default button; while it is disabled, Enter does nothing.
    foot.apply->setDefault(true);
    auto* cancel
        = buttons->addButton(IpcCalculatorDialog::tr("Cancelar"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return foot;
}

// Runs the dialog until it is closed. The remembered inputs are in millimetres whatever the flag
// says; the flag picks the unit of the boxes and entries. Cancelling returns nothing, so the
// caller can leave its own values as they are.
std::optional<IpcCalculation> runIpcCalculator(QWidget* owner, Family family, bool millimetres,
                                               const ipc::CalculatorInputs& rememberedMm,
                                               const PartCounts& counts)
{
    IpcCalculatorDialog dialog(family, millimetres, rememberedMm, owner, counts);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.calculation();
}

} // namespace ferrolay::ui
