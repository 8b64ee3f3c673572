#pragma once

#include "frm_splash.h"

#include <QPointer>

#include <memory>

namespace ferrolay {
class SettingsStore;
}

namespace ferrolay::ui {

class Dialogs;
class FrmMain;

// The program's start: the splash while the main window loads hidden; the
// splash's timer then shows it.
class Module1 {
public:
    Module1(SettingsStore& store, Dialogs& dialogs);
    ~Module1();

    void Main();

    FrmMain* frmMain() const { return frmMain_.get(); }
    FrmSplash* frmSplash() const { return frmSplash_; }

private:
    SettingsStore& store_;
    Dialogs& dialogs_;
    std::unique_ptr<FrmMain> frmMain_;
    QPointer<FrmSplash> frmSplash_;
};

} // namespace ferrolay::ui
