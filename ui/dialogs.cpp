/*
 * Builds and runs the modal boxes of the main window and fits Qt's own file dialog to the window's
 * language. A save request goes through makeSaveDialog, which sets the dialog up and passes it to
 * prepareFileDialog for its columns; choosing an existing file then leads through askToReplace
 * before the dialog can close. The KiCad save dialog shares the column set-up but not that
 * question. Sizes and dates use the default QLocale, so QLocale::setDefault must have run before a
 * dialog is built, or the measured widths and the cells follow another language.
 */
#include "dialogs.h"

#include "frm_about.h"
#include "frm_main.h"

#include <QComboBox>
#include <QDateTime>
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

// The columns of Qt's file list follow the system's locale and Qt's own
// English names; these are the window's language.
class FileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        // Names, icons and the other roles pass through untouched, as does everything when the
        // source is not a file system model.
        if (role != Qt::DisplayRole || !files || index.column() == 0)
            return QIdentityProxyModel::data(index, role);
        // The index belongs to this proxy; the file system model understands it only after
        // mapToSource.
        const QFileInfo info = files->fileInfo(mapToSource(index));
        // A default-constructed QLocale is the one given to QLocale::setDefault, not necessarily
        // the system's.
        const QLocale language;
        switch (index.column()) {
        case 1:
            return info.isDir() ? QString() : language.formattedDataSize(info.size());
        case 2:
            if (info.isDir())
                return Dialogs::tr("Pasta");
            // suffix() is what follows the last dot: "part.kicad_mod" gives "Arquivo kicad_mod",
            // while "README" has none and gives plain "Arquivo".
            return info.suffix().isEmpty() ? Dialogs::tr("Arquivo")
                                           : Dialogs::tr("Arquivo %1").arg(info.suffix());
        case 3:
            return language.toString(info.lastModified(), QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        // The table holds the untranslated keys. Being static it is filled once, so the
        // translation has to happen at each call to follow a change of language.
        static const char* const kNames[]
            = {QT_TRANSLATE_NOOP("Dialogs", "Nome"), QT_TRANSLATE_NOOP("Dialogs", "Tamanho"),
               QT_TRANSLATE_NOOP("Dialogs", "Tipo"), QT_TRANSLATE_NOOP("Dialogs", "Modificado em")};
        // The limit of 4 must match the entries of kNames; other sections fall back to the base
        // class.
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 4)
            return Dialogs::tr(kNames[section]);
        return QIdentityProxyModel::headerData(section, o, role);
    }
};

// A save dialog that asks before a file is replaced with the program's own
// question, and on "Não" stays open for another name, as Qt's own does.
class SaveFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

protected:
    void accept() override
    {
        // selectedFiles() already carries the default suffix, so typing "board" checks for
        // "board.PCB". A folder or a new name is not an existing file and goes straight to Qt's
        // handling.
        const QStringList files = selectedFiles();
        if (files.size() == 1 && QFileInfo(files.constFirst()).isFile()
            && !askToReplace(this, files.constFirst()))
            return;
        QFileDialog::accept();
    }
};

} // namespace

void prepareFileDialog(QFileDialog* dialog)
{
    // The dialog is the proxy's parent and deletes it.
    dialog->setProxyModel(new FileColumns(dialog));
    // This is the detailed list inside Qt's own dialog; if it is not found, the columns keep their
    // widths and are still translated.
    if (auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = list->header();
        const QFontMetrics m(list->font());
        const QLocale language;
        // Room for "1023,9 KB", "Arquivo kicad_mod" and a whole date.
        header->setMinimumSectionSize(m.horizontalAdvance(Dialogs::tr("Tamanho")) + 24);
        // Just below 1024 * 1024 = 1048576 bytes, so it still shows in the kilo unit with four
        // digits before the decimal mark: 1048473 / 1024 is about 1023.9.
        header->resizeSection(1, m.horizontalAdvance(language.formattedDataSize(1048473)) + 24);
        header->resizeSection(
            2,
            m.horizontalAdvance(Dialogs::tr("Arquivo %1").arg(QStringLiteral("kicad_mod"))) + 24);
        // Day, month, hour and minute all take two digits, even on a twelve-hour clock, where
        // 23:59 reads 11:59.
        const QDateTime late(QDate(2026, 12, 31), QTime(23, 59));
        header->resizeSection(
            3, m.horizontalAdvance(language.toString(late, QLocale::ShortFormat)) + 24);
    }
}

// The caller owns the dialog, but it is also a child of `owner`: it must be destroyed before
// `owner` is, or it would be deleted twice.
std::unique_ptr<QFileDialog> makeSaveDialog(QWidget* owner, const QString& preset)
{
    auto dialog
        = std::make_unique<SaveFileDialog>(owner, Dialogs::tr("Arquivo de Saída Formato .PCB"));
    dialog->setObjectName(QStringLiteral("CommonDialog1"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // The program asks in its own words (Qt's says "substituí-la").
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    // Has to precede prepareFileDialog: the proxy model and the list it adjusts belong to Qt's own
    // dialog, not to a native one.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setDefaultSuffix(QStringLiteral("PCB"));
    prepareFileDialog(dialog.get());
    const QStringList filters{Dialogs::tr("Formato Tango-PCB  (*.pcb)"),
                              Dialogs::tr("Bloco Tango-PCB  (*.blk)")};
    dialog->setNameFilters(filters);
    // The dialog's copy of the name is used because filters[0], with its double space, would not
    // match. The selection goes by text, so it also comes before the names are put back.
    dialog->selectNameFilter(dialog->nameFilters().constFirst());
    // QFileDialog collapses the double spaces of the filter names; the
    // dialog picks filters by position, so the names can be put back.
    if (auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
        for (int i = 0; i < filters.size() && i < types->count(); ++i)
            types->setItemText(i, filters[i]);
    }
    dialog->selectFile(preset);
    return dialog;
}

std::unique_ptr<QFileDialog> makeKicadSaveDialog(QWidget* owner, const QString& preset)
{
    auto dialog
        = std::make_unique<QFileDialog>(owner, Dialogs::tr("Exporta Footprint para o KiCad"));
    dialog->setObjectName(QStringLiteral("KicadSaveDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // With a plain QFileDialog this means nobody asks here: an existing file is accepted at once,
    // and the caller must put the question, as replaceFile does.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setDefaultSuffix(QStringLiteral("kicad_mod"));
    prepareFileDialog(dialog.get());
    dialog->setNameFilter(Dialogs::tr("Footprint KiCad (*.kicad_mod)"));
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
    // The choices are read while the dialog still exists; it goes away on return.
    return dialog.choices();
}

std::optional<IpcCalculation> QtDialogs::ipcCalculator(QWidget* owner, Family family,
                                                       bool millimetres,
                                                       const ipc::CalculatorInputs& rememberedMm,
                                                       const PartCounts& counts)
{
    return runIpcCalculator(owner, family, millimetres, rememberedMm, counts);
}

std::optional<QString> QtDialogs::saveFileName(QWidget* owner, const QString& preset)
{
    auto dialog = makeSaveDialog(owner, preset);
    // The second test keeps constFirst() from being called on an empty list. An existing file
    // returned from here has already been confirmed in SaveFileDialog::accept.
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
    // The path is put in after translation, so a translated text must keep its %1.
    return Dialogs::tr("O arquivo \"%1\" já existe. Deseja substituí-lo?").arg(path);
}

bool QtDialogs::replaceFile(QWidget* owner, const QString& path)
{
    // The same box as in the save dialog, so both routes ask in the same words.
    return askToReplace(owner, path);
}

bool askToReplace(QWidget* owner, const QString& path)
{
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(kAppTitle), replaceQuestion(path),
                    QMessageBox::Yes | QMessageBox::No, owner);
    // Only the captions change; the buttons keep their standard identity, so exec() still returns
    // Yes or No.
    box.button(QMessageBox::Yes)->setText(Dialogs::tr("&Sim"));
    box.button(QMessageBox::No)->setText(Dialogs::tr("&Não"));
    // Enter answers No, and so does Esc, because No is the box's only button with a rejecting
    // role. Replacing takes a deliberate Yes.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

std::optional<NamedTexts> QtDialogs::otherCalculator(QWidget* owner, std::size_t row,
                                                     bool millimetres, const NamedTexts& part,
                                                     const PartSummary& summary,
                                                     const SizeList& sizes)
{
    // An empty result passes through unchanged, and the caller reads it as a cancel.
    return runOtherCalculator(owner, row, millimetres, part, summary, sizes);
}

void QtDialogs::about(QWidget* owner)
{
    FrmAbout box(owner);
    box.exec();
}

} // namespace ferrolay::ui
