#include "application.h"
#include "dialogs.h"
#include "frm_main.h"
#include "module1.h"

#include "core/save/stop_signals.h"
#include "settings/settings_store.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // Before Qt starts a thread of its own: a signal then never cuts short
    // a file being saved in place.
    ferrolay::holdStopSignals();
    QApplication app(argc, argv);
    ferrolay::ui::prepareApplication(app);

    const auto store = ferrolay::makeQSettingsStore();
    // Before the splash: every window speaks the language from the start.
    ferrolay::ui::useWindowLanguage(
        app, ferrolay::ui::windowLanguage(ferrolay::languageSetting(*store)));
    ferrolay::ui::QtDialogs dialogs;
    ferrolay::ui::Module1 module(*store, dialogs);
    module.Main();
    return app.exec();
}
