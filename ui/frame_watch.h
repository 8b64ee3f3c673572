#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>

namespace ferrolay::ui {

// Puts a window's frame where `wanted` says, once the window manager has
// framed it. On X neither Qt's idea of the frame nor of the window's place
// can be trusted while the manager is at work: Qt guesses the frame from
// the window tree before the manager has published its extents, and learns
// where the window is only after the event loop has passed the news on. So
// the frame is read from the X server itself, on each of the manager's
// events about the window, and moves are asked of the manager directly.
// Other window systems place a window's frame where the program asked
// before the show; there nothing is done.
class FrameWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    // The frame wanted for the frame the manager made, in the window's own
    // (scaled) pixels.
    using Wanted = std::function<QRect(const QRect& frame)>;

    // Watches whichever native window `window` has at the time: Qt may
    // replace it. Owned by `window`.
    FrameWatch(QWidget* window, Wanted wanted);
    ~FrameWatch() override;

    // Settles the place again, for a window the manager frames anew.
    void restart();
    // Whether the frame has been seen where wanted (or asked for often
    // enough: a manager may refuse a place).
    bool settled() const { return settled_; }

    // The outer frame as the X server has it once the manager has framed
    // and shown the window; none before that, or off X.
    std::optional<QRect> frame() const;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    void look();
    void ask(const QRect& now, const QRect& wanted);

    QPointer<QWidget> window_;
    Wanted wanted_;
    bool pending_ = false;
    bool settled_ = false;
    int asks_ = 0;
};

} // namespace ferrolay::ui
