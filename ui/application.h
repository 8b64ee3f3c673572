#pragma once

class QApplication;

namespace ferrolay::ui {

// Only a test leaves the embedded face out, to show that its caption checks
// fail on a system without an Arial-metric face; the program always loads it.
enum class EmbeddedFont { Load, LeaveOutForTesting };

// What the program sets up before its first window, in the program and in
// the tests alike: name and icon, one style, the embedded Liberation Sans,
// and dates, times and Qt's own dialogs in Brazilian Portuguese.
void prepareApplication(QApplication& app, EmbeddedFont font = EmbeddedFont::Load);

} // namespace ferrolay::ui
