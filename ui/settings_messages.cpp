/*
 * Turns the problem a settings store holds, from reading or from saving, into one error box in the
 * window's language. Both entry points fetch their problem from the store and pass it to a shared
 * helper, which drops an empty one and has the rest worded by kind. Nothing here reads or writes
 * settings.
 */
#include "settings_messages.h"

#include "core_texts.h"
#include "dialogs.h"
#include "frm_main.h"

#include "settings/settings_store.h"

#include <QCoreApplication>

namespace ferrolay::ui {

namespace {

// The one place that decides between silence and a box, so reading and saving behave alike.
void report(const SettingsProblem& problem, Dialogs& dialogs, QWidget* owner)
{
    if (!problem.empty())
        dialogs.error(owner, QString::fromLatin1(kAppTitle), settingsProblemText(problem));
}

} // namespace

// The Portuguese literals are also the lookup keys of the translations: rewording one without
// updating its translation makes the English window show Portuguese.
QString settingsProblemText(const SettingsProblem& problem)
{
    using Kind = SettingsProblem::Kind;
    const QString file = QString::fromStdString(problem.file);
    switch (problem.kind) {
    case Kind::None:
        break;
    // File and cause go into one arg() call, so a "%2" inside the file name stays as it is;
    // chained calls would replace it.
    case Kind::Unreadable:
        return QCoreApplication::translate(
                   "ferrolay::ui::Settings",
                   "As configurações de \"%1\" não puderam ser lidas: %2. Serão usados os "
                   "valores padrão.")
            .arg(file, coreText(problem.cause));
    case Kind::TooLargeToRead:
        return QCoreApplication::translate(
                   "ferrolay::ui::Settings",
                   "As configurações de \"%1\" não puderam ser lidas: o arquivo tem %2, e um "
                   "arquivo de configurações passa de 1 MB só por engano. Serão usados os "
                   "valores padrão, e ao sair o arquivo será substituído pelas configurações "
                   "atuais.")
            .arg(file, QString::fromStdString(problem.size));
    case Kind::NotUnderstood:
        return QCoreApplication::translate(
                   "ferrolay::ui::Settings",
                   "As configurações de \"%1\" não puderam ser lidas. Serão usados os valores "
                   "padrão.")
            .arg(file);
    case Kind::Unsaved:
        return QCoreApplication::translate(
                   "ferrolay::ui::Settings",
                   "As configurações não puderam ser gravadas em \"%1\": %2.")
            .arg(file, coreText(problem.cause));
    case Kind::NewFileUnsaved:
        return QCoreApplication::translate(
                   "ferrolay::ui::Settings",
                   "As configurações não puderam ser gravadas em \"%1\": o novo arquivo não "
                   "pôde ser gravado.")
            .arg(file);
    case Kind::UnsavedWithoutCause:
        return QCoreApplication::translate(
                   "ferrolay::ui::Settings",
                   "As configurações não puderam ser gravadas em \"%1\": o arquivo não pôde ser "
                   "gravado.")
            .arg(file);
    }
    // Reached for Kind::None, which has no text. The switch has no default, so a new kind without
    // a case also ends here, as an empty message.
    return {};
}

void reportSettingsReadProblem(const SettingsStore& store, Dialogs& dialogs, QWidget* owner)
{
    report(store.readProblem(), dialogs, owner);
}

// Only asks the store and saves nothing itself, so it belongs after the save.
void reportSettingsSaveProblem(const SettingsStore& store, Dialogs& dialogs, QWidget* owner)
{
    report(store.saveProblem(), dialogs, owner);
}

} // namespace ferrolay::ui
