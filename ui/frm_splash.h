#pragma once

#include <QPointer>
#include <QWidget>

class QTimer;

namespace ferrolay::ui {

class FrmSplash : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShowMs = 1500;

    FrmSplash();

    // The window that the timer shows once the splash has gone.
    void setNext(QWidget* next) { next_ = next; }

    void Timer1_Timer();

private:
    QTimer* Timer1 = nullptr;
    QPointer<QWidget> next_;
};

} // namespace ferrolay::ui
