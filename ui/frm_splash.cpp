/*
 * Builds the start-up window, a fixed-size frame with the drawn logo and five lines of text,
 * centred on the primary screen. The constructor also starts a one-shot timer of 1.5 seconds. When
 * it fires, the window closes itself and shows the one handed to setNext, if that still exists.
 * Because the timer fires once, setNext has to be called before then.
 */
#include "frm_splash.h"

#include "drawings.h"
#include "fonts.h"

#include "core/record/version.h"
#include "twips.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace ferrolay::ui {

namespace {

QLabel* label(QWidget* parent, const char* name, const QRect& r, const QString& text, double points,
              bool bold, Qt::Alignment align)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(r);
    // At 24 points the font is 32 pixels high; 13.8 points give 18.4, rounded to 18.
    QFont f = arialFont();
    // Points at 96 dpi, so the sizes hold in device-independent pixels.
    f.setPixelSize(qRound(points * 96 / 72));
    f.setBold(bold);
    l->setFont(f);
    l->setAlignment(align);
    return l;
}

} // namespace

FrmSplash::FrmSplash() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    // The splash goes before the main window appears; its closing must not
    // end the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    // With this attribute close() deletes the object later, from the event loop, so Timer1_Timer
    // can still read next_ after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(px(7476), px(4728));

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("fraMainFrame"));
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setLineWidth(2);
    frame->setGeometry(rect());

    auto* logo = new PaintedBox(PaintedBox::Logo, frame);
    logo->setObjectName(QStringLiteral("picLogo"));
    logo->setGeometry(twipRect(360, 840, 1860, 2544));

    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    label(frame, "lblProductName", twipRect(2676, 1200, 3708, 552), QStringLiteral("Ferrolay"), 24,
          true, left);
    label(frame, "lblPlatform", twipRect(5496, 2400, 1512, 312), tr("for Windows"), 13.8, false,
          right);
    label(frame, "lblVersion", twipRect(6156, 2760, 852, 276),
          tr("Ver. %1").arg(QString::fromLatin1(kShortVersion)), 12, false, right);
    label(frame, "lblCompany", twipRect(2676, 3540, 4332, 276),
          tr("Padrões SMD para o Tango-PCB PLUS"), 9, false, right);
    label(frame, "lblCopyright", twipRect(2676, 3840, 4332, 276), tr("© os autores do Ferrolay"), 9,
          false, right);

    // The available geometry leaves out taskbars and the like. Without a primary screen the place
    // is left to the platform.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(kShowMs);
    connect(Timer1, &QTimer::timeout, this, &FrmSplash::Timer1_Timer);
    Timer1->start();
}

void FrmSplash::Timer1_Timer()
{
    Timer1->stop();
    close();
    if (next_)
        next_->show();
}

} // namespace ferrolay::ui
