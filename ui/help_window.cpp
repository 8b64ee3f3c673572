/*
 * Shows the built-in manual in a text browser window and supplies the pictures its pages ask for.
 * showHelp is the way in: it falls back to the about box when the file is absent, and otherwise
 * reuses the owner's window or makes one that fits the screen. While a page loads, loadResource
 * draws the pictures named in kPictures and leaves other resources to QTextBrowser.
 */
#include "help_window.h"

#include <QKeyEvent>

#include "dialogs.h"
#include "drawings.h"
#include "i18n/language.h"
#include "ui/preview/preview_window.h"

#include <QFile>
#include <QScreen>
#include <QUrl>

namespace ferrolay::ui {

namespace {

struct DrawnPicture {
    const char* name;
    FamilyPicture which;
};

constexpr DrawnPicture kPictures[] = {
    {"qfp.png", FamilyPicture::Qfp},   {"soj.png", FamilyPicture::Soj},
    {"bga.png", FamilyPicture::Bga},   {"xbga.png", FamilyPicture::Xbga},
    {"chip.png", FamilyPicture::Chip}, {"molded.png", FamilyPicture::Molded},
    {"sot.png", FamilyPicture::Sot},   {"tab.png", FamilyPicture::Tab},
};

} // namespace

QString helpFile()
{
    return i18n::currentLanguage() == i18n::Language::English
        ? QStringLiteral(":/help/manual_en.html")
        : QStringLiteral(":/help/manual.html");
}

HelpWindow::HelpWindow(QWidget* owner, const QString& file) : QTextBrowser(owner)
{
    // Having an owner would otherwise embed the browser in it as a child widget.
    setWindowFlag(Qt::Window);
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(tr("Ajuda do Ferrolay"));
    setOpenExternalLinks(false);
    // Closing just hides the window, so showHelp finds it again through findChild.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(720, 640);

    // Turns ":/help/manual.html", the form QFile takes, into the URL "qrc:/help/manual.html".
    setSource(QUrl(QStringLiteral("qrc") + file));
}

void HelpWindow::keyPressEvent(QKeyEvent* event)
{
    // A viewer closes with Escape, as a dialog does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QTextBrowser::keyPressEvent(event);
}

QVariant HelpWindow::loadResource(int type, const QUrl& name)
{
    if (type == QTextDocument::ImageResource)
        for (const DrawnPicture& p : kPictures)
            if (name.fileName() == QLatin1String(p.name))
                return renderFamilyPicture(p.which, kFamilyPictureDesign * 1.5, 1);
    return QTextBrowser::loadResource(type, name);
}

void showHelp(QWidget* owner, Dialogs& dialogs, const QString& file)
{
    if (file.isEmpty() || !QFile::exists(file)) {
        dialogs.about(owner);
        return;
    }
    auto* help = owner ? owner->findChild<HelpWindow*>() : nullptr;
    if (!help) {
        help = new HelpWindow(owner, file);
        // Wholly on the owner's screen, title bar included, at any scale.
        if (QScreen* screen = owner ? owner->screen() : help->screen()) {
            const QRect free = screen->availableGeometry().adjusted(16, 48, -16, -16);
            const QRect wanted(free.topLeft(), help->size().boundedTo(free.size()));
            help->resize(wanted.size());
            help->move(free.center() - wanted.center() + wanted.topLeft());
        }
    }
    // Read before show(), after which the window counts as visible.
    const bool opening = !help->isVisible();
    help->show();
    if (opening)
        keepOnScreenOnceFramed(help);
    help->raise();
    help->activateWindow();
}

} // namespace ferrolay::ui
