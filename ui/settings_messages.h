#pragma once

#include <QString>

class QWidget;

namespace ferrolay {
class SettingsStore;
struct SettingsProblem;
} // namespace ferrolay

namespace ferrolay::ui {

class Dialogs;

// A box telling the user that the store could not be read at start (the
// defaults stand in), or that the save just made was lost; silent otherwise.
void reportSettingsReadProblem(const SettingsStore& store, Dialogs& dialogs, QWidget* owner);
void reportSettingsSaveProblem(const SettingsStore& store, Dialogs& dialogs, QWidget* owner);
// The box's text, in the window's language.
QString settingsProblemText(const SettingsProblem& problem);

} // namespace ferrolay::ui
