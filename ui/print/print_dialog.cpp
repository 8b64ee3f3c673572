#include "print_dialog.h"

#include <QPrintDialog>

namespace ferrolay::ui {

bool QtPrintDialog::choose(QWidget* owner, QPrinter& printer)
{
    QPrintDialog dialog(&printer, owner);
    dialog.setWindowTitle(PrintDialog::tr("Imprime 1:1"));
    // One page: a range or "current page" would only confuse.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace ferrolay::ui
