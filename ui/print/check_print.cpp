#include "check_print.h"

#include "print_dialog.h"

#include "ui/core_texts.h"

#include "core/checks/drawn_footprint.h"
#include "core/picture/check_page.h"
#include "core/picture/page_pdf.h"
#include "core/record/run_error.h"
#include "core/save/atomic_file_output.h"
#include "core/save/output.h"
#include "i18n/language.h"
#include "render/page_render.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>

#include <algorithm>

namespace ferrolay::ui {

namespace {

// Paints the page onto a printer the user has set up, at its paper corner.
// Throws RunError naming the printer when it cannot print.
void printCheckPageOn(const CheckPage& page, QPrinter& printer)
{
    const QString name = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName()
                                                                       : printer.printerName();
    printer.setFullPage(true);
    printer.setPageOrientation(QPageLayout::Portrait);
    QPainter p;
    if (!p.begin(&printer))
        throw RunError(
            PrintDialog::tr("A impressora %1 não pôde ser aberta.").arg(name).toStdString());
    render::paintCheckPage(p, page, printer.resolution() / 25.4);
    if (!p.end() || printer.printerState() == QPrinter::Error)
        throw RunError(PrintDialog::tr("A impressão em %1 falhou.").arg(name).toStdString());
}

PrintOutcome failed(const QString& cause)
{
    return {PrintOutcome::Status::Failed,
            PrintDialog::tr("A página 1:1 não foi impressa.\n\n%1").arg(cause)};
}

// The paper chosen in the dialog, turned upright.
PaperSize paperOf(const QPrinter& printer)
{
    const QPageSize size = printer.pageLayout().pageSize();
    if (size.id() == QPageSize::A4)
        return a4Paper();
    if (size.id() == QPageSize::Letter)
        return letterPaper();
    const QSizeF mm = size.size(QPageSize::Millimeter);
    return {size.name().toStdString(), std::min(mm.width(), mm.height()),
            std::max(mm.width(), mm.height())};
}

// The page names the Tango file only when that file holds exactly what the
// page shows; an older file under the same name would mislead.
std::optional<std::string> matchingFile(const std::string& path, const std::string& text)
{
    if (path.empty())
        return std::nullopt;
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly) || f.size() != static_cast<qint64>(text.size()))
        return std::nullopt;
    if (f.readAll().toStdString() != text)
        return std::nullopt;
    return path;
}

// The same PDF the batch tool writes, streamed into the file's atomic save:
// Qt's printer would hold a dense page whole in memory.
void printToPdfFile(const CheckPage& page, const QPrinter& printer)
{
    AtomicFileOutput out(printer.outputFileName().toStdString());
    out.open();
    writeCheckPagePdf(page, out);
    out.commit();
}

} // namespace

QString printDocumentName(const std::optional<std::string>& tangoFile)
{
    // The print dialog proposes "<name>.pdf": no ':' or other character a
    // file name cannot hold on every system.
    QString name
        = tangoFile ? QFileInfo(QString::fromStdString(*tangoFile)).completeBaseName() : QString();
    static const QRegularExpression unsafe(QStringLiteral("[\\\\/:*?\"<>|]"));
    name.replace(unsafe, QStringLiteral("-"));
    return name.isEmpty() ? QStringLiteral("Ferrolay 1-1") : name + QStringLiteral(" 1-1");
}

PrintOutcome printCheckPage(QWidget* owner, const FootprintState& state, const EntryTexts& entries,
                            PrintDialog& dialog, const CheckLimits& limits,
                            const LibraryFootprint* model)
{
    PageContent content;
    PageOptions options;
    try {
        // A run that fails has nothing to print: say so before any dialog.
        StringOutput text;
        if (model) {
            DrawnFootprint d = drawFootprint(*model, limits, &text);
            content = {std::move(d.drawing), d.afterRun, readEntries(state, entries),
                       messagesOf(d.findings, &i18n::catalogue()), model};
        } else
            content = pageContentFor(state, entries, &text, limits, &i18n::catalogue());
        options.tangoFile = matchingFile(state.filename, text.text);
    } catch (const std::exception& e) {
        return failed(errorText(e));
    }
    options.date = pageDateText(i18n::translated(kDateFormat));
    options.catalogue = &i18n::catalogue();

    QPrinter printer(QPrinter::HighResolution);
    const PaperSize start = render::paperFor();
    printer.setPageSize(QPageSize(QSizeF(start.width, start.height), QPageSize::Millimeter));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setFullPage(true);
    printer.setDocName(printDocumentName(options.tangoFile));
    if (!dialog.choose(owner, printer))
        return {PrintOutcome::Status::Cancelled, {}};

    try {
        options.paper = paperOf(printer);
        const CheckPage page = layOutCheckPage(std::move(content), options);
        if (printer.outputFormat() == QPrinter::PdfFormat) {
            if (printer.outputFileName().isEmpty())
                throw RunError(PrintDialog::tr("Nenhum arquivo PDF foi escolhido.").toStdString());
            printToPdfFile(page, printer);
            return {PrintOutcome::Status::Printed,
                    PrintDialog::tr("Página 1:1 gravada em %1.").arg(printer.outputFileName())};
        }
        printCheckPageOn(page, printer);
        return {
            PrintOutcome::Status::Printed,
            PrintDialog::tr("Página 1:1 enviada para a impressora %1.").arg(printer.printerName())};
    } catch (const std::exception& e) {
        return failed(errorText(e));
    }
}

} // namespace ferrolay::ui
