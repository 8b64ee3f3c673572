#include "application.h"

#include "drawings.h"
#include "fonts.h"
#include "frm_main.h"

#include <QApplication>
#include <QLocale>
#include <QTranslator>

namespace ferrolay::ui {

void prepareApplication(QApplication& app, EmbeddedFont font)
{
    QApplication::setApplicationName(QString::fromLatin1(kAppTitle));
    QApplication::setWindowIcon(appIcon());
    // One style everywhere, so every caption fits the place it was designed for.
    QApplication::setStyle(QStringLiteral("Fusion"));
    // A desktop's native dialogs speak the desktop's language; Qt's own
    // speak the window's.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    if (font == EmbeddedFont::Load)
        loadEmbeddedFonts();

    // Dates, times and Qt's own texts in the program's language whatever the
    // system's; the program writes its numbers itself, with ".".
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    // Embedded, so an installed program has it whatever the user's locale.
    auto* qtTexts = new QTranslator(&app);
    if (qtTexts->load(QStringLiteral(":/translations/qtbase_pt_BR.qm")))
        QApplication::installTranslator(qtTexts);
}

} // namespace ferrolay::ui
