#pragma once

#include <QCoreApplication>

class QPrinter;
class QWidget;

namespace ferrolay::ui {

// The print dialog of the 1:1 check print. Tests put a scripted one in its
// place so that no dialog ever waits for a click.
class PrintDialog {
    // The dialog's title and what the check print tells.
    Q_DECLARE_TR_FUNCTIONS(PrintDialog)

public:
    virtual ~PrintDialog() = default;
    // Lets the user choose the printer (or a PDF file), the paper and the
    // copies on `printer`; false when the user cancels.
    virtual bool choose(QWidget* owner, QPrinter& printer) = 0;
};

// Qt's own print dialog; needs the window's QApplication.
class QtPrintDialog : public PrintDialog {
public:
    bool choose(QWidget* owner, QPrinter& printer) override;
};

} // namespace ferrolay::ui
