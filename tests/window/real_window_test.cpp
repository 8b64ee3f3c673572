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

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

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

struct Position {
    std::string left, top;
    bool operator==(const Position&) const = default;
};

void PrintTo(const Position& p, std::ostream* os) { *os << '(' << p.left << ", " << p.top << ')'; }

std::string at(QPoint p) { return std::to_string(p.x()) + ", " + std::to_string(p.y()); }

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
        // The splash's tick shows the window; the manager then frames it.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return w->isVisible() && QTest::qWaitForWindowExposed(w, 100); }, 20000));
        // Generous: on a loaded machine the manager can take seconds to frame.
        const bool framed
            = QTest::qWaitFor([&] { return w->frameGeometry() != w->geometry(); }, 20000);
        EXPECT_TRUE(framed)
            << "no window manager framed the window: the test proves nothing without one";
        QTest::qWait(300); // let late configure events from the manager arrive
        const QRect frame = w->frameGeometry();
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
        return QTest::qWaitFor([&] { return free.contains(win->frameGeometry()); }, 3000);
    };
    EXPECT_TRUE(onScreen(w)) << at(w->frameGeometry().topLeft()) << " size "
                             << at(QPoint(w->frameGeometry().width(), w->frameGeometry().height()))
                             << " in " << at(QPoint(free.width(), free.height()));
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
        ASSERT_TRUE(QTest::qWaitForWindowExposed(top, 5000)) << top->objectName().toStdString();
        QTest::qWait(300);
        EXPECT_TRUE(onScreen(top))
            << top->objectName().toStdString() << " at " << at(top->frameGeometry().topLeft())
            << " size " << at(QPoint(top->frameGeometry().width(), top->frameGeometry().height()));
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
