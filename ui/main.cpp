#include "application.h"
#include "dialogs.h"
#include "frm_main.h"
#include "module1.h"

#include "settings/settings_store.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ferrolay::ui::prepareApplication(app);

    const auto store = ferrolay::makeQSettingsStore();
    ferrolay::ui::QtDialogs dialogs;
    ferrolay::ui::Module1 module(*store, dialogs);
    module.Main();
    return app.exec();
}
