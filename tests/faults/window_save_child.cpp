// The window's in-place save in a program set up as the window's own: the
// stop signals held first, then Qt and its threads, then a save of a large
// grid to the file named by the first argument.

#include "ui/ui_test_support.h"

#include "core/save/stop_signals.h"

#include <QApplication>
#include <QPushButton>
#include <QThread>

#include <cstdlib>

int main(int argc, char** argv)
{
    ferrolay::holdStopSignals(); // as ui/main.cpp
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    // A thread of Qt's that saves nothing, as the real window has (its
    // event reader, its checks); a signal the saving thread holds alone
    // goes to one like it.
    QThread idle;
    idle.start();
    {
        ferrolay::ui::test::LoadedWindow w(ferrolay::ui::test::Settings{{"bga", "1"}});
        const char* texts[] = {"250", "250", "80", "50", "24"};
        const char* boxes[] = {"Text2", "Text3", "Text4", "Text5", "Text6"};
        for (int i = 0; i < 5; ++i)
            w.entry(boxes[i])->setText(QString::fromLatin1(texts[i]));
        w.dialogs.answer = QString::fromLocal8Bit(argv[1]);
        w.get<QPushButton>("Command1")->click();
    }
    idle.quit();
    idle.wait();
    return 0;
}
