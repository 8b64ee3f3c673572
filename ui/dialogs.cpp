/*
 * Puts the program's questions, notices and file choices on screen as modal Qt dialogs, with the
 * answer handed back once the user closes them. The two save dialogs are built by separate
 * functions that return them ready but not yet run, and both pass through one helper that turns
 * the file list's columns into Portuguese. A cancelled dialog comes back as an empty optional, so
 * callers need no separate flag. The question about replacing a file is worded in one place and
 * serves both the Tango save dialog and callers that ask directly.
 */
#include "dialogs.h"

#include "frm_about.h"
#include "frm_main.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>

namespace ferrolay::ui {

namespace {

const QLocale kPortuguese(QLocale::Portuguese, QLocale::Brazil);

// The columns of Qt's file list follow the system's locale and Qt's own
// English names; these are the window's language.
class PortugueseFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Only the displayed text of the size, type and date columns is replaced; the name column and
    // roles such as icons and alignment pass through. The text is also left alone when the source
    // is not a QFileSystemModel, since the file details come from there.
    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || index.column() == 0)
            return QIdentityProxyModel::data(index, role);
        // The view's index belongs to this proxy, and the source model understands only its own,
        // hence the mapping.
        const QFileInfo info = files->fileInfo(mapToSource(index));
        switch (index.column()) {
        case 1:
            return info.isDir() ? QString() : kPortuguese.formattedDataSize(info.size());
        case 2:
            if (info.isDir())
                return QStringLiteral("Pasta");
            // The suffix is what follows the last dot: qfp44.kicad_mod shows "Arquivo kicad_mod",
            // and a name without a dot just "Arquivo".
            return info.suffix().isEmpty() ? QStringLiteral("Arquivo")
                                           : QStringLiteral("Arquivo ") + info.suffix();
        case 3:
            return kPortuguese.toString(info.lastModified(), QStringLiteral("dd/MM/yyyy HH:mm"));
        }
        return QIdentityProxyModel::data(index, role);
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        static const char* const kNames[] = {"Nome", "Tamanho", "Tipo", "Modificado em"};
        // The names stand in the column order of QFileSystemModel, and the range check keeps the
        // section inside the array.
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 4)
            return QString::fromUtf8(kNames[section]);
        return QIdentityProxyModel::headerData(section, o, role);
    }
};

// A save dialog that asks before a file is replaced with the program's own
// question, and on "Não" stays open for another name, as Qt's own does.
class SaveFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

protected:
    // Returning without the base call is what keeps the dialog open after a "Não". New names and
    // folders skip the question and go straight to QFileDialog, which deals with them as usual.
    void accept() override
    {
        const QStringList files = selectedFiles();
        if (files.size() == 1 && QFileInfo(files.constFirst()).isFile()
            && !askToReplace(this, files.constFirst()))
            return;
        QFileDialog::accept();
    }
};

} // namespace

// Expects DontUseNativeDialog to be set already, because the list it looks up exists only in Qt's
// own dialog. If the list is not found, the widths stay as they are.
void prepareFileDialog(QFileDialog* dialog)
{
    // QFileDialog sets its own file system model as the proxy's source, which is what data()
    // relies on. The dialog is the parent and deletes the proxy.
    dialog->setProxyModel(new PortugueseFileColumns(dialog));
    if (auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = list->header();
        // Widths are measured in the list's own font, so they follow its size; the 24 added pixels
        // leave room around the text.
        const QFontMetrics m(list->font());
        // Room for "1023,9 KB", "Arquivo kicad_mod" and a whole date.
        header->setMinimumSectionSize(m.horizontalAdvance(QStringLiteral("Tamanho")) + 24);
        header->resizeSection(1, m.horizontalAdvance(QStringLiteral("1.023,9 KB")) + 24);
        header->resizeSection(2, m.horizontalAdvance(QStringLiteral("Arquivo kicad_mod")) + 24);
        header->resizeSection(3, m.horizontalAdvance(QStringLiteral("31/12/2026 23:59")) + 24);
    }
}

// The dialog is returned without being run. The caller owns it and must let it go before the owner
// widget, whose destructor deletes the children it still has.
std::unique_ptr<QFileDialog> makeSaveDialog(QWidget* owner, const QString& preset)
{
    auto dialog
        = std::make_unique<SaveFileDialog>(owner, QStringLiteral("Arquivo de Saída Formato .PCB"));
    dialog->setObjectName(QStringLiteral("CommonDialog1"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // The program asks in its own words (Qt's says "substituí-la").
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setDefaultSuffix(QStringLiteral("PCB"));
    prepareFileDialog(dialog.get());
    const QStringList filters{QStringLiteral("Formato Tango-PCB  (*.pcb)"),
                              QStringLiteral("Bloco Tango-PCB  (*.blk)")};
    dialog->setNameFilters(filters);
    dialog->selectNameFilter(dialog->nameFilters().constFirst());
    // QFileDialog collapses the double spaces of the filter names; the
    // dialog picks filters by position, so the names can be put back.
    if (auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
        // Bounded by both lists, so a combo with fewer entries than filters is never written past
        // its end.
        for (int i = 0; i < filters.size() && i < types->count(); ++i)
            types->setItemText(i, filters[i]);
    }
    dialog->selectFile(preset);
    return dialog;
}

// A plain QFileDialog with the overwrite check off: unlike makeSaveDialog, it accepts the name of
// an existing file without asking.
std::unique_ptr<QFileDialog> makeKicadSaveDialog(QWidget* owner, const QString& preset)
{
    auto dialog
        = std::make_unique<QFileDialog>(owner, QStringLiteral("Exporta Footprint para o KiCad"));
    dialog->setObjectName(QStringLiteral("KicadSaveDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setDefaultSuffix(QStringLiteral("kicad_mod"));
    prepareFileDialog(dialog.get());
    dialog->setNameFilter(QStringLiteral("Footprint KiCad (*.kicad_mod)"));
    dialog->selectFile(preset);
    return dialog;
}

std::optional<KicadExportChoices> QtDialogs::kicadExport(QWidget* owner,
                                                         const KicadExportChoices& preset,
                                                         const KicadNamer& namer)
{
    KicadExportDialog dialog(owner, preset, namer);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choices();
}

std::optional<IpcCalculation> QtDialogs::ipcCalculator(QWidget* owner, Family family,
                                                       bool millimetres,
                                                       const ipc::CalculatorInputs& rememberedMm,
                                                       const PartCounts& counts)
{
    return runIpcCalculator(owner, family, millimetres, rememberedMm, counts);
}

// By the time a path is returned, the user has already agreed to replace any file there, since the
// dialog asks before it accepts. The empty check guards constFirst, which needs at least one
// element.
std::optional<QString> QtDialogs::saveFileName(QWidget* owner, const QString& preset)
{
    auto dialog = makeSaveDialog(owner, preset);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return dialog->selectedFiles().constFirst();
}

void QtDialogs::message(QWidget* owner, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, owner);
    box.exec();
}

void QtDialogs::error(QWidget* owner, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, owner);
    box.exec();
}

QString replaceQuestion(const QString& path)
{
    return QStringLiteral("O arquivo \"%1\" já existe. Deseja substituí-lo?").arg(path);
}

bool QtDialogs::replaceFile(QWidget* owner, const QString& path)
{
    return askToReplace(owner, path);
}

// "Não" is the default, so a hasty Enter keeps the file. Escape or closing the box also counts as
// "Não", and only an explicit "Sim" gives true.
bool askToReplace(QWidget* owner, const QString& path)
{
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(kAppTitle), replaceQuestion(path),
                    QMessageBox::Yes | QMessageBox::No, owner);
    // Standard buttons are kept for their roles and result codes, and only their labels change;
    // the ampersand marks the shortcut letter.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Não"));
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void QtDialogs::about(QWidget* owner)
{
    FrmAbout box(owner);
    box.exec();
}

} // namespace ferrolay::ui
