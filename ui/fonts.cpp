#include "fonts.h"

#include <QStringList>

namespace ferrolay::ui {

QFont arialFont()
{
    QFont f;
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
