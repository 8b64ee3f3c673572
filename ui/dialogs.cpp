#include "dialogs.h"

#include "frm_about.h"
#include "frm_main.h"

#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace ferrolay::ui {

std::unique_ptr<QFileDialog> makeSaveDialog(QWidget* owner, const QString& preset)
{
    auto dialog
        = std::make_unique<QFileDialog>(owner, QStringLiteral("Arquivo de Saída Formato .PCB"));
    dialog->setObjectName(QStringLiteral("CommonDialog1"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setDefaultSuffix(QStringLiteral("PCB"));
    const QStringList filters{QStringLiteral("Formato Tango-PCB  (*.pcb)"),
                              QStringLiteral("Bloco Tango-PCB  (*.blk)")};
    dialog->setNameFilters(filters);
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
        = std::make_unique<QFileDialog>(owner, QStringLiteral("Exporta Footprint para o KiCad"));
    dialog->setObjectName(QStringLiteral("KicadSaveDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setDefaultSuffix(QStringLiteral("kicad_mod"));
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
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(kAppTitle), replaceQuestion(path),
                    QMessageBox::Yes | QMessageBox::No, owner);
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
