#include "dialogs.h"
#include "drawings.h"
#include "frm_main.h"
#include "module1.h"

#include "settings/settings_store.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(ferrolay::ui::kAppTitle));
    QApplication::setWindowIcon(ferrolay::ui::appIcon());
    // One style everywhere, so every caption fits the place it was designed for.
    QApplication::setStyle(QStringLiteral("Fusion"));

    const auto store = ferrolay::makeQSettingsStore();
    ferrolay::ui::QtDialogs dialogs;
    ferrolay::ui::Module1 module(*store, dialogs);
    module.Main();
    return app.exec();
}
