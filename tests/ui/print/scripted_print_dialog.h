#pragma once

#include "ui/print/print_dialog.h"

#include <QPageSize>
#include <QPrinter>
#include <QString>

#include <optional>

namespace ferrolay::ui::test {

// Answers the print dialog at once: prints to `pdfFile` on `paper` (when
// set), or cancels when there is no file. Remembers the paper the dialog
// was opened with.
class ScriptedPrintDialog : public PrintDialog {
public:
    std::optional<QString> pdfFile;
    std::optional<QPageSize> paper;
    int asked = 0;
    std::optional<QPageSize> offered;

    bool choose(QWidget*, QPrinter& printer) override
    {
        ++asked;
        offered = printer.pageLayout().pageSize();
        if (!pdfFile)
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(*pdfFile);
        if (paper)
            printer.setPageSize(*paper);
        return true;
    }
};

} // namespace ferrolay::ui::test
