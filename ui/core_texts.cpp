#include "core_texts.h"

#include "core/record/run_error.h"

namespace ferrolay::ui {

QString coreText(const Message& m) { return QString::fromStdString(messageText(m)); }

QString coreCaption(Caption c) { return coreWord(caption(c)); }

QString coreWord(const char* text) { return QString::fromUtf8(text); }

QString errorText(const std::exception& e)
{
    if (const auto* run = dynamic_cast<const RunError*>(&e))
        return coreText(run->message());
    return QString::fromUtf8(e.what());
}

} // namespace ferrolay::ui
