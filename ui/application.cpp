#include "application.h"

#include "drawings.h"
#include "fonts.h"
#include "frm_main.h"

#include <QApplication>
#include <QLocale>
#include <QTranslator>

namespace ferrolay::ui {

void prepareApplication(QApplication&, EmbeddedFont font)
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
}

i18n::Language windowLanguage(const std::string& stored)
{
    for (const i18n::Language l : {i18n::Language::Portuguese, i18n::Language::English})
        if (stored == i18n::languageCode(l))
            return l;
    return i18n::languageFromEnvironment();
}

void useWindowLanguage(QApplication& app, i18n::Language language)
{
    i18n::useLanguage(language);
    const QString code = QString::fromLatin1(i18n::languageCode(language));
    // Dates and times in the window's language whatever the system's.
    QLocale::setDefault(language == i18n::Language::English
                            ? QLocale(QLocale::English, QLocale::UnitedStates)
                            : QLocale(QLocale::Portuguese, QLocale::Brazil));

    // Embedded, so an installed program has them whatever the user's
    // locale. Portuguese is the language the window is written in: it has
    // Qt's catalogue only.
    for (QTranslator* old : app.findChildren<QTranslator*>(QStringLiteral("windowLanguage"))) {
        QApplication::removeTranslator(old);
        delete old;
    }
    for (const QString& file : {QStringLiteral(":/translations/qtbase_%1.qm").arg(code),
                                QStringLiteral(":/i18n/ferrolay_%1.qm").arg(code)}) {
        auto* texts = new QTranslator(&app);
        texts->setObjectName(QStringLiteral("windowLanguage"));
        if (texts->load(file))
            QApplication::installTranslator(texts);
        else
            delete texts;
    }
}

} // namespace ferrolay::ui
