#pragma once

#include "i18n/language.h"

#include <string>

class QApplication;

namespace ferrolay::ui {

// Only a test leaves the embedded face out, to show that its caption checks
// fail on a system without an Arial-metric face; the program always loads it.
enum class EmbeddedFont { Load, LeaveOutForTesting };

// What the program sets up before its first window, in the program and in
// the tests alike: name and icon, one style and the embedded Liberation Sans.
void prepareApplication(QApplication& app, EmbeddedFont font = EmbeddedFont::Load);

// The window's language: the one chosen in its menu and stored ("pt_BR",
// "en"), else the environment's.
i18n::Language windowLanguage(const std::string& stored);

// Everything the window shows in that language from now on: the core's
// messages, Qt's own dialogs and buttons, the window's texts, and dates and
// times. Numbers keep ".": the program writes and reads them itself.
void useWindowLanguage(QApplication& app, i18n::Language language);

} // namespace ferrolay::ui
