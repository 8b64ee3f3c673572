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
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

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
    std::optional<NamedTexts> otherCalculator(QWidget*, std::size_t, bool, const NamedTexts&,
                                              const PartSummary&, const SizeList&) override
    {
        return std::nullopt;
    }
    QtPrintDialog print;
};

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class T> using Reply = std::unique_ptr<T, FreeReply>;

// The X server as a connection of the test's own sees it: where a window
// and its frame are, whatever the program believes, and round trips
// through the window manager, whose answers Qt's connection may merge with
// the window's other events.
class XServer {
public:
    XServer() : c_(xcb_connect(nullptr, nullptr)) {}
    ~XServer() { xcb_disconnect(c_); }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    struct Place {
        QRect frame;   // the outer edges
        QPoint corner; // of the window inside them
    };

    // In the window's pixels, once the window is shown and the manager has
    // published its frame (or for a window the manager does not take).
    std::optional<Place> place(const QWidget* w)
    {
        const auto id = static_cast<xcb_window_t>(w->internalWinId());
        if (!id)
            return std::nullopt;
        const Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, id), nullptr));
        const Reply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(c_, xcb_get_geometry(c_, id), nullptr));
        const Reply<xcb_get_property_reply_t> extents(xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, id, atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4),
            nullptr));
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE || !geometry)
            return std::nullopt;
        std::uint32_t e[4] = {}; // left, right, top, bottom
        if (extents && extents->format == 32 && xcb_get_property_value_length(extents.get()) == 16)
            std::memcpy(e, xcb_get_property_value(extents.get()), sizeof e);
        else if (!attributes->override_redirect)
            return std::nullopt;
        const Reply<xcb_translate_coordinates_reply_t> corner(xcb_translate_coordinates_reply(
            c_, xcb_translate_coordinates(c_, id, geometry->root, 0, 0), nullptr));
        if (!corner)
            return std::nullopt;
        const QPoint at(corner->dst_x, corner->dst_y);
        const QRect frame(
            at - QPoint(int(e[0]), int(e[2])),
            QSize(geometry->width + int(e[0] + e[1]), geometry->height + int(e[2] + e[3])));
        const qreal scale = w->devicePixelRatioF(); // one screen, at 0, 0
        return Place{QRect(frame.topLeft() / scale, frame.size() / scale), at / scale};
    }

    // A configure request that changes nothing is answered with a
    // synthetic ConfigureNotify, and the manager answers requests in turn:
    // once the answer is in, whatever the manager was doing to the window
    // before it is done. False when no answer came within `ms`.
    bool roundTrip(const QWidget* w, int ms = 30000)
    {
        const auto id = static_cast<xcb_window_t>(w->internalWinId());
        const std::uint32_t structure[] = {XCB_EVENT_MASK_STRUCTURE_NOTIFY};
        xcb_change_window_attributes(c_, id, XCB_CW_EVENT_MASK, structure);
        const std::uint32_t unchanged[] = {0};
        xcb_configure_window(c_, id, XCB_CONFIG_WINDOW_BORDER_WIDTH, unchanged);
        xcb_flush(c_);
        bool answered = false;
        return QTest::qWaitFor(
            [&] {
                while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
                    answered |= e->response_type == (XCB_CONFIGURE_NOTIFY | 0x80)
                        && reinterpret_cast<xcb_configure_notify_event_t*>(e)->window == id;
                    std::free(e);
                }
                return answered;
            },
            ms);
    }

private:
    xcb_atom_t atom(const char* name)
    {
        const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            c_, xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr));
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    xcb_connection_t* c_;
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

    // One start as the program makes it, up to the window shown, framed by
    // the window manager and put where `placed` says; `leave` then takes one
    // of the two exits. Returns the frame as the X server had it.
    template <class Placed, class Leave> QRect startAndLeave(Placed placed, Leave leave)
    {
        const auto settings = makeQSettingsStore(ini().toStdString());
        NoDialogs dialogs;
        Module1 module(*settings, dialogs);
        module.Main();
        FrmMain* w = module.frmMain();
        // The splash's tick shows the window; under a manager it is mapped,
        // and so exposed, only once the manager has taken it. Each wait is
        // for an event against a deadline that a loaded machine does not reach.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return w->isVisible() && QTest::qWaitForWindowExposed(w, 100); }, 60000));
        std::optional<XServer::Place> now;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (now = x.place(w)).has_value(); }, 60000))
            << "no window manager framed the window: the test proves nothing without one";
        // The program settles its place on the manager's events; the caller
        // judges where it ended.
        static_cast<void>(
            QTest::qWaitFor([&] { return (now = x.place(w)) && placed(now->frame); }, 60000));
        // And it stays there: nothing the manager had still to do moves it.
        EXPECT_TRUE(x.roundTrip(w)) << "the window manager does not answer";
        now = x.place(w);
        leave(*w);
        QCoreApplication::processEvents();
        return now ? now->frame : QRect();
    }

    // Every window the user can open, fully on the screen's free area.
    void checkEveryWindow(FrmMain* w);

    QTemporaryDir dir;
    XServer x;
};

void sair(FrmMain& w) { w.findChild<QPushButton*>(QStringLiteral("Command2"))->click(); }
void sairMenu(FrmMain& w) { w.findChild<QAction*>(QStringLiteral("mnuFileExit"))->trigger(); }

using Exit = void (*)(FrmMain&);

class Restarts : public RealWindow,
                 public ::testing::WithParamInterface<std::pair<const char*, Exit>> {};

TEST_P(Restarts, ThePositionSavedIsThePositionTheNextStartPutsBack)
{
    const Exit leave = GetParam().second;
    // An empty store puts the window's outer edges at 1000 twips.
    const QPoint corner(px(1000), px(1000));
    const auto atCorner = [&](const QRect& frame) { return frame.topLeft() == corner; };
    const QRect first = startAndLeave(atCorner, leave);
    if (HasFatalFailure() || HasNonfatalFailure())
        return;
    EXPECT_EQ(at(first.topLeft()), at(corner));
    const Position saved = stored();
    EXPECT_EQ(saved, (Position{"1000", "1000"}));
    for (int start = 2; start <= 4; ++start) {
        const QRect frame = startAndLeave(atCorner, leave);
        EXPECT_EQ(at(frame.topLeft()), at(corner)) << "start " << start;
        EXPECT_EQ(stored(), saved) << "start " << start;
        if (HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(BothExits, Restarts,
                         ::testing::Values(std::pair<const char*, Exit>{"Sair", sair},
                                           std::pair<const char*, Exit>{"SairMenu", sairMenu}),
                         [](const auto& test) { return std::string(test.param.first); });

TEST_F(RealWindow, AStoredPositionIsAppliedToTheOuterEdgesAndKept)
{
    store({"4500", "3000"});
    const QPoint corner(px(4500), px(3000));
    const QRect frame = startAndLeave([&](const QRect& f) { return f.topLeft() == corner; }, sair);
    EXPECT_EQ(at(frame.topLeft()), at(corner));
    EXPECT_EQ(stored(), (Position{"4500", "3000"}));
}

// Run with QT_SCALE_FACTOR=1.5 on the 1000-pixel-high screen: a place
// stored on a smaller scale would leave the status bar off the screen.
TEST_F(RealWindow, EveryWindowOpensFullyOnScreen)
{
    store({"3000", "4500"}); // 200, 300 pixels
    startAndLeave([](const QRect&) { return true; },
                  [&](FrmMain& main) { checkEveryWindow(&main); });
}

void RealWindow::checkEveryWindow(FrmMain* w)
{
    const QRect free = w->screen()->availableGeometry();
    const auto size = [](const QRect& r) { return at(QPoint(r.width(), r.height())); };
    // Wholly on the free area once the program has settled its place.
    const auto onScreen = [&](QWidget* win) {
        std::optional<XServer::Place> now;
        const bool on = QTest::qWaitFor(
            [&] { return (now = x.place(win)) && free.contains(now->frame); }, 60000);
        EXPECT_TRUE(on) << win->objectName().toStdString() << " at "
                        << (now ? at(now->frame.topLeft()) + " size " + size(now->frame)
                                : std::string("nowhere: not framed"))
                        << " in " << size(free);
        return now;
    };
    onScreen(w);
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
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top == w || !top->isVisible())
            continue;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(top, 60000)) << top->objectName().toStdString();
        const auto now = onScreen(top);
        if (!now)
            continue;
        // Every button a dialog shows, where the X server has the dialog.
        for (QPushButton* b : top->findChildren<QPushButton*>()) {
            if (!b->isVisible())
                continue;
            const QPoint corner = now->corner + b->mapTo(top, QPoint(0, 0));
            EXPECT_TRUE(free.contains(QRect(corner, b->size())))
                << top->objectName().toStdString() << " " << b->text().toStdString() << " at "
                << at(corner);
        }
    }
    sairMenu(*w);
}

} // namespace
} // namespace ferrolay::ui::test

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ferrolay::ui::prepareApplication(app);
    ferrolay::ui::useWindowLanguage(app, ferrolay::i18n::Language::Portuguese);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
