#pragma once

class QWidget;

namespace ferrolay {
class SettingsStore;
}

namespace ferrolay::ui {

class Dialogs;

// A box telling the user that the store could not be read at start (the
// defaults stand in), or that the save just made was lost; silent otherwise.
void reportSettingsReadProblem(const SettingsStore& store, Dialogs& dialogs, QWidget* owner);
void reportSettingsSaveProblem(const SettingsStore& store, Dialogs& dialogs, QWidget* owner);

} // namespace ferrolay::ui
