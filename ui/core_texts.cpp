/*
 * Each call translates afresh and returns a plain QString, so text already shown keeps its old
 * language until it is fetched again.
 */
#include "core_texts.h"

#include "core/record/run_error.h"
#include "i18n/language.h"

namespace ferrolay::ui {

QString coreText(const Message& m) { return QString::fromStdString(i18n::text(m)); }

QString coreCaption(Caption c) { return coreWord(caption(c)); }

QString coreWord(const char* text)
{
    // gettext gives the catalogue's header for an empty text.
    return *text ? QString::fromUtf8(i18n::translated(text)) : QString();
}

QString errorText(const std::exception& e)
{
    // The pointer form of the cast gives null for other exceptions instead of throwing; those fall
    // through to what(), read as UTF-8.
    if (const auto* run = dynamic_cast<const RunError*>(&e))
        return coreText(run->message());
    return QString::fromUtf8(e.what());
}

} // namespace ferrolay::ui
