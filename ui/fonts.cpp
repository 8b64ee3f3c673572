/*
 * Registers the bundled faces and builds the interface fonts, windowFont being arialFont at a
 * fixed 11 pixels.
 */
#include "fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace ferrolay::ui {

void loadEmbeddedFonts()
{
    for (const char* face :
         {":/fonts/LiberationSans-Regular.ttf", ":/fonts/LiberationSans-Bold.ttf"})
        QFontDatabase::addApplicationFont(QString::fromLatin1(face));
}

QFont arialFont()
{
    QFont f;
    // Families are tried in order, so the bundled Liberation Sans serves only where Arial is not
    // found.
    f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                   QStringLiteral("Arimo"), QStringLiteral("Nimbus Sans"),
                   QStringLiteral("Helvetica")});
    f.setStyleHint(QFont::SansSerif);
    return f;
}

QFont windowFont()
{
    QFont f = arialFont();
    f.setPixelSize(11);
    return f;
}

} // namespace ferrolay::ui
