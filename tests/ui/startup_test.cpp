#include "ui_test_support.h"

#include "ui/frm_splash.h"
#include "ui/module1.h"
#include "ui/twips.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace ferrolay::ui::test {
namespace {

// Counts Show events rather than visible states, so a window shown, hidden and shown again would
// give 2. Returning false lets the watched window handle its events as usual.
class ShowCounter : public QObject {
public:
    int shows = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            ++shows;
        return false;
    }
};

TEST(StartUp, SplashWhileTheMainWindowLoadsHiddenThenTheWindowOnce)
{
    MemoryStore store;
    store.values = {{"qfp", "1"}, {"N", "44"}};
    ScriptedDialogs dialogs;
    Module1 module(store, dialogs);
    module.Main();

    // A QPointer turns null when its object is destroyed, which is what the later check on splash
    // relies on; a plain pointer would dangle.
    QPointer<FrmSplash> splash = module.frmSplash();
    FrmMain* main = module.frmMain();
    ASSERT_TRUE(splash);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_FALSE(main->isVisible());
    // Fully loaded while hidden.
    EXPECT_EQ(main->state().qfp, 1);
    EXPECT_EQ(main->findChild<QLineEdit*>(QStringLiteral("Text2"))->text(), "44");

    auto* timer = splash->findChild<QTimer*>(QStringLiteral("Timer1"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), 1500);

    ShowCounter counter;
    // Installed while the window is still hidden and before events run, so the first show cannot
    // be missed.
    main->installEventFilter(&counter);
    // A load that outlasts the splash: the window comes as soon as the
    // event loop runs again, and only then.
    QThread::msleep(1600);
    EXPECT_FALSE(main->isVisible());
    QCoreApplication::processEvents();
    EXPECT_TRUE(main->isVisible());
    // Deferred deletions are not delivered by processEvents() when no event loop is running, so
    // they are sent explicitly; otherwise the splash would still exist at the check below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_FALSE(splash);
    EXPECT_EQ(counter.shows, 1);
    main->removeEventFilter(&counter);
    main->hide();
}

TEST(Splash, CarriesNameWindowsAndVersionWithoutATitleBar)
{
    FrmSplash splash;
    // A missing label yields a marker text, so the comparison fails readably instead of
    // dereferencing null.
    auto text = [&](const char* name) {
        const auto* l = splash.findChild<QLabel*>(QString::fromLatin1(name));
        return l ? l->text() : QStringLiteral("<missing>");
    };
    EXPECT_EQ(text("lblProductName"), "Ferrolay");
    EXPECT_EQ(text("lblPlatform"), "for Windows");
    EXPECT_EQ(text("lblVersion"), "Ver. 2.1");
    EXPECT_NE(splash.findChild<QWidget*>(QStringLiteral("picLogo")), nullptr);
    EXPECT_EQ(splash.size(), QSize(px(7476), px(4728)));
    EXPECT_EQ(splash.windowType(), Qt::SplashScreen);
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    // Its closing must not end the program before the main window shows.
    EXPECT_FALSE(splash.testAttribute(Qt::WA_QuitOnClose));
    // A size hint wider than the label would mean that its text is cut off.
    for (QLabel* l : splash.findChildren<QLabel*>())
        EXPECT_LE(l->sizeHint().width(), l->width()) << l->objectName().toStdString();
}

// Runs the program's event loop until one of its exits ends it.
int runUntilExit(Module1& module, const std::function<void(FrmMain&)>& leave)
{
    // Fires only once exec() is running. An exit requested before that would have no effect on the
    // loop, and the test would wait for the guard.
    QTimer::singleShot(0, [&] {
        // Calls the timer's handler directly, which brings up the main window without waiting out
        // the splash's 1.5 seconds.
        if (FrmSplash* s = module.frmSplash())
            s->Timer1_Timer();
        leave(*module.frmMain());
    });
    // A safety net only: an exit that failed to end the loop fails here.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    // After 20 seconds the loop ends with 99, which the callers' check for 0 turns into a failure.
    guard.start(20000);
    return QApplication::exec();
}

// The two exits end the program alike and keep different things: the
// button saves the path just chosen, the menu keeps the stored one and
// stores the window's width as it hides the window.
struct ExitCase {
    const char* name;
    const char* control;
    bool menu;
};

class StartUpExit : public ::testing::TestWithParam<ExitCase> {};

TEST_P(StartUpExit, EndsTheProgramAtOnce)
{
    const ExitCase& c = GetParam();
    MemoryStore store;
    store.values = {{"MainWidth", "1234"}, {"filename", "old.PCB"}};
    ScriptedDialogs dialogs;
    Module1 module(store, dialogs);
    module.Main();

    const int rc = runUntilExit(module, [&](FrmMain& main) {
        dialogs.answer = QDir::temp().filePath(QStringLiteral("ferrolay-startup-test.PCB"));
        main.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        if (c.menu)
            main.findChild<QAction*>(QString::fromLatin1(c.control))->trigger();
        else
            main.findChild<QPushButton*>(QString::fromLatin1(c.control))->click();
    });
    QFile::remove(*dialogs.answer);

    EXPECT_EQ(rc, 0);
    if (c.menu) {
        EXPECT_FALSE(module.frmMain()->isVisible());
        EXPECT_EQ(store.values["filename"], "old.PCB");
        const int width = module.frmMain()->frameGeometry().width();
        EXPECT_EQ(store.values["MainWidth"], std::to_string(width * 15));
    } else {
        EXPECT_EQ(store.values["filename"], dialogs.answer->toStdString());
        EXPECT_EQ(store.values["MainWidth"], "1234");
    }
}

INSTANTIATE_TEST_SUITE_P(Exits, StartUpExit,
                         ::testing::Values(ExitCase{"SairSavesTheChosenPath", "Command2", false},
                                           ExitCase{"SairFromTheMenuKeepsTheStoredPath",
                                                    "mnuFileExit", true}),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace ferrolay::ui::test
