#pragma once

#include "core/record/message.h"

#include <functional>
#include <string>
#include <vector>

namespace ferrolay::i18n {

// Portuguese is the source language: its texts are the templates
// themselves, so it needs no catalogue.
enum class Language { Portuguese, English };

// The language of an environment, read through `getenv`: the first entry of
// LANGUAGE that names a language we have, else that of the first set of
// LC_ALL, LC_MESSAGES and LANG. en* is English; pt*, C, C.UTF-8, POSIX and
// every language without a catalogue are Portuguese. As gettext does,
// LANGUAGE is ignored under the plain "C" or "POSIX" locale, which scripts
// set for output that does not change.
Language languageOf(const std::function<const char*(const char*)>& getenv);
Language languageFromEnvironment();

// Binds the catalogue of that language for the rest of the run, whether or
// not the locale is installed, and remembers it. Only the messages follow
// it: LC_NUMERIC is never touched, so numbers keep ".". It sets LANGUAGE,
// so programs started later speak the same; call it before any thread.
void useLanguage(Language language);
Language currentLanguage();

// "pt_BR", "en": the HTML report's lang, and the names of Qt's catalogues.
const char* languageCode(Language language);

// A template (a msgid of po/ferrolay.pot) in the bound language, and the
// form of a counted pair for `n` (Portuguese: `one` only for 1).
const char* translated(const char* msgid);
const char* translatedPlural(const char* one, const char* many, unsigned long n);

// messageText through the bound catalogue.
std::string text(const Message& message);
const Catalogue& catalogue();

// The edge's own texts: _("...") is marked for xgettext (--keyword=_) and
// translated; said() fills its %1 … %9 with values, so a translation can
// put them where its grammar wants them.
inline const char* _(const char* msgid) { return translated(msgid); }
std::string said(const char* msgid, const std::vector<std::string>& values);
// The form of a counted pair for `n` (ngettext; --keyword=saidPlural:1,2).
std::string saidPlural(const char* one, const char* many, unsigned long n,
                       const std::vector<std::string>& values);

} // namespace ferrolay::i18n
