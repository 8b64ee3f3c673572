// Runs on a real X server with a real window manager (see run_under_wm.sh):
// only there does a window have a frame whose size Qt learns late.
#include "ui/application.h"
#include "ui/dialogs.h"
#include "ui/frm_main.h"
#include "ui/ipc_calculator_dialog.h"
#include "ui/kicad_export_dialog.h"
#include "ui/module1.h"
#include "ui/twips.h"

#include "settings/settings_store.h"

#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ferrolay::ui::test {
namespace {

class NoDialogs : public Dialogs {
public:
    std::optional<QString> saveFileName(QWidget*, const QString&) override { return std::nullopt; }
    void message(QWidget*, const QString&, const QString&) override {}
    void error(QWidget*, const QString&, const QString&) override {}
    void about(QWidget*) override {}
    std::optional<KicadExportChoices> kicadExport(QWidget*, const KicadExportChoices&,
                                                  const KicadNamer&) override
    {
        return std::nullopt;
    }
    bool replaceFile(QWidget*, const QString&) override { return false; }
    PrintDialog& printDialog() override { return print; }
    std::optional<IpcCalculation> ipcCalculator(QWidget*, Family, bool,
                                                const ipc::CalculatorInputs&,
                                                const PartCounts&) override
    {
        return std::nullopt;
    }
    QtPrintDialog print;
};

// A round trip through the window manager. A configure request that
// changes nothing is answered with a synthetic ConfigureNotify, and the
// manager answers requests in turn: once the answer is in, whatever the
// manager did to the window before it (framing it, moving it where the
// program asked) has reached Qt. On a loaded machine that takes as long as
// it takes, where a fixed wait would guess.
class ManagerRoundTrip : public QAbstractNativeEventFilter {
public:
    explicit ManagerRoundTrip(QWidget* w) : window_(static_cast<xcb_window_t>(w->winId()))
    {
        qApp->installNativeEventFilter(this);
    }
    ~ManagerRoundTrip() override { qApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        const bool synthetic = (e->response_type & 0x80) != 0;
        if (synthetic && (e->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY
            && reinterpret_cast<const xcb_configure_notify_event_t*>(e)->window == window_)
            ++answers_;
        return false;
    }

    // False when the manager gave no answer within `ms`.
    bool run(int ms = 30000)
    {
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11)
            return false;
        const int before = answers_;
        const std::uint32_t unchanged[] = {0};
        xcb_configure_window(x11->connection(), window_, XCB_CONFIG_WINDOW_BORDER_WIDTH, unchanged);
        xcb_flush(x11->connection());
        const bool answered = QTest::qWaitFor([&] { return answers_ > before; }, ms);
        QCoreApplication::processEvents();
        return answered;
    }

private:
    xcb_window_t window_;
    int answers_ = 0;
};

struct Position {
    std::string left, top;
    bool operator==(const Position&) const = default;
};

void PrintTo(const Position& p, std::ostream* os) { *os << '(' << p.left << ", " << p.top << ')'; }

std::string at(QPoint p) { return std::to_string(p.x()) + ", " + std::to_string(p.y()); }

// The frame as the window system knows it. A widget's own frame geometry
// learns the manager's frame only with a later move of the window.
QRect outerFrame(const QWidget* w) { return w->windowHandle()->frameGeometry(); }

class RealWindow : public ::testing::Test {
protected:
    QString ini() const { return dir.filePath(QStringLiteral("Ferrolay.ini")); }

    Position stored() const
    {
        QSettings s(ini(), QSettings::IniFormat);
        return {s.value("Settings/MainLeft").toString().toStdString(),
                s.value("Settings/MainTop").toString().toStdString()};
    }

    void store(const Position& p) const
    {
        QSettings s(ini(), QSettings::IniFormat);
        s.setValue("Settings/MainLeft", QString::fromStdString(p.left));
        s.setValue("Settings/MainTop", QString::fromStdString(p.top));
    }

    // One start as the program makes it, up to the window shown and framed
    // by the window manager; `leave` then takes one of the two exits.
    template <class Leave> QRect startAndLeave(Leave leave)
    {
        const auto settings = makeQSettingsStore(ini().toStdString());
        NoDialogs dialogs;
        Module1 module(*settings, dialogs);
        module.Main();
        FrmMain* w = module.frmMain();
        // The splash's tick shows the window; under a manager it is mapped,
        // and so exposed, only once the manager has taken it.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return w->isVisible() && QTest::qWaitForWindowExposed(w, 100); }, 60000));
        // Each step waits for a round trip through the manager, against a
        // deadline that a loaded machine does not reach.
        ManagerRoundTrip manager(w);
        const bool framed = QTest::qWaitFor(
            [&] {
                manager.run(1000);
                return !w->windowHandle()->frameMargins().isNull();
            },
            60000);
        EXPECT_TRUE(framed)
            << "no window manager framed the window: the test proves nothing without one";
        // The program settles its place on the manager's events; the place is
        // final when a round trip through the manager leaves the frame as it was.
        QRect frame;
        const bool settled = QTest::qWaitFor(
            [&] {
                const QRect before = outerFrame(w);
                manager.run();
                frame = outerFrame(w);
                return frame == before;
            },
            60000);
        EXPECT_TRUE(settled);
        leave(*w);
        QCoreApplication::processEvents();
        return frame;
    }

    // Every window the user can open, fully on the screen's free area.
    void checkEveryWindow(FrmMain* w);

    QTemporaryDir dir;
};

void sair(FrmMain& w) { w.findChild<QPushButton*>(QStringLiteral("Command2"))->click(); }
void sairMenu(FrmMain& w) { w.findChild<QAction*>(QStringLiteral("mnuFileExit"))->trigger(); }

using Exit = void (*)(FrmMain&);

class Restarts : public RealWindow,
                 public ::testing::WithParamInterface<std::pair<const char*, Exit>> {};

TEST_P(Restarts, ThePositionSavedIsThePositionTheNextStartPutsBack)
{
    const Exit leave = GetParam().second;
    const QRect first = startAndLeave(leave);
    if (HasFatalFailure() || HasNonfatalFailure())
        return;
    // An empty store puts the window's outer edges at 1000 twips.
    EXPECT_EQ(at(first.topLeft()), at(QPoint(px(1000), px(1000))));
    const Position saved = stored();
    EXPECT_EQ(saved, (Position{"1000", "1000"}));
    for (int start = 2; start <= 4; ++start) {
        const QRect frame = startAndLeave(leave);
        EXPECT_EQ(at(frame.topLeft()), at(first.topLeft())) << "start " << start;
        EXPECT_EQ(stored(), saved) << "start " << start;
    }
}

INSTANTIATE_TEST_SUITE_P(BothExits, Restarts,
                         ::testing::Values(std::pair<const char*, Exit>{"Sair", sair},
                                           std::pair<const char*, Exit>{"SairMenu", sairMenu}),
                         [](const auto& test) { return std::string(test.param.first); });

TEST_F(RealWindow, AStoredPositionIsAppliedToTheOuterEdgesAndKept)
{
    store({"4500", "3000"});
    const QRect frame = startAndLeave(sair);
    EXPECT_EQ(at(frame.topLeft()), at(QPoint(px(4500), px(3000))));
    EXPECT_EQ(stored(), (Position{"4500", "3000"}));
}

// Run with QT_SCALE_FACTOR=1.5 on the 1000-pixel-high screen: a place
// stored on a smaller scale would leave the status bar off the screen.
TEST_F(RealWindow, EveryWindowOpensFullyOnScreen)
{
    store({"3000", "4500"}); // 200, 300 pixels
    startAndLeave([&](FrmMain& main) { checkEveryWindow(&main); });
}

void RealWindow::checkEveryWindow(FrmMain* w)
{
    const QRect free = w->screen()->availableGeometry();
    const auto onScreen = [&](QWidget* win) {
        return QTest::qWaitFor([&] { return free.contains(outerFrame(win)); }, 30000);
    };
    EXPECT_TRUE(onScreen(w)) << at(outerFrame(w).topLeft()) << " size "
                             << at(QPoint(outerFrame(w).width(), outerFrame(w).height())) << " in "
                             << at(QPoint(free.width(), free.height()));
    // Nothing is written before a save.
    EXPECT_EQ(stored(), (Position{"3000", "4500"}));

    w->findChild<QAction*>(QStringLiteral("mnuFilePreview"))->trigger();
    w->findChild<QAction*>(QStringLiteral("mnuHelpSearchForHelpOn"))->trigger();
    // The modal dialogs, shown as the menu shows them but without waiting:
    // the largest calculator (a part with leads) and the KiCad export.
    IpcCalculatorDialog calculator(Family::Qfp, true, ipc::defaultInputs(Family::Qfp), w);
    calculator.show();
    KicadExportChoices preset;
    preset.path = dir.filePath(QStringLiteral("QFP-44.kicad_mod"));
    KicadExportDialog kicad(w, preset, [](const QString&) { return QStringLiteral("QFP-44"); });
    kicad.show();
    for (QWidget* dialog : {static_cast<QWidget*>(&calculator), static_cast<QWidget*>(&kicad)}) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog, 5000));
        for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
            if (!b->isVisible())
                continue;
            EXPECT_TRUE(free.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size())))
                << dialog->objectName().toStdString() << " " << b->text().toStdString() << " at "
                << at(b->mapToGlobal(QPoint(0, 0)));
        }
    }
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top == w || !top->isVisible())
            continue;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(top, 60000)) << top->objectName().toStdString();
        ManagerRoundTrip(top).run(5000); // a window the manager does not take gives no answer
        EXPECT_TRUE(onScreen(top))
            << top->objectName().toStdString() << " at " << at(outerFrame(top).topLeft())
            << " size " << at(QPoint(outerFrame(top).width(), outerFrame(top).height()));
    }
    sairMenu(*w);
}

} // namespace
} // namespace ferrolay::ui::test

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ferrolay::ui::prepareApplication(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
