#pragma once

#include <optional>
#include <string>

#include "print_dialog.h"

#include "core/checks/design_checks.h"
#include "core/model/library_footprint.h"
#include "core/record/entry_texts.h"
#include "core/record/footprint_state.h"

#include <QString>

class QWidget;

namespace ferrolay::ui {

struct PrintOutcome {
    enum class Status { Printed, Cancelled, Failed };
    Status status = Status::Cancelled;
    // For the user: where the page went, or why it did not.
    QString message;
};

// The document's name, which the print dialog proposes for a PDF: the
// Tango file's the page shows, else "Ferrolay 1-1"; never a ':' in it.
QString printDocumentName(const std::optional<std::string>& tangoFile);

// "&Imprime 1:1...": the check print of what a run of these entries would
// write, through the print dialog, onto the printer or the PDF file chosen
// there. `state` is copied, never changed. The paper starts as the locale's
// and may be changed in the dialog; the page is laid out for the paper
// chosen and refused, never shrunk, when the footprint does not fit it. A
// PDF file is written whole or not at all. The page's warnings use the
// user's `limits`, as the status panel does. A part made from its figures
// is printed from its library footprint `model` (its record and entries
// then those of its family's fresh record), as ferrolay-gen lays it out.
PrintOutcome printCheckPage(QWidget* owner, const FootprintState& state, const EntryTexts& entries,
                            PrintDialog& dialog, const CheckLimits& limits = {},
                            const LibraryFootprint* model = nullptr);

} // namespace ferrolay::ui
