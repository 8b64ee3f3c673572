#pragma once

#include "check_page.h"
#include "core/save/output.h"

namespace ferrolay {

// The page as a one-page PDF, written to `out` as it is made, so a page of
// half a million pads never exists twice in memory. Text is in Courier,
// whose advance is the 0.6 em the layout counts with, encoded as WinAnsi;
// a character outside it prints as "?". The caller opens and commits.
void writeCheckPagePdf(const CheckPage& page, Output& out);

} // namespace ferrolay
