#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace ferrolay::ui {

// Tells when the window manager may have changed a window's frame. Qt
// gives a window no event when the manager's frame extents arrive (on X
// they come as a property, possibly after the last move), so the window
// system's own events about the window are watched. `changed` runs from
// the event loop, after Qt has taken the event in.
class FrameWatch : public QAbstractNativeEventFilter {
public:
    // Watches whichever native window `window` has at the time: Qt may
    // replace it.
    FrameWatch(QWidget* window, std::function<void()> changed);
    ~FrameWatch() override;
    FrameWatch(const FrameWatch&) = delete;
    FrameWatch& operator=(const FrameWatch&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    QPointer<QWidget> window_;
    std::function<void()> changed_;
};

} // namespace ferrolay::ui
