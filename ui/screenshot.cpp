// Pictures of every window, made by the program itself: the main window in
// each family, the splash, the about box, the calculator and the KiCad
// export. Run with
// QT_QPA_PLATFORM=offscreen where there is no display; a second argument
// "en" takes them in English.

#include "application.h"
#include "dialogs.h"
#include "drawings.h"
#include "frm_about.h"
#include "frm_main.h"
#include "frm_splash.h"
#include "ipc_calculator_dialog.h"
#include "kicad_export_dialog.h"
#include "other_calculator_dialog.h"
#include "other_part.h"
#include "preview/preview_window.h"

#include "core/model/family_footprints.h"
#include "core/record/job.h"

#include "settings/settings_store.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMenu>
#include <QPixmap>

#include <cstdio>
#include <map>
#include <string>

namespace {

using namespace ferrolay;

// The checks arrive from another thread; a picture waits for them.
template <class Ready> void waitFor(Ready ready)
{
    QElapsedTimer clock;
    clock.start();
    while (!ready() && clock.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool save(QWidget& w, const QDir& dir, const QString& name)
{
    w.show();
    QApplication::processEvents();
    const QString path = dir.filePath(name);
    if (!w.grab().save(path)) {
        std::fprintf(stderr, "ferrolay-screenshot: não foi possível gravar %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    w.hide();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::prepareApplication(app);
    const bool english = argc > 2 && std::string(argv[2]) == "en";
    ui::useWindowLanguage(app, english ? i18n::Language::English : i18n::Language::Portuguese);
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs"));
    if (!dir.exists()) {
        std::fprintf(stderr, "ferrolay-screenshot: a pasta %s não existe\n",
                     qPrintable(dir.path()));
        return 1;
    }
    ui::QtDialogs dialogs;

    struct Shot {
        const char* file;
        std::map<std::string, std::string> settings;
    };
    const Shot shots[] = {
        // The README's part: a 44-pin QFP, 10 × 10 mm at 0.8 mm, turned 45 degrees.
        {"screenshot.png",
         {{"qfp", "1"},
          {"angle", "1"},
          {"N", "44"},
          {"d", "450"},
          {"l", "60"},
          {"st", "31.5"},
          {"w", "18"},
          {"swell", "4"}}},
        {"window-soj.png", {}},
        {"window-qfp-mm.png", {{"qfp", "1"}, {"Unit", "39.37"}}},
        {"window-bga.png", {{"bga", "1"}, {"N", "12"}, {"d", "8"}, {"angle", "1"}}},
        {"window-xbga.png", {{"bga", "1"}, {"xbga", "1"}, {"N", "12"}, {"d", "8"}}},
        // The families of the "Outros" list: an R 0603 by its size, a
        // SOT-23-5 by its datasheet.
        {"window-chip.png", {{"outros", "chip"}, {"outroschip", "--package=R|--size=0603"}}},
        {"window-sot-mm.png",
         {{"Unit", "39.37"},
          {"outros", "sot"},
          {"outrossot",
           "--pitch=0.95|--lead-length=0.3:0.6|--lead-span=2.8:2.8|--lead-width=0.3:0.5|--n=5"}}},
    };
    bool ok = true;
    for (const Shot& shot : shots) {
        MemoryStore store;
        store.values = shot.settings;
        ui::FrmMain window(store, dialogs);
        window.load();
        window.show();
        waitFor([&] { return window.statusUpToDate(); });
        ok = save(window, dir, QString::fromLatin1(shot.file)) && ok;
    }

    // The README's preview: a 44-pin QFP, 10 × 10 mm at 0.8 mm, turned 45 degrees.
    Job qfp44;
    qfp44.family = Family::Qfp;
    qfp44.turned = true;
    qfp44.entries = {"44", "450", "60", "31.5", "18", std::nullopt};
    qfp44.swell = 4;
    ui::PreviewWindow preview;
    preview.resize(640, 600);
    preview.setFootprint(stateFor(qfp44), qfp44.entries);
    preview.show();
    waitFor([&] { return preview.upToDate(); });
    ok = save(preview, dir, QStringLiteral("preview-window.png")) && ok;

    // The same window on the KiCad footprint of a QFN-24 with its exposed pad.
    Job qfn24;
    qfn24.family = Family::Qfp;
    qfn24.millimetres = true;
    qfn24.entries = {"24", "3.875", "0.875", "0.5", "0.25", std::nullopt, "2.65", "2.65"};
    preview.setFootprint(stateFor(qfn24), qfn24.entries);
    preview.setFile(ui::PreviewFile::Kicad);
    waitFor([&] { return preview.upToDate(); });
    preview.view()->fit();
    ok = save(preview, dir, QStringLiteral("preview-kicad.png")) && ok;

    auto* splash = new ui::FrmSplash;
    ok = save(*splash, dir, QStringLiteral("splash.png")) && ok;
    delete splash;

    ui::FrmAbout about(nullptr);
    ok = save(about, dir, QStringLiteral("about.png")) && ok;

    // The file menu, open.
    {
        MemoryStore store;
        ui::FrmMain window(store, dialogs);
        window.load();
        window.show();
        auto* menu = window.findChild<QMenu*>(QStringLiteral("mnuFile"));
        menu->popup(window.mapToGlobal(QPoint(0, 0)));
        QApplication::processEvents();
        const QString path = dir.filePath(QStringLiteral("menu-arquivo.png"));
        ok = menu->grab().save(path) && ok;
        std::printf("%s\n", qPrintable(path));
        menu->hide();
    }

    // The calculator as "Arquivo › Calculadora IPC-7351..." first opens it.
    struct CalculatorShot {
        const char* file;
        Family family;
        bool millimetres;
    };
    const CalculatorShot calculators[] = {
        {"ipc-calculator.png", Family::Qfp, true},
        {"ipc-calculator-bga-mils.png", Family::Bga, false},
    };
    for (const CalculatorShot& shot : calculators) {
        ui::IpcCalculatorDialog calculator(shot.family, shot.millimetres,
                                           ipc::defaultInputs(shot.family));
        ok = save(calculator, dir, QString::fromLatin1(shot.file)) && ok;
    }

    // The calculator of the chips, on an R 0603 from the size list.
    {
        const ui::PartSummary summary = [](const NamedTexts& part) {
            return QString::fromStdString(ui::otherSummary(
                footprintOf(ui::otherPart(Family::Chip, part, true), KicadChoices{}), true));
        };
        ui::OtherCalculatorDialog chip(0, true, {{"--package", "R"}, {"--size", "0603"}}, summary,
                                       ui::sizeList(true));
        ok = save(chip, dir, QStringLiteral("ipc-calculator-chip.png")) && ok;
    }

    // The KiCad export of the README's QFN-24, in library mode.
    {
        ui::KicadExportChoices preset;
        preset.toLibrary = true;
        preset.path = QStringLiteral("/home/ana/kicad/Minhas.pretty");
        preset.otherPath
            = QStringLiteral("/home/ana/QFN-24-1EP_4x4mm_P0.5mm_EP2.65x2.65mm.kicad_mod");
        preset.body = QStringLiteral("4x4");
        // The heights as the calculator hands them on, with the model asked for.
        preset.model3d = true;
        preset.height = QStringLiteral("0.8:1.0");
        preset.standoff = QStringLiteral("0:0.05");
        ui::KicadExportDialog kicad(nullptr, preset, [](const QString& body) {
            return QStringLiteral("QFN-24-1EP_%1mm_P0.5mm_EP2.65x2.65mm")
                .arg(body.isEmpty() ? QStringLiteral("4.15x4.15") : body);
        });
        ok = save(kicad, dir, QStringLiteral("kicad-export.png")) && ok;
    }
    return ok ? 0 : 1;
}
