#pragma once

class QApplication;

namespace ferrolay::ui {

// What the program sets up before its first window, in the program and in
// the tests alike: name and icon, one style, the embedded Liberation Sans,
// and Qt's own dialogs in Brazilian Portuguese.
void prepareApplication(QApplication& app);

} // namespace ferrolay::ui
