#pragma once

#include "core/record/captions.h"
#include "core/record/message.h"

#include <QString>

#include <exception>

namespace ferrolay::ui {

// The core's words in the window's language, from the catalogue that
// ferrolay-gen reads too: its messages, the entry captions and the
// calculator's named choices.
QString coreText(const Message& m);
QString coreCaption(Caption c);
QString coreWord(const char* text);

// What went wrong, for a message box: a run error's message, or what any
// other exception says.
QString errorText(const std::exception& e);

} // namespace ferrolay::ui
