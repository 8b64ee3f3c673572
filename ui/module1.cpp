#include "module1.h"

#include "frm_main.h"
#include "frm_splash.h"
#include "settings_messages.h"

#include <QCoreApplication>

namespace ferrolay::ui {

Module1::Module1(SettingsStore& store, Dialogs& dialogs) : store_(store), dialogs_(dialogs) {}

Module1::~Module1() { delete frmSplash_.data(); }

void Module1::Main()
{
    frmSplash_ = new FrmSplash;
    frmSplash_->show();
    // Paint it now: the load below keeps the event loop away.
    frmSplash_->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    frmMain_ = std::make_unique<FrmMain>(store_, dialogs_);
    frmMain_->load();
    reportSettingsReadProblem(store_, dialogs_, nullptr);
    // "Sair" ends at once: no close events, so no unload save.
    QObject::connect(frmMain_.get(), &FrmMain::ended, [] { QCoreApplication::exit(0); });

    if (frmSplash_)
        frmSplash_->setNext(frmMain_.get());
    else
        frmMain_->show();
}

} // namespace ferrolay::ui
