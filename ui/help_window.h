#pragma once

#include <QTextBrowser>

namespace ferrolay::ui {

class Dialogs;

// The program's help file: the manual in the window's language, built into
// its resources.
QString helpFile();

// The manual in Qt's text browser, modeless beside the main window. Its
// pictures of the families are drawn as the main window draws them.
class HelpWindow : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* owner, const QString& file);

    QVariant loadResource(int type, const QUrl& name) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// "Ajuda › Ajuda...": the help file in its window, raised when already
// open; the about box when the file is missing, as before there was one.
void showHelp(QWidget* owner, Dialogs& dialogs, const QString& file = helpFile());

} // namespace ferrolay::ui
