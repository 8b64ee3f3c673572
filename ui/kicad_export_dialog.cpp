/*
 * Builds the form that asks where and how a footprint goes to KiCad, and gives the answers back as
 * one KicadExportChoices; no file is written here. Edits reach bodyEdited() and targetChanged(),
 * which rewrite the boxes that depend on them, and end in check(), which sets the fault line and
 * the OK button. nameTyped_ and pathTyped_ keep proposals from replacing what was entered by hand.
 * One path box serves both targets: shownTarget_ says whose path it shows and otherPath_ holds the
 * other one. The constructor fills the widgets before connecting them, then calls check() once
 * itself.
 */
#include "kicad_export_dialog.h"

#include "ui/core_texts.h"
#include "ui/dialogs.h"

#include "core/body3d/heights.h"
#include "core/kicad/footprint_name.h"
#include "core/model/body_size.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ferrolay::ui {

namespace {

// The owner is the Qt parent and deletes the edit, so the pointers kept by the dialog are not
// owning.
QLineEdit* box(QWidget* owner, const char* name, const QString& text)
{
    auto* e = new QLineEdit(text, owner);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// A folder dialog that also takes a folder still to be made: a new
// library is a new .pretty folder, made by the export itself.
class LibraryFolderDialog : public QFileDialog {
public:
    LibraryFolderDialog(QWidget* owner, const QString& start)
        : QFileDialog(owner, KicadExportDialog::tr("Biblioteca do KiCad (pasta .pretty)"))
    {
        setObjectName(QStringLiteral("KicadLibraryDialog"));
        setFileMode(QFileDialog::Directory);
        setOption(QFileDialog::ShowDirsOnly);
        // Qt's own dialog, because a native folder chooser may refuse a name that does not exist
        // yet before accept() below can let it through.
        setOption(QFileDialog::DontUseNativeDialog);
        setLabelText(QFileDialog::Accept, KicadExportDialog::tr("&Escolher"));
        // An existing folder is opened itself. Otherwise its parent is opened and the last part
        // goes into the name field: for a missing /libs/New.pretty the dialog stands in /libs with
        // New.pretty filled in.
        const QFileInfo at(start);
        if (at.isDir())
            setDirectory(at.absoluteFilePath());
        else {
            setDirectory(at.absolutePath());
            selectFile(at.fileName());
        }
        prepareFileDialog(this);
    }

    QString chosen() const { return chosen_; }

protected:
    // In Directory mode QFileDialog::accept() warns about a missing folder and stays open. A
    // single name that does not exist therefore goes straight to QDialog::accept(), which closes
    // the dialog with no such test. The caller reads the result from chosen_, which is filled on
    // both ways out.
    void accept() override
    {
        const QStringList files = selectedFiles();
        if (files.size() == 1 && !QFileInfo::exists(files.constFirst())) {
            chosen_ = files.constFirst();
            QDialog::accept();
            return;
        }
        // Set before the base call, which may close the dialog. If the base keeps it open instead,
        // the next accept() writes chosen_ again.
        if (files.size() == 1)
            chosen_ = files.constFirst();
        QFileDialog::accept();
    }

private:
    QString chosen_;
};

// KiCad knows a library by its extension.
QString asLibrary(QString folder)
{
    // Trailing slashes go first, or the extension would land behind them: /libs/Parts/ becomes
    // /libs/Parts and then /libs/Parts.pretty. The size test stops at a lone slash. An empty text
    // stays empty, which browse() takes as no choice.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    if (!folder.isEmpty() && !folder.endsWith(QStringLiteral(".pretty")))
        folder += QStringLiteral(".pretty");
    return folder;
}

} // namespace

KicadExportDialog::KicadExportDialog(QWidget* owner, const KicadExportChoices& preset,
                                     KicadNamer namer)
    : QDialog(owner), namer_(std::move(namer))
{
    setObjectName(QStringLiteral("KicadExportDialog"));
    setWindowTitle(tr("Exporta Footprint para o KiCad"));
    // Made in the order they stand, so Tab follows the screen.
    target_ = new QComboBox(this);
    target_->setObjectName(QStringLiteral("kicadTarget"));
    // The order is a contract: index 0 is the file and index 1 the library, and the other methods
    // test these numbers directly.
    target_->addItems({tr("um arquivo .kicad_mod"), tr("uma biblioteca (pasta .pretty)")});
    target_->setCurrentIndex(preset.toLibrary ? 1 : 0);
    // Must agree with the box from the start, since targetChanged() swaps the paths only when the
    // two differ.
    shownTarget_ = target_->currentIndex();
    otherPath_ = preset.otherPath;
    path_ = box(this, "kicadPath", preset.path);
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(QStringLiteral("kicadBrowse"));
    // Buttons in a QDialog are auto-default, so this one would take the Enter key from OK while it
    // has the focus.
    browse->setAutoDefault(false);
    browse->setToolTip(tr("Escolhe o arquivo ou a pasta da biblioteca"));
    body_ = box(this, "kicadBody", preset.body);
    body_->setPlaceholderText(tr("estimado pelos pads"));
    name_ = box(this, "kicadName", preset.name);
    fault_ = new QLabel(this);
    fault_->setObjectName(QStringLiteral("kicadNameFault"));
    fault_->setWordWrap(true);
    fault_->setStyleSheet(QStringLiteral("color: #b00000"));
    datasheet_ = box(this, "kicadDatasheet", preset.datasheet);
    model_ = box(this, "kicadModel", preset.model);
    make3d_ = new QCheckBox(tr("Gerar modelo 3D"), this);
    make3d_->setObjectName(QStringLiteral("kicad3d"));
    make3d_->setChecked(preset.model3d);
    height_ = box(this, "kicadHeight", preset.height);
    height_->setPlaceholderText(tr("MIN:MAX ou um valor"));
    standoff_ = box(this, "kicadStandoff", preset.standoff);
    standoff_->setPlaceholderText(tr("segue o terminal"));
    orientation_ = new QComboBox(this);
    orientation_->setObjectName(QStringLiteral("kicadOrientation"));
    orientation_->addItems({tr("IPC-7351B (pino 1 no alto à esquerda)"), tr("a do arquivo Tango")});
    // choices() maps index 0 back to Ipc and anything else to Tango, so the two items must keep
    // this order.
    orientation_->setCurrentIndex(preset.orientation == KicadOrientation::Ipc ? 0 : 1);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons_->button(QDialogButtonBox::Ok)->setText(tr("Exporta"));
    buttons_->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons_->button(QDialogButtonBox::Cancel)->setText(tr("Cancela"));

    // One row a choice, top to bottom as they are made: where, then what.
    auto* where = new QHBoxLayout;
    where->addWidget(path_, 1);
    where->addWidget(browse);
    auto* form = new QFormLayout(this);
    form->addRow(tr("Grava em:"), target_);
    form->addRow(tr("Caminho:"), where);
    form->addRow(tr("Corpo (L x C):"), body_);
    form->addRow(tr("Nome:"), name_);
    form->addRow(QString(), fault_);
    form->addRow(tr("Datasheet:"), datasheet_);
    form->addRow(tr("Modelo 3D:"), model_);
    form->addRow(QString(), make3d_);
    form->addRow(tr("Altura:"), height_);
    form->addRow(tr("Afastamento:"), standoff_);
    form->addRow(tr("Orientação:"), orientation_);
    form->addRow(buttons_);
    setMinimumWidth(520);

    // textEdited comes only from the user's typing, textChanged also from setText(). The typed
    // flags hang on the first, so a text proposed by the program never counts as typed; the path's
    // validation hangs on the second, so it also follows paths set by code.
    connect(body_, &QLineEdit::textEdited, this, [this] { bodyEdited(); });
    connect(name_, &QLineEdit::textEdited, this, [this] {
        nameTyped_ = true;
        check();
    });
    connect(path_, &QLineEdit::textEdited, this, [this] { pathTyped_ = true; });
    connect(path_, &QLineEdit::textChanged, this, [this] { check(); });
    connect(target_, &QComboBox::currentIndexChanged, this, [this] { targetChanged(); });
    connect(make3d_, &QCheckBox::toggled, this, [this] { check(); });
    connect(height_, &QLineEdit::textChanged, this, [this] { check(); });
    connect(standoff_, &QLineEdit::textChanged, this, [this] { check(); });
    connect(browse, &QPushButton::clicked, this, [this] { this->browse(); });
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The proposed name leaves nameTyped_ false, so later body edits go on renewing it. A preset
    // name is not counted as typed either: with a namer present, the first body edit replaces it.
    // Without a namer the box stays empty.
    if (preset.name.isEmpty())
        name_->setText(namer_ ? namer_(preset.body) : QString());
    // Setting the name above triggers no check, as only typing in that box is connected, so the
    // first state of the fault line and buttons comes from here.
    check();
}

void KicadExportDialog::bodyEdited()
{
    if (!nameTyped_ && namer_) {
        const QString proposed = namer_(body_->text());
        // An empty proposal clears the name but leaves the path alone, so a body half typed does
        // not turn the file into a bare extension. With the path /out/A.kicad_mod and the proposal
        // B, the path becomes /out/B.kicad_mod: the folder stays and only the file name changes.
        name_->setText(proposed);
        // A file not chosen by hand follows the name.
        if (!pathTyped_ && target_->currentIndex() == 0 && !proposed.isEmpty())
            path_->setText(
                QFileInfo(path_->text()).dir().filePath(proposed + QStringLiteral(".kicad_mod")));
    }
    // Runs even if nothing was rewritten, because the body text is itself one of the things
    // checked.
    check();
}

void KicadExportDialog::targetChanged()
{
    const int now = target_->currentIndex();
    if (now != shownTarget_) {
        const QString shown = path_->text();
        QString other = otherPath_;
        // Only the first change can find no stored path. Going to a library from /out/R1.kicad_mod
        // proposes /out/Ferrolay.pretty.
        if (other.isEmpty()) {
            // Beside what is shown: the file's folder gets a library, the
            // library a file under the part's name.
            const QFileInfo at(shown);
            other = now == 1 ? at.dir().filePath(QStringLiteral("Ferrolay.pretty"))
                             : QDir(shown).filePath(footprintName() + QStringLiteral(".kicad_mod"));
        }
        // The two texts trade places, so changing the target back and forth brings back what each
        // one had, edits included.
        otherPath_ = shown;
        shownTarget_ = now;
        path_->setText(other);
    }
    // Needed besides the path's own signal: setText() is silent when both texts are equal, while
    // the name box must still be enabled or disabled for the new target.
    check();
}

// A file's footprint is named after the file; a library's after the box.
QString KicadExportDialog::footprintName() const
{
    // completeBaseName() drops just the last extension, so dots inside a name survive:
    // QFN_3.5x3.5.kicad_mod gives QFN_3.5x3.5.
    if (target_->currentIndex() == 1)
        return name_->text();
    return QFileInfo(path_->text()).completeBaseName();
}

void KicadExportDialog::check()
{
    const bool library = target_->currentIndex() == 1;
    name_->setEnabled(library);
    // A model made here is linked in place of one made elsewhere.
    const bool make3d = make3d_->isChecked();
    model_->setEnabled(!make3d);
    height_->setEnabled(make3d);
    standoff_->setEnabled(make3d);
    // The tests form one chain, so the first fault found is the one shown. The path comes first
    // because an empty one also gives an empty footprint name in file mode. An empty body passes,
    // as it means estimated, and so does an empty standoff. Height and standoff count only while
    // the 3D box is ticked, so a bad text left in a disabled box does not hold up the export.
    QString fault;
    // Kept in a variable because the string_view below only points into these bytes.
    const QByteArray name = footprintName().toUtf8();
    if (path_->text().isEmpty())
        fault = tr("Escolha onde gravar o footprint.");
    else if (auto f = footprintNameFault(std::string_view(name.constData(), name.size())))
        fault = coreText(*f);
    else if (!body_->text().isEmpty() && !readBodySize(body_->text().toStdString()))
        fault = tr("O corpo deve ser LARGURAxCOMPRIMENTO, como 14x14.");
    else if (make3d && !body3d::nominalHeight(height_->text().toStdString(), false))
        fault = tr("A altura do modelo 3D deve ser MIN:MAX ou um valor maior que zero.");
    else if (make3d && !standoff_->text().isEmpty()
             && !body3d::nominalHeight(standoff_->text().toStdString(), true))
        fault = tr("O afastamento do modelo 3D deve ser MIN:MAX ou um valor de 0 para cima.");
    fault_->setText(fault);
    // The line keeps its room, so the rows below do not move as it comes.
    fault_->setMinimumHeight(fault_->fontMetrics().lineSpacing() * 2);
    // This is the gate for bad input: the box's accepted signal goes straight to QDialog::accept()
    // with no further test.
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(fault.isEmpty());
}

void KicadExportDialog::browse()
{
    // Stays empty when either dialog is cancelled, and then neither the path nor pathTyped_ is
    // touched.
    QString chosen;
    if (target_->currentIndex() == 1) {
        LibraryFolderDialog dialog(this, path_->text());
        if (dialog.exec() == QDialog::Accepted)
            chosen = asLibrary(dialog.chosen());
    } else if (auto dialog = makeKicadSaveDialog(this, path_->text());
               dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) {
        chosen = dialog->selectedFiles().constFirst();
    }
    if (!chosen.isEmpty()) {
        // setText() sends no textEdited, so the flag is set by hand; without it the next body edit
        // would rename the chosen file.
        pathTyped_ = true;
        path_->setText(chosen);
    }
}

KicadExportChoices KicadExportDialog::choices() const
{
    // Texts go out as they stand in the boxes, disabled ones included: model is filled even when
    // model3d is set, and name even for a file. toLibrary and model3d tell which of them apply.
    KicadExportChoices c;
    c.path = path_->text();
    c.toLibrary = target_->currentIndex() == 1;
    c.name = name_->text();
    c.body = body_->text();
    c.datasheet = datasheet_->text();
    c.model = model_->text();
    c.model3d = make3d_->isChecked();
    c.height = height_->text();
    c.standoff = standoff_->text();
    c.orientation
        = orientation_->currentIndex() == 0 ? KicadOrientation::Ipc : KicadOrientation::Tango;
    return c;
}

} // namespace ferrolay::ui
