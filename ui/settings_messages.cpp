/*
 * Passes the problem text a settings store gives for reading or saving to an error dialog, through
 * one shared helper.
 */
#include "settings_messages.h"

#include "dialogs.h"
#include "frm_main.h"

#include "settings/settings_store.h"

namespace ferrolay::ui {

namespace {

void report(const std::string& problem, Dialogs& dialogs, QWidget* owner)
{
    // An empty text means nothing went wrong, so no dialog opens.
    if (!problem.empty())
        dialogs.error(owner, QString::fromLatin1(kAppTitle), QString::fromStdString(problem));
}

} // namespace

void reportSettingsReadProblem(const SettingsStore& store, Dialogs& dialogs, QWidget* owner)
{
    report(store.readProblem(), dialogs, owner);
}

void reportSettingsSaveProblem(const SettingsStore& store, Dialogs& dialogs, QWidget* owner)
{
    report(store.saveProblem(), dialogs, owner);
}

} // namespace ferrolay::ui
