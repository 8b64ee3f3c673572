#pragma once

#include "ui/ipc_calculator_dialog.h"
#include "ui/kicad_export_dialog.h"
#include "ui/other_calculator_dialog.h"
#include "ui/print/print_dialog.h"

#include "core/record/job.h"

#include <QCoreApplication>
#include <QString>

#include <memory>
#include <optional>

class QFileDialog;
class QWidget;

namespace ferrolay::ui {

// Everything the main window asks of the user in a modal box. Tests put a
// scripted one in its place so that no box ever waits for a click.
class Dialogs {
    // The texts of the boxes and of the file dialogs they set up.
    Q_DECLARE_TR_FUNCTIONS(Dialogs)

public:
    virtual ~Dialogs() = default;
    // The output path, or nothing when the user cancels.
    virtual std::optional<QString> saveFileName(QWidget* owner, const QString& preset) = 0;
    virtual void message(QWidget* owner, const QString& title, const QString& text) = 0;
    virtual void error(QWidget* owner, const QString& title, const QString& text) = 0;
    virtual void about(QWidget* owner) = 0;
    // The KiCad export's choices, or nothing when the user cancels. `namer`
    // proposes the library's name for a body.
    virtual std::optional<KicadExportChoices> kicadExport(QWidget* owner,
                                                          const KicadExportChoices& preset,
                                                          const KicadNamer& namer)
        = 0;
    // Whether the existing file at `path` may be replaced.
    virtual bool replaceFile(QWidget* owner, const QString& path) = 0;
    // The print dialog of the 1:1 check print.
    virtual PrintDialog& printDialog() = 0;
    // The IPC-7351B calculator for one family in the window's unit, with
    // the window's terminal count; nothing when the user cancels.
    virtual std::optional<IpcCalculation> ipcCalculator(QWidget* owner, Family family,
                                                        bool millimetres,
                                                        const ipc::CalculatorInputs& rememberedMm,
                                                        const PartCounts& counts)
        = 0;
    // The calculator of a family of the "Outros" list (its row), on the
    // part's texts; nothing when the user cancels.
    virtual std::optional<NamedTexts> otherCalculator(QWidget* owner, std::size_t row,
                                                      bool millimetres, const NamedTexts& part,
                                                      const PartSummary& summary,
                                                      const SizeList& sizes)
        = 0;
};

class QtDialogs : public Dialogs {
public:
    std::optional<QString> saveFileName(QWidget* owner, const QString& preset) override;
    void message(QWidget* owner, const QString& title, const QString& text) override;
    void error(QWidget* owner, const QString& title, const QString& text) override;
    void about(QWidget* owner) override;
    std::optional<KicadExportChoices> kicadExport(QWidget* owner, const KicadExportChoices& preset,
                                                  const KicadNamer& namer) override;
    bool replaceFile(QWidget* owner, const QString& path) override;
    PrintDialog& printDialog() override { return print_; }
    std::optional<IpcCalculation> ipcCalculator(QWidget* owner, Family family, bool millimetres,
                                                const ipc::CalculatorInputs& rememberedMm,
                                                const PartCounts& counts) override;
    std::optional<NamedTexts> otherCalculator(QWidget* owner, std::size_t row, bool millimetres,
                                              const NamedTexts& part, const PartSummary& summary,
                                              const SizeList& sizes) override;

private:
    QtPrintDialog print_;
};

// The save dialog of a generation run, ready to open.
std::unique_ptr<QFileDialog> makeSaveDialog(QWidget* owner, const QString& preset);

// Gives a file dialog types, sizes and dates in the window's language
// whatever the system's locale, and columns wide enough for them.
void prepareFileDialog(QFileDialog* dialog);

// The program's own question before a file is replaced, and the box that
// asks it: whether to replace.
QString replaceQuestion(const QString& path);
bool askToReplace(QWidget* owner, const QString& path);

// The save dialog of the KiCad export, ready to open; it leaves the
// question of replacing a file to the export.
std::unique_ptr<QFileDialog> makeKicadSaveDialog(QWidget* owner, const QString& preset);

} // namespace ferrolay::ui
